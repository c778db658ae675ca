// The filter of the master animal browse (BrwMasterAnimalRecords) without
// its window: up to 23 equality conditions on the animal record, kept per
// login as filter type "G" (common/selection/animalfilter.h), in force on
// every tab of the list as conditions with bound values; no SQL text is
// built from them.
#pragma once

#include <string_view>
#include <vector>

#include "common/selection/animalfilter.h"
#include "runtime/keysetcursor.h"

namespace vlk {
class DataContext;
}

namespace vlk::animals {

inline constexpr std::string_view MasterBrowseProcedure = "BrwMasterAnimalRecords";
inline constexpr std::string_view MasterFilterType = "G";

struct MasterBrowseFilter {
    common::AnimalFilter filter;

    // Loc:Filtered: a condition is on.
    bool filtered() const { return filter.anySelected(); }
    // The filter button: "Filtered" (red, underlined) while filtered.
    std::string_view buttonText() const { return filtered() ? "Filtered" : "Set Filter"; }
};

// What the login last confirmed; no filter when it has none stored.
MasterBrowseFilter loadMasterBrowseFilter(DataContext& ctx, std::string_view login);

// A confirmed filter dialog: the conditions stored for the login (its row
// added when it has none) and then in force. A failed write ends the
// procedure, the stored row as it was.
void confirmMasterBrowseFilter(DataContext& ctx, MasterBrowseFilter& state, std::string_view login,
                               const common::AnimalFilter& edited);

// The conditions the list's rows are held to, each an animal field equal to
// its bound value; none while the filter is off.
std::vector<CursorCondition> masterFilterConditions(const MasterBrowseFilter& state);

}  // namespace vlk::animals
