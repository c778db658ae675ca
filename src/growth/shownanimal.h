// What every window of the growth area does with the animal its caller
// shows: reads it as it opens (no animal opens nothing; one that cannot be
// read is told, as every box of the area tells, with the information icon),
// names it in captions with its ewe family, and tells and asks in the area's
// boxes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/generated/ADATA01A.h"
#include "runtime/userport.h"

namespace vlk {
class DataContext;
}

namespace vlk::growth {

inline constexpr std::string_view WarningCaption = "Warning";

// The animal by its number, read beside the caller's buffers; nullopt for 0
// (nothing told) or an animal that cannot be read ("Unable to read Animal
// record:" and the reason, told).
std::optional<dict::ADAMD::Record> readGrowthAnimal(DataContext& ctx, std::uint32_t animal, UserPort& port);

// The caption of the animal (common/animal/animalstepping.h) and, when it
// belongs to one, " - " and its ewe family's name.
std::string familyCaption(DataContext& ctx, std::string_view prefix, const dict::ADAMD::Record& animal);

// A refusal under `caption` with the information icon, and a Yes/No question
// (No the default) with the exclamation icon.
void tellWarning(UserPort& port, std::string_view text, std::string_view caption = WarningCaption);
bool askQuestion(UserPort& port, std::string_view text, std::string_view caption);

// The text of a failed read or write for a warning, without trailing blanks.
std::string errorText(DataContext& ctx, int code);

}  // namespace vlk::growth
