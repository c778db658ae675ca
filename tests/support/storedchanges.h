// What a database file holds changed or not: the tests that must store
// nothing compare its count before and after.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace vlk::test {

// SQLite's count of the changes stored in a database file (its header's
// bytes 24 to 27): the same before and after, nothing was written there.
inline std::uint32_t storedChanges(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    unsigned char header[28] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
    return std::uint32_t{header[24]} << 24 | std::uint32_t{header[25]} << 16 | std::uint32_t{header[26]} << 8 |
           std::uint32_t{header[27]};
}

}  // namespace vlk::test
