// A flock/breed row (HDATA01B) with the names of its flock and breed, read by
// the row's internal number through the aliases, so that the caller's own
// buffers stay as they were. The windows and prints that are handed a
// flock/breed number read it so; a row, flock or breed that cannot be read
// ends the procedure through the error handler, at steps 1, 2 and 3.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary/generated/HDATA01B.h"

namespace vlk {
class DataContext;
}

namespace vlk::common {

struct FlockBreedNames {
    dict::HDHBT::Record row;
    std::string flockName;   // without trailing blanks
    std::string breedName;
};

FlockBreedNames readFlockBreed(DataContext& ctx, std::uint32_t flockBreed, std::string_view procedure);

// The flock a window's flock choice starts with: the system parameters'
// flock when it exists, else the only flock there is, else 0.
std::uint16_t presetFlock(DataContext& ctx);

}  // namespace vlk::common
