#include "runtime/writerqueue.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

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
bool queueUp(int fd, bool wait)
{
    return setLock(fd, F_WRLCK, kGate, wait) && setLock(fd, F_WRLCK, kWrite, wait) && setLock(fd, F_UNLCK, kGate, false);
}

// A blocking wait on a thread of its own, so the caller can stop waiting; a
// wait given up closes its file once it ends, and with it its place.
struct Waiting {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool ok = false;
    bool abandoned = false;
};

}  // namespace

WriterQueue::Turn WriterQueue::enter(int timeoutMs)
{
#ifndef F_OFD_SETLKW
    (void)timeoutMs;
    return Turn::NoQueue;
#else
    if (fd_ >= 0) return Turn::Ours;
    const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return Turn::NoQueue;
    if (queueUp(fd, false)) {
        fd_ = fd;
        return Turn::Ours;
    }
    if (errno != EAGAIN && errno != EACCES) {
        ::close(fd);
        return Turn::NoQueue;
    }
    if (timeoutMs <= 0) {
        ::close(fd);
        return Turn::TimedOut;
    }
    auto waiting = std::make_shared<Waiting>();
    std::thread([waiting, fd] {
        const bool ok = queueUp(fd, true);
        std::lock_guard lock(waiting->mutex);
        waiting->done = true;
        waiting->ok = ok;
        if (waiting->abandoned) ::close(fd);
        waiting->ended.notify_one();
    }).detach();
    std::unique_lock lock(waiting->mutex);
    if (!waiting->ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return waiting->done; })) {
        waiting->abandoned = true;
        return Turn::TimedOut;
    }
    if (!waiting->ok) {
        ::close(fd);
        return Turn::NoQueue;
    }
    fd_ = fd;
    return Turn::Ours;
#endif
}

void WriterQueue::leave()
{
    if (fd_ < 0) return;
    ::close(fd_);   // closing lets go of every lock of the file
    fd_ = -1;
}

}  // namespace vlk
