// FilterHistorical: the historical batch's filter window, its Compile the
// Qt-free compile beside it.
#include "batch/records/historicalfilter.h"
#include "batch/repro/matingbatchfilter.h"
#include "batch/ui/batchfilterwindow.h"
#include "batch/ui/recordbatchwindows.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"

namespace vlk::batch {

// Nothing of the chosen filters is handed back, unlike FilterGrowthWeighList. The caller finds the
// outcome in the work table and has to refresh its list.
bool FilterHistorical(DataContext& ctx, QWidget* parent)
{
    BatchFilterSpec spec;
    spec.procedure = HistoricalFilterProcedure;
    spec.caption = HistoricalFilterCaption;
    spec.gender = true;
    spec.keepsRows = true;
    spec.compile = [](VetFilter& f, const BatchFilterSpec::OnWorker& onWorker) -> std::optional<int> {
        // The lambda borrows f, which has to stay unchanged while the worker runs. The day is read
        // inside the worker, when the compile starts.
        onWorker([&f](DataContext& worker, const std::function<void(int)>& progress) {
            compileHistorical(worker, f, Date::today(), progress);
        });
        return std::nullopt;
    };
    return runBatchFilter(ctx, std::move(spec), parent);
}

}  // namespace vlk::batch
