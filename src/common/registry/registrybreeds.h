// The breeds the breed society's registry keeps, and the species codes of
// the breed table that its rules tell apart.
#pragma once

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "runtime/fixedstring.h"

namespace vlk::common {

inline constexpr std::string_view kSpeciesSheep = "021";
inline constexpr std::string_view kSpeciesGoats = "031";

inline constexpr std::array<std::string_view, 34> kRegistrySheepBreeds{
    "AFO", "AFS", "ALP", "BEZ", "BHP", "BLS", "BOL", "COR", "DAM", "PRX", "DOM", "DOP",
    "DOS", "HSS", "IDF", "KRG", "KRK", "LCL", "LET", "MER", "MLS", "MMS", "MSH", "NGS",
    "PED", "PER", "ROM", "SAM", "SCM", "SDS", "SMS", "SUF", "VDO", "VRS"};
inline constexpr std::array<std::string_view, 7> kRegistryGoatBreeds{"BAG", "BBG", "BDE", "IVG",
                                                                      "SMG", "SSG", "TOG"};

// Breed codes compare as the breed table's key does: case and trailing blanks
// do not matter.
inline bool isOneOf(std::string_view breed, std::initializer_list<std::string_view> codes)
{
    return std::any_of(codes.begin(), codes.end(), [&](std::string_view c) { return equalKeyText(breed, c); });
}
template <std::size_t N>
bool isOneOf(std::string_view breed, const std::array<std::string_view, N>& codes)
{
    return std::any_of(codes.begin(), codes.end(), [&](std::string_view c) { return equalKeyText(breed, c); });
}

inline bool isRegistrySheepBreed(std::string_view breed) { return isOneOf(breed, kRegistrySheepBreeds); }
inline bool isRegistryGoatBreed(std::string_view breed) { return isOneOf(breed, kRegistryGoatBreeds); }

// A registry breed of the species the registry keeps it under: a goat breed
// that the breed table files as sheep is not one.
inline bool isRegistryListed(std::string_view breed, std::string_view species)
{
    const std::string_view s = clip(species);
    return (s == kSpeciesSheep && isRegistrySheepBreed(breed)) || (s == kSpeciesGoats && isRegistryGoatBreed(breed));
}

}  // namespace vlk::common
