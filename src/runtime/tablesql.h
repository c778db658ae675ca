// The SQL of one table, derived from its declaration.
//
// A table's label is its SQL name and a field's name its column; an array
// takes one column per element (NAME_1, NAME_2, or NAME_1_1 for two
// dimensions) and a memo one column under its registered name. Text is kept
// without trailing blanks and compares without regard to case; decimals are
// kept as exact integer counts of their smallest unit; dates and times as the
// system's day and time counts. Each key is an index; an optional key is a
// partial index that leaves out records whose key values are all blank or 0.
//
// A work table in the run's own work database is created with its unique
// keys' indexes only: the index of any other key is built by the first read
// along that key and dropped again when the table is emptied, so a compile
// fills its list without keeping every order of the list in step, and an
// order no tab shows is never indexed at all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/recordio.h"
#include "runtime/tabledecl.h"

struct sqlite3_stmt;

namespace vlk {

class Database;

enum class ColumnKind : std::uint8_t { Integer, Real, Text };

ColumnKind columnKind(FieldType type);
// An identifier quoted for SQL, inner quotes doubled.
std::string sqlName(std::string_view name);

// One column of a walk's order (as SQL names it, or "rowid") and whether it
// ascends along the walk.
struct WalkTerm {
    std::string name;
    bool ascending;
};

enum class KeysetPosition { Start, After, From };

// The SELECTs that read one page along a walk, run one after another (see
// runKeyset) until the page is full: `columns` are the result, the walk's
// terms among them; `conditions` hold the walk's filters, their parameters
// numbered below `first`; `terms` the order, the rowid last. From a position
// (After it, or From it inclusively) its values are bound as ?first,
// ?first+1, ... in the order of `terms`; the row limit is the last parameter
// of every query. Where the terms follow an index (`seek`), each place the
// position can be left at is a query of its own, deepest first (a = ? AND
// b = ? AND rowid > ?, then a = ? AND b > ?, then a > ?): they do not overlap
// and come in the walk's order, so each seeks on its part of the position
// however many rows share a key value, and none copies its rows through a
// merge. Otherwise one query, a scan with the comparison written out.
std::vector<std::string> keysetSelects(const std::vector<std::string>& columns, const std::string& from,
                                       const std::vector<std::string>& conditions, const std::vector<WalkTerm>& terms,
                                       KeysetPosition position, int first, bool seek);

// Runs the queries of one page in turn: `bind` binds each query's values
// (the same for all of them), the rows still wanted are bound as its last
// parameter, and `row` takes each row; the queries stop once `limit` rows
// have come. The rows read, or -1 with `rc` the failing step's code.
int runKeyset(const std::vector<sqlite3_stmt*>& queries, int limit, const std::function<void(sqlite3_stmt*)>& bind,
              const std::function<void(sqlite3_stmt*)>& row, int* rc = nullptr);

struct Column {
    std::string name;
    int field;     // -1 for a memo
    int element;   // array element, or the memo's index
    ColumnKind kind;
};

// The columns of a main table's declaration in table order: each field's
// elements, then the memos. Every store names and orders them alike.
std::vector<Column> declaredColumns(const TableDecl& decl);

class TableSql {
public:
    // `workInstance` above 0 names a window's own copy of a work table:
    // the label followed by "_" and the number.
    TableSql(Database& db, const TableDecl& decl, int workInstance = 0);

    const TableDecl& decl() const { return decl_; }
    // The window's copy of a work table it names, 0 for the run's own.
    int workInstance() const { return workInstance_; }
    const std::string& qualifiedName() const { return qualified_; }
    const std::string& tableName() const { return name_; }
    const std::string& schema() const { return schema_; }
    // Every statement this table has had prepared, so they can be let go.
    std::vector<std::string> preparedSql() const { return prepared_; }
    const std::vector<Column>& columns() const { return columns_; }
    // Where each column's value lives in a record, in column order.
    const std::vector<ColumnSlot>& columnSlots() const { return slots_; }
    // A row whose result columns are the rowid and then every column, into
    // `record`; bound in column order from 1.
    void readRow(sqlite3_stmt* st, void* record) const { fill_.read(st, 1, record); }
    // The fill of such a row.
    const RowFill& rowFill() const { return fill_; }
    void bindRow(sqlite3_stmt* st, const void* record) const;
    // The column of element 0 of `field`; the others follow it.
    int firstColumn(int field) const { return fieldColumn_[static_cast<std::size_t>(field)]; }

    // CREATE TABLE and CREATE INDEX statements: the indexes the table is
    // created with.
    std::vector<std::string> createStatements() const;
    // The names of the table and those indexes in its schema.
    std::vector<std::string> objectNames() const;
    bool ensureCreated();
    // A rollback may have taken back a table created inside the transaction,
    // and an index built or dropped in it.
    void forgetCreated();

    // Changes with every write of this table through the engine and every
    // rollback of the connection: what was read of the table is as stored
    // while it stays the same, whatever other tables were written meanwhile.
    std::uint64_t writeStamp() const;
    void noteWrite();

    // Whether `key`'s index waits for the first read along it.
    bool indexedOnRead(int key) const;
    // Builds `key`'s index when it waits for a read; every read along a key
    // asks first. Without it (it could not be built) the read is still in
    // key order, only slower.
    void indexForRead(int key);

    // Result columns of every read: rowid, then the columns in order.
    sqlite3_stmt* selectByRowid();
    sqlite3_stmt* insert();
    sqlite3_stmt* update();     // columns in order, then the rowid
    // The columns numbered in `changed` (ascending), bound in that order,
    // then the rowid; nullptr once the table has had many such statements,
    // the whole update() serving from then on.
    sqlite3_stmt* updateOf(const std::vector<int>& changed);
    // A statement that writes the table, made by its store (a change of
    // many rows), kept with the table's own.
    sqlite3_stmt* writingStatement(const std::string& sql);
    // The column of element `element` of `field`, or of the memo `element`
    // when `field` is -1.
    int columnOf(int field, int element) const;
    sqlite3_stmt* remove();     // by rowid
    sqlite3_stmt* removeAll();
    // Every record equal to the bound values in the first `count` components of `key`.
    sqlite3_stmt* removeByKeyPrefix(int key, int count);
    sqlite3_stmt* countAll();
    sqlite3_stmt* rowidSpan();
    // Every record's `columns` (indexes into columns()) after its rowid, in
    // the order records were added.
    sqlite3_stmt* scan(const std::vector<int>& columns);
    // The same of the records whose first component of `key` equals one of
    // `count` bound values, in no order of their own.
    sqlite3_stmt* scanEach(const std::vector<int>& columns, int key, int count);
    // `rows` records added by one statement, bound as insert() binds one
    // after another; blockRows() is the most one statement takes.
    sqlite3_stmt* insertBlock(int rows);
    // An insert binding only `columns` (their indexes, in order), the others
    // taking their defaults; each set of columns a statement of its own, kept
    // for the few shapes a table's rows take (nullptr beyond them).
    sqlite3_stmt* insertOf(const std::vector<int>& columns);
    int blockRows() const;
    // Equality on every component of `key`; the first record in key order.
    sqlite3_stmt* fetchByKey(int key);
    // A read of one record that takes only `columns` (indexes, ascending)
    // after the rowid, with the fill that reads them into a record; the
    // statement null when it could not be prepared.
    struct NarrowRead {
        sqlite3_stmt* st = nullptr;
        RowFill fill;
    };
    // fetchByKey's and selectByRowid's reads so narrowed.
    const NarrowRead& fetchByKey(int key, const std::vector<int>& columns);
    const NarrowRead& selectByRowid(const std::vector<int>& columns);
    // Equality on the first `count` components of `key`; rowids only.
    sqlite3_stmt* rowidsByKeyPrefix(int key, int count);
    sqlite3_stmt* existsByKeyPrefix(int key, int count);
    // For each of `count` bound values, the first record in `key`'s order
    // whose first component equals it; the value's index follows the columns.
    sqlite3_stmt* firstOfEach(int key, int count);
    // Every record whose first component is one of `count` bound values, in
    // `key`'s order.
    sqlite3_stmt* allOfEach(int key, int count);
    // Another record (rowid bound after the components) with the same key.
    sqlite3_stmt* duplicateOf(int key);
    // The highest value of the key's last component among records equal in
    // the components before it.
    sqlite3_stmt* maxOfKeyLast(int key);
    // A walk along `key`, the queries run by runKeyset: `fixed` leading
    // components equal to bound values; from a position, only records after
    // it (or from it) as bound (the key's other components, then the rowid
    // where walkTiesOnRowid says).
    const std::vector<sqlite3_stmt*>& walk(int key, bool forward, int fixed, KeysetPosition position);
    // The same walk reading only `columns` (indexes, ascending) after the
    // rowid, with the fill that reads them into a record.
    struct NarrowWalk {
        std::vector<sqlite3_stmt*> queries;
        RowFill fill;
    };
    const NarrowWalk& walk(int key, bool forward, int fixed, KeysetPosition position, const std::vector<int>& columns);
    // Whether the rowid orders records of equal key values along a walk: not
    // on a unique key with components left to walk, which no two records share.
    bool walkTiesOnRowid(int key, int fixed) const;

    // The key's component columns, and whether all components ascend.
    const Column& componentColumn(int key, int component) const;
    std::string optionalCondition(int key) const;

private:
    std::string keyColumns(int key, bool forward, bool withRowid) const;
    // The walk's queries reading `columns` after the rowid; a failed
    // prepare leaves a null among them.
    std::vector<sqlite3_stmt*> walkQueries(int key, bool forward, int fixed, KeysetPosition position,
                                           const std::vector<std::string>& columns);
    std::string keyPrefixWhere(int key, int count) const;

    Database& db_;
    const TableDecl& decl_;
    // The cached statement `key`: one that writes is always on the database's
    // own connection; one that reads is on the connection that reads this
    // table now (Database::prepareRead), each with a cache of its own.
    sqlite3_stmt* writing(std::uint64_t key, const std::function<std::string()>& sql);
    sqlite3_stmt* reading(std::uint64_t key, const std::function<std::string()>& sql);
    std::uint64_t readingKey(std::uint64_t key) const;

    std::string indexName(const KeyDecl& key) const { return name_ + "_" + std::string(key.name); }
    std::string createIndex(int key) const;
    // Drops the indexes reads have built, before the table is emptied.
    void dropReadIndexes();
    // What is known of an index that waits for a read: unknown after a
    // rollback or before the table was looked at.
    enum class ReadIndex : std::uint8_t { Unknown, Absent, Built };
    std::vector<ReadIndex> readIndexes_;
    std::string schema_;
    std::string name_;
    std::string qualified_;
    int workInstance_ = 0;
    std::vector<std::string> prepared_;
    std::vector<Column> columns_;
    std::vector<ColumnSlot> slots_;
    RowFill fill_;
    std::unordered_map<std::string, sqlite3_stmt*> updates_;
    std::vector<int> lastUpdateShape_;      // the columns of the last updateOf()
    sqlite3_stmt* lastUpdate_ = nullptr;    // and its statement
    std::unordered_map<std::string, sqlite3_stmt*> inserts_;
    std::vector<int> fieldColumn_;
    std::string selectList_;
    bool created_ = false;
    std::uint64_t writes_ = 0;
    std::unordered_map<std::uint64_t, sqlite3_stmt*> cache_;
    std::unordered_map<std::uint64_t, std::vector<sqlite3_stmt*>> walks_;
    // By the walk's cache key and its columns.
    std::unordered_map<std::string, NarrowWalk> narrowWalks_;
    // By the read's cache key and its columns.
    std::unordered_map<std::string, NarrowRead> narrowReads_;
    const NarrowRead& narrowRead(std::uint64_t key, const std::vector<int>& columns,
                                 const std::function<std::string(const std::string& list)>& sql);
};

}  // namespace vlk
