// A folder of its own for one benchmark program's databases, removed at the
// end.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <string_view>

namespace vlk::bench {

struct BenchFolder {
    std::filesystem::path dir;

    explicit BenchFolder(std::string_view tag)
    {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("vlk-bench-" + std::string(tag) + std::to_string(rd()));
        std::filesystem::create_directories(dir);
    }
    ~BenchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
};

}  // namespace vlk::bench
