// What the windows that show one animal at a time share, without their
// window: the animal located by its identity number, the refusal that keeps
// a breeding window to ewes, the step to the previous or next animal in
// identity order, and the guard that lets only animals in the flock get new
// records. Each window works on its own copy of the animal it shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/generated/ADATA01A.h"
#include "runtime/datacontext.h"

namespace vlk::common {

inline constexpr std::string_view OnlyFemalesText = "Only Female animals can be bred";

// The animal a window shows: its number (0: none), identity, the first 30
// characters of its name, and its flock.
struct ShownAnimal {
    std::uint32_t number = 0;
    std::string identity;
    std::string name;
    std::uint16_t flock = 0;
    bool female = false;
};

// The first animal of that identity in key order, over all flocks; nullopt
// when there is none (the window then opens the animal lookup).
std::optional<ShownAnimal> findAnimalByIdentity(DataContext& ctx, std::string_view identity);

// The master record of the animal numbered `number`, read to be shown;
// nullopt for 0 or an animal not on file.
std::optional<dict::ADAMD::Record> readShownRecord(DataContext& ctx, std::uint32_t number);

// The animal as a window shows it; `female` from its gender code ("001").
ShownAnimal shownAnimalOf(DataContext& ctx, const dict::ADAMD::Record& record, std::string_view procedure,
                          std::uint16_t step);

// The previous (`up`) or next animal in identity order from the one shown
// (its identity and flock), skipping rams and wethers ("002", "004") and,
// while `inFlockOnly`, animals not in the flock ("000", "001"); 0 when there
// is none, or the shown animal is not found.
std::uint32_t stepAnimal(DataContext& ctx, std::string_view identity, std::uint16_t flock, bool up, bool inFlockOnly);

// Whether the animal's in-flock status lets it get a new record: its code is
// "000" or "001". A failed read ends the procedure at `step`.
bool inFlockForInsert(DataContext& ctx, std::uint32_t animal, std::string_view procedure, std::uint16_t step);

}  // namespace vlk::common
