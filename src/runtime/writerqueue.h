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
//
// Whoever takes the turn writes who it is (the login and the station of the
// process, station()) at the head of the side file, so that a writer waiting
// behind it can say whose work it waits for. A thread that has a wait hook
// (setWaitHook(): the window kit's, on the thread of the windows) waits for
// its turn on a helper thread of its own and is told about every tenth of a
// second once a second has passed: it may end the wait, and then writes
// nothing. Without a hook the thread waits as before, silently.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace vlk {

// A writer's wait for its turn, as its thread's hook is told it.
struct WriterWait {
    std::chrono::milliseconds waited{0};
    // Who holds the turn, as the holder wrote it: both empty when the queue
    // does not know (a writer that names no user).
    std::string login;
    std::string machine;
    // The last call of a wait: the turn came or the wait was cancelled.
    bool over = false;
    // Not a wait for the turn: a statement inside it waits for a lock of the
    // server's tables that no writer of the program holds (another program's,
    // an administrator's), and gives up once the lock limit has passed.
    bool lock = false;
    // Such a statement still unanswered once the lock limit and a second
    // more have passed: no lock holds it up any longer, the server is slow
    // to answer or out of reach (lock is then false).
    bool unanswered = false;
};
enum class WaitAnswer { Wait, Cancel };
using WriterWaitHook = std::function<WaitAnswer(const WriterWait&)>;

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
        Cancelled,  // the thread's wait hook ended the wait: nothing may be written
    };
    // Waits as long as the writers ahead hold the queue.
    Turn enter();
    void leave();
    bool holding() const { return fd_ >= 0; }
    // Whether a writer of another thread or process holds the write lock
    // now, so that a database lock met meanwhile is its and will go.
    bool othersWriting();
    // The login and station who hold the turn now, as the holder wrote them.
    WriterWait holder();

    // How long a writer waits before its thread's hook is first told, and
    // how often after.
    static constexpr std::chrono::milliseconds kFirstTold{1000};
    static constexpr std::chrono::milliseconds kToldEvery{100};
    // The calling thread's hook; the one it replaces is returned.
    static WriterWaitHook setWaitHook(WriterWaitHook hook);
    // The calling thread's hook as it stands (empty: none).
    static const WriterWaitHook& waitHook();
    // Tells `hook` of a wait: its answer, Cancel when it throws.
    static WaitAnswer tell(const WriterWaitHook& hook, const WriterWait& wait);
    // Who this process writes as, for every queue it takes its turn in:
    // empty login, nobody.
    static void setStation(const std::string& login, const std::string& machine);
    static std::string station();
    // While one stands, a writer of the constructing thread takes the turn
    // only when it is free at once; otherwise its wait ends there as a
    // cancelled one (nothing written, nobody told). For a write that may as
    // well be left to its next time, such as the session's heartbeat, which
    // would otherwise sit behind this program's own long work.
    class NoWaiting {
    public:
        NoWaiting();
        ~NoWaiting();
        NoWaiting(const NoWaiting&) = delete;
        NoWaiting& operator=(const NoWaiting&) = delete;

    private:
        bool before_;
    };

private:
    struct FileId {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const FileId&) const = default;
    };
    static bool identify(int fd, FileId& id);
    static bool heldByThisThread(const FileId& id);
    // Queues `fd` on a helper thread, telling the hook meanwhile; false when
    // the hook cancelled (the helper then lets the file go) or a lock failed.
    bool queueTelling(int fd, const WriterWaitHook& hook, bool& cancelled);
    void writeHolder();

    std::filesystem::path file_;
    int fd_ = -1;
    FileId id_;
    int probe_ = -1;   // a file of its own for othersWriting(), holding no lock
    FileId probeId_;
};

}  // namespace vlk
