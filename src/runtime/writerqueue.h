// Writers of one data set wait in turn.
//
// SQLite lets a waiting writer poll, so on a busy data set short transactions
// coming and going can keep one writer waiting past any limit. Before its
// BEGIN IMMEDIATE a writer therefore queues on locks of a side file beside
// the database: it takes the gate, then the write lock, then gives the gate
// back. Whoever holds the gate is the next writer, and one who has just
// written finds the gate taken and queues behind. The locks belong to the open
// file, so a process that dies lets go of them.
#pragma once

#include <filesystem>

namespace vlk {

class WriterQueue {
public:
    explicit WriterQueue(std::filesystem::path file) : file_(std::move(file)) {}
    ~WriterQueue() { leave(); }
    WriterQueue(const WriterQueue&) = delete;
    WriterQueue& operator=(const WriterQueue&) = delete;

    enum class Turn {
        Ours,       // this connection is the writer until leave()
        TimedOut,   // others were still ahead after the wait
        NoQueue,    // the side file cannot be used (a read-only folder): SQLite's own waiting applies
    };
    Turn enter(int timeoutMs);
    void leave();
    bool holding() const { return fd_ >= 0; }

private:
    std::filesystem::path file_;
    int fd_ = -1;
};

}  // namespace vlk
