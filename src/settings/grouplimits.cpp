/*
 * Small rules for the limits of a group: the first refused check becomes the form's refusal, and
 * the age unit is judged together with the two ages.
 */
#include "settings/grouplimits.h"

#include "runtime/fixedstring.h"

namespace vlk::settings {

std::optional<RecordRefusal> firstRefusedLimit(std::initializer_list<LimitCheck> checks)
{
    // The order of the list decides: with the second and third refused, the second's message and
    // field are returned.
    for (const LimitCheck& c : checks)
        if (c.refused) return RecordRefusal{c.focus, std::string(c.message)};
    return std::nullopt;
}

bool ageUnitLocked(const Decimal& minAge, const Decimal& maxAge)
{
    return minAge.isZero() && maxAge.isZero();
}

bool ageWithoutUnit(std::string_view unit, const Decimal& minAge, const Decimal& maxAge)
{
    // A blank unit is stored as "N", so it is no unit either.
    const std::string_view u = clip(unit);
    // A maximum of 12 with unit "N" is refused, while two zero ages pass with a blank unit.
    return (minAge.units() > 0 || maxAge.units() > 0) && (u.empty() || u == "N");
}

std::string storedAgeUnit(std::string_view unit, const Decimal& minAge, const Decimal& maxAge)
{
    // With both ages zero a typed unit is dropped for "N".
    if (clip(unit).empty() || ageUnitLocked(minAge, maxAge)) return "N";
    return std::string(unit);
}

}  // namespace vlk::settings
