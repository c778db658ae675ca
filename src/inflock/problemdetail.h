// The attention-list detail of one potential-problem list: a WRKTAB01 row per
// animal of the list, in the list's order, with what that list's report
// prints of her (dates and day counts, services and their sires, the last
// lambing's dystocia, the recommended sires, her latest mass and condition,
// her udder halves and mastitis incidents). The window prints the rows and
// then empties the table.
#pragma once

#include <cstdint>
#include <string>

#include "inflock/potentialproblemanimals.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::inflock {

// WRKTAB01 of `ctx` emptied and filled in one work-only scope with the rows
// of list `option` (1 to 6), its animals read from WRKTAB09 as they lie; an
// animal no longer on file is left out, a read that fails ends the
// procedure. The rows added.
std::int64_t compileProblemDetail(DataContext& ctx, const ProblemList& list, int option, Date today = Date::today());

// Whole months of 30.4375 days, to the nearest.
std::uint16_t monthsBetween(Date from, Date to);

// "M (2)": an udder half's status and, when any, its mastitis incidents.
std::string mastitisText(std::string_view status, int incidents);

}  // namespace vlk::inflock
