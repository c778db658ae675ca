// Reads that belong together (one card's records, one row's look-ups) under
// one read lock of each database they read. Outside a transaction every
// statement otherwise takes the locks and leaves them again, which costs
// more than a short read itself; together they also see the data as it
// stood at the first.
//
// A scope stays short: a writer elsewhere waits for it to end before it can
// commit, so it is ended before any message or question (end()). A
// transaction begun or a table written meanwhile ends it first; inside a
// transaction it does nothing, the transaction reads as one already, but in
// one that reads the data set apart (a work-only transaction): its reads of
// the data set then share one read transaction of their own connection.
#pragma once

#include <cstdint>
#include <utility>

#include "runtime/database.h"

namespace vlk {

class ReadScope {
public:
    explicit ReadScope(Database& db) : db_(db), read_(db.beginRead()) {}
    ~ReadScope() { end(); }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

    void end() { db_.endRead(std::exchange(read_, 0)); }

private:
    Database& db_;
    std::uint64_t read_;
};

}  // namespace vlk
