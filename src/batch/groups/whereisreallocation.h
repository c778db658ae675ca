// Every active animal in a production group moved to the group's default
// where-is-animal code, dated the day of the run.
#pragma once

#include <string_view>

#include "batch/groups/semenusage.h"
#include "runtime/date.h"

namespace vlk::batch {

inline constexpr std::string_view WhereIsReallocationProcedure = "ReAllocateWhereisAnimalCodes";
inline constexpr std::string_view WhereIsReallocationCaption = "Re-Allocate Where-is-Animal Codes...";
inline constexpr std::string_view WhereIsReallocationQuestion =
    "The Function Replaces the Where-is-Animal Code for All Active Animals to the\rDefault Where-is-Animal Group "
    "Code as defined in the Production Group Table.\r\r                Continue with the Where-is-Animal "
    "Re-Allocation?";

// Asks first; then one write scope over the animals, with progress and
// Cancel. An animal already on its group's default keeps its date.
RecalculationResult ReAllocateWhereisAnimalCodes(DataContext& ctx, Date today);

}  // namespace vlk::batch
