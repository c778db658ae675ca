// A row read with plain SQLite as the engine fills a record buffer: every
// column by its type, so the twin of an engine benchmark does the same work.
// readTyped() leaves each value where SQLite holds it; TypedRow copies them
// out as a record does. scanRows() reads a few columns of every row in the
// order the rows were added, as a compile's scan does. UsedColumns names the
// columns of a batch's work rows that a twin's job uses, as a program written
// by hand reads them.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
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
// A compile's scan of `decl`'s table by hand (scanTable): the rowid and
// `fields` of every row in the order the rows were added (or `order`, SQL
// of the table's columns), each column read by its type; `each`, if given,
// sees every row. The rows read.
inline std::size_t scanRows(sqlite3* plain, Database& db, const TableDecl& decl, std::initializer_list<FieldId> fields,
                            const std::function<void(sqlite3_stmt*)>& each = {}, const std::string& order = "rowid")
{
    const TableSql& table = db.tableSql(decl);
    std::vector<ColumnKind> kinds{ColumnKind::Integer};
    std::string sql = "SELECT rowid";
    for (const FieldId f : fields) {
        const Column& c = table.columns()[static_cast<std::size_t>(table.firstColumn(f.index))];
        sql += ", \"" + c.name + "\"";
        kinds.push_back(c.kind);
    }
    sql += " FROM " + table.qualifiedName() + " ORDER BY " + order;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(plain, sql.c_str(), -1, &st, nullptr);
    std::size_t rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        readTyped(st, kinds);
        if (each) each(st);
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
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
    const std::string& text(std::size_t c) const { return texts_[c]; }

private:
    std::vector<ColumnKind> kinds_;
    std::vector<std::int64_t> integers_;
    std::vector<double> reals_;
    std::vector<std::string> texts_;
};

// The columns of a table's rows a twin's job uses, by name: what its
// statement selects after the rowid, each read by its type into a TypedRow,
// and where each stands in the result.
struct UsedColumns {
    std::vector<std::string> names;

    // ", A, B": the list after the rowid.
    std::string list() const
    {
        std::string out;
        for (const std::string& n : names) out += ", " + n;
        return out;
    }
    // `SELECT rowid, <names> FROM table ` and `tail`.
    std::string select(const std::string& table, const std::string& tail) const
    {
        return "SELECT rowid" + list() + " FROM " + table + " " + tail;
    }
    // The result's kinds: the rowid, then the named columns'.
    std::vector<ColumnKind> kinds(Database& db, const TableDecl& decl) const
    {
        std::vector<ColumnKind> out{ColumnKind::Integer};
        for (const std::string& n : names)
            for (const Column& c : db.tableSql(decl).columns())
                if (c.name == n) out.push_back(c.kind);
        if (out.size() != names.size() + 1) {
            std::fprintf(stderr, "a twin names a column %s does not have\n", std::string(decl.label).c_str());
            std::exit(1);
        }
        return out;
    }
    // Where `name` stands in the result, after the rowid.
    std::size_t at(std::string_view name) const
    {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return i + 1;
        std::fprintf(stderr, "a twin reads a column it did not select: %s\n", std::string(name).c_str());
        std::exit(1);
    }
};

// An insert a twin binds by position, as a program written for its job
// does: the statement names every column of the table, each column the job
// leaves alone is bound its default once (a reset keeps the bindings), and
// where each column the job sets is bound is found once, before any row.
class PlainInsert {
public:
    PlainInsert(sqlite3* plain, Database& db, const TableDecl& decl)
    {
        const TableSql& table = db.tableSql(decl);
        std::string sql = "INSERT INTO " + table.qualifiedName() + " (";
        std::string params;
        for (std::size_t c = 0; c < table.columns().size(); ++c) {
            names_.push_back(table.columns()[c].name);
            sql += (c ? ", \"" : "\"") + names_.back() + "\"";
            params += c ? ", ?" : "?";
        }
        if (sqlite3_prepare_v2(plain, (sql + ") VALUES (" + params + ")").c_str(), -1, &st_, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "a twin's insert could not be prepared: %s\n", sqlite3_errmsg(plain));
            std::exit(1);
        }
        for (std::size_t c = 0; c < table.columns().size(); ++c) {
            const int at = static_cast<int>(c) + 1;
            if (table.columns()[c].kind == ColumnKind::Text) sqlite3_bind_text(st_, at, "", 0, SQLITE_STATIC);
            else sqlite3_bind_int(st_, at, 0);
        }
    }
    ~PlainInsert() { sqlite3_finalize(st_); }
    PlainInsert(const PlainInsert&) = delete;
    PlainInsert& operator=(const PlainInsert&) = delete;
    sqlite3_stmt* statement() const { return st_; }
    // The parameter `name` is bound at.
    int at(std::string_view name) const
    {
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == name) return static_cast<int>(i) + 1;
        std::fprintf(stderr, "a twin inserts a column the table does not have: %s\n", std::string(name).c_str());
        std::exit(1);
    }

private:
    sqlite3_stmt* st_ = nullptr;
    std::vector<std::string> names_;
};

// A twin's read of whole rows of a table (`SELECT rowid, *` and `tail`, its
// WHERE and ORDER BY), prepared once: each run binds its values, then steps
// to the end, every row read into a TypedRow as a record buffer is filled.
class PlainRead {
public:
    PlainRead(sqlite3* plain, Database& db, const TableDecl& decl, const std::string& tail);
    ~PlainRead() { sqlite3_finalize(st_); }
    PlainRead(const PlainRead&) = delete;
    PlainRead& operator=(const PlainRead&) = delete;
    sqlite3_stmt* statement() const { return st_; }
    PlainRead& bind(int at, std::int64_t value)
    {
        sqlite3_bind_int64(st_, at, value);
        return *this;
    }
    PlainRead& bind(int at, std::string_view text)
    {
        sqlite3_bind_text(st_, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // The rows read; `each` sees every row's statement before the next step.
    std::size_t run(const std::function<void(sqlite3_stmt*)>& each = {})
    {
        std::size_t rows = 0;
        while (sqlite3_step(st_) == SQLITE_ROW) {
            row_.read(st_);
            if (each) each(st_);
            ++rows;
        }
        sqlite3_reset(st_);
        return rows;
    }

private:
    sqlite3_stmt* st_ = nullptr;
    TypedRow row_;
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

inline PlainRead::PlainRead(sqlite3* plain, Database& db, const TableDecl& decl, const std::string& tail)
    : row_([&] {
          std::vector<ColumnKind> kinds{ColumnKind::Integer};
          for (const Column& c : db.tableSql(decl).columns()) kinds.push_back(c.kind);
          return kinds;
      }())
{
    const std::string sql = "SELECT rowid, * FROM " + db.tableSql(decl).qualifiedName() + " " + tail;
    if (sqlite3_prepare_v2(plain, sql.c_str(), -1, &st_, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "a twin's read could not be prepared: %s\n%s\n", sqlite3_errmsg(plain), sql.c_str());
        std::exit(1);
    }
}

// The rows of `decl`'s table that a block of a job's rows names by `key`
// (an integer column), a few columns of each read by its type, as a program
// written by hand reads the animals a block of lambings names: the block's
// numbers sorted and each taken once, 64 to a statement, the places left
// over bound to NULL.
class PlainNamed {
public:
    PlainNamed(sqlite3* plain, Database& db, const TableDecl& decl, FieldId key, std::initializer_list<FieldId> fields)
    {
        const TableSql& table = db.tableSql(decl);
        const auto name = [&](FieldId f) {
            const Column& c = table.columns()[static_cast<std::size_t>(table.firstColumn(f.index))];
            kinds_.push_back(c.kind);
            return "\"" + c.name + "\"";
        };
        std::string sql = "SELECT rowid";
        kinds_.push_back(ColumnKind::Integer);
        for (const FieldId f : fields) sql += ", " + name(f);
        sql += " FROM " + table.qualifiedName() + " WHERE "
               + "\"" + table.columns()[static_cast<std::size_t>(table.firstColumn(key.index))].name + "\" IN (";
        for (std::size_t i = 0; i < kBatch; ++i) sql += i ? ", ?" : "?";
        if (sqlite3_prepare_v2(plain, (sql + ")").c_str(), -1, &st_, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "a twin's read could not be prepared: %s\n%s\n", sqlite3_errmsg(plain), sql.c_str());
            std::exit(1);
        }
    }
    ~PlainNamed() { sqlite3_finalize(st_); }
    PlainNamed(const PlainNamed&) = delete;
    PlainNamed& operator=(const PlainNamed&) = delete;

    void want(std::int64_t number)
    {
        if (number != 0) wanted_.push_back(number);
    }
    // The rows the numbers wanted since the last read name, read; the rows read.
    std::size_t read()
    {
        std::sort(wanted_.begin(), wanted_.end());
        wanted_.erase(std::unique(wanted_.begin(), wanted_.end()), wanted_.end());
        std::size_t rows = 0;
        for (std::size_t from = 0; from < wanted_.size(); from += kBatch) {
            sqlite3_clear_bindings(st_);
            for (std::size_t i = from; i < std::min(wanted_.size(), from + kBatch); ++i)
                sqlite3_bind_int64(st_, static_cast<int>(i - from) + 1, wanted_[i]);
            while (sqlite3_step(st_) == SQLITE_ROW) {
                readTyped(st_, kinds_);
                ++rows;
            }
            sqlite3_reset(st_);
        }
        wanted_.clear();
        return rows;
    }

private:
    static constexpr std::size_t kBatch = 64;
    sqlite3_stmt* st_ = nullptr;
    std::vector<ColumnKind> kinds_;
    std::vector<std::int64_t> wanted_;
};

}  // namespace vlk::bench
