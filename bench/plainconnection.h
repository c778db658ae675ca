// Every plain twin's connection to a data set: opened exactly as the engine
// opens its own (read and write, without SQLite's mutexes, extended result
// codes, the same journal, sync, cache and temporary-store settings, the
// same busy wait), with the program database attached as prg and the work
// database as wrk where the data set has them. A twin opened any other way
// measures SQLite's settings, not the engine.
//
// And what a fair write twin does: the same writes in the same transactions
// as the engine, texts bound as copies, as a record buffer copies them out.
#pragma once

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "runtime/database.h"

namespace vlk::bench {

inline void attachPlain(sqlite3* plain, const std::filesystem::path& file, const char* schema)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(plain, ("ATTACH DATABASE ? AS " + std::string(schema)).c_str(), -1, &st, nullptr);
    const std::string name = file.string();
    sqlite3_bind_text(st, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
}

inline sqlite3* openPlain(const DatabasePaths& paths)
{
    sqlite3* plain = nullptr;
    sqlite3_open_v2(paths.data.c_str(), &plain, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_extended_result_codes(plain, 1);
    sqlite3_busy_timeout(plain, 5000);
    if (!paths.program.empty()) attachPlain(plain, paths.program, "prg");
    if (!paths.work.empty()) attachPlain(plain, paths.work, "wrk");
    for (const char* pragma : {"PRAGMA main.journal_mode = DELETE", "PRAGMA main.synchronous = FULL",
                               "PRAGMA main.cache_size = -4096", "PRAGMA temp_store = FILE"})
        sqlite3_exec(plain, pragma, nullptr, nullptr, nullptr);
    if (!paths.program.empty())
        for (const char* pragma : {"PRAGMA prg.journal_mode = DELETE", "PRAGMA prg.synchronous = FULL"})
            sqlite3_exec(plain, pragma, nullptr, nullptr, nullptr);
    if (!paths.work.empty())
        for (const char* pragma : {"PRAGMA wrk.synchronous = OFF", "PRAGMA wrk.cache_size = -4096"})
            sqlite3_exec(plain, pragma, nullptr, nullptr, nullptr);
    return plain;
}

// A write twin's transaction: begun as a write scope begins one, committed
// when asked, rolled back if left open.
class PlainTransaction {
public:
    explicit PlainTransaction(sqlite3* plain) : plain_(plain)
    {
        sqlite3_exec(plain_, "BEGIN", nullptr, nullptr, nullptr);
    }
    ~PlainTransaction()
    {
        if (plain_) sqlite3_exec(plain_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    PlainTransaction(const PlainTransaction&) = delete;
    PlainTransaction& operator=(const PlainTransaction&) = delete;
    void commit()
    {
        sqlite3_exec(plain_, "COMMIT", nullptr, nullptr, nullptr);
        plain_ = nullptr;
    }

private:
    sqlite3* plain_;
};

// A text bound as a record's is: copied.
inline int bindText(sqlite3_stmt* st, int at, std::string_view text)
{
    return sqlite3_bind_text(st, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// One write statement run with what is bound, its bindings kept for the next.
inline int stepWrite(sqlite3_stmt* st)
{
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc;
}

// The rows an engine run left in a table, every column as stored, for a
// write twin to write the same rows again: the table emptied and each row
// inserted with every column bound (texts copied), in the caller's
// transaction; or, kept Sparse, as a compile writes its scratch rows: the
// table emptied in a transaction of its own, then the rows in transactions
// of a block of rows each, each row inserted binding only the columns whose
// values differ from the table's defaults (SparseInsert), one statement kept
// for each set of columns. A sparse row keeps only those values, the set it
// binds found as it is read, as a hand-written compile knows which columns
// it fills: only the writes are timed.
class StoredRows {
public:
    enum class Kept { Whole, Sparse };
    StoredRows(sqlite3* plain, std::string table, Kept kept = Kept::Whole) : table_(std::move(table)), kept_(kept)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(plain, ("SELECT * FROM " + table_ + " ORDER BY rowid").c_str(), -1, &st, nullptr);
        const int n = sqlite3_column_count(st);
        for (int c = 0; c < n; ++c) columns_.emplace_back(sqlite3_column_name(st, c));
        if (kept_ == Kept::Sparse) readDefaults(plain);
        std::vector<int> differing;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows_;
            differing.clear();
            for (int c = 0; c < n; ++c) {
                sqlite3_value* v = sqlite3_column_value(st, c);
                if (kept_ == Kept::Sparse && sameValue(v, defaults_[static_cast<std::size_t>(c)])) continue;
                differing.push_back(c);
                values_.push_back(sqlite3_value_dup(v));
            }
            if (kept_ == Kept::Sparse) {
                sparseInsert(plain, differing);
                shapes_.push_back(&*sparse_.find(differing));
            }
        }
        sqlite3_finalize(st);
    }
    ~StoredRows()
    {
        for (sqlite3_value* v : values_) sqlite3_value_free(v);
        for (sqlite3_value* v : defaults_) sqlite3_value_free(v);
        for (auto& [columns, st] : sparse_) sqlite3_finalize(st);
    }
    StoredRows(const StoredRows&) = delete;
    StoredRows& operator=(const StoredRows&) = delete;
    std::size_t rows() const { return rows_; }

    // Kept Whole.
    void writeAgain(sqlite3* plain) const
    {
        sqlite3_exec(plain, ("DELETE FROM " + table_).c_str(), nullptr, nullptr, nullptr);
        std::string sql = "INSERT INTO " + table_ + " (";
        std::string params;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            sql += (c ? ", \"" : "\"") + columns_[c] + "\"";
            params += c ? ", ?" : "?";
        }
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(plain, (sql + ") VALUES (" + params + ")").c_str(), -1, &st, nullptr);
        for (std::size_t at = 0; at < values_.size(); at += columns_.size()) {
            for (std::size_t c = 0; c < columns_.size(); ++c) bind(st, static_cast<int>(c) + 1, values_[at + c]);
            stepWrite(st);
        }
        sqlite3_finalize(st);
    }

    // Kept Sparse.
    void writeAgainInBlocks(sqlite3* plain, std::size_t blockRows) const
    {
        {
            PlainTransaction emptying(plain);
            sqlite3_exec(plain, ("DELETE FROM " + table_).c_str(), nullptr, nullptr, nullptr);
            emptying.commit();
        }
        std::optional<PlainTransaction> block;
        std::size_t inBlock = 0;
        std::size_t at = 0;
        for (const auto* shape : shapes_) {
            if (!block) block.emplace(plain);
            const auto& [differing, st] = *shape;
            for (std::size_t i = 0; i < differing.size(); ++i) bind(st, static_cast<int>(i) + 1, values_[at++]);
            stepWrite(st);
            if (++inBlock == blockRows) {
                block->commit();
                block.reset();
                inBlock = 0;
            }
        }
        if (block) block->commit();
    }

private:
    static void bind(sqlite3_stmt* st, int i, sqlite3_value* v)
    {
        if (sqlite3_value_type(v) == SQLITE_TEXT)
            bindText(st, i, {reinterpret_cast<const char*>(sqlite3_value_text(v)),
                             static_cast<std::size_t>(sqlite3_value_bytes(v))});
        else
            sqlite3_bind_value(st, i, v);
    }
    static bool sameValue(sqlite3_value* a, sqlite3_value* b)
    {
        const int type = sqlite3_value_type(a);
        if (type != sqlite3_value_type(b)) return false;
        switch (type) {
        case SQLITE_NULL: return true;
        case SQLITE_INTEGER: return sqlite3_value_int64(a) == sqlite3_value_int64(b);
        case SQLITE_FLOAT: return sqlite3_value_double(a) == sqlite3_value_double(b);
        default: {
            const void* pa = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(a)) : sqlite3_value_blob(a);
            const void* pb = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(b)) : sqlite3_value_blob(b);
            const int n = sqlite3_value_bytes(a);
            return n == sqlite3_value_bytes(b) && (n == 0 || std::memcmp(pa, pb, static_cast<std::size_t>(n)) == 0);
        }
        }
    }
    // The values a row takes when none is given: a row inserted with its
    // defaults, read back and rolled back.
    void readDefaults(sqlite3* plain)
    {
        sqlite3_exec(plain, "SAVEPOINT defaults", nullptr, nullptr, nullptr);
        sqlite3_exec(plain, ("INSERT INTO " + table_ + " DEFAULT VALUES").c_str(), nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(plain, ("SELECT * FROM " + table_ + " WHERE rowid = last_insert_rowid()").c_str(), -1, &st,
                           nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            for (std::size_t c = 0; c < columns_.size(); ++c)
                defaults_.push_back(sqlite3_value_dup(sqlite3_column_value(st, static_cast<int>(c))));
        sqlite3_finalize(st);
        sqlite3_exec(plain, "ROLLBACK TO defaults", nullptr, nullptr, nullptr);
        sqlite3_exec(plain, "RELEASE defaults", nullptr, nullptr, nullptr);
    }
    sqlite3_stmt* sparseInsert(sqlite3* plain, const std::vector<int>& columns)
    {
        sqlite3_stmt*& st = sparse_[columns];
        if (st) return st;
        std::string sql = "INSERT INTO " + table_ + " (";
        std::string params;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            sql += (i ? ", \"" : "\"") + columns_[static_cast<std::size_t>(columns[i])] + "\"";
            params += i ? ", ?" : "?";
        }
        sqlite3_prepare_v2(plain, (columns.empty() ? "INSERT INTO " + table_ + " DEFAULT VALUES"
                                                   : sql + ") VALUES (" + params + ")")
                                      .c_str(),
                           -1, &st, nullptr);
        return st;
    }

    std::string table_;
    std::vector<std::string> columns_;
    std::vector<sqlite3_value*> values_;
    std::vector<sqlite3_value*> defaults_;
    std::map<std::vector<int>, sqlite3_stmt*> sparse_;
    Kept kept_;
    std::size_t rows_ = 0;
    std::vector<const std::pair<const std::vector<int>, sqlite3_stmt*>*> shapes_;   // of each sparse row
};

}  // namespace vlk::bench
