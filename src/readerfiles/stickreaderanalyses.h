// The analyses of what the stick reader's window posted: the posted rows of
// weights or of condition, FAMACHA or DAG scores refreshed from the animals'
// records (the newest two of the kind and the change between them), then
// printed from the window's own work rows.
#pragma once

#include "readerfiles/stickreaderposting.h"
#include "runtime/date.h"
#include "runtime/workrunner.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}

namespace vlk::reports {
class ReportHost;
}

namespace vlk::readerfiles {

// For weights, condition, FAMACHA and DAG scores; pregnancy results are
// analysed from the rows as they stand. With `progress` (work on a worker)
// each row read is a step of it, the bar spanning the rows, and a cancel
// there takes back every row refreshed.
void prepareReaderAnalysis(DataContext& ctx, ReaderCategory category, WorkerProgress* progress = nullptr);
// The rows refreshed through `run` (the window's worker under its bar; at
// once on `ctx` when unset), then the analysis printed on `ctx`. False, with
// nothing printed and the rows as they were, when the user stopped the
// refresh.
bool printReaderAnalysis(DataContext& ctx, reports::ReportHost& host, ReaderCategory category, Date today,
                         const WorkRunner& run = {});

}  // namespace vlk::readerfiles
