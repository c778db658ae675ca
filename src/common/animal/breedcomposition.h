// An animal's breed composition from its parents': half of each parent's
// share of each breed (to the nearest 0.0001 per cent), summed by breed. The
// master record's checks at OK compare the animal's breed with the highest
// share; its save and a lambing's write the shares as the animal's
// composition rows (ADATA01D).
//
// The cross-breed codes "SXS" (sheep) and "GXG" (goats) stand for no breed
// share of their own: an animal of such a breed keeps its parents' shares
// even when only one parent is known, and has no row of its own breed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/decimal.h"

namespace vlk {
class DataContext;
}

namespace vlk::common {

struct BreedShare {
    std::string breed;
    Decimal percentage;
};

bool crossBreedCode(std::string_view breed);

// The one rounding rule of every composition: half of a share, to four
// places, a half rounding up.
Decimal halfShare(const Decimal& share);
// The share of an animal's own breed where it stands alone: 100.
Decimal wholeShare();
// Whether an animal of `breed` takes its parents' shares (it has some, and
// both parents are known or the breed is a cross-breed code) rather than its
// own breed at 100.
bool sharesFromParents(bool parentsHaveShares, bool bothParents, std::string_view breed);

// Half of each parent's rows (a parent of 0 has none), in breed-code order.
std::vector<BreedShare> parentsComposition(DataContext& ctx, std::uint32_t sire, std::uint32_t dam);
// The same from the parents' rows in hand: each share halved to four places,
// a half rounding up, and summed by breed.
std::vector<BreedShare> halvesOf(const std::vector<BreedShare>& sire, const std::vector<BreedShare>& dam);
// Highest share first, equal shares by breed code.
std::vector<BreedShare> byShare(std::vector<BreedShare> shares);

// The rows an animal of `breed` is given: the parents' shares when both
// parents are known or the breed is a cross-breed code; otherwise its own
// breed at 100 (none for a cross-breed code without shares).
std::vector<BreedShare> compositionRows(std::vector<BreedShare> parents, bool bothParents, std::string_view breed);

// A percentage as the messages show it: no trailing zeros ("50", "62.5").
std::string percentText(const Decimal& percentage);

// Inside the caller's write scope: the composition rows of a new animal of
// `breed` from its parents (compositionRows), each added to ADATA01D; a
// failed add ends the procedure at `shareStep` for a row from the parents'
// shares, at `ownStep` for the breed's own row. The parents' shares are
// handed back for what the caller tells afterwards.
struct CompositionSteps {
    std::uint16_t shares = 0;
    std::uint16_t ownBreed = 0;
};
std::vector<BreedShare> WriteBreedComposition(DataContext& ctx, std::uint32_t animal, std::uint32_t sire,
                                              std::uint32_t dam, std::string_view breed, std::string_view procedure,
                                              const CompositionSteps& steps);

}  // namespace vlk::common
