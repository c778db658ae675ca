// The sizes a benchmark program measures at, each given by a variable of the
// environment: the defaults are the sizes the figures are taken at, and the
// test command runs every program once at a small size.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace vlk::bench {

// The positive number `variable` gives, `otherwise` unless it gives one.
inline std::uint32_t sizeAsked(const char* variable, std::uint32_t otherwise)
{
    const char* given = std::getenv(variable);
    const long n = given ? std::atol(given) : 0;
    return n > 0 ? static_cast<std::uint32_t>(n) : otherwise;
}

// VLK_BENCH_ANIMALS sets how many animals a benchmark's flock or batch holds
// (`otherwise` unless given), so that one program measures 2,000 and 100,000.
inline std::uint32_t animalsAsked(std::uint32_t otherwise)
{
    return sizeAsked("VLK_BENCH_ANIMALS", otherwise);
}

}  // namespace vlk::bench
