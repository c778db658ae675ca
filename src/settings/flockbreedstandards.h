// The flock/breed standards form without its window: the row written back
// as read and, when its average gestation changed, the expected lamb dates
// of the flock and breed's pregnant ewes moved with it.
//
// The user is asked before anything is written. On Yes the row and every
// moved date are one write scope, so the standard and the dates it decides
// change together or not at all; the pregnant ewes without a date to move
// are told about after the commit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/datacontext.h"

namespace vlk::settings {

inline constexpr std::string_view FlockBreedStandardsProcedure = "UpdFlockBreedStandards";

inline constexpr std::string_view GestationQuestion =
    "  The Average Gestation Period was Altered!\r\rMust the Expected Lamb Date of the Pregnant\r"
    "  Animals and Projected Wean Date of the\r Lactating Animals be changed accordingly?";
inline constexpr std::string_view GestationQuestionCaption = "Warning/Question";
inline constexpr std::string_view WithoutLambDateText = " is Marked Pregnant but is without an Expected Lamb Date";

// OK: the buffer of HDATA01B written over the row as read (`asRead`), the
// question asked first when the average gestation differs from the one
// read. 0, ChangedByOther (told; `asRead` holds the stored row), or
// Cancelled when the user cancelled the adjustment (nothing written).
int saveFlockBreedStandards(DataContext& ctx, void* asRead);
// Its two halves, for a write inside a scope already open: the question
// (true: the lamb dates move), asked before any scope, and the write.
bool askToMoveLambDates(DataContext& ctx, const void* asRead);
int writeFlockBreedStandards(DataContext& ctx, void* asRead, bool moveLambDates);

// Moves the expected lamb date of every ewe of the flock and breed that is
// in the flock (status "000" or "001") and marked pregnant by the change from
// `oldAverage` to `newAverage` days, in a write scope of its own (within the
// caller's, a part of it), with its progress on the user port. The pregnant
// ewes without an expected lamb date are not changed: their warnings come
// back for the caller to show once its scope has ended. nullopt when the
// user cancelled: nothing of it stays.
std::optional<std::vector<std::string>> AdjustExpectedLambDates(DataContext& ctx, std::uint16_t flock,
                                                                std::string_view breed, std::uint16_t oldAverage,
                                                                std::uint16_t newAverage);

}  // namespace vlk::settings
