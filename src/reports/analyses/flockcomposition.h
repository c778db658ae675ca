// A stored flock composition snapshot on paper: the summary page of its
// counts, each beside its share of its own base, and the live progeny of
// each sire with report totals.
#pragma once

#include <cstdint>
#include <string_view>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// Flock 0 stands for all flocks, breed "000" for all breeds.
Response PrintFlockCompositionSummary(DataContext& ctx, ReportHost& host, std::uint16_t flock, std::string_view breed,
                                      Date compiled, Date today = Date::today());
Response PrintFlockCompositionSireProgeny(DataContext& ctx, ReportHost& host, std::uint16_t flock,
                                          std::string_view breed, Date compiled, Date today = Date::today());

const ReportLayout& flockCompositionSummaryLayout();
const ReportLayout& flockCompositionSireProgenyLayout();

}  // namespace vlk::reports
