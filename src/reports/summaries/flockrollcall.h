// The flock roll-call register: the animals of the roll-call window's
// selection three to a line, each with its groups, where it is and a box to
// tick.
#pragma once

#include <cstdint>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// The most lines a register page holds: the body at the tighter spacing.
inline constexpr int kRollCallMostLines = 40;

// `selection` 1 all the compiled animals, 2 those accounted for, 3 those not.
Response PrintFlockRollCallRegister(DataContext& ctx, ReportHost& host, std::uint8_t selection,
                                    Date today = Date::today());

// The lines of a page: the landscape lines-per-column parameter, 40 when
// there is none, never more than the page holds.
int rollCallLines(DataContext& ctx);

const ReportLayout& flockRollCallLayout();

}  // namespace vlk::reports
