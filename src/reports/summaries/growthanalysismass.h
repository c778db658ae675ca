// The growth analyses of mass from the rows a growth window put in
// WRKTAB02: a line per animal (or per progeny, with its dam) and, after
// each group on its own pages, the minimum, maximum and average of every
// column and the number of animals.
#pragma once

#include <cstdint>
#include <string>

#include "reportengine/reporthost.h"
#include "reports/summaries/growthstatistics.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// "Filter Options:" and the parts of the set flags, whole: the print wraps it.
std::string growthAnalysisFilterLine(const GrowthAnalysisFilter& filter);

Response PrintGrowthAnalysisMass(DataContext& ctx, ReportHost& host, const GrowthAnalysisFilter& filter,
                                 Date today = Date::today());
Response PrintGrowthAnalysisProgeny(DataContext& ctx, ReportHost& host, const GrowthAnalysisFilter& filter,
                                    Date today = Date::today());

const ReportLayout& growthAnalysisMassLayout();
const ReportLayout& growthAnalysisProgenyLayout();

}  // namespace vlk::reports
