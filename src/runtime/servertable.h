// The SQL of one table on a database server, made from its declaration as
// TableSql makes it for the data folder's database: the same columns and
// stored values, the rowid a column of its own numbered by the server in the
// order records come (a number a rolled-back insert took is not given again).
//
// A key is an index with the same order as there. A text component compares
// as the data folder's database compares it without regard to case: ASCII
// letters folded to lower case, then byte for byte, shorter first where one
// begins the other (lower() under the "C" collation folds ASCII alone, and
// that collation compares bytes). A descending component is DESC; a key with
// duplicates ends with the rowid, so a walk along it seeks however many
// records share a value; an optional key is a partial index leaving out the
// records whose key values are all blank or 0.
//
// Walks compare by row values: along a key whose terms all run one way one
// query seeks after the position; otherwise each place the position can be
// left at is a query of its own, deepest first, as keysetSelects() does.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/recordio.h"
#include "runtime/tabledecl.h"
#include "runtime/database.h"
#include "runtime/serverconnection.h"
#include "runtime/storetable.h"
#include "runtime/tablesql.h"

namespace vlk {

class ServerConnection;
class ServerRow;

class ServerTable final : public StoreTable {
public:
    // A main table, in the schema its location has on the connection.
    // `workInstance` above 0 names a window's own copy of a work table, as
    // on the data folder's store: the label followed by "_" and the number.
    ServerTable(ServerConnection& conn, const TableDecl& decl, int workInstance = 0);

    const std::string& qualifiedName() const override { return qualified_; }
    const std::vector<Column>& columns() const override { return columns_; }
    const std::vector<ColumnSlot>& columnSlots() const override { return slots_; }
    // A work table: reads which of the table and its indexes are missing
    // and makes them, in a transaction of their own (a savepoint inside an
    // open one). Any other table is taken as there (a missing one fails its
    // statements).
    bool ensureCreated() override;
    // A rollback may have taken back what ensureCreated() made.
    void forgetCreated() { created_ = false; }
    bool inRunWorkStore() const override { return decl_.location == Location::Work; }

    // CREATE TABLE and CREATE INDEX statements.
    std::vector<std::string> createStatements() const;
    // The schema (unquoted) and the names of the table and its indexes there.
    const std::string& schema() const { return schema_; }
    std::vector<std::string> objectNames() const;
    bool create();

    // Inserts the record: the rowid the server gave it; 0 when a unique key
    // of another record holds its values (nothing written, and an open
    // transaction goes on); nullopt when it fails.
    std::optional<std::int64_t> insert(const void* record);
    StoreOutcome insert(const void* record, std::int64_t* rowid) override;
    // Inserts the records in as few statements as their count allows (full
    // blocks of blockRows(), the rest in blocks of powers of two), as a
    // compile fills a work table, so that it waits for the server once per
    // block, its statements sent together; false when one fails, the block
    // then taken back whole inside an open transaction. With `columns`
    // (indexes, ascending) only those are bound, the others taking their
    // defaults.
    bool insertBlock(std::span<const void* const> records, const std::vector<int>* columns = nullptr);
    // The rows of a full block, whose rows bind the columns and `extra` values more.
    std::size_t blockRows(std::size_t extra = 0) const;
    // Reads the stored record `rowid` into `record`.
    StoreOutcome read(std::int64_t rowid, void* record) override;
    StoreOutcome readNarrow(std::int64_t rowid, void* record, const std::vector<int>& columns) override;
    // The first record in `key`'s order whose components equal the record's,
    // read into `record`: its rowid, 0 when there is none, nullopt on failure.
    // With `columns`, only those (indexes, ascending) are read.
    std::optional<std::int64_t> fetch(int key, void* record, const std::vector<int>* columns = nullptr);
    StoreOutcome fetchByKey(int key, void* record, std::int64_t* rowid) override;
    StoreOutcome fetchNarrow(int key, void* record, std::int64_t* rowid, const std::vector<int>& columns) override;
    // Whether another record than `exceptRowid` holds the record's values of `key`.
    std::optional<bool> duplicateOf(int key, const void* record, std::int64_t exceptRowid) override;
    // Writes the record over `rowid`; false when it fails or there is none.
    bool update(std::int64_t rowid, const void* record);
    // The columns `changed` only, as the data folder's store writes them, so
    // that what another user changed meanwhile in the others stays; a table
    // changed in more ways than a few takes the whole row. A unique key of
    // another record refused inside an open transaction leaves the
    // transaction as it was (a savepoint of its own).
    StoreOutcome update(std::int64_t rowid, const void* record, std::vector<int>& changed) override;
    // The lock of the table's schema (ServerConnection::lockForWriting).
    StoreOutcome lockForWriting() override;
    // The stored row locked as well (FOR UPDATE): a single write elsewhere,
    // which waits for no turn, cannot change it before this one is written.
    StoreOutcome readForWriting(std::int64_t rowid, void* into) override;
    // This table's writes on the connection, and the connection's rollbacks.
    std::uint64_t writeStamp() const override;
    void noteWrite() override;
    // Writes the record over `rowid` only if the stored record still equals
    // `asRead` in every column, in one statement: Written, or ChangedByOther
    // with `asRead` replaced by the stored values, or Gone.
    enum class Unchanged { Written, ChangedByOther, Gone, Failed };
    Unchanged updateIfUnchanged(std::int64_t rowid, const void* record, void* asRead);
    StoreOutcome changeRows(const std::vector<ColumnChange>& changes, const RowsWhere& where,
                            std::int64_t* changed) override;
    StoreOutcome remove(std::int64_t rowid) override;
    // The rowids of the records equal to `prefix` in the key's first
    // components, in key order; nullopt when they cannot be read.
    std::optional<std::vector<std::int64_t>> rowidsWhere(int key, const std::vector<SqlValue>& prefix) override;
    // Every record whose first component of `key` equals one of `values`
    // (without regard to case for a text), in key order, read into `record`
    // and handed to `found` once for each value it equals, as the table
    // manager's readAllOfEach hands them; false when they cannot be read.
    bool readAllOfEach(int key, const std::vector<SqlValue>& values, void* record,
                       const std::function<void(std::size_t index)>& found);
    // For each of `values`, the first record in `key`'s order whose first
    // component equals it, read into `record` and handed with the value's
    // index; a value no record holds is not handed.
    bool readFirstOfEach(int key, const std::vector<SqlValue>& values, void* record,
                         const std::function<void(std::size_t index)>& found);
    // The statements of readFirstOfEach, each with its values and the
    // handler of its rows, added to `runs` to be run with others
    // (ServerConnection::runTogether); false when one does not compile.
    // `values`, `record` and `found` are used as the runs run.
    bool firstOfEachRuns(int key, const std::vector<SqlValue>& values, void* record,
                         const std::function<void(std::size_t index)>& found,
                         std::vector<ServerConnection::Together>& runs);
    // readAllOfEach with `all`, readFirstOfEach without.
    StoreOutcome readEach(bool all, int key, const std::vector<SqlValue>& values, void* record,
                          const std::function<void(std::size_t index)>& found) override;
    // Every record at once, as emptying a work table wants.
    StoreOutcome removeAll() override;
    StoreOutcome removeWhere(int key, const std::vector<SqlValue>& prefix) override;
    std::optional<std::int64_t> count() override;
    std::optional<std::pair<std::int64_t, std::int64_t>> rowidSpan() override;
    // The highest value of the key's last component among the records equal
    // to `record` in the components before it; 0 when none.
    std::optional<std::int64_t> maxOfKeyLast(int key, const void* record) override;

    // Where a walk along `key` stands after `record`: its components' values
    // past the first `fixed`, then the rowid where the walk ties on it (a key
    // with duplicates, or one whose every component is held).
    std::vector<SqlValue> positionOf(int key, const void* record, std::int64_t rowid, int fixed = 0) const;
    // Up to `limit` records along `key` (-1: the order records were added
    // in) forward or back, its first components held equal to `fixed`, from
    // the start or after `after` (positionOf()), each read into `record` and
    // handed to `row` with its rowid. The records read, or -1 when the walk
    // fails.
    int walk(int key, bool forward, const std::vector<SqlValue>& fixed, const std::vector<SqlValue>* after, int limit,
             void* record, const std::function<void(std::int64_t rowid)>& row);
    // The same from the key values of `at` on, the records holding them
    // included, whatever their rowids (what the table manager's setPosition
    // starts a walk from); the pages after the first go on with walk().
    int walkFrom(int key, bool forward, const std::vector<SqlValue>& fixed, const void* at, int limit, void* record,
                 const std::function<void(std::int64_t rowid)>& row);
    int walk(const WalkPage& page, const std::function<void*(std::int64_t rowid)>& into) override;
    // The queries of such a walk, as prepared: the held values bound first
    // ($1 on), then the position's, then the row limit. `inclusive`: from
    // the position on, the records at it included.
    // With `columns`, only those (indexes, ascending) follow the rowid.
    std::vector<std::string> walkSql(int key, bool forward, int fixed, bool after, bool inclusive = false,
                                     const std::vector<int>* columns = nullptr) const;

private:
    struct Term {
        std::string column;   // as SQL names it
        bool text;
        bool ascending;
    };
    std::vector<Term> walkTerms(int key, bool forward, int fixed) const;
    // Each row read into the record `into` hands for its rowid, then handed to `row`.
    // With `columns`, only those are read, into the same places.
    int walkPage(int key, bool forward, const std::vector<SqlValue>& fixed, const std::vector<SqlValue>* after,
                 bool inclusive, int limit, const std::function<void*(std::int64_t rowid)>& into,
                 const std::function<void(std::int64_t rowid)>& row, const std::vector<int>* columns = nullptr);
    // The column as the key's order compares it, and a bound value likewise.
    static std::string ordered(const std::string& column, bool text);
    static std::string boundAs(int parameter, bool text);
    std::string optionalCondition(int key) const;
    // Equality on every component of `key`, bound from $first on, with the
    // key's condition when it is optional; the record's values to bind.
    std::string keyEquals(int key, int first) const;
    std::vector<SqlValue> keyValues(int key, const void* record) const;
    // The whole row over a rowid; `unchanged`: only while every column still
    // holds the values bound after the rowid.
    std::string updateSql(bool unchanged) const;
    const Column& componentColumn(int key, int component) const;
    SqlValue columnValue(const void* record, std::size_t column) const;
    std::vector<SqlValue> rowValues(const void* record) const;
    // The values of a statement, each the text it is sent in: startValues()
    // readies room for `count` of them in sent_, and sentValue() makes each,
    // a text sent from the record where it stands as stored, a number
    // written into room kept from one statement to the next. They hold until
    // the next statement's startValues().
    void startValues(std::size_t count);
    const char* sentValue(const void* record, std::size_t column);
    // A text cut to `length` and without trailing blanks, in cuts_ (kept
    // apart: few texts need it).
    [[gnu::noinline]] const char* keptText(const std::string& s, std::uint32_t length);
    std::vector<const char*> sent_;
    // The slots as their values are sent: a memo's length none.
    std::vector<ColumnSlot> sentSlots_;
    std::vector<char> numberRoom_;
    char* room_ = nullptr;
    // Texts cut or clipped for sending, their room kept: a deque, so that
    // one added does not move those already sent.
    std::deque<std::string> cuts_;
    std::size_t cutsUsed_ = 0;
    // A row whose columns are the rowid and then every column, into `record`.
    void readRow(const ServerRow& row, void* record) const;
    // A row whose columns are the rowid and then `columns`.
    void readColumns(const ServerRow& row, const std::vector<int>& columns, void* record) const;
    // The statements a table runs often, prepared once and kept by what
    // they do; nullptr when one does not compile.
    enum class Op : std::uint8_t {
        Insert = 1, Read, Fetch, Walk, RowidsWhere, AllOfEach, FirstOfEach, InsertBlock, Update, ReadForWriting,
        RemoveWhere
    };
    // The condition of equality with bound values ($1 on) on the first `n`
    // components of `key`, with WHERE.
    std::string prefixWhere(int key, int n) const;
    StoreOutcome readRecord(Op op, std::int64_t rowid, void* record, const std::vector<int>* columns = nullptr);
    // The statement `id` reading only `columns` after the rowid: `sql` given
    // the select list; the one kept for that id and set of columns.
    const std::vector<std::size_t>* preparedNarrow(std::uint64_t id, const std::vector<int>& columns,
                                                   const std::function<std::string(const std::string& list)>& sql);
    // A statement that failed: Busy when it gave up waiting for a lock.
    StoreOutcome failure() const;
    std::string keyOrder(int key, int fixed) const;
    // "SELECT rowid" and `fields` (element 0 of each) of a scan, their slots
    // added to `slots` in that order; FROM and the rest are the caller's.
    std::string scanSelect(std::span<const FieldId> fields, std::vector<ColumnSlot>& slots) const;
    // `position`: 0 from the start, 1 after a position, 2 from one on.
    static std::uint64_t statementId(Op op, int key = 0, bool forward = false, int fixed = 0, int position = 0);
    const std::vector<std::size_t>* prepared(std::uint64_t id, const std::function<std::vector<std::string>()>& sqls);

    ServerConnection& conn_;
    const TableDecl& decl_;
    std::string schema_;
    std::string name_;
    std::string qualified_;
    std::vector<Column> columns_;
    std::vector<int> fieldColumn_;
    std::string selectList_;
    std::vector<ColumnSlot> slots_;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> statements_;
    // A narrowed walk's, by its statement id and columns.
    std::unordered_map<std::string, std::vector<std::size_t>> narrowWalks_;
    // The statement of each set of columns a change writes.
    std::unordered_map<std::string, std::size_t> updates_;
    // The statement of each set of columns and rows a block of inserts binds.
    std::unordered_map<std::string, std::size_t> sparseInserts_;
    // The rows of a full block whose rows bind `values` values each.
    static std::size_t rowsBinding(std::size_t values);
    std::uint64_t writes_ = 0;
    bool created_ = false;

    // A cursor's reads (runtime/keysetcursor.h): the order's text terms
    // compare as the keys' components do, a key's order seeks on its index
    // as a walk does (row values where every term runs one way, deepest
    // first otherwise), and the rowid is left out of the sort where a whole
    // unique key comes before it, since no two records tie there.
public:
    std::vector<CursorRow> cursorPage(const CursorQuery& query, bool forward, KeysetPosition position,
                                      const std::vector<SqlValue>& at, int limit, CursorCost& cost) override;
    std::optional<CursorRow> cursorLocate(const CursorQuery& query, int column, bool ascending, const SqlValue& value,
                                          const std::optional<SqlValue>& below, CursorCost& cost) override;
    std::optional<CursorRow> cursorRow(const CursorQuery& query, std::int64_t rowid, CursorCost& cost) override;
    std::vector<std::int64_t> cursorRowids(const CursorQuery& query, CursorCost& cost) override;
    std::string joinedValue(int key, int column, const std::string& link) override;

    // The queries of a page, run in turn until it is full: each binds the
    // conditions' values ($1 on), then the first `positionValues` values of
    // the position, then the rows still wanted.
    struct CursorSql {
        std::string sql;
        std::size_t positionValues;
    };
    std::vector<CursorSql> cursorPageSql(const CursorQuery& query, bool forward, KeysetPosition position) const;

    // A scan of the table (runtime/tablescan.h), one statement's rows.
    StoreOutcome scan(std::span<const FieldId> fields, const std::function<void(const ScanRow&)>& each,
                      std::string* why) override;
    // The records of each of a few dozen values a statement.
    StoreOutcome scanEach(int key, std::span<const FieldId> fields, std::span<const SqlValue> values,
                          const std::function<void(const ScanRow&)>& each, std::string* why) override;
    // Records added in a block (runtime/bulkinsert.h), in a savepoint of
    // their own that a refusal takes back whole.
    StoreOutcome insertRecords(std::span<const void* const> records, const std::vector<int>* columns) override;

private:
    struct CursorOrderTerm {
        std::string column;   // as the order compares it
        ColumnKind kind;
        bool ascending;
    };
    std::vector<CursorOrderTerm> cursorTerms(const CursorQuery& query, bool forward) const;
    // How many of the terms the sort needs.
    std::size_t cursorSorted(const CursorQuery& query) const;
    std::string cursorColumn(int column) const;
    // A column of the query as the order compares it, a joined value's too.
    std::string cursorTermColumn(const std::vector<std::string>& joined, int column) const;
    static std::string cursorBound(int parameter, ColumnKind kind);
    // The conditions, bound from $1 on, with the key's when it is optional.
    std::vector<std::string> cursorConditions(const CursorQuery& query) const;
    std::string cursorSelect(const CursorQuery& query, const std::vector<std::string>& conditions) const;
    // Runs one query of the cursor, its rows added to `out`.
    bool cursorRun(const CursorQuery& query, const std::string& sql, const std::vector<SqlValue>& binds,
                   std::vector<CursorRow>& out, CursorCost& cost);
    bool cursorRun(const CursorQuery& query, std::size_t statement, const std::vector<SqlValue>& binds,
                   std::vector<CursorRow>& out, CursorCost& cost);
    // A cursor's read that failed, counted in `cost` with the server's text: false.
    bool cursorFailed(CursorCost& cost) const;
    // A page's prepared queries and the position's values each binds, kept
    // by the page's shape (direction, position, key, terms, conditions'
    // columns and comparisons, columns read), so that a page after the first
    // of a browse neither makes nor looks up its SQL again.
    std::unordered_map<std::string, std::vector<std::pair<std::size_t, std::size_t>>> cursorPages_;
};

}  // namespace vlk
