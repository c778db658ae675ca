/*
 * Prints the batch's posting, error and warning logs, offering only those for which the row counts
 * show rows.
 */
#include "batch/repro/lambingreporttype.h"

#include "reports/registers/transactionlogs.h"

namespace vlk::batch {

LambingReportTypes offeredLambingReports(const LambingCounts& counts)
{
    return {counts.posted > 0, counts.faults > 0, counts.warnings > 0};
}

void printLambingLogs(DataContext& ctx, reports::ReportHost& host,
                      const std::function<void(LambingReportTypes&)>& choose)
{
    const LambingCounts counts = CountLambingRows(ctx);
    if (counts.all == 0) return;
    LambingReportTypes types = offeredLambingReports(counts);
    // The user is asked only when there is a real choice; a single type prints at once. The
    // callback changes types in place, and clearing all three prints nothing.
    if (int(types.posted) + int(types.errors) + int(types.warnings) > 1) choose(types);
    if (types.posted) reports::PrintBatchLambingPostLog(ctx, host);
    if (types.errors) reports::PrintBatchLambingErrorLog(ctx, host);
    if (types.warnings) reports::PrintBatchLambingWarnLog(ctx, host);
}

}  // namespace vlk::batch
