// Another workstation on the same data set, for tests of two users at once:
// a process of its own, forked from the test, opening the data set with a
// work file of its own and running its work on a context of its own. A
// meeting lets both sides wait for each other before they go on.
#pragma once

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"
#include "runtime/writerqueue.h"
#include "support/newdataset.h"

namespace vlk::test {

// Closes this process's descriptors open on `file`. A forked station shares
// the test's open descriptions: one the test's own wait still holds a turn of
// the writers' queue on would keep that turn for the station, which would
// then wait behind itself.
inline void closeInherited(const std::filesystem::path& file)
{
    struct stat wanted {};
    if (::stat(file.c_str(), &wanted) != 0) return;
    std::vector<int> open;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        const int fd = std::atoi(entry.path().filename().c_str());
        struct stat info {};
        if (fd > 2 && ::fstat(fd, &info) == 0 && info.st_dev == wanted.st_dev && info.st_ino == wanted.st_ino)
            open.push_back(fd);
    }
    for (const int fd : open) ::close(fd);
}

// Two pipes, made before the fork: each side tells the other it is ready and
// waits to hear the same; false when either pipe failed.
class Meeting {
public:
    Meeting() { made_ = ::pipe(toStation_) == 0 && ::pipe(toTest_) == 0; }
    ~Meeting()
    {
        for (int fd : {toStation_[0], toStation_[1], toTest_[0], toTest_[1]})
            if (fd >= 0) ::close(fd);
    }
    Meeting(const Meeting&) = delete;
    Meeting& operator=(const Meeting&) = delete;

    bool made() const { return made_; }
    // The test's side and the second station's.
    bool meetHere() { return meet(toStation_[1], toTest_[0]); }
    bool meetThere() { return meet(toTest_[1], toStation_[0]); }

private:
    static bool meet(int tell, int await)
    {
        char ready = 1;
        return ::write(tell, &ready, 1) == 1 && ::read(await, &ready, 1) == 1;
    }
    int toStation_[2] = {-1, -1};
    int toTest_[2] = {-1, -1};
    bool made_ = false;
};

// Another station's posting, in a process of its own: it holds the writers'
// turn of the data set's queue, as JANE at OFFICE-2, until let go. Given the
// data set's database it holds its write lock too, as a posting does once
// its changes no longer fit in its cache, so that nobody reads it meanwhile.
class StationAtWork {
public:
    explicit StationAtWork(const std::filesystem::path& queueFile, const std::filesystem::path& locked = {})
    {
        if (::pipe(letGo_) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(letGo_[1]);
            closeInherited(queueFile);
            WriterQueue::setStation("JANE", "OFFICE-2");
            WriterQueue queue(queueFile);
            if (queue.enter() != WriterQueue::Turn::Ours) ::_exit(1);
            sqlite3* data = nullptr;
            if (!locked.empty()
                && (sqlite3_open(locked.c_str(), &data) != SQLITE_OK
                    || sqlite3_exec(data, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK))
                ::_exit(1);
            if (!meeting_.meetThere()) ::_exit(1);
            char done = 0;
            [[maybe_unused]] const ssize_t got = ::read(letGo_[0], &done, 1);
            ::_exit(0);
        }
        ::close(letGo_[0]);
        letGo_[0] = -1;
        holding_ = child_ > 0 && meeting_.meetHere();
    }
    ~StationAtWork() { letGo(); }
    bool holding() const { return holding_; }
    void letGo()
    {
        if (letGo_[1] >= 0) ::close(letGo_[1]);
        letGo_[1] = -1;
        if (child_ > 0) ::waitpid(child_, nullptr, 0);
        child_ = -1;
    }

private:
    Meeting meeting_;
    int letGo_[2] = {-1, -1};
    pid_t child_ = -1;
    bool holding_ = false;
};


// Starts the station: `work` runs in the child on the data set of `paths`
// (the work file `workFile` beside its data) with a port of type Port, and
// its result is the child's exit code (0 done; 2 when the data set would not
// open, 99 when the work threw).
template <class Port = QuietUserPort>
class SecondStation {
public:
    SecondStation(const DatabasePaths& paths, const std::function<int(DataContext&, UserPort&)>& work,
                  const std::string& workFile = "second.db")
    {
        child_ = ::fork();
        if (child_ != 0) return;
        closeInherited(Database::queueFile(paths));
        DatabasePaths own = paths;
        own.work = paths.data.parent_path() / workFile;
        auto station = openDataSetAgain(own);
        if (!station) ::_exit(2);
        Port port;
        ErrorManager errors(port);
        DataContext ctx(*station, errors);
        int result = 99;
        try {
            result = work(ctx, port);
        } catch (...) {
            result = 99;
        }
        ::_exit(result);
    }
    SecondStation(const SecondStation&) = delete;
    SecondStation& operator=(const SecondStation&) = delete;

    bool started() const { return child_ > 0; }
    // Whether the station has ended, without waiting.
    bool ended()
    {
        if (status_ >= -1) return true;
        int status = 0;
        if (::waitpid(child_, &status, WNOHANG) != child_) return false;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
    }
    // Waits for the station: its exit code, -1 when it did not exit.
    int wait()
    {
        if (status_ < -1) {
            int status = 0;
            status_ = ::waitpid(child_, &status, 0) == child_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return status_;
    }
    ~SecondStation()
    {
        if (child_ > 0) wait();
    }

private:
    pid_t child_ = -1;
    int status_ = -2;   // -2: not yet waited for
};

}  // namespace vlk::test
