// The animal a one-animal window shows: read as it opens, named in its
// caption, found by the identity typed (the first of that identity in key
// order), and the up and down buttons, which step from the shown animal's
// own record to the previous or next animal in identity order, passing over
// the animals the window does not show. Each window keeps the animal it
// found; nothing here reads or writes the globals through which windows
// hand an animal over.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/generated/ADATA01A.h"
#include "runtime/userport.h"

namespace vlk {
class DataContext;
}

namespace vlk::common {

// The animal a window opens on; nullopt silently for animal 0, and for an
// animal that cannot be read after telling "Unable to read Animal record:"
// with the reason, under "Warning" with `icon`.
std::optional<dict::ADAMD::Record> readShownAnimal(DataContext& ctx, std::uint32_t animal, UserPort& port,
                                                   Icon icon = Icon::Exclamation);
// A window's caption for the animal: `prefix`, its identity and, when it
// has one, " - " and its name.
std::string animalCaption(std::string_view prefix, const dict::ADAMD::Record& animal);

// The first animal of the identity in key order; nullopt when none has it
// (the window then opens the animal lookup).
std::optional<dict::ADAMD::Record> animalByIdentity(DataContext& ctx, std::string_view identity);

// Whether the gender code of the animal is a female's ("001" or "003").
bool femaleAnimal(DataContext& ctx, const dict::ADAMD::Record& animal);

// Which animals stepping passes over.
using StepSkip = std::function<bool(const dict::ADAMD::Record&)>;
// The windows of the female records: rams ("002", "004") passed over, and
// while an in-flock list is open also every animal not in the flock ("000",
// "001").
StepSkip femaleStepping(DataContext& ctx, bool inFlockOpen);
// The history and breeding values windows: every animal, but while an
// in-flock list is open only females in the flock, while the in-flock male
// list is open only the other genders (with both, none).
StepSkip everyAnimalStepping(DataContext& ctx, bool inFlockOpen, bool malesOpen);

enum class StepDirection : std::uint8_t { Up, Down };

// The animal before (Up) or after (Down) the one of `identity` in `flock`;
// nullopt when the identity is blank, the shown animal is not found, or the
// table ends before an animal that is not passed over.
std::optional<dict::ADAMD::Record> stepAnimal(DataContext& ctx, std::string_view identity, std::uint16_t flock,
                                              StepDirection direction, const StepSkip& skip);

}  // namespace vlk::common
