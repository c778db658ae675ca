// The group summaries: a line per production, feeding or where-is-animal
// group from the rows the summary's print window put in WRKTAB02, closed by
// a totals line. The production and feeding summaries print their stored
// header's whole-flock figures there; the where-is-animal summary weighs
// the groups' sums itself.
#pragma once

#include <cstdint>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

Response PrintProductionGroupSummary(DataContext& ctx, ReportHost& host, std::uint32_t summary,
                                     Date today = Date::today());
Response PrintFeedingGroupSummary(DataContext& ctx, ReportHost& host, std::uint32_t summary,
                                  Date today = Date::today());
Response PrintWhereisAnimalSummary(DataContext& ctx, ReportHost& host, Date today = Date::today());

const ReportLayout& productionGroupSummaryLayout();
const ReportLayout& feedingGroupSummaryLayout();
const ReportLayout& whereisAnimalSummaryLayout();

}  // namespace vlk::reports
