#include "runtime/scratchfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "runtime/database.h"
#include "runtime/wholeio.h"

namespace vlk {

std::filesystem::path scratchFolder(const Database& db)
{
    const std::filesystem::path& work = db.paths().work;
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
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        std::string name = (std::filesystem::path(in) / "vlk-scratch-XXXXXX").string();
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) ::unlink(name.c_str());
    }
    return fd;
}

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

}  // namespace vlk
