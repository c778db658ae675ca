// Running the queries of one keyset page (runtime/tablesql.h: keysetSelects,
// runKeyset) with the row's handling known where it is compiled, for the
// reads whose every row passes here. Runtime-internal.
#pragma once

#include <sqlite3.h>

#include <vector>

#include "runtime/database.h"

namespace vlk {

// As runKeyset(): `bind(st)` binds each query's values, the rows still
// wanted are bound as its last parameter, and `row(st, index)` takes each
// row with its place in the page, until `limit` rows have come. The rows
// read, or -1 with `rc` the failing step's code.
template <class Bind, class Row>
int runKeysetPage(const std::vector<sqlite3_stmt*>& queries, int limit, Bind&& bind, Row&& row, int* rc = nullptr)
{
    int count = 0;
    for (sqlite3_stmt* st : queries) {
        if (count >= limit) break;
        if (!st) {
            if (rc) *rc = SQLITE_ERROR;
            return -1;
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        bind(st);
        sqlite3_bind_int(st, sqlite3_bind_parameter_count(st), limit - count);
        // Only the first step takes the locks and may wait for them: the
        // connection is asked whether it may step then, and the rows after
        // it follow with nothing in between.
        int step = Database::step(st);
        for (; step == SQLITE_ROW; step = sqlite3_step(st)) row(st, count++);
        // Reset at once, so that no read lock outlives the query.
        sqlite3_reset(st);
        if (step != SQLITE_DONE) {
            if (rc) *rc = step;
            return -1;
        }
    }
    return count;
}

}  // namespace vlk
