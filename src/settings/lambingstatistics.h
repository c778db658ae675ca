// A breeding group's lambing statistics: the lambed ewes and live progeny of
// the posted matings of its sub-groups, and the lambing percentage, which the
// group takes from its own sums and never from its sub-groups' percentages.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/datacontext.h"
#include "runtime/decimal.h"

namespace vlk {
class AccessControl;
}

namespace vlk::settings {

inline constexpr std::string_view BreedingGroupsProcedure = "BrwBreedingGroups";

// Progeny per hundred nominated ewes, to 0.01 (halves away from zero); 0 for
// a group or sub-group without nominated ewes.
Decimal lambingPercentage(std::uint32_t progeny, std::uint32_t ewes);

// A group's or a sub-group's counter as it is stored: the counters hold 16
// bits, so a sum past 65,535 (the lambs of a large group) is kept at the most
// they hold rather than wrapped round to a small number.
std::uint16_t heldCount(std::uint32_t count);

// Recounts NOLAMB, NOPROG and LAMPER of the group and every sub-group from the
// lambing records of the ewes' posted matings (progeny of birth status "001"
// to "006" only) and marks each lambed ewe's nomination (PREGSTATUS 3), in one
// write scope. Refused without the right of the browse's button; nothing for
// a group not on file; a failure ends the procedure.
void UpdateGroupLambingStatistics(DataContext& ctx, AccessControl& access, std::uint32_t group);

}  // namespace vlk::settings
