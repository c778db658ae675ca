// What a new flock/breed row starts with. The parameter form applies the
// breed's defaults when the breed is accepted and the registration status's
// when the status is accepted, each to the row in its buffer; once the row is
// stored, the growth standards of its species are added in the same write
// scope. The defaults are the tables of newflockbreed.cpp: system codes by
// category and code (a code that is not there leaves its field alone), and
// the standards and structures of the four species that have them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vlk {
class DataContext;
}
namespace vlk::dict::HDHBT {
struct Record;
}

namespace vlk::settings {

// The species codes whose breeds get standards, codes and structures.
bool speciesHasDefaults(std::string_view species);
// The species whose new rows get growth standards.
bool speciesSeedsGrowth(std::string_view species);

// Free-format identity and name; the codes every species gets; for the four
// species, their codes, standards, and a structured identity HHHH-yyyy-nnnn
// and name of prefix or suffix, family, family number and sire code.
void ApplyBreedDefaults(DataContext& ctx, dict::HDHBT::Record& row, std::string_view species);

// By the registration status: registered and surrogate flocks notify lambs
// on paper and register heifers, grade flocks do not and take their own
// colour and identification codes; for the four species the society's
// details read "Unknown" until the user gives them.
void ApplyStatusDefaults(DataContext& ctx, dict::HDHBT::Record& row, std::string_view species);

// The ages in weeks of the seeded rows, per gender.
inline constexpr std::array<std::uint8_t, 19> SeededGrowthAges{1,  2,  3,  4,  5,  6,  7,  8,  9, 10,
                                                               11, 12, 13, 14, 15, 19, 27, 35, 39};

// Adds the empty growth standards (every limit 0) of both genders for the
// species that have them, in a write scope of its own (inside the caller's,
// a part of it). The gender codes "001" and "002" must exist; a failure ends
// the procedure through the error handler, undoing what was added.
void SeedGrowthStandards(DataContext& ctx, std::uint32_t flockBreed, std::string_view species);

}  // namespace vlk::settings
