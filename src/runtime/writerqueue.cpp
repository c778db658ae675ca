#include "runtime/writerqueue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace vlk {
namespace {

// Byte offsets far past any content; the file itself stays empty.
constexpr off_t kGate = 1 << 20;
constexpr off_t kWrite = kGate + 1;

bool setLock(int fd, short type, off_t at, bool wait)
{
#ifdef F_OFD_SETLKW
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = at;
    lock.l_len = 1;
    int rc;
    do {
        rc = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    } while (rc != 0 && errno == EINTR && wait);
    return rc == 0;
#else
    (void)fd, (void)type, (void)at, (void)wait;
    return false;
#endif
}

// Gate, then write lock, then the gate given back for the next in line.
bool queueUp(int fd)
{
    return setLock(fd, F_WRLCK, kGate, true) && setLock(fd, F_WRLCK, kWrite, true)
           && setLock(fd, F_UNLCK, kGate, false);
}

int openSideFile(const std::filesystem::path& file)
{
    return ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

// The queues whose turn this thread holds, by file: a second connection of
// the same thread waiting behind the first would wait for ever, as the
// first cannot go on while its thread waits.
thread_local std::vector<std::pair<dev_t, ino_t>> heldHere;

}  // namespace

bool WriterQueue::identify(int fd, FileId& id)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0) return false;
    id = {info.st_dev, info.st_ino};
    return true;
}

bool WriterQueue::heldByThisThread(const FileId& id)
{
    return std::find(heldHere.begin(), heldHere.end(), std::pair{id.device, id.inode}) != heldHere.end();
}

WriterQueue::~WriterQueue()
{
    leave();
    if (probe_ >= 0) ::close(probe_);
}

WriterQueue::Turn WriterQueue::enter()
{
#ifndef F_OFD_SETLKW
    return Turn::NoQueue;
#else
    if (fd_ >= 0) return Turn::Ours;
    const int fd = openSideFile(file_);
    if (fd < 0) return Turn::NoQueue;
    FileId id;
    if (!identify(fd, id)) {
        ::close(fd);
        return Turn::NoQueue;
    }
    if (heldByThisThread(id)) {
        ::close(fd);
        return Turn::HeldHere;
    }
    if (!queueUp(fd)) {
        ::close(fd);
        return Turn::NoQueue;
    }
    fd_ = fd;
    id_ = id;
    heldHere.emplace_back(id.device, id.inode);
    return Turn::Ours;
#endif
}

void WriterQueue::leave()
{
    if (fd_ < 0) return;
    ::close(fd_);   // closing lets go of every lock of the file
    fd_ = -1;
    const auto at = std::find(heldHere.begin(), heldHere.end(), std::pair{id_.device, id_.inode});
    if (at != heldHere.end()) heldHere.erase(at);
}

bool WriterQueue::othersWriting()
{
#ifndef F_OFD_GETLK
    return false;
#else
    if (fd_ >= 0) return false;
    if (probe_ < 0) {
        probe_ = openSideFile(file_);
        if (probe_ < 0) return false;
        if (!identify(probe_, probeId_)) {
            ::close(probe_);
            probe_ = -1;
            return false;
        }
    }
    if (heldByThisThread(probeId_)) return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kWrite;
    lock.l_len = 1;
    return ::fcntl(probe_, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
#endif
}

}  // namespace vlk
