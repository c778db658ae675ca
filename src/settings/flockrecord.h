// The flock record (HDATA01A) without its window: a member of the form kit
// whose flock number is typed. Changing the number carries every row that
// names the flock along in the same write scope (the table's relations, and
// the system parameters' primary flock), so either all of them follow or
// nothing changes; a flock with animals or flock/breed rows cannot be
// deleted, and its counters go with it. The number is a 16-bit one: 0 and
// anything above 65535 are refused before anything is stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/formmember.h"

namespace vlk::settings {

inline constexpr std::string_view FlockRecordProcedure = "UpdFlockBreederInformation";

inline constexpr std::string_view FlockNumberRangeText = "The Flock Number must be in range 1 .. 65535";

// The warning for a typed flock number outside 1 to 65535, or not a number.
std::optional<std::string> flockNumberRefusal(std::string_view typed);

// The number a new flock is offered: the one after the highest on file, 1
// on a data set without flocks; once 65535 is taken, the lowest still free.
// 0 when every number is taken, or when the flocks could not be read (the
// failure is told).
std::uint16_t proposedFlockNumber(DataContext& ctx);

// Numbered by the user; guarded by the browse's HrdInsert, HrdEdit and
// HrdDelete; a flock number of 0 is refused at OK.
FormMember flockMember();

// The languages of the manager and breeder are system codes of this
// category, breed "000".
inline constexpr std::string_view LanguageCategory = "LANC";
// A blank language code, or one that is the number 0, clears the language
// without a look-up.
bool clearsLanguage(std::string_view typed);

}  // namespace vlk::settings
