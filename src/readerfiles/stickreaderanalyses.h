// The analyses of what the stick reader's window posted: the posted rows of
// weights or of condition, FAMACHA or DAG scores refreshed from the animals'
// records (the newest two of the kind and the change between them), then
// printed from the window's own work rows.
#pragma once

#include "readerfiles/stickreaderposting.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::reports {
class ReportHost;
}

namespace vlk::readerfiles {

// For weights, condition, FAMACHA and DAG scores; pregnancy results are
// analysed from the rows as they stand.
void prepareReaderAnalysis(DataContext& ctx, ReaderCategory category);
void printReaderAnalysis(DataContext& ctx, reports::ReportHost& host, ReaderCategory category, Date today);

}  // namespace vlk::readerfiles
