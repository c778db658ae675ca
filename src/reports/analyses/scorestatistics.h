// The score statistics after a stick-reader import: each imported animal's
// previous and latest body condition, FAMACHA or soiling score and the
// change between them, closed by each column's minimum, maximum and
// average and the number of animals.
#pragma once

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

Response PrintBodyConditionStatistics(DataContext& ctx, ReportHost& host, Date today = Date::today());
Response PrintFamachaStatistics(DataContext& ctx, ReportHost& host, Date today = Date::today());
Response PrintSoilingStatistics(DataContext& ctx, ReportHost& host, Date today = Date::today());

const ReportLayout& bodyConditionStatisticsLayout();
const ReportLayout& famachaStatisticsLayout();
const ReportLayout& soilingStatisticsLayout();

}  // namespace vlk::reports
