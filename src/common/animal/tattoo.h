// The breed society's 10-character tattoo number: the flock designation mark
// in 4 positions, the two-digit birth year and a 4-digit sequence number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::common {

// Rebuilds the tattoo of an animal that carries a stored one, taking a
// missing sequence from the stored number. Without a designation mark (given
// or valid on the birth date) the stored number stands.
std::string ReconTattooNumber(DataContext& ctx, std::uint16_t flock, std::string_view breed,
                              std::string_view flockSequence, std::string_view sequence, std::string_view year,
                              std::string_view mark, std::string_view storedTattoo, Date birth);

// Builds the tattoo from the parts of the animal's identity; the sequence
// falls back to the flock sequence number, then the animal number. Without a
// designation mark the identity number stands.
std::string BuildTattooNumber(DataContext& ctx, std::uint16_t flock, std::string_view breed,
                              std::string_view flockSequence, std::string_view sequence, std::string_view year,
                              std::string_view mark, std::string_view identity, Date birth, std::uint32_t animal);

}  // namespace vlk::common
