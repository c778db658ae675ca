// Ages of animals as the system prints and compares them: years and months
// ("2:05") or months with up to two decimals, and the earliest breeding date
// of an animal from its flock/breed parameters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::common {

// Age on asOf. yearsAndMonths not 0: "Y:MM"; 0: months with `decimals`
// places (0, 1 or 2; any other value gives blanks). Blank when the animal
// was born after asOf or either date is missing.
std::string CALCANIMALSAGE(std::uint8_t yearsAndMonths, Date birth, Date asOf, std::uint8_t decimals = 0);

// An age in months as a list's column of `width` characters gives it: the
// months with `decimals` places followed by "m", in whole months where the
// places would leave no room for the "m" (from 100 months in five); blank
// without an age.
std::string monthsAgeText(Date birth, Date asOf, std::uint8_t decimals, std::size_t width = 5);

// The same for an age in days.
std::string CONVERTDATES_CCYYMM(std::uint8_t yearsAndMonths, std::uint32_t days);

// Birth date plus the flock/breed's minimum breeding age. A missing
// parameter record ends the procedure through the global error handler.
Date CalcMinBreedingDate(DataContext& ctx, std::string_view breed, std::uint16_t flock, Date birth);

}  // namespace vlk::common
