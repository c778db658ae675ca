// FilterSireRecommendations: the sire recommendation batch's filter window,
// its Compile the Qt-free compile beside it.
#include "batch/repro/matingbatchfilter.h"
#include "batch/records/sirerecfilter.h"
#include "batch/ui/batchfilterwindow.h"
#include "batch/ui/recordbatchwindows.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"

namespace vlk::batch {

bool FilterSireRecommendations(DataContext& ctx, char type, QWidget* parent)
{
    BatchFilterSpec spec;
    spec.procedure = SireRecFilterProcedure;
    spec.caption = SireRecFilterCaption;
    spec.compile = [&ctx, type](VetFilter& f, const std::function<void(int)>& progress) -> std::optional<int> {
        if (compileSireRecommendations(ctx, f, type, progress)) return std::nullopt;
        ctx.errors().port().message(LactationRangeText, "Warning", Icon::Exclamation, Button::Ok);
        return VetMinLactation;
    };
    return runBatchFilter(ctx, std::move(spec), parent);
}

}  // namespace vlk::batch
