// The rights of a ewe's reproduction browse (BrwReproductionStats): one
// control list whose entries guard the buttons of the heats, matings and
// pregnancy diagnoses, and which the deletes of each part check again
// themselves.
#pragma once

#include <string_view>

#include "runtime/formmember.h"

namespace vlk::reproduction {

inline constexpr std::string_view ReproductionBrowseProcedure = "BrwReproductionStats";
inline constexpr std::string_view HeatDeleteEntry = "HeatDelet";
inline constexpr std::string_view MatingDeleteEntry = "MatDelete";
inline constexpr std::string_view DiagnosisDeleteEntry = "PDDelete";

// "Access|HeatInser|HeatEdit|HeatDelet|MatInsert|...|PDDelete"; the buttons
// are the browse's own, so the kit's entries are none.
RightsList reproductionBrowseRights();

}  // namespace vlk::reproduction
