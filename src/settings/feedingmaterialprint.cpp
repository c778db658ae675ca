#include "settings/feedingmaterialprint.h"

#include "reports/reference/feedingmaterialinformation.h"

namespace vlk::settings {

namespace {

constexpr std::string_view kEndBeforeStart = "The End Date cannot be Before the Start Date";

}  // namespace

std::optional<std::string> startDateRefusal(const FeedingMaterialPeriod& period, Date today)
{
    if (period.start.isNull()) return std::nullopt;
    if (period.start > today) return std::string("The Start Date cannot be a Date in the Future");
    if (!period.end.isNull() && period.end < period.start) return std::string(kEndBeforeStart);
    return std::nullopt;
}

std::optional<std::string> endDateRefusal(const FeedingMaterialPeriod& period, Date today)
{
    if (period.end.isNull()) return std::nullopt;
    if (period.end > today) return std::string("The End Date cannot be a Date in the Future");
    if (!period.start.isNull() && period.start > period.end) return std::string(kEndBeforeStart);
    return std::nullopt;
}

Response printFeedingMaterialPeriod(DataContext& ctx, reports::ReportHost& host, const FeedingMaterialPeriod& period,
                                    Date today)
{
    return reports::PrintFeedingMaterialInformation(ctx, host, period.start, period.end, today);
}

}  // namespace vlk::settings
