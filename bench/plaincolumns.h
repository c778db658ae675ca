// A row read with plain SQLite as the engine fills a record buffer: every
// column by its type, so the twin of an engine benchmark does the same work.
// readTyped() leaves each value where SQLite holds it; TypedRow copies them
// out as a record does.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/database.h"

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

// Every row of `decl`'s table along `order` (an ORDER BY list), each column
// read by its type.
inline void readAllRows(sqlite3* plain, Database& db, const TableDecl& decl, const std::string& order)
{
    std::vector<ColumnKind> kinds;
    for (const Column& c : db.tableSql(decl).columns()) kinds.push_back(c.kind);
    sqlite3_stmt* st = nullptr;
    const std::string sql = "SELECT * FROM " + std::string(decl.label) + " ORDER BY " + order;
    sqlite3_prepare_v2(plain, sql.c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) readTyped(st, kinds);
    sqlite3_finalize(st);
}
// A fair typed cursor: each column read by its type into a value of its
// own, texts copied into strings, as a record buffer holds them.
class TypedRow {
public:
    explicit TypedRow(std::vector<ColumnKind> kinds)
        : kinds_(std::move(kinds)), integers_(kinds_.size()), reals_(kinds_.size()), texts_(kinds_.size())
    {
    }
    void read(sqlite3_stmt* st)
    {
        for (std::size_t c = 0; c < kinds_.size(); ++c) {
            const int i = static_cast<int>(c);
            switch (kinds_[c]) {
            case ColumnKind::Integer: integers_[c] = sqlite3_column_int64(st, i); break;
            case ColumnKind::Real: reals_[c] = sqlite3_column_double(st, i); break;
            case ColumnKind::Text: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                texts_[c].assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
                break;
            }
            }
        }
        benchmark::ClobberMemory();
    }
    std::int64_t integer(std::size_t c) const { return integers_[c]; }

private:
    std::vector<ColumnKind> kinds_;
    std::vector<std::int64_t> integers_;
    std::vector<double> reals_;
    std::vector<std::string> texts_;
};

// The first row `st` finds, read whole into `into`; its rowid (the first
// column), 0 when there is none.
inline std::int64_t readFirst(sqlite3_stmt* st, TypedRow& into)
{
    std::int64_t rowid = 0;
    if (sqlite3_step(st) == SQLITE_ROW) {
        into.read(st);
        rowid = sqlite3_column_int64(st, 0);
    }
    sqlite3_reset(st);
    return rowid;
}

// Every row of the walk `st` read whole into `row`, as the rowid (the first
// column) and the integer column `kept` of each.
inline std::vector<std::pair<std::int64_t, std::int64_t>> walkKeeping(sqlite3_stmt* st, TypedRow& row, int kept)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        row.read(st);
        rows.emplace_back(sqlite3_column_int64(st, 0), sqlite3_column_int64(st, kept));
    }
    sqlite3_reset(st);
    return rows;
}

}  // namespace vlk::bench
