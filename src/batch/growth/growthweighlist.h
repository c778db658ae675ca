// The growth batch's weigh list without its window: up to eight filters
// ticked and filled, and the compile that replaces the caller's WRKTAB02
// rows with one row per live animal passing them all, numbered in the order
// it was read, sorted and grouped by the group filter that is ticked.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::batch {

struct VetFilter;

inline constexpr std::string_view WeighListProcedure = "FilterGrowthWeighList";
inline constexpr std::string_view WeighListCaption = "Filter Growth List Records...";
// Rows without a group sort after every group.
inline constexpr std::string_view NoGroupBreak = "ZZZZZZZZZZZZZZZZZZZZ";

enum class WeighFilter : std::uint8_t {
    Flock,
    Breed,
    Lactation,
    Gender,
    BreedingGroups,
    ProductionGroups,
    FeedingGroups,
    WhereIsAnimal,
};

// What the window hands back on Compile (kept for the analysis' title).
struct WeighListFilter {
    std::array<std::uint8_t, 8> flags{};
    std::uint16_t flock = 0;
    std::uint16_t minLactation = 0;
    std::uint16_t maxLactation = 0;
    std::string breed;
    std::string gender;  // the "GENC" code, three digits

    bool on(WeighFilter f) const { return flags[static_cast<std::size_t>(f)] != 0; }
};

// Ticking a filter: the breed needs the flock first (false: refused, the
// focus to the flock box); the lactation filter admits females only, so it
// clears a gender of "000", "002" or "004", and choosing such a gender
// unticks it. Unticking clears the filter's fields.
bool tickWeighFilter(WeighListFilter& f, WeighFilter which, bool on);
// The gender code typed: three digits, and the lactation filter settled.
void setWeighGender(WeighListFilter& f, std::string_view code);
// The weigh list's filter as the batches' filter window holds it: the
// flags in the window's order and each ticked filter's values.
WeighListFilter weighListFilter(const VetFilter& f);
// Whether Compile refuses the lactation range (LactationRangeText).
bool weighLactationRefused(const WeighListFilter& f);

// Empties the work table and adds a row per kept animal in identity order.
// Each row is numbered with a running sequence; `progress` gets 0 to 255 as
// the animals are read. The rows written.
std::uint32_t compileWeighList(DataContext& ctx, const WeighListFilter& f,
                               const std::function<void(int)>& progress = {}, Date today = Date::today());

}  // namespace vlk::batch
