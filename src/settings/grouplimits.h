// What the production and feeding groups share: the admission limits a group
// keeps (every minimum at most its maximum, an age limit only with a unit),
// the age unit locked while both age limits are 0 and stored "N" then.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/decimal.h"
#include "runtime/formmember.h"

namespace vlk::settings {

// A group is chosen by its code: a group without one is refused first.
inline constexpr std::string_view GroupCodeBlankText = "The Group Code cannot be blank";
inline constexpr std::string_view MinAgeText = "Minimum Age cannot be bigger than Maximum Age";
inline constexpr std::string_view AgeUnitText = "The Age Unit cannot be \"Not Applicable\" when an age limit is defined";
inline constexpr std::string_view MinLactNoText =
    "Minimum Lactation Number cannot be bigger than Maximum Lactation Number";
inline constexpr std::string_view MinLactText =
    "Minimum Lactation Length cannot be bigger than Maximum Lactation Length";
inline constexpr std::string_view MinMassText = "Minimum Mass cannot be bigger than Maximum Mass";
inline constexpr std::string_view MinHeightText = "Minimum Height cannot be bigger than Maximum Height";
inline constexpr std::string_view MinCondScoreText =
    "Minimum Condition Score cannot be bigger than Maximum Condition Score";

// One limit of a group: refused when `refused`, the form going to `focus`.
struct LimitCheck {
    bool refused = false;
    FieldId focus{-1};
    std::string_view message;
};
// The first refused limit, in the order given.
std::optional<RecordRefusal> firstRefusedLimit(std::initializer_list<LimitCheck> checks);

// A unit of "N" (or none) with an age limit above 0.
bool ageWithoutUnit(std::string_view unit, const Decimal& minAge, const Decimal& maxAge);
// The unit option is locked (and stored "N") while both age limits are 0.
bool ageUnitLocked(const Decimal& minAge, const Decimal& maxAge);
// The unit as it is stored: "N" when blank or when both age limits are 0.
std::string storedAgeUnit(std::string_view unit, const Decimal& minAge, const Decimal& maxAge);

}  // namespace vlk::settings
