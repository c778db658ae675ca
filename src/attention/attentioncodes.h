// The 29 system attention codes in their fixed order: option n of the
// compile, element n of its code numbers and rule n belong together, and the
// print side counts on the same order. Their texts are system codes of
// category "ATTC", breed "000"; an entry holds the code's record number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vlk {
class DataContext;
}

namespace vlk::attention {

inline constexpr std::size_t kCodeCount = 29;

struct AttentionCode {
    std::string_view code;
    std::string_view caption;   // the compile option's label
    std::string_view group;     // the box the option stands in
};

// Index 0 is option 1 ("1PD"), index 28 option 29 ("SEM").
extern const std::array<AttentionCode, kCodeCount> kAttentionCodes;

// The option (1..29) of a code, nullopt for any other text.
std::optional<int> optionOf(std::string_view code);

// The record numbers of the 29 codes in option order. A code missing from the
// code table ends the procedure (GetIntSystemCodeData).
using CodeNumbers = std::array<std::uint16_t, kCodeCount>;
CodeNumbers resolveAttentionCodes(DataContext& ctx);

}  // namespace vlk::attention
