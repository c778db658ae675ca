// The action plan's prints from the work tables its browse filled: the
// outstanding activities of a period date by date with their instructions,
// and the feed and dispensary stock the period's activities require with its
// cost. Both windows wait for the user's period (and, for the action plan, a
// filter on stock-control activities) before they print.
#pragma once

#include <string_view>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "reportengine/reportoptions.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

Response Print_ILS_ActionPlan(DataContext& ctx, ReportHost& host, Date today = Date::today());
Response Print_ILS_AP_Orders(DataContext& ctx, ReportHost& host, Date today = Date::today());

// What the windows start with: the period from 21 days before today to 7
// after, and for the action plan the filter "B" (all activities); an end
// before the start is refused.
ReportOptions actionPlanOptions(Date today, bool withFilter);
// The filter "A" leaves out the stock-control activities, "S" keeps only them.
bool passesActionPlanFilter(std::string_view filter, std::string_view description);

const ReportLayout& actionPlanLayout();
const ReportLayout& actionPlanOrdersLayout();

}  // namespace vlk::reports
