// A stored flock/breed analysis month on one page, every value as the
// compile stored it, and the fixed page that defines its percentages and
// averages.
#pragma once

#include <cstdint>
#include <string_view>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// Flock 0 stands for all flocks, breed "000" for all breeds; `analysed` is
// the last day of the analysis month.
Response PrintFlockBreedAnalysisSummary(DataContext& ctx, ReportHost& host, std::uint16_t flock,
                                        std::string_view breed, Date analysed, Date today = Date::today());
// The same text whatever analysis is passed.
Response PrintFlockBreedAnalysisDefinitions(DataContext& ctx, ReportHost& host, std::uint32_t analysis,
                                            Date today = Date::today());

const ReportLayout& flockBreedAnalysisSummaryLayout();
const ReportLayout& flockBreedAnalysisDefinitionsLayout();

}  // namespace vlk::reports
