// Test helpers for real files: a fresh temporary folder removed with all it
// holds, and whole-file reads and writes.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vlk::test {

class TempDir {
public:
    explicit TempDir(std::string_view tag = "test", const std::filesystem::path& base = std::filesystem::temp_directory_path())
    {
        std::string pattern = (base / ("vlk-" + std::string(tag) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        // A test may have taken the write bit away to force a failure.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A folder on another file system than `than` (the machine's memory file
// system), where a test needs a move across file systems; nullopt where this
// machine has none.
inline std::optional<std::filesystem::path> otherFileSystemThan(const std::filesystem::path& than)
{
    const std::filesystem::path shm = "/dev/shm";
    struct stat a {}, b {};
    if (::stat(than.c_str(), &a) != 0 || ::stat(shm.c_str(), &b) != 0 || a.st_dev == b.st_dev) return std::nullopt;
    return shm;
}

}  // namespace vlk::test
