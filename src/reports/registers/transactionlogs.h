// The logs of a batch update, a breed-society result import or a data
// exchange: a line or block per row of the work table the window filled (the
// exchange log a line per line of its log file).
#pragma once

#include <string>
#include <vector>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// The accepted lamb notification or cancellation results of the last import
// (WRKTAB02), a page and a count per kind of transaction.
Response PrintVozeNotificationImportLog(DataContext& ctx, ReportHost& host, Date today = Date::today());
Response PrintVozeCancellationImportLog(DataContext& ctx, ReportHost& host, Date today = Date::today());
// `kind` "B": the recommendations a batch posted; any other the current settings.
Response PrintSireRecommendations(DataContext& ctx, ReportHost& host, const std::string& kind,
                                  Date today = Date::today());
Response PrintSireRecommendationErrorLog(DataContext& ctx, ReportHost& host, Date today = Date::today());
Response PrintBatchLambingErrorLog(DataContext& ctx, ReportHost& host, Date today = Date::today());
Response PrintBatchLambingWarnLog(DataContext& ctx, ReportHost& host, Date today = Date::today());
// The rows of WRKTAB09 that were posted, with or without a warning.
Response PrintBatchLambingPostLog(DataContext& ctx, ReportHost& host, Date today = Date::today());
Response PrintRFIDTagNumberChanges(DataContext& ctx, ReportHost& host, Date today = Date::today());
// The destination line reads "`second` - `first`"; every text is printed without
// its leading and trailing blanks.
Response PrintDataExportLog(DataContext& ctx, ReportHost& host, const std::string& first,
                            const std::string& second, const std::string& breed, const std::string& flock,
                            Date today = Date::today());
// The lines of the log file the work file names, long ones wrapped.
Response PrintDataExchangeErrorLog(DataContext& ctx, ReportHost& host, const std::string& version,
                                   const std::string& sender, const std::string& title, Date today = Date::today());

std::vector<const ReportLayout*> transactionLogLayouts();

}  // namespace vlk::reports
