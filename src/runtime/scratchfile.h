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

// The bytes [begin, end) of a scratch file read in turn, a block at a time,
// as a file of rows put aside is read back.
class ScratchReader {
public:
    explicit ScratchReader(std::uint64_t begin = 0, std::uint64_t end = 0, std::size_t block = std::size_t{64} << 10)
        : begin_(begin), end_(end), at_(begin), block_(block)
    {
    }
    // The next `bytes` into `into`: false past the end, or when the file
    // could not be read (its why()).
    bool take(ScratchFile& file, void* into, std::size_t bytes);
    // A length of 32 bits, then that many bytes.
    bool takeText(ScratchFile& file, std::string& text);
    bool exhausted() const { return at_ == end_ && used_ == held_.size(); }
    void rewind();
    void setRange(std::uint64_t begin, std::uint64_t end)
    {
        begin_ = begin;
        end_ = end;
        rewind();
    }

private:
    std::uint64_t begin_, end_, at_;
    std::size_t block_;
    std::string held_;
    std::size_t used_ = 0;
};

}  // namespace vlk
