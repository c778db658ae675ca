/*
 * Opens files that have no name in their folder and moves bytes in and out of them at given
 * offsets. A ScratchFile gets its descriptor in its constructor and passes each failure through
 * fail(), while a ScratchReader holds one block of its range in memory and refills it through
 * ScratchFile::read. The reader keeps no reference to the file, so every take over one range must
 * be given the same file.
 */
#include "runtime/scratchfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "runtime/database.h"
#include "runtime/wholeio.h"

namespace vlk {

std::filesystem::path scratchFolder(const Database& db)
{
    const std::filesystem::path& work = db.paths().work;
    // A work path that is a bare file name has no parent, so it falls through to the temporary
    // folder as an empty path does.
    if (!work.empty() && work.has_parent_path()) return work.parent_path();
    return scratchFolderOr({});
}

std::filesystem::path scratchFolderOr(const std::filesystem::path& folder)
{
    if (!folder.empty()) return folder;
    // The system's temporary folder, as its variable names it: one that is
    // not there is told as the file is made.
    std::error_code ec;
    std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
    if (!ec) return temporary;
    const char* named = std::getenv("TMPDIR");
    return named && *named ? named : "/tmp";
}

int openScratchFile(const std::filesystem::path& folder)
{
    const std::string in = scratchFolderOr(folder).string();
    int fd = ::open(in.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
    // These errors mean O_TMPFILE itself is not supported here; an older kernel sees only a folder
    // opened for writing and says EISDIR. Any other error goes back to the caller with errno as it
    // stands.
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        std::string name = (std::filesystem::path(in) / "vlk-scratch-XXXXXX").string();
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) ::unlink(name.c_str());
    }
    return fd;
}

// The descriptor is opened from the member, not the parameter, which has been moved from by then;
// this relies on folder_ being declared before fd_.
ScratchFile::ScratchFile(std::filesystem::path folder) : folder_(std::move(folder)), fd_(openScratchFile(folder_))
{
    if (fd_ < 0) fail(errno);
}

ScratchFile::~ScratchFile()
{
    if (fd_ >= 0) ::close(fd_);
}

bool ScratchFile::write(std::uint64_t at, const void* data, std::size_t bytes)
{
    if (fd_ < 0) return false;
    const int error = writeWhole(fd_, at, data, bytes);
    return error == 0 || fail(error);
}

bool ScratchFile::read(std::uint64_t at, void* data, std::size_t bytes)
{
    if (fd_ < 0) return false;
    const int error = readWhole(fd_, at, data, bytes);
    // kEndedShort is turned into EIO so that error_ holds a number strerror can put into words.
    return error == 0 || fail(error == kEndedShort ? EIO : error);
}

std::string ScratchFile::why() const
{
    if (error_ == 0) return {};
    return "A temporary file in " + scratchFolderOr(folder_).string() + ": " + std::strerror(error_);
}

bool ScratchFile::fail(int error)
{
    if (error_ == 0) error_ = error;
    return false;
}

// A request may span blocks: with 65536-byte blocks and a range of 100000, the refills are 65536
// and then 34464 bytes, and the loop joins the pieces.
bool ScratchReader::take(ScratchFile& file, void* into, std::size_t bytes)
{
    auto* out = static_cast<char*>(into);
    while (bytes > 0) {
        if (used_ == held_.size()) {
            const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(block_, end_ - at_));
            // The end of the range records no error in the file, so file.error() tells it from a
            // failed read. Part of the request may already have been copied.
            if (n == 0) return false;
            held_.resize(n);
            if (!file.read(at_, held_.data(), n)) return false;
            at_ += n;
            used_ = 0;
        }
        const std::size_t n = std::min(bytes, held_.size() - used_);
        std::memcpy(out, held_.data() + used_, n);
        used_ += n;
        out += n;
        bytes -= n;
    }
    return true;
}

bool ScratchReader::takeText(ScratchFile& file, std::string& text)
{
    std::uint32_t n = 0;
    if (!take(file, &n, sizeof n)) return false;
    text.resize(n);
    return n == 0 || take(file, text.data(), n);
}

void ScratchReader::rewind()
{
    at_ = begin_;
    // Emptying the block together with used_ makes the next take read from begin_ instead of
    // serving old bytes.
    held_.clear();
    used_ = 0;
}

}  // namespace vlk
