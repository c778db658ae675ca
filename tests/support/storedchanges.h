// What a data set holds changed or not: the tests that must store nothing
// compare its count before and after.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "runtime/database.h"

namespace vlk::test {

// SQLite's count of the changes stored in a database file (its header's
// bytes 24 to 27): the same before and after, nothing was written there.
inline std::uint32_t storedChanges(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    unsigned char header[28] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
    return std::uint32_t{header[24]} << 24 | std::uint32_t{header[25]} << 16 | std::uint32_t{header[26]} << 8 |
           std::uint32_t{header[27]};
}

// The changes stored in the data set `db` is on, and in its program
// folder's tables, whoever wrote them; the run's work tables are not
// counted. In files the two files' counts above; on a server the rows
// inserted, changed or deleted in the data set's and the program's schemas
// and committed, counted by triggers this puts on their tables (those that
// are there when it is made) and read on a connection of its own.
class StoredChanges {
public:
    explicit StoredChanges(const Database& db);
    ~StoredChanges();
    StoredChanges(const StoredChanges&) = delete;
    StoredChanges& operator=(const StoredChanges&) = delete;

    // The count now; a read that fails ends the test program, as a count
    // taken for nothing stored would pass it.
    std::uint64_t operator()() const;

private:
    DatabasePaths paths_;
    std::unique_ptr<Database> counter_;   // on a server
};

}  // namespace vlk::test
