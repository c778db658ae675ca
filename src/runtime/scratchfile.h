// The files a run puts bytes aside in for a while (a report's pages past what
// it keeps in memory, a sort's runs, an import's error log): each has no name
// in its folder, so it is gone once closed, even when the program does not
// end on its own, and all of a run's go to one folder, the one its work
// database stands in, where the user gave the program room to work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace vlk {

class Database;

// Beside the run's work database, else the system's temporary folder
// (TMPDIR when it is set).
std::filesystem::path scratchFolder(const Database& db);

// `folder`, or the system's temporary folder when it is empty: the folder a
// scratch file is made in, as a message names it.
std::filesystem::path scratchFolderOr(const std::filesystem::path& folder);

// A new file in scratchFolderOr(folder), without a name where the system
// allows it, else named and its name removed at once: its descriptor, or -1
// with errno.
int openScratchFile(const std::filesystem::path& folder);

// One such file, made as it is constructed, its bytes written and read at
// places. The first failure is kept (the file not made, a write the disk
// cannot take, a read past what was written): error() is the system's
// number, why() says it with the folder. Nothing falls back to memory.
class ScratchFile {
public:
    explicit ScratchFile(std::filesystem::path folder);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    bool write(std::uint64_t at, const void* data, std::size_t bytes);
    bool read(std::uint64_t at, void* data, std::size_t bytes);
    int error() const { return error_; }
    std::string why() const;

private:
    bool fail(int error);

    std::filesystem::path folder_;
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace vlk
