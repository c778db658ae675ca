// What every window of the growth area does with the animal its caller
// shows: reads it as it opens (no animal opens nothing; one that cannot be
// read is told), names it in captions, and tells and asks in the area's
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
std::optional<dict::ADAMD::Record> readShownAnimal(DataContext& ctx, std::uint32_t animal, UserPort& port);

// `prefix`, the identity and, when the animal has one, " - " and its name;
// with `family`, " - " and its ewe family's name when it belongs to one.
std::string animalCaption(DataContext& ctx, std::string_view prefix, const dict::ADAMD::Record& animal,
                          bool family);

// A refusal under `caption` with the information icon, and a Yes/No question
// (No the default) with the exclamation icon.
void tellWarning(UserPort& port, std::string_view text, std::string_view caption = WarningCaption);
bool askQuestion(UserPort& port, std::string_view text, std::string_view caption);

// The text of a failed read or write for a warning, without trailing blanks.
std::string errorText(DataContext& ctx, int code);

}  // namespace vlk::growth
