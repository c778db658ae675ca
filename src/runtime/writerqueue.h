// Writers wait in turn: those of every data set of a program folder in one
// queue. A writer locks its data set's database as it begins and the program
// folder's only once it writes there (database.h); that second lock is safe
// because it is taken inside the turn, when no other writer holds or waits
// for either lock. With a queue for each data set, a writer could meet
// another data set's writer at the program folder's database, and SQLite
// refuses at once, rather than wait, a write lock asked for by a
// transaction that has read there already.
//
// SQLite lets a waiting writer poll, so on a busy data set short transactions
// coming and going can keep one writer waiting past any limit. Before its
// transaction a writer therefore queues on locks of a side file beside
// the database: it takes the gate, then the write lock, then gives the gate
// back. Whoever holds the gate is the next writer, and one who has just
// written finds the gate taken and queues behind.
//
// The locks belong to the open file, so a process that dies lets go of them:
// whoever holds the write lock is alive and at work, and is waited for
// however long it takes. A lock of the database that nobody in the queue
// answers for is another matter (othersWriting()).
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace vlk {

class WriterQueue {
public:
    explicit WriterQueue(std::filesystem::path file) : file_(std::move(file)) {}
    ~WriterQueue();
    WriterQueue(const WriterQueue&) = delete;
    WriterQueue& operator=(const WriterQueue&) = delete;

    enum class Turn {
        Ours,       // this connection is the writer until leave()
        HeldHere,   // this thread holds the turn through another connection: waiting would never end
        NoQueue,    // the side file cannot be used (a read-only folder): SQLite's own waiting applies
    };
    // Waits as long as the writers ahead hold the queue.
    Turn enter();
    void leave();
    bool holding() const { return fd_ >= 0; }
    // Whether a writer of another thread or process holds the write lock
    // now, so that a database lock met meanwhile is its and will go.
    bool othersWriting();

private:
    struct FileId {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const FileId&) const = default;
    };
    static bool identify(int fd, FileId& id);
    static bool heldByThisThread(const FileId& id);

    std::filesystem::path file_;
    int fd_ = -1;
    FileId id_;
    int probe_ = -1;   // a file of its own for othersWriting(), holding no lock
    FileId probeId_;
};

}  // namespace vlk
