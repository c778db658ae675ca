// The age an import's row shows: years and months for an animal that has
// lambed or a male past puberty, else months followed by "m".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary/generated/ADATA01A.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::readerfiles {

// The characters of the rows' age.
inline constexpr std::size_t kAgeTextChars = 5;

// `ewes`: the gender number of system code "001" (females show months);
// `monthDecimals` the places of an age in months. Without the flock and
// breed's parameters the procedure ends at `step`.
std::string animalAgeText(DataContext& ctx, const dict::ADAMD::Record& animal, Date today, std::uint16_t ewes,
                          std::uint8_t monthDecimals, std::string_view procedure, std::uint16_t step);

}  // namespace vlk::readerfiles
