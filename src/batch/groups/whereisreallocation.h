// Every active animal in a production group moved to the group's default
// where-is-animal code, dated the day of the run.
#pragma once

#include <string>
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

inline constexpr std::string_view WhereIsReallocationCancelledText =
    "The Where-is-Animal Re-Allocation was Cancelled:\rNo Animal's Where-is-Animal Code was Changed!";
// "2020 Animals were Examined:\r5 Where-is-Animal Codes were Changed to the Production Group's Default!"
std::string whereIsReallocationDoneText(const RecalculationResult& result);

// Asks first; then one write scope over the animals, with progress and
// Cancel. An animal already on its group's default keeps its date. Ends by
// telling how it went.
RecalculationResult ReAllocateWhereisAnimalCodes(DataContext& ctx, Date today);

}  // namespace vlk::batch
