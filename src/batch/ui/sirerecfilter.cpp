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

// Describes the filter window for a sire recommendation batch and hands it to runBatchFilter,
// whose result is returned unchanged.
bool FilterSireRecommendations(DataContext& ctx, char type, QWidget* parent)
{
    BatchFilterSpec spec;
    spec.procedure = SireRecFilterProcedure;
    spec.caption = SireRecFilterCaption;
    spec.keepsRows = true;
    spec.compile = [type](VetFilter& f, const BatchFilterSpec::OnWorker& onWorker) -> std::optional<int> {
        // The kind is copied into both lambdas, but the filter is held by reference and must
        // outlive the worker's run. The compile gives no number back, hence the nullopt below.
        onWorker([&f, type](DataContext& worker, const std::function<void(int)>& progress) {
            compileSireRecommendations(worker, f, type, progress);
        });
        return std::nullopt;
    };
    return runBatchFilter(ctx, std::move(spec), parent);
}

}  // namespace vlk::batch
