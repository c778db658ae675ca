// FilterGrowthWeighList: the growth batch's filter window, its Compile the
// weigh list's compile beside it.
#include "batch/growth/growthweighlist.h"
#include "batch/repro/matingbatchfilter.h"
#include "batch/ui/batchfilterwindow.h"
#include "batch/ui/growthwindows.h"
#include "batch/ui/recordbatchwindows.h"
#include "batch/records/vetbatchfilter.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"

namespace vlk::batch {

bool FilterGrowthWeighList(DataContext& ctx, WeighListFilter& filter, QWidget* parent)
{
    BatchFilterSpec spec;
    spec.procedure = WeighListProcedure;
    spec.caption = WeighListCaption;
    spec.gender = true;
    spec.keepsRows = true;
    // The caller's filter is captured by reference, so it has to stay alive until runBatchFilter
    // returns.
    spec.compile = [&filter](VetFilter& f, const BatchFilterSpec::OnWorker& onWorker) -> std::optional<int> {
        // The filters are read once into a copy, which both the worker and the final assignment
        // use, so the rows and the filter handed back come from the same set.
        const WeighListFilter chosen = weighListFilter(f);
        if (!onWorker([&chosen](DataContext& worker, const std::function<void(int)>& progress) {
                compileWeighList(worker, chosen, progress);
            }))
            return 0;
        // Reached only when onWorker reported true. A false return leaves before this line, and
        // the caller's filter keeps its earlier values.
        filter = chosen;
        return std::nullopt;
    };
    return runBatchFilter(ctx, std::move(spec), parent);
}

}  // namespace vlk::batch
