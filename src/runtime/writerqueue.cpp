#include "runtime/writerqueue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace vlk {
namespace {

// Byte offsets far past any content; the file holds only the holder's
// record at its head: the login and the station, a tab between, padded with
// zeros.
constexpr off_t kGate = 1 << 20;
constexpr off_t kWrite = kGate + 1;
constexpr std::size_t kHolderBytes = 256;

std::mutex stationLock;
std::string stationRecord;   // "login\tmachine", or empty

thread_local WriterWaitHook tWaitHook;
thread_local bool tNoWaiting = false;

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

// As queueUp(), but only when nobody is ahead; the gate may be left held
// when the write lock is not free.
bool queueUpNow(int fd)
{
    return setLock(fd, F_WRLCK, kGate, false) && setLock(fd, F_WRLCK, kWrite, false)
           && setLock(fd, F_UNLCK, kGate, false);
}

WriterWait readHolder(int fd)
{
    WriterWait who;
    char record[kHolderBytes] = {};
    const ssize_t got = ::pread(fd, record, sizeof record - 1, 0);
    if (got <= 0) return who;
    const std::string text(record, ::strnlen(record, static_cast<std::size_t>(got)));
    const auto tab = text.find('\t');
    if (tab == std::string::npos) return who;
    who.login = text.substr(0, tab);
    who.machine = text.substr(tab + 1);
    return who;
}

// A wait on the helper thread: whoever of the two ends last closes the file
// when the wait was given up.
struct HelperWait {
    std::mutex lock;
    std::condition_variable changed;
    int fd = -1;
    bool done = false;
    bool ok = false;
    bool abandoned = false;
};

void waitOnHelper(const std::shared_ptr<HelperWait>& w)
{
    bool ok = setLock(w->fd, F_WRLCK, kGate, true);
    {
        // Given up while in line: the gate goes to the next at once.
        std::lock_guard hold(w->lock);
        if (w->abandoned) {
            ::close(w->fd);
            return;
        }
    }
    ok = ok && setLock(w->fd, F_WRLCK, kWrite, true) && setLock(w->fd, F_UNLCK, kGate, false);
    std::lock_guard hold(w->lock);
    w->done = true;
    w->ok = ok;
    if (w->abandoned) ::close(w->fd);
    w->changed.notify_all();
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

WriterQueue::NoWaiting::NoWaiting() : before_(tNoWaiting) { tNoWaiting = true; }

WriterQueue::NoWaiting::~NoWaiting() { tNoWaiting = before_; }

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
    // Counted as held from here: a write this thread's hook lets run while it
    // waits is refused at once rather than queue behind its own thread.
    heldHere.emplace_back(id.device, id.inode);
    const auto unlisted = [&] {
        const auto at = std::find(heldHere.begin(), heldHere.end(), std::pair{id.device, id.inode});
        if (at != heldHere.end()) heldHere.erase(at);
    };
    if (tNoWaiting) {
        // The descriptor's locks go with it, a gate taken among them.
        if (queueUpNow(fd)) {
            fd_ = fd;
            id_ = id;
            writeHolder();
            return Turn::Ours;
        }
        ::close(fd);
        unlisted();
        return Turn::Cancelled;
    }
    const WriterWaitHook hook = tWaitHook;
    if (!hook || !queueUpNow(fd)) {
        bool cancelled = false;
        if (hook ? !queueTelling(fd, hook, cancelled) : !queueUp(fd)) {
            if (!hook) ::close(fd);
            unlisted();
            return cancelled ? Turn::Cancelled : Turn::NoQueue;
        }
    }
    fd_ = fd;
    id_ = id;
    writeHolder();
    return Turn::Ours;
#endif
}

bool WriterQueue::queueTelling(int fd, const WriterWaitHook& hook, bool& cancelled)
{
    auto w = std::make_shared<HelperWait>();
    w->fd = fd;
    try {
        std::thread(waitOnHelper, w).detach();
    } catch (const std::system_error&) {
        if (queueUp(fd)) return true;
        ::close(fd);
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    WriterWait wait;
    bool told = false;
    std::unique_lock hold(w->lock);
    while (!w->done) {
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        const auto next = waited < kFirstTold ? kFirstTold - waited : kToldEvery;
        if (w->changed.wait_for(hold, next, [&] { return w->done; })) break;
        if (std::chrono::steady_clock::now() - start < kFirstTold) continue;
        hold.unlock();
        wait = readHolder(fd);
        wait.waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        told = true;
        const WaitAnswer answer = tell(hook, wait);
        hold.lock();
        if (answer == WaitAnswer::Cancel) {
            cancelled = true;
            break;
        }
    }
    // Cancelled, even as the turn came: the helper lets the file go if it
    // still waits, otherwise it is closed here.
    const bool ours = w->done && w->ok && !cancelled;
    if (cancelled && !w->done) w->abandoned = true;
    else if (!ours) ::close(fd);
    hold.unlock();
    if (told) {
        wait.over = true;
        tell(hook, wait);
    }
    return ours;
}

WaitAnswer WriterQueue::tell(const WriterWaitHook& hook, const WriterWait& wait)
{
    try {
        return hook(wait);
    } catch (...) {
        return WaitAnswer::Cancel;
    }
}

void WriterQueue::writeHolder()
{
    char record[kHolderBytes] = {};
    {
        std::lock_guard hold(stationLock);
        std::memcpy(record, stationRecord.data(), std::min(stationRecord.size(), kHolderBytes - 1));
    }
    // Only a name to show: a record not written leaves the waiters without it.
    [[maybe_unused]] const ssize_t written = ::pwrite(fd_, record, sizeof record, 0);
}

WriterWait WriterQueue::holder()
{
    if (fd_ >= 0) return readHolder(fd_);
    if (probe_ < 0 && (probe_ = openSideFile(file_)) >= 0 && !identify(probe_, probeId_)) {
        ::close(probe_);
        probe_ = -1;
    }
    return probe_ >= 0 ? readHolder(probe_) : WriterWait{};
}

WriterWaitHook WriterQueue::setWaitHook(WriterWaitHook hook)
{
    std::swap(tWaitHook, hook);
    return hook;
}

const WriterWaitHook& WriterQueue::waitHook()
{
    return tWaitHook;
}

void WriterQueue::setStation(const std::string& login, const std::string& machine)
{
    std::lock_guard hold(stationLock);
    stationRecord = login.empty() ? std::string() : login + "\t" + machine;
}

std::string WriterQueue::station()
{
    std::lock_guard hold(stationLock);
    return stationRecord;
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
