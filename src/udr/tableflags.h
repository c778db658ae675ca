// The design catalogue of a report design window: the catalogue's tables of
// unrestricted usage copied into the window's own WRKTAB05 and their fields
// into its WRKTAB06, and the tables a report category may print (a layout's
// columns) or test (a selection's conditions) marked among them, each with
// the level that orders the offered tables. The work tables are the
// window's own, so two design windows never share an offer.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vlk {
class DataContext;
}

namespace vlk::udr {

// A table a category offers: its catalogue label and its level in hundredths
// (301 for 3.01).
struct OfferedTable {
    std::string_view label;
    std::int64_t level;
};
// The tables of category 1 to 29, in their order; none for any other.
std::vector<OfferedTable> printableTables(int category);
std::vector<OfferedTable> selectableTables(int category);

// The category a three-character code stands for ("001" and "1" alike), 0
// for a code that is no number.
int categoryNumber(std::string_view code);

// Copies the catalogue into the window's WRKTAB05 and WRKTAB06 (emptied
// before by the caller), with progress.
void PRIMETABLEFIELDW56(DataContext& ctx);
// Marks the tables of the category's code for a layout (printing) or a
// selection; every other row's mark is cleared first. A code whose number is
// not 1 to 29 is the design's fault: told through the global error handler
// ("Function was called with an Unkown Report Category: ", or "... an unkown
// ..." for a selection), and the action that asked ends.
void PRIMEPRINTTABLEFLAGS(DataContext& ctx, std::string_view category);
void PRIMESELECTTABLEFLAGS(DataContext& ctx, std::string_view category);

}  // namespace vlk::udr
