// The growth analysis of mass, height and body condition from the rows a
// growth window puts in WRKTAB02: a line per animal and, after each group,
// the minimum, maximum and average of every column and its number of
// animals. No window calls it yet; it is there for one that will.
#pragma once

#include <string>

#include "reportengine/reporthost.h"
#include "reports/summaries/growthstatistics.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// The flags: flock, breed, lactations, gender, production and feeding
// groups, where-is-animal, weigh date.
using GrowthMHBFilter = GrowthAnalysisFilter;

std::string growthAnalysisMHBFilterLine(const GrowthMHBFilter& filter);

Response PrintGrowthAnalysisMHB(DataContext& ctx, ReportHost& host, const GrowthMHBFilter& filter,
                                Date today = Date::today());

const ReportLayout& growthAnalysisMHBLayout();

}  // namespace vlk::reports
