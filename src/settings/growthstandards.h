// The growth standards of a flock/breed without their windows: the member of
// the form kit for one row of HDATA01F (a flock/breed, a gender and an age in
// weeks, with the mass and height band), its check at OK, and the age a new
// row of a gender is proposed.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/formmember.h"

namespace vlk::dict::HDGRC {
struct Record;
}

namespace vlk::settings {

inline constexpr std::string_view GrowthStandardsListProcedure = "UpdFlockBreedGrowthStandards";
inline constexpr std::string_view GrowthStandardProcedure = "UpdGrowthStandards";

inline constexpr std::string_view GenderCategory = "GENC";

inline constexpr std::string_view MassBandText = "The Minimum Mass should be smaller than the Maximum Mass";
inline constexpr std::string_view HeightBandText = "The Minimum Height should be smaller than the Maximum Height";
inline constexpr std::string_view NoAgeLeftText = "The Age cannot be more than 255 Weeks";

// A row is refused when its maximum mass or height is below the minimum
// (equal is a band of one value); its key (gender and age) is fixed once it
// is stored.
FormMember growthStandardMember();

// A new row of flock/breed `flockBreed`, of the gender of the last row saved
// in an insert series (0 for the first).
bool mayInsertGrowthStandard(std::uint32_t flockBreed);
void primeGrowthStandard(dict::HDGRC::Record& row, std::uint32_t flockBreed, std::uint16_t gender);

// The age a new row of `gender` gets: a week after the oldest row of the
// gender, 1 for its first. 0 when the gender is 0 (the form goes back to it)
// or, told first, when the oldest row is 255 weeks, the last an age can be.
std::uint8_t proposeGrowthAge(DataContext& ctx, std::uint32_t flockBreed, std::uint16_t gender);

}  // namespace vlk::settings
