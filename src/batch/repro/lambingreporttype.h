// Which logs of a lambing batch the window's Print prints: those with rows
// to show are offered, the user ticks among them when more than one is, and
// the posted lambings, the error log and the warning log print in that
// order.
#pragma once

#include <functional>

#include "batch/repro/lambingbatchposting.h"

namespace vlk {
class DataContext;
}

namespace vlk::reports {
class ReportHost;
}

namespace vlk::batch {

struct LambingReportTypes {
    bool posted = false;    // rows posted without a warning
    bool errors = false;    // rows not posted with faults
    bool warnings = false;  // rows posted with warnings
};

LambingReportTypes offeredLambingReports(const LambingCounts& counts);

// Nothing for a batch without rows; `choose` runs only when more than one
// log is offered, and may untick any of them.
void printLambingLogs(DataContext& ctx, reports::ReportHost& host,
                      const std::function<void(LambingReportTypes&)>& choose);

}  // namespace vlk::batch
