// The date-range window of the feeding-material print without its window
// (PrtFeedingMaterialInformation): each date's checks as it is left, and the
// print with the dates as they stand (empty ones too).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "reportengine/reporthost.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::settings {

inline constexpr std::string_view FeedingMaterialPrintProcedure = "PrtFeedingMaterialInformation";

struct FeedingMaterialPeriod {
    Date start;   // LOC:STRDATE
    Date end;     // LOC:ENDDATE
};

// The warning a date left gives (told under "Warning", the focus back on
// it), or nullopt. An empty date passes.
std::optional<std::string> startDateRefusal(const FeedingMaterialPeriod& period, Date today);
std::optional<std::string> endDateRefusal(const FeedingMaterialPeriod& period, Date today);

// "Print": the feeding-material information of the period.
Response printFeedingMaterialPeriod(DataContext& ctx, reports::ReportHost& host, const FeedingMaterialPeriod& period,
                                    Date today = Date::today());

}  // namespace vlk::settings
