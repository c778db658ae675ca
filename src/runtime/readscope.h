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
#include <optional>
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

// The reads of a long walk under one read lock a block at a time: step()
// once for each record walked ends the read and begins the next every
// `every` records, so that a writer elsewhere waits at most a block. End it
// (end()) before any message; a later step() begins a read again.
class ReadBlocks {
public:
    explicit ReadBlocks(Database& db, std::uint32_t every = 256) : db_(db), every_(every), read_(std::in_place, db) {}

    void step()
    {
        if (++walked_ % every_ != 0 && read_) return;
        read_.reset();
        read_.emplace(db_);
    }
    void end() { read_.reset(); }

private:
    Database& db_;
    std::uint32_t every_;
    std::uint64_t walked_ = 0;
    std::optional<ReadScope> read_;
};

}  // namespace vlk
