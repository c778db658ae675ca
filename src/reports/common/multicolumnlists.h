// The lists that put three animals side by side on every line: the stockman
// attention list and the condensed growth weigh sheet. A page runs its first
// column of animals down the left, the next down the middle and the next down
// the right; the last page has as many lines as its left column holds.
#pragma once

#include <cstdint>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// Lines per column when the system parameters give none, or give 0 (with
// which no page could take an animal).
inline constexpr int kDefaultLinesPerColumn = 40;

// The portrait (or landscape) lines-per-column parameter of the
// installation's system parameters (GDATA03A), or the default.
int linesPerColumn(DataContext& ctx, bool landscape = false);

// Over WRKTAB01 in its sort order. `noFilter` not 0: "Entire Stockman List",
// else "Filtered Stockman List".
Response PrintStockmanList(DataContext& ctx, ReportHost& host, std::uint8_t noFilter, Date today = Date::today());
// Over WRKTAB02 in its sort order.
Response PrintConGrowthWeighList(DataContext& ctx, ReportHost& host, Date today = Date::today());

const ReportLayout& stockmanListLayout();
const ReportLayout& conGrowthWeighListLayout();

}  // namespace vlk::reports
