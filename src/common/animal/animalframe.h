// What the windows that show one animal at a time decide beside the shown
// animal itself (common/animal/animalstepping.h reads, names, finds and
// steps it): the refusal that keeps a breeding window to ewes, and the
// guard that lets only animals in the flock get new records.
#pragma once

#include <cstdint>
#include <string_view>

#include "dictionary/generated/ADATA01A.h"
#include "runtime/datacontext.h"

namespace vlk::common {

inline constexpr std::string_view OnlyFemalesText = "Only Female animals can be bred";

// Whether a breeding window takes the animal: its gender code is "001" (a
// spayed "003" is not bred). A failed read of the code ends the procedure
// `procedure` at `step`.
bool bredFemale(DataContext& ctx, const dict::ADAMD::Record& animal, std::string_view procedure, std::uint16_t step);

// Whether the animal's in-flock status lets it get a new record: its code is
// "000" or "001". A failed read ends the procedure at `step`.
bool inFlockForInsert(DataContext& ctx, std::uint32_t animal, std::string_view procedure, std::uint16_t step);

}  // namespace vlk::common
