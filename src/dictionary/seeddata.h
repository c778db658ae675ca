// The seed files of a new installation, built into the program.
#pragma once

#include <span>
#include <string_view>

namespace vlk::dict {

struct SeedFile {
    std::string_view name;   // "system-codes.csv"
    std::string_view text;
};

std::span<const SeedFile> seedFiles();

}  // namespace vlk::dict
