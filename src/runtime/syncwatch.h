// Counts what the connections opened while it stands make of their files:
// the syncs, which are what a commit waits for on a disk, and the
// super-journals a commit over two written databases needs. A test or a
// benchmark sets it up before it opens its databases; it is the default
// file layer until it goes, and the connections opened meanwhile are
// closed before it does.
//
// On a database server a commit waits for the server's log to reach its
// disk once, whatever schemas the transaction wrote, and only when it wrote
// at all (the server gave it a transaction number): each such commit of a
// server connection counts as one sync while a watch stands. A server
// transaction spans the program's tables and the data set alike, so it
// never needs a super-journal.
#pragma once

#include <atomic>

namespace vlk {

class SyncWatch {
public:
    SyncWatch();
    ~SyncWatch();
    SyncWatch(const SyncWatch&) = delete;
    SyncWatch& operator=(const SyncWatch&) = delete;

    int syncs() const { return syncs_.load(); }
    int superJournals() const { return superJournals_.load(); }
    void reset()
    {
        syncs_ = 0;
        superJournals_ = 0;
    }

    // The file layer's entry points reach the watch through these.
    void countSync() { ++syncs_; }
    void countSuperJournal() { ++superJournals_; }
    struct Layer;

    // The watch that stands, if any: a server connection about to commit
    // asks, and tells it of a commit that waits for the server's log.
    static SyncWatch* standing();

private:
    Layer* layer_;
    std::atomic<int> syncs_{0};
    std::atomic<int> superJournals_{0};
};

}  // namespace vlk
