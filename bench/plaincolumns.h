// A row read with plain SQLite as the engine fills a record buffer: every
// column by its type, so the twin of an engine benchmark does the same work.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <vector>

#include "runtime/tablesql.h"

namespace vlk::bench {

inline void readTyped(sqlite3_stmt* st, const std::vector<ColumnKind>& kinds)
{
    for (std::size_t c = 0; c < kinds.size(); ++c) {
        const int i = static_cast<int>(c);
        switch (kinds[c]) {
        case ColumnKind::Integer: benchmark::DoNotOptimize(sqlite3_column_int64(st, i)); break;
        case ColumnKind::Real: benchmark::DoNotOptimize(sqlite3_column_double(st, i)); break;
        case ColumnKind::Text:
            benchmark::DoNotOptimize(sqlite3_column_text(st, i));
            benchmark::DoNotOptimize(sqlite3_column_bytes(st, i));
            break;
        }
    }
}

}  // namespace vlk::bench
