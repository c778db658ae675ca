// The rights of a ewe's sire recommendations browse (BrwSireRecommendations):
// the kit's own list, whose delete entry the recommendation's delete checks
// again itself.
#pragma once

#include <string_view>

#include "runtime/formmember.h"

namespace vlk::reproduction {

inline constexpr std::string_view SireRecommendationBrowseProcedure = "BrwSireRecommendations";

RightsList sireRecommendationBrowseRights();

}  // namespace vlk::reproduction
