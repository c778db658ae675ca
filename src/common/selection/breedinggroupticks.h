// The breeding-group tick-list's rows and rules: one row per breeding group
// in work table 5, one per sub-group in work table 6. A group's tick and its
// sub-groups' ticks move together; OK hands the ticked groups to GQU.BGRP and
// the ticked sub-groups of ticked groups to GQU.SBGRP.
//
// Every change is written to the work tables at once, in one transaction.
#pragma once

#include <cstdint>

namespace vlk {
class DataContext;
}

namespace vlk::common {

// Empties work tables 5 and 6 and both queues (so Cancel leaves them empty),
// then adds every group, unticked, in group-number order with its sub-groups.
void fillBreedingGroupRows(DataContext& ctx);

bool breedingGroupTicked(DataContext& ctx, std::uint32_t group);
bool subGroupTicked(DataContext& ctx, std::uint32_t group, std::uint32_t subGroup);

// Ticks or unticks a group and every sub-group of it.
void tickBreedingGroup(DataContext& ctx, std::uint32_t group, bool ticked);
// Ticks every group and then every sub-group; unticking clears both.
void tickAllBreedingGroups(DataContext& ctx, bool ticked);
// Ticking a sub-group ticks its group too. Unticking the group's last ticked
// sub-group unticks the group, which would otherwise match no animal.
void tickSubGroup(DataContext& ctx, std::uint32_t group, std::uint32_t subGroup, bool ticked);
// Under the sub-group list: ticks (unticks) the highlighted group, then every
// sub-group of every group, not only the listed ones.
void tickAllSubGroups(DataContext& ctx, std::uint32_t highlightedGroup, bool ticked);

std::int64_t countTickedBreedingGroups(DataContext& ctx);
// Of all groups.
std::int64_t countTickedSubGroups(DataContext& ctx);

// OK: GQU.BGRP in group-number order, GQU.SBGRP by group then sub-group
// number (only those of ticked groups); then empties both work tables.
void queueBreedingGroups(DataContext& ctx);

}  // namespace vlk::common
