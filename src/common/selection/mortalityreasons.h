// The two lists of the mortality-reason lookup: the mortality categories
// (system codes "MOCC") in work table 5 and, under each, the user codes of
// its code in work table 6.
#pragma once

#include <cstdint>

namespace vlk {
class DataContext;
}

namespace vlk::common {

// Empties both lists and fills them in one transaction; a failed write halts.
void fillMortalityReasonRows(DataContext& ctx);
// Nothing of the lists outlives the lookup.
void emptyMortalityReasonRows(DataContext& ctx);

// What the rows in the two tables' buffers stand for once the lookup
// completed: the category (0 for none) and its reason (0 for "UNK", which has
// none, or for a reason listed under another category).
struct MortalityChoice {
    std::uint16_t category = 0;
    std::uint16_t reason = 0;
};
MortalityChoice chosenMortalityReason(DataContext& ctx);

}  // namespace vlk::common
