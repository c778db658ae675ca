// A stored flock fertility analysis on paper, every figure as the compile
// stored it: the flock's totals, then its sires, heat spotters and
// inseminators, then its service months, lactations and lambing months;
// and the fixed page that explains the analysis's measures.
#pragma once

#include <cstdint>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// Analysis 0 prints nothing.
Response PrintFlockFertilityAnalysis(DataContext& ctx, ReportHost& host, std::uint32_t analysis,
                                     Date today = Date::today());
// The same text whatever analysis is passed.
Response PrintFlockFertilityAnalStipulations(DataContext& ctx, ReportHost& host, std::uint32_t analysis,
                                             Date today = Date::today());

const ReportLayout& flockFertilityAnalysisLayout();
const ReportLayout& flockFertilityStipulationsLayout();

}  // namespace vlk::reports
