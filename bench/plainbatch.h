// What the benchmarks' plain twins open: the data set's database by hand;
// for a batch, with the run's work database attached as the engine keeps it,
// so the twin reads and writes the same files in one transaction.
#pragma once

#include <sqlite3.h>

#include <string>

#include "runtime/database.h"

namespace vlk::bench {

inline sqlite3* openPlainBatch(const DatabasePaths& paths)
{
    sqlite3* plain = nullptr;
    sqlite3_open(paths.data.c_str(), &plain);
    for (const char* pragma : {"PRAGMA main.cache_size = -65536", "PRAGMA temp_store = MEMORY"})
        sqlite3_exec(plain, pragma, nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(plain, 5000);
    sqlite3_exec(plain, ("ATTACH '" + paths.work.string() + "' AS wrk").c_str(), nullptr, nullptr, nullptr);
    return plain;
}

// The data set's database alone, its commits as durable as the engine's.
inline sqlite3* openPlainDurable(const DatabasePaths& paths)
{
    sqlite3* plain = nullptr;
    sqlite3_open(paths.data.c_str(), &plain);
    for (const char* pragma : {"PRAGMA main.journal_mode = DELETE", "PRAGMA main.synchronous = FULL",
                               "PRAGMA main.cache_size = -65536", "PRAGMA temp_store = MEMORY"})
        sqlite3_exec(plain, pragma, nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(plain, 5000);
    return plain;
}

}  // namespace vlk::bench
