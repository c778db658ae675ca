// The lambing statistics of the ewes a breeding report's options chose: a
// line per ewe with her average inter-lambing period or the progeny weaned
// from her lambings in a period, closed by the flock's figure.
#pragma once

#include <cstdint>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// Flock 0 stands for all flocks.
Response PrintInterLambingStatistics(DataContext& ctx, ReportHost& host, std::uint16_t flock,
                                     Date today = Date::today());
Response PrintNumber_of_ProgenyWeaned(DataContext& ctx, ReportHost& host, std::uint16_t flock, Date first, Date last,
                                      Date today = Date::today());

const ReportLayout& interLambingStatisticsLayout();
const ReportLayout& progenyWeanedLayout();

}  // namespace vlk::reports
