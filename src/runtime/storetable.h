// One table as the table manager reads and writes it, whichever store keeps
// it: the data folder's database (LocalTable, over the table's TableSql) or a
// database server (ServerTable). The table manager keeps the buffers,
// positions, messages and write scopes; a StoreTable only runs the table's
// statements. Runtime-internal.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "runtime/keysetcursor.h"
#include "runtime/recordio.h"
#include "runtime/rowchange.h"
#include "runtime/tablesql.h"

namespace vlk {

class Database;
class ScanRow;
class StatementHolder;
class TableSql;

enum class StoreOutcome : std::uint8_t {
    Done,
    NoRecord,   // no such record
    Duplicate,  // a unique key of another record holds the values: nothing written
    Busy,       // another writer holds the table longer than the wait
    Failed,
};

// One page of a walk along a key (-1: the order records were added in).
struct WalkPage {
    int key = -1;
    bool forward = true;
    const std::vector<SqlValue>* fixed = nullptr;   // the leading components held equal
    KeysetPosition position = KeysetPosition::Start;
    const std::vector<SqlValue>* values = nullptr;  // the position's other components
    std::int64_t rowid = 0;                         // and its rowid, where the walk ties on it
    int limit = 0;
    // The columns read (indexes, ascending), the others left as the record
    // holds them; every column when null.
    const std::vector<int>* columns = nullptr;
    // Room for the whole page, when the caller has it: the records each row
    // is read into in turn and their rowids. A store that reads its rows
    // straight into them asks `into` for none; one that does not asks it
    // for every row.
    void* const* records = nullptr;
    std::int64_t* rowids = nullptr;
    std::size_t room = 0;
};

// A walk read a row at a time across calls, on statements of its own held
// while the connection's read stays open (StoreTable::holdWalk). Going, it
// gives them back.
class HeldRows {
public:
    virtual ~HeldRows() = default;
    // The next row's columns into `record`, its rowid into `rowid`: 1, 0 at
    // the walk's end, -1 when the read failed.
    virtual int next(void* record, std::int64_t* rowid) = 0;
    // The row the last next() read, again, into `record`.
    virtual void current(void* record) = 0;
};

// The name a cursor's query gives its table, by which a joined value's
// subquery refers to the row it joins.
inline constexpr const char* kCursorOuter = "vlk_o";
// Each of the query's joined values as its store's SQL gives it (a join
// through an earlier one links by that one's value); `columns` are the
// cursor's table's.
std::vector<std::string> cursorJoinedValues(const std::vector<Column>& columns, const CursorQuery& query);
// The kind of a cursor's column, a joined value's too.
ColumnKind cursorColumnKind(const std::vector<Column>& columns, const CursorQuery& query, int column);

class StoreTable {
public:
    virtual ~StoreTable() = default;

    // The table as SQL names it on its store, its schema with it.
    virtual const std::string& qualifiedName() const = 0;
    // The table's columns in table order, and where each lives in a record.
    virtual const std::vector<Column>& columns() const = 0;
    virtual const std::vector<ColumnSlot>& columnSlots() const = 0;
    // Makes the table and its indexes where they are missing; false when it
    // cannot. Cheap once they are known to be there.
    virtual bool ensureCreated() = 0;
    // Whether the table lives apart from the data set, in the run's own work
    // store: a single write there waits for nobody.
    virtual bool inRunWorkStore() const = 0;

    // Inserts the record: its rowid into `rowid`.
    virtual StoreOutcome insert(const void* record, std::int64_t* rowid) = 0;
    // Writes the columns numbered in `changed` (ascending) of `record` over
    // the record `rowid`: NoRecord when it is gone. A store that writes more
    // columns than asked widens `changed` to them. A write refused inside an
    // open transaction leaves the transaction as it was.
    virtual StoreOutcome update(std::int64_t rowid, const void* record, std::vector<int>& changed) = 0;
    // Locks the table for writing within the open transaction before
    // anything is read to be written back, so that a lock it cannot get is
    // waited on as at a begin.
    virtual StoreOutcome lockForWriting() = 0;
    // The stored record `rowid`, read into `into` to be written over: from
    // here to the end of the open transaction nobody else changes it.
    virtual StoreOutcome readForWriting(std::int64_t rowid, void* into) = 0;
    // Changes with every write of this table through the engine and every
    // rollback of the connection: what was read of the table is as stored
    // while it stays the same.
    virtual std::uint64_t writeStamp() const = 0;
    // A write of the table made past these operations (a block of inserts).
    virtual void noteWrite() = 0;

    // The stored record `rowid`, read into `into` (a record of the table).
    virtual StoreOutcome read(std::int64_t rowid, void* into) = 0;
    // The same reading only `columns` (indexes, ascending), the record's
    // other columns left as they are.
    virtual StoreOutcome readNarrow(std::int64_t rowid, void* into, const std::vector<int>& columns) = 0;
    // The first record in `key`'s order equal to `record` in every component
    // of the key, read into `record`, its rowid into `rowid`.
    virtual StoreOutcome fetchByKey(int key, void* record, std::int64_t* rowid) = 0;
    // The same reading only `columns` (indexes, ascending).
    virtual StoreOutcome fetchNarrow(int key, void* record, std::int64_t* rowid, const std::vector<int>& columns) = 0;
    // Whether a record other than `exceptRowid` holds `record`'s values of
    // `key`; nullopt when it cannot be told.
    virtual std::optional<bool> duplicateOf(int key, const void* record, std::int64_t exceptRowid) = 0;
    // The highest value of the key's last component among the records equal
    // to `record` in the components before it; 0 when none.
    virtual std::optional<std::int64_t> maxOfKeyLast(int key, const void* record) = 0;
    // Up to `page.limit` records along the walk, each read into the record
    // `into` hands for its rowid; the records read, or -1 when it fails.
    virtual int walk(const WalkPage& page, const std::function<void*(std::int64_t rowid)>& into) = 0;
    // The walk from the page's position on, with no limit, read a row at a
    // time inside the connection's open read: null when the store cannot
    // hold one now (the walk then goes on by pages). `holder` is told to let
    // go before the read ends.
    virtual std::unique_ptr<HeldRows> holdWalk(const WalkPage&, StatementHolder*) { return nullptr; }
    // For each of `values`, the first record in `key`'s order whose first
    // component equals it (or, with `all`, every such record), read into
    // `into` and handed to `found` with the index of each value it equals.
    virtual StoreOutcome readEach(bool all, int key, const std::vector<SqlValue>& values, void* into,
                                  const std::function<void(std::size_t index)>& found) = 0;
    // The rowids of the records equal to `prefix` in the key's first
    // components, in key order; nullopt when they cannot be read.
    virtual std::optional<std::vector<std::int64_t>> rowidsWhere(int key, const std::vector<SqlValue>& prefix) = 0;
    virtual std::optional<std::int64_t> count() = 0;
    // The lowest and highest rowid of the table (0 and 0 when it is empty).
    virtual std::optional<std::pair<std::int64_t, std::int64_t>> rowidSpan() = 0;
    // Sets the columns of `changes` on every row that meets `where` and
    // that one of them changes (a column holding another value, text to
    // the byte, on a row its `when` takes), in one statement: the rows
    // changed into `changed`. A write of the table however many it changed.
    virtual StoreOutcome changeRows(const std::vector<ColumnChange>& changes, const RowsWhere& where,
                                    std::int64_t* changed) = 0;
    // Removes the record `rowid`: NoRecord when there is none.
    virtual StoreOutcome remove(std::int64_t rowid) = 0;
    virtual StoreOutcome removeAll() = 0;
    // Removes every record equal to `prefix` in the key's first components.
    virtual StoreOutcome removeWhere(int key, const std::vector<SqlValue>& prefix) = 0;

    // A cursor's reads (runtime/keysetcursor.h), each paying its queries
    // and rows into `cost`: a page along the query's order, from the start
    // or after (From: at or after) `at`, a value per term and then the rowid;
    // the first row whose `column` is at or after `value` along the order
    // (at or before it when not `ascending`); the row of `rowid` when within
    // the conditions; and every rowid within them, in the order added. A
    // read that fails counts in `cost` (readsFailed, failure) and gives what
    // it read before it failed.
    virtual std::vector<CursorRow> cursorPage(const CursorQuery& query, bool forward, KeysetPosition position,
                                              const std::vector<SqlValue>& at, int limit, CursorCost& cost) = 0;
    virtual std::optional<CursorRow> cursorLocate(const CursorQuery& query, int column, bool ascending,
                                                  const SqlValue& value, const std::optional<SqlValue>& below,
                                                  CursorCost& cost) = 0;
    virtual std::optional<CursorRow> cursorRow(const CursorQuery& query, std::int64_t rowid, CursorCost& cost) = 0;
    virtual std::vector<std::int64_t> cursorRowids(const CursorQuery& query, CursorCost& cost) = 0;
    // A joined value of another table's cursor (CursorJoin) as this store's
    // SQL gives it: `column` of this table's first record along `key` whose
    // first component equals `link` (an expression of the outer query), in
    // the form the store orders and compares it, blank where none has it.
    virtual std::string joinedValue(int key, int column, const std::string& link) = 0;

    // Every record's `fields` (element 0 of each) after its rowid, in the
    // order records were added, each handed to `each` (runtime/tablescan.h);
    // Busy or Failed, with the store's text in `why`, when the table cannot
    // be read to the end.
    virtual StoreOutcome scan(std::span<const FieldId> fields, const std::function<void(const ScanRow&)>& each,
                              std::string* why) = 0;
    // The records whose first component of `key` equals one of `values`,
    // their `fields` after the rowid as scan() hands them, a few dozen values
    // a statement, in no order of their own.
    virtual StoreOutcome scanEach(int key, std::span<const FieldId> fields, std::span<const SqlValue> values,
                                  const std::function<void(const ScanRow&)>& each, std::string* why) = 0;

    // Adds `records` (records of the table, each as an insert takes it)
    // inside the open transaction in as few statements as the store allows
    // (runtime/bulkinsert.h): Done; Duplicate when they could not be added
    // as one (a unique key refused one of them), nothing of them written and
    // the transaction going on, so that they are added one at a time and the
    // refusal names its record; Busy or Failed otherwise. With `columns`
    // (indexes, ascending) every record holds its column's default in the
    // others, so a store may bind those alone.
    virtual StoreOutcome insertRecords(std::span<const void* const> records,
                                       const std::vector<int>* columns = nullptr) = 0;
};

// The table in the data folder's databases.
class LocalTable final : public StoreTable {
public:
    LocalTable(Database& db, TableSql& sql) : db_(db), sql_(sql) {}

    const std::string& qualifiedName() const override { return sql_.qualifiedName(); }
    const std::vector<Column>& columns() const override { return sql_.columns(); }
    const std::vector<ColumnSlot>& columnSlots() const override { return sql_.columnSlots(); }
    bool ensureCreated() override;
    bool inRunWorkStore() const override { return sql_.schema() == "wrk"; }
    StoreOutcome insert(const void* record, std::int64_t* rowid) override;
    StoreOutcome update(std::int64_t rowid, const void* record, std::vector<int>& changed) override;
    StoreOutcome lockForWriting() override;
    StoreOutcome readForWriting(std::int64_t rowid, void* into) override { return read(rowid, into); }
    std::uint64_t writeStamp() const override { return sql_.writeStamp(); }
    void noteWrite() override { sql_.noteWrite(); }

    StoreOutcome read(std::int64_t rowid, void* into) override;
    StoreOutcome readNarrow(std::int64_t rowid, void* into, const std::vector<int>& columns) override;
    StoreOutcome fetchByKey(int key, void* record, std::int64_t* rowid) override;
    StoreOutcome fetchNarrow(int key, void* record, std::int64_t* rowid, const std::vector<int>& columns) override;
    std::optional<bool> duplicateOf(int key, const void* record, std::int64_t exceptRowid) override;
    std::optional<std::int64_t> maxOfKeyLast(int key, const void* record) override;
    int walk(const WalkPage& page, const std::function<void*(std::int64_t rowid)>& into) override;
    std::unique_ptr<HeldRows> holdWalk(const WalkPage& page, StatementHolder* holder) override;
    StoreOutcome readEach(bool all, int key, const std::vector<SqlValue>& values, void* into,
                          const std::function<void(std::size_t index)>& found) override;
    std::optional<std::vector<std::int64_t>> rowidsWhere(int key, const std::vector<SqlValue>& prefix) override;
    std::optional<std::int64_t> count() override;
    std::optional<std::pair<std::int64_t, std::int64_t>> rowidSpan() override;
    StoreOutcome changeRows(const std::vector<ColumnChange>& changes, const RowsWhere& where,
                            std::int64_t* changed) override;
    StoreOutcome remove(std::int64_t rowid) override;
    StoreOutcome removeAll() override;
    StoreOutcome removeWhere(int key, const std::vector<SqlValue>& prefix) override;

    // In keysetcursor.cpp.
    std::vector<CursorRow> cursorPage(const CursorQuery& query, bool forward, KeysetPosition position,
                                      const std::vector<SqlValue>& at, int limit, CursorCost& cost) override;
    std::optional<CursorRow> cursorLocate(const CursorQuery& query, int column, bool ascending, const SqlValue& value,
                                          const std::optional<SqlValue>& below, CursorCost& cost) override;
    std::optional<CursorRow> cursorRow(const CursorQuery& query, std::int64_t rowid, CursorCost& cost) override;
    std::vector<std::int64_t> cursorRowids(const CursorQuery& query, CursorCost& cost) override;
    std::string joinedValue(int key, int column, const std::string& link) override;
    // In tablescan.cpp.
    StoreOutcome scan(std::span<const FieldId> fields, const std::function<void(const ScanRow&)>& each,
                      std::string* why) override;
    StoreOutcome scanEach(int key, std::span<const FieldId> fields, std::span<const SqlValue> values,
                          const std::function<void(const ScanRow&)>& each, std::string* why) override;
    // In bulkinsert.cpp.
    StoreOutcome insertRecords(std::span<const void* const> records, const std::vector<int>* columns) override;

private:
    // A walk's queries for `page`, the fill that reads their rows and
    // whether the walk ties on the rowid.
    struct PageQueries {
        const std::vector<sqlite3_stmt*>& queries;
        const RowFill& fill;
        bool tiesOnRowid;
    };
    PageQueries pageQueries(const WalkPage& page);

    Database& db_;
    TableSql& sql_;
};

}  // namespace vlk
