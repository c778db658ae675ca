// The logs of the breed society's notification transactions of one flock,
// breed and membership, a group per transaction kind with its own count:
// the export log of the rows posted of the kinds asked, and the import log of
// a result import with each row's accepted or rejected code and its reason.
// Both read the caller's WRKTAB02 in sort-string order.
#pragma once

#include <cstdint>
#include <string>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// The callers name what they pass, whatever order their own code holds it in.
struct NotificationLogRequest {
    std::uint16_t flock = 0;
    std::string breed;
    std::string member;   // the membership number as the caller shows it, seven or ten figures
    std::string kinds;    // export log only: "LNT/CNT/TNT", "LNT/CNT", "LNT", "CNT"...
};

Response PrintNotificationExportLog(DataContext& ctx, ReportHost& host, const NotificationLogRequest& request,
                                    Date today = Date::today());
Response PrintNotificationImportLog(DataContext& ctx, ReportHost& host, const NotificationLogRequest& request,
                                    Date today = Date::today());

const ReportLayout& notificationExportLogLayout();
const ReportLayout& notificationImportLogLayout();

}  // namespace vlk::reports
