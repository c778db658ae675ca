// What the windows handed one flock/breed row by its number share: opening
// the row into the context's buffer, its header (flock and breed with their
// names), and writing it back as read. A change another user saved meanwhile
// is refused with message 42 and shown, never overwritten; any other failure
// ends the procedure through the error handler.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/datacontext.h"

namespace vlk::dict::HDHBT {
struct Record;
}

namespace vlk::settings {

inline constexpr std::string_view ParametersReadFailure = "Unable to Read Flock/Breed Parameters record";
inline constexpr std::string_view ParametersUpdateFailure = "Unable to Update Flock/Breed Parameters record";

// Reads row `flockBreed` into the buffer of HDATA01B (step 1 of
// `procedure` when it cannot) and gives its rowid; 0 for number 0, for
// which the window does not open.
std::int64_t openFlockBreedParameters(DataContext& ctx, std::uint32_t flockBreed, std::string_view procedure);

// The header of the row's windows; a flock or breed not there reads blank.
struct FlockBreedHeader {
    std::uint16_t flock = 0;
    std::string flockName;
    std::string breed;
    std::string breedName;
};
FlockBreedHeader flockBreedHeader(DataContext& ctx, const dict::HDHBT::Record& row);

// Writes the buffer over the row as read (`asRead`, which then holds what
// was written): 0, or ChangedByOther.
int writeFlockBreedParameters(DataContext& ctx, void* asRead, std::string_view procedure, std::uint16_t step);

}  // namespace vlk::settings
