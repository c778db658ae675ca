// An animal's ancestors over three generations, and the breed a cross-bred
// animal is shown with: what the pedigree and breed composition views and
// the printed pedigree share. Read through aliases, so the callers' buffers
// stay as they were.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/decimal.h"

namespace vlk {
class DataContext;
}

namespace vlk::common {

// Position 1 the animal, 2 and 3 its sire and genetic dam, 2p and 2p + 1
// the sire and dam of position p, to 15; 0 where none is recorded. Only the
// pedigree links are followed, so the grandparents of a parent without a
// master record still count.
inline constexpr std::size_t kPedigreePositions = 15;
using Ancestors = std::array<std::uint32_t, kPedigreePositions>;
Ancestors ancestorsOf(DataContext& ctx, std::uint32_t animal);

// The largest breed share of an animal of a cross-breed code: its breed and
// percentage, or, for a half-bred animal (50), its sire's breed with
// `sireBreed` set; nullopt when the animal has no share, or a half-bred's
// sire is not on file.
struct CrossBreedShare {
    std::string breed;
    Decimal percentage;
    bool sireBreed = false;
};
std::optional<CrossBreedShare> crossBreedShare(DataContext& ctx, std::uint32_t animal);

}  // namespace vlk::common
