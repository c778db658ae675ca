/*
 * Turns one table declaration into SQL text and keeps the prepared statements for reuse. The
 * constructor settles the order of the columns, and the create statement, the parameter numbers
 * and the slots that rows are bound from all rest on it. Statements are looked up by a packed
 * number or by the bytes of a column list, and most texts are built only when the lookup misses.
 * Reads along a key call indexForRead first, because some work tables get their non-unique indexes
 * at the first read and lose them when emptied. A walk past a position can be several statements,
 * which give the rows in order only when run in the order returned.
 */
#include "runtime/tablesql.h"

#include <algorithm>
#include <memory>

#include <sqlite3.h>

#include "runtime/database.h"
#include "runtime/keysetrun.h"
#include "runtime/storetable.h"

namespace vlk {
// Wraps a name in double quotes and doubles any quote inside it, so a name with blanks, or one
// that is an SQL keyword, still reads as one identifier: a"b becomes "a""b".
std::string sqlName(std::string_view name)
{
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

namespace {

// `notNull`: the column refuses NULL, which the engine never writes; a
// table that only the run itself writes (its work database) goes without
// the check, which every insert would otherwise make of every column.
std::string typeSql(ColumnKind kind, bool notNull)
{
    const std::string refused = notNull ? " NOT NULL" : "";
    switch (kind) {
    case ColumnKind::Integer: return "INTEGER" + refused + " DEFAULT 0";
    case ColumnKind::Real: return "REAL" + refused + " DEFAULT 0";
    // NOCASE on the column makes the plain comparisons and sorts elsewhere in this file ignore the
    // case of ASCII letters without saying so themselves.
    case ColumnKind::Text: return "TEXT" + refused + " DEFAULT '' COLLATE NOCASE";
    }
    return {};
}

// Cache keys of the statements a table keeps.
enum Op : std::uint64_t { SelectByRowid = 1, Insert, Update, Remove, FetchByKey, RowidsByPrefix, ExistsByPrefix,
                          MaxOfLast, Walk, DuplicateOf, RemoveAll, CountAll, FirstOfEach, InsertBlock, AllOfEach,
                          RemoveByPrefix, RowidSpan };

// The values an each-of statement binds, numbered in the order bound, and
// the table's columns read as `o` beside them.
std::string eachValues(int count)
{
    // For a count of 3 this gives (0, ?), (1, ?), (2, ?): the number travels with its value, so a
    // result row can tell which value it answers.
    std::string values;
    for (int i = 0; i < count; ++i) values += (i ? ", (" : "(") + std::to_string(i) + ", ?)";
    return values;
}

// The prefix keeps these columns apart from those of the value list they are joined with. The
// rowid comes first, as in selectList_, so the table's columns start at result column 1.
std::string eachColumns(const std::vector<Column>& columns)
{
    std::string out = "o.rowid";
    for (const Column& c : columns) out += ", o." + sqlName(c.name);
    return out;
}

// Packs what tells one statement from another into a number: the operation in bits 0 to 7, the key
// from bit 8, then a, b and c from bits 24, 32 and 40. FetchByKey (5) on key 2 gives 5 + 2 * 256 =
// 517. A negative key would set every higher bit, which is why walks pass key + 1. Bit 63 must
// stay free for readingKey.
std::uint64_t cacheKey(Op op, int key = 0, int a = 0, int b = 0, int c = 0)
{
    return static_cast<std::uint64_t>(op) | static_cast<std::uint64_t>(key) << 8
           | static_cast<std::uint64_t>(a) << 24 | static_cast<std::uint64_t>(b) << 32
           | static_cast<std::uint64_t>(c) << 40;
}

}  // namespace

// Any type not named here is stored as an integer. The kind also decides what counts as blank in
// an optional key: '' for text, 0 for the rest.
ColumnKind columnKind(FieldType type)
{
    switch (type) {
    case FieldType::STRING:
    case FieldType::CSTRING: return ColumnKind::Text;
    case FieldType::SREAL:
    case FieldType::REAL:
    case FieldType::BFLOAT4: return ColumnKind::Real;
    default: return ColumnKind::Integer;
    }
}

// The order made here is a contract: fields as declared, the elements of an array side by side,
// memos last. columnOf computes positions from it, and bindRow numbers its parameters by it.
std::vector<Column> declaredColumns(const TableDecl& decl)
{
    std::vector<Column> columns;
    for (std::size_t f = 0; f < decl.fields.size(); ++f) {
        const FieldDecl& fd = decl.fields[f];
        const ColumnKind kind = columnKind(fd.type);
        if (fd.elements() == 1) {
            columns.push_back({std::string(fd.name), static_cast<int>(f), 0, kind});
            continue;
        }
        // Elements are named from 1. With dim2 = 3, element 4 gets the suffix _2_2, since 4 / 3 +
        // 1 = 2 and 4 % 3 + 1 = 2; without a second dimension it gets _5.
        for (int e = 0; e < fd.elements(); ++e) {
            std::string name = std::string(fd.name) + "_";
            if (fd.dim2 > 1)
                name += std::to_string(e / fd.dim2 + 1) + "_" + std::to_string(e % fd.dim2 + 1);
            else
                name += std::to_string(e + 1);
            columns.push_back({name, static_cast<int>(f), e, kind});
        }
    }
    // A memo column carries field -1 and its memo number as the element, which is how later code
    // tells it from a field's column.
    for (std::size_t m = 0; m < decl.memos.size(); ++m)
        columns.push_back({std::string(decl.memos[m].name), -1, static_cast<int>(m), ColumnKind::Text});
    return columns;
}

TableSql::TableSql(Database& db, const TableDecl& decl, int workInstance)
    : db_(db), decl_(decl.main()), workInstance_(workInstance)
{
    schema_ = std::string(db.schemaFor(decl_.location));
    name_ = std::string(decl_.label);
    if (workInstance > 0) name_ += "_" + std::to_string(workInstance);
    qualified_ = sqlName(schema_) + "." + sqlName(name_);
    columns_ = declaredColumns(decl_);
    // Maps each field to the column of its element 0; the other elements follow directly after it.
    // Memos have no entry here.
    fieldColumn_.assign(decl_.fields.size(), 0);
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].field >= 0 && columns_[i].element == 0)
            fieldColumn_[static_cast<std::size_t>(columns_[i].field)] = static_cast<int>(i);
    // The rowid leads the list, so column i of columns_ is result column i + 1 in the whole-row
    // reads.
    selectList_ = "rowid";
    for (const Column& c : columns_) selectList_ += ", " + sqlName(c.name);
    readIndexes_.assign(decl_.keys.size(), ReadIndex::Unknown);
    // The record exists only so that columnSlot can work out each column's slot from a real one;
    // it is deleted when the constructor ends.
    const std::unique_ptr<void, void (*)(void*)> sample(decl_.newRecord(), decl_.deleteRecord);
    for (const Column& c : columns_) slots_.push_back(columnSlot(decl_, sample.get(), c.field, c.element));
    fill_ = RowFill(slots_);
}

// Parameters count from 1 in the order of columns_, which fits insert() and the SET list of
// update(). The rowid that update() wants after them is not bound here.
void TableSql::bindRow(sqlite3_stmt* st, const void* record) const
{
    for (std::size_t i = 0; i < slots_.size(); ++i) bindSlot(st, static_cast<int>(i) + 1, slots_[i], record);
}

// A key component names a field, and the column used is that field's first one, so an array in a
// key takes part with its first element only.
const Column& TableSql::componentColumn(int key, int component) const
{
    const KeyComponent& kc = decl_.keys[static_cast<std::size_t>(key)].components[static_cast<std::size_t>(component)];
    return columns_[static_cast<std::size_t>(firstColumn(kc.field))];
}

// An optional key leaves out records whose components are all blank. For an integer A and a text B
// the condition is ("A" <> 0 OR "B" <> ''), so one filled component is enough. The index and the
// queries must carry the same text: SQLite uses a partial index only when the query's own
// conditions imply the index's.
std::string TableSql::optionalCondition(int key) const
{
    if (key < 0) return {};
    const KeyDecl& k = decl_.keys[static_cast<std::size_t>(key)];
    if (!k.optional) return {};
    std::string cond = "(";
    for (std::size_t i = 0; i < k.components.size(); ++i) {
        const Column& c = componentColumn(key, static_cast<int>(i));
        if (i > 0) cond += " OR ";
        cond += sqlName(c.name) + (c.kind == ColumnKind::Text ? " <> ''" : " <> 0");
    }
    return cond + ")";
}

// Lists the table first, then the indexes createStatements makes. Indexes built on read are left
// out, as they may or may not exist at any moment.
std::vector<std::string> TableSql::objectNames() const
{
    std::vector<std::string> out{name_};
    for (std::size_t k = 0; k < decl_.keys.size(); ++k)
        if (!indexedOnRead(static_cast<int>(k))) out.push_back(indexName(decl_.keys[k]));
    return out;
}

std::string TableSql::createIndex(int key) const
{
    const KeyDecl& k = decl_.keys[static_cast<std::size_t>(key)];
    // SQLite takes the schema on the index's name, while the table after ON must stand without
    // one; the index always lies in the schema of its table.
    std::string sql = std::string("CREATE ") + (k.unique() ? "UNIQUE " : "") + "INDEX IF NOT EXISTS "
                      + sqlName(schema_) + "." + sqlName(indexName(k)) + " ON " + sqlName(name_) + " (";
    for (std::size_t i = 0; i < k.components.size(); ++i) {
        const Column& c = componentColumn(key, static_cast<int>(i));
        if (i > 0) sql += ", ";
        sql += sqlName(c.name);
        // The collation matches the column's, so the index can serve the queries' comparisons. On
        // a unique key it also makes "ab" and "AB" duplicates of each other.
        if (c.kind == ColumnKind::Text) sql += " COLLATE NOCASE";
        if (k.components[i].descending) sql += " DESC";
    }
    sql += ")";
    const std::string cond = optionalCondition(key);
    if (!cond.empty()) sql += " WHERE " + cond;
    return sql;
}

std::vector<std::string> TableSql::createStatements() const
{
    std::vector<std::string> out;
    // Both tests are needed: a work table may also live in the data set's own schema, and there it
    // keeps NOT NULL like any other table.
    const bool ownWorkTable = decl_.location == Location::Work && schema_ == "wrk";
    std::string create = "CREATE TABLE IF NOT EXISTS " + qualified_ + " (";
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (i > 0) create += ", ";
        create += sqlName(columns_[i].name) + " " + typeSql(columns_[i].kind, !ownWorkTable);
    }
    // The table goes first, as the index statements after it need it to exist; ensureCreated runs
    // them in this order.
    out.push_back(create + ")");
    for (std::size_t k = 0; k < decl_.keys.size(); ++k)
        if (!indexedOnRead(static_cast<int>(k))) out.push_back(createIndex(static_cast<int>(k)));
    return out;
}

bool TableSql::indexedOnRead(int key) const
{
    // Work tables that share the data set's database keep every index from
    // the start: building one later would be a write of the data set made
    // by a read, outside the writers' turns. A unique index refuses
    // duplicates as the rows are written, so it is always there.
    return key >= 0 && decl_.location == Location::Work && schema_ == "wrk"
           && !decl_.keys[static_cast<std::size_t>(key)].unique();
}

void TableSql::indexForRead(int key)
{
    // Without a key, and for indexes made along with the table, there is nothing to do, so callers
    // may pass any key they read by.
    if (!indexedOnRead(key)) return;
    ReadIndex& state = readIndexes_[static_cast<std::size_t>(key)];
    if (state == ReadIndex::Built) return;
    // Unknown and Absent both come here, and IF NOT EXISTS makes the statement harmless when the
    // index is already there. If it fails the state stays as it was: the read goes on without the
    // index, and the next one tries again.
    if (db_.exec(createIndex(key)) == SQLITE_OK) state = ReadIndex::Built;
}

void TableSql::dropReadIndexes()
{
    for (std::size_t k = 0; k < readIndexes_.size(); ++k) {
        // Unknown is not skipped, since an index made earlier may still be in the database. Only a
        // drop that succeeded marks the index Absent.
        if (!indexedOnRead(static_cast<int>(k)) || readIndexes_[k] == ReadIndex::Absent) continue;
        // One that stays (a statement still reading) only makes the fill slower.
        if (db_.exec("DROP INDEX IF EXISTS " + sqlName(schema_) + "." + sqlName(indexName(decl_.keys[k])))
            == SQLITE_OK)
            readIndexes_[k] = ReadIndex::Absent;
    }
}

// After this the next ensureCreated runs the create statements again and the next read along a key
// makes sure of its index. Statements already cached are kept.
void TableSql::forgetCreated()
{
    created_ = false;
    std::fill(readIndexes_.begin(), readIndexes_.end(), ReadIndex::Unknown);
}

bool TableSql::ensureCreated()
{
    if (created_) return true;
    // A data set on a server: the table as the server's dialect makes it.
    if (db_.onServer()) return created_ = db_.storeTable(decl_, workInstance_).ensureCreated();
    // The data set's tables are there from its making; looking for one on
    // this connection would lock the data set for the rest of a transaction
    // that reads it apart.
    if (db_.readsApart(decl_.location)) return true;
    // The first failure ends the loop with created_ still false, so the next call starts over; the
    // statements that did succeed are skipped then by their IF NOT EXISTS.
    for (const std::string& sql : createStatements())
        if (db_.exec(sql) != SQLITE_OK) return false;
    created_ = true;
    return true;
}

std::string TableSql::keyColumns(int key, bool forward, bool withRowid) const
{
    // A negative key stands for the order in which records were added, which is the rowid's.
    if (key < 0) return forward ? "rowid" : "rowid DESC";
    const KeyDecl& k = decl_.keys[static_cast<std::size_t>(key)];
    std::string out;
    for (std::size_t i = 0; i < k.components.size(); ++i) {
        if (i > 0) out += ", ";
        out += sqlName(componentColumn(key, static_cast<int>(i)).name);
        // The component's own direction is turned round when walking backward. A descending
        // component read backward gives true != true, so it is sorted ascending.
        const bool descending = k.components[i].descending != !forward;
        if (descending) out += " DESC";
    }
    // Records with equal keys are told apart by rowid, in the direction of the walk, so reading
    // backward gives the exact reverse of reading forward.
    if (withRowid) out += forward ? ", rowid" : ", rowid DESC";
    return out;
}

// Marks the key with the top bit while this location is read apart, so a statement prepared in one
// mode is never handed out in the other. Only reads are marked; writing() uses the plain key.
std::uint64_t TableSql::readingKey(std::uint64_t key) const
{
    return db_.readsApart(decl_.location) ? key | std::uint64_t{1} << 63 : key;
}

// The text is built only when no statement is cached. A prepare that fails leaves null in the
// cache and is returned as null, so the next call tries again.
sqlite3_stmt* TableSql::writing(std::uint64_t key, const std::function<std::string()>& sql)
{
    auto& s = cache_[key];
    if (!s) {
        const std::string text = sql();
        prepared_.push_back(text);
        s = db_.prepare(text);
    }
    return s;
}

// Works as writing() does, but prepares through prepareRead, which is told the table's location,
// and looks under the marked key.
sqlite3_stmt* TableSql::reading(std::uint64_t key, const std::function<std::string()>& sql)
{
    auto& s = cache_[readingKey(key)];
    if (!s) {
        const std::string text = sql();
        prepared_.push_back(text);
        s = db_.prepareRead(text, decl_.location);
    }
    return s;
}

sqlite3_stmt* TableSql::selectByRowid()
{
    return reading(cacheKey(SelectByRowid),
                   [&] { return "SELECT " + selectList_ + " FROM " + qualified_ + " WHERE rowid = ?"; });
}

sqlite3_stmt* TableSql::insert()
{
    return writing(cacheKey(Insert), [&] {
        std::string cols;
        std::string params;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            cols += (i ? ", " : "") + sqlName(columns_[i].name);
            params += i ? ", ?" : "?";
        }
        return "INSERT INTO " + qualified_ + " (" + cols + ") VALUES (" + params + ")";
    });
}

// The rowid is the last parameter, after one for each column: with 12 columns it is number 13.
sqlite3_stmt* TableSql::update()
{
    return writing(cacheKey(Update), [&] {
        std::string sets;
        for (std::size_t i = 0; i < columns_.size(); ++i) sets += (i ? ", " : "") + sqlName(columns_[i].name) + " = ?";
        return "UPDATE " + qualified_ + " SET " + sets + " WHERE rowid = ?";
    });
}

// The parameters follow the order of `changed`, with the rowid after them, so the same columns in
// another order make a separate statement. At least one column must be named. Null means that the
// limit is reached or the prepare failed, and the caller has to write the whole row instead.
sqlite3_stmt* TableSql::updateOf(const std::vector<int>& changed)
{
    // Each set of columns a change writes is a statement of its own; a table
    // changed in more ways than a few forms and batches write takes the
    // whole row again rather than keep ever more statements.
    constexpr std::size_t kMostShapes = 64;
    // A form or a batch writes the same columns change after change.
    // Told alike column by column: most changes write a column or two.
    if (lastUpdate_ && changed.size() == lastUpdateShape_.size()
        && std::equal(changed.begin(), changed.end(), lastUpdateShape_.begin(),
                      [](int a, int b) { return a == b; }))
        return lastUpdate_;
    // The raw bytes of the column numbers serve as the map's key. Each number takes the same
    // width, so two different lists can never give the same bytes.
    std::string shape;
    for (const int c : changed) shape.append(reinterpret_cast<const char*>(&c), sizeof c);
    if (const auto it = updates_.find(shape); it != updates_.end()) {
        lastUpdateShape_ = changed;
        return lastUpdate_ = it->second;
    }
    if (updates_.size() >= kMostShapes) return nullptr;
    std::string sets;
    for (const int c : changed) sets += (sets.empty() ? "" : ", ") + sqlName(columns_[static_cast<std::size_t>(c)].name) + " = ?";
    const std::string sql = "UPDATE " + qualified_ + " SET " + sets + " WHERE rowid = ?";
    sqlite3_stmt* st = db_.prepare(sql);
    if (!st) return nullptr;
    prepared_.push_back(sql);
    updates_.emplace(std::move(shape), st);
    lastUpdateShape_ = changed;
    return lastUpdate_ = st;
}

// For SQL composed by the caller. The text is noted in prepared_ once however often it is asked
// for, while db_.prepare is called every time.
sqlite3_stmt* TableSql::writingStatement(const std::string& sql)
{
    if (std::find(prepared_.begin(), prepared_.end(), sql) == prepared_.end()) prepared_.push_back(sql);
    return db_.prepare(sql);
}

// Memos stand at the end of columns_ and are counted from there: with 10 columns of which 2 are
// memos, memo 1 is column 10 - 2 + 1 = 9.
int TableSql::columnOf(int field, int element) const
{
    if (field >= 0) return firstColumn(field) + element;
    return static_cast<int>(columns_.size() - decl_.memos.size()) + element;
}

sqlite3_stmt* TableSql::remove()
{
    return writing(cacheKey(Remove), [&] { return "DELETE FROM " + qualified_ + " WHERE rowid = ?"; });
}

// Asking for this statement already has an effect: the indexes built on read are dropped before
// the caller steps it.
sqlite3_stmt* TableSql::removeAll()
{
    // Emptied to be filled again: the indexes come back with the reads.
    dropReadIndexes();
    return writing(cacheKey(RemoveAll), [&] { return "DELETE FROM " + qualified_; });
}

// With a count of 0 there is no value to match, so this deletes every record, or on an optional
// key every record that the key holds.
sqlite3_stmt* TableSql::removeByKeyPrefix(int key, int count)
{
    indexForRead(key);
    return writing(cacheKey(RemoveByPrefix, key, count),
                   [&] { return "DELETE FROM " + qualified_ + " WHERE " + keyPrefixWhere(key, count); });
}

// Takes column numbers from columns_ and returns them from result column 1 on, in the order given.
// The text depends on that list and is built on each call; only prepareRead stands between the
// caller and a new statement.
sqlite3_stmt* TableSql::scan(const std::vector<int>& columns)
{
    std::string sql = "SELECT rowid";
    for (const int c : columns) sql += ", " + sqlName(columns_[static_cast<std::size_t>(c)].name);
    sql += " FROM " + qualified_ + " ORDER BY rowid";
    if (std::find(prepared_.begin(), prepared_.end(), sql) == prepared_.end()) prepared_.push_back(sql);
    return db_.prepareRead(sql, decl_.location);
}

// No ORDER BY, so the rows come in whatever order the database finds them. IN tests membership: a
// value repeated within one statement gives its records once, and a count of 0 matches nothing in
// SQLite.
sqlite3_stmt* TableSql::scanEach(const std::vector<int>& columns, int key, int count)
{
    indexForRead(key);
    std::string sql = "SELECT rowid";
    for (const int c : columns) sql += ", " + sqlName(columns_[static_cast<std::size_t>(c)].name);
    sql += " FROM " + qualified_ + " WHERE " + sqlName(componentColumn(key, 0).name) + " IN (";
    for (int i = 0; i < count; ++i) sql += i ? ", ?" : "?";
    sql += ")";
    if (const std::string optional = optionalCondition(key); !optional.empty()) sql += " AND " + optional;
    if (std::find(prepared_.begin(), prepared_.end(), sql) == prepared_.end()) prepared_.push_back(sql);
    return db_.prepareRead(sql, decl_.location);
}

int TableSql::blockRows() const
{
    // A hundred rows take most of what a statement costs per row away; a
    // wide table takes as many as the connection's parameters allow.
    constexpr int kRows = 100;
    const int columns = std::max<int>(1, static_cast<int>(columns_.size()));
    // With a limit of 999 parameters, 40 columns give 999 / 40 = 24 rows; 5 columns would give 199
    // and are held to 100. The lower bound of 1 keeps a very wide table writing row by row.
    return std::clamp(db_.parameterLimit() / columns, 1, kRows);
}

// Parameters run row after row: column i of row r, both from 0, is number r * columns + i + 1, so
// with 3 columns row 2 starts at 7. `rows` must be at least 1, and blockRows gives the largest
// count to ask for.
sqlite3_stmt* TableSql::insertBlock(int rows)
{
    return writing(cacheKey(InsertBlock, 0, rows), [&] {
        std::string cols;
        std::string row = "(";
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            cols += (i ? ", " : "") + sqlName(columns_[i].name);
            row += i ? ", ?" : "?";
        }
        row += ")";
        std::string sql = "INSERT INTO " + qualified_ + " (" + cols + ") VALUES ";
        for (int r = 0; r < rows; ++r) sql += (r ? ", " : "") + row;
        return sql;
    });
}

// Columns left out take the defaults of the table, 0 or ''. As with updateOf, null means too many
// shapes or a failed prepare, and the order of `columns` is the order of the parameters.
sqlite3_stmt* TableSql::insertOf(const std::vector<int>& columns)
{
    constexpr std::size_t kMostShapes = 64;
    std::string shape;
    for (const int c : columns) shape.append(reinterpret_cast<const char*>(&c), sizeof c);
    if (const auto it = inserts_.find(shape); it != inserts_.end()) return it->second;
    if (inserts_.size() >= kMostShapes) return nullptr;
    std::string cols;
    std::string params;
    for (const int c : columns) {
        cols += (cols.empty() ? "" : ", ") + sqlName(columns_[static_cast<std::size_t>(c)].name);
        params += params.empty() ? "?" : ", ?";
    }
    // SQL has no insert with an empty column list, so a row made wholly of defaults needs this
    // form.
    const std::string sql = columns.empty() ? "INSERT INTO " + qualified_ + " DEFAULT VALUES"
                                            : "INSERT INTO " + qualified_ + " (" + cols + ") VALUES (" + params + ")";
    sqlite3_stmt* st = db_.prepare(sql);
    if (!st) return nullptr;
    prepared_.push_back(sql);
    inserts_.emplace(std::move(shape), st);
    return st;
}

sqlite3_stmt* TableSql::countAll()
{
    return reading(cacheKey(CountAll), [&] { return "SELECT COUNT(*) FROM " + qualified_; });
}

// MIN and MAX over an empty table are NULL; COALESCE turns them into 0, so the caller reads two
// numbers either way.
sqlite3_stmt* TableSql::rowidSpan()
{
    return reading(cacheKey(RowidSpan),
                   [&] { return "SELECT COALESCE(MIN(rowid), 0), COALESCE(MAX(rowid), 0) FROM " + qualified_; });
}

// Equality on the first `count` components of `key`, and the key's
// condition when it is optional.
std::string TableSql::keyPrefixWhere(int key, int count) const
{
    std::string where;
    const auto add = [&](const std::string& term) { where += (where.empty() ? "" : " AND ") + term; };
    for (int i = 0; i < count; ++i) add(sqlName(componentColumn(key, i).name) + " = ?");
    if (const std::string cond = optionalCondition(key); !cond.empty()) add(cond);
    // No value held and no condition: every record.
    return where.empty() ? "1" : where;
}

// Always one row at most. When several records share the key, the rowid at the end of the order
// makes it the one added first.
sqlite3_stmt* TableSql::fetchByKey(int key)
{
    indexForRead(key);
    return reading(cacheKey(FetchByKey, key), [&] {
        const int n = static_cast<int>(decl_.keys[static_cast<std::size_t>(key)].components.size());
        return "SELECT " + selectList_ + " FROM " + qualified_ + " WHERE " + keyPrefixWhere(key, n) + " ORDER BY "
               + keyColumns(key, true, true) + " LIMIT 1";
    });
}

// Keeps one statement for each pair of read and column list, with the fill that puts its result
// columns into a record. `key` must already have passed through readingKey, as no mark is added
// here. After a failed prepare st is null and the next call tries again, so callers have to test
// it.
const TableSql::NarrowRead& TableSql::narrowRead(std::uint64_t key, const std::vector<int>& columns,
                                                 const std::function<std::string(const std::string& list)>& sql)
{
    std::string shape(reinterpret_cast<const char*>(&key), sizeof key);
    for (const int c : columns) shape.append(reinterpret_cast<const char*>(&c), sizeof c);
    NarrowRead& found = narrowReads_[shape];
    if (found.st) return found;
    std::string list = "rowid";
    std::vector<ColumnSlot> slots;
    for (const int c : columns) {
        list += ", " + sqlName(columns_[static_cast<std::size_t>(c)].name);
        slots.push_back(slots_[static_cast<std::size_t>(c)]);
    }
    const std::string text = sql(list);
    prepared_.push_back(text);
    found.st = db_.prepareRead(text, decl_.location);
    found.fill = RowFill(slots);
    return found;
}

const TableSql::NarrowRead& TableSql::fetchByKey(int key, const std::vector<int>& columns)
{
    indexForRead(key);
    // The same operation number as the whole-row read is no clash, because narrow reads are kept
    // in a map of their own.
    return narrowRead(readingKey(cacheKey(FetchByKey, key)), columns, [&](const std::string& list) {
        const int n = static_cast<int>(decl_.keys[static_cast<std::size_t>(key)].components.size());
        return "SELECT " + list + " FROM " + qualified_ + " WHERE " + keyPrefixWhere(key, n) + " ORDER BY "
               + keyColumns(key, true, true) + " LIMIT 1";
    });
}

const TableSql::NarrowRead& TableSql::selectByRowid(const std::vector<int>& columns)
{
    return narrowRead(readingKey(cacheKey(SelectByRowid)), columns, [&](const std::string& list) {
        return "SELECT " + list + " FROM " + qualified_ + " WHERE rowid = ?";
    });
}

// Runs in the full key order, not only that of the components held, so the rowids of a prefix come
// as a walk along the key would meet them.
sqlite3_stmt* TableSql::rowidsByKeyPrefix(int key, int count)
{
    indexForRead(key);
    return reading(cacheKey(RowidsByPrefix, key, count), [&] {
        return "SELECT rowid FROM " + qualified_ + " WHERE " + keyPrefixWhere(key, count) + " ORDER BY "
               + keyColumns(key, true, true);
    });
}

// For each value the inner query finds the rowid of its first record in key order, and the join
// fetches that record. A value without a record gives no row at all, so the caller must go by
// vlk_i, the last result column, and not by counting rows. A value given twice is answered twice.
sqlite3_stmt* TableSql::firstOfEach(int key, int count)
{
    indexForRead(key);
    return reading(cacheKey(FirstOfEach, key, count), [&] {
        const std::string values = eachValues(count);
        const std::string columns = eachColumns(columns_);
        return "WITH vlk_v(vlk_i, vlk_x) AS (VALUES " + values + ") SELECT " + columns + ", vlk_v.vlk_i FROM vlk_v JOIN "
               + qualified_ + " AS o ON o.rowid = (SELECT rowid FROM " + qualified_ + " WHERE "
               + sqlName(componentColumn(key, 0).name) + " = vlk_v.vlk_x"
               + (optionalCondition(key).empty() ? "" : " AND " + optionalCondition(key)) + " ORDER BY "
               + keyColumns(key, true, true) + " LIMIT 1)";
    });
}

// Unlike firstOfEach, a value given twice brings its records once, since IN only tests membership,
// and no value number is returned.
sqlite3_stmt* TableSql::allOfEach(int key, int count)
{
    indexForRead(key);
    // In the key's order, which its index gives without a sort: the caller
    // tells each record's value by its first component.
    return reading(cacheKey(AllOfEach, key, count), [&] {
        std::string values;
        for (int i = 0; i < count; ++i) values += (i ? ", ?" : "?");
        const std::string optional = optionalCondition(key);
        return "SELECT " + selectList_ + " FROM " + qualified_ + " WHERE " + sqlName(componentColumn(key, 0).name)
               + " IN (" + values + ")" + (optional.empty() ? "" : " AND " + optional) + " ORDER BY "
               + keyColumns(key, true, true);
    });
}

// The answer is whether a row comes back; its content, a constant 1, says nothing.
sqlite3_stmt* TableSql::existsByKeyPrefix(int key, int count)
{
    indexForRead(key);
    return reading(cacheKey(ExistsByPrefix, key, count),
                   [&] { return "SELECT 1 FROM " + qualified_ + " WHERE " + keyPrefixWhere(key, count) + " LIMIT 1"; });
}

// Looks for another record with the same key. The rowid is bound after all the components and
// keeps the record from being found as its own duplicate. On an optional key the condition shuts
// out records whose components are all blank, so two of those are not duplicates.
sqlite3_stmt* TableSql::duplicateOf(int key)
{
    indexForRead(key);
    return reading(cacheKey(DuplicateOf, key), [&] {
        const int n = static_cast<int>(decl_.keys[static_cast<std::size_t>(key)].components.size());
        std::string where;
        for (int i = 0; i < n; ++i) where += sqlName(componentColumn(key, i).name) + " = ? AND ";
        where += "rowid <> ?";
        const std::string cond = optionalCondition(key);
        if (!cond.empty()) where += " AND " + cond;
        return "SELECT 1 FROM " + qualified_ + " WHERE " + where + " LIMIT 1";
    });
}

// All components but the last are bound: with the first held at 7 and last components 1, 2 and 5
// stored under it, the result is 5. When nothing matches, MAX still gives one row, holding NULL. A
// key of one component binds nothing and looks at the whole table.
sqlite3_stmt* TableSql::maxOfKeyLast(int key)
{
    indexForRead(key);
    return reading(cacheKey(MaxOfLast, key), [&] {
        const KeyDecl& k = decl_.keys[static_cast<std::size_t>(key)];
        const int last = static_cast<int>(k.components.size()) - 1;
        std::string sql = "SELECT MAX(" + sqlName(componentColumn(key, last).name) + ") FROM " + qualified_;
        for (int i = 0; i < last; ++i)
            sql += (i ? " AND " : " WHERE ") + sqlName(componentColumn(key, i).name) + " = ?";
        return sql;
    });
}

namespace {

// Numbered parameters let one bound value appear at several places in a statement, which the
// conditions of a position need.
std::string parameter(int number)
{
    return "?" + std::to_string(number);
}

// The lexicographic comparison that puts a row after the position, for an
// order no index follows: one scan tests it row by row.
std::string keysetCondition(const std::vector<WalkTerm>& terms, bool inclusive, int first)
{
    // Needs at least one term. A row comparison such as (a, b) > (?1, ?2) goes one way for all its
    // terms, so it serves only when they share a direction.
    const bool uniform = std::all_of(terms.begin(), terms.end(),
                                     [&](const WalkTerm& t) { return t.ascending == terms.front().ascending; });
    if (uniform) {
        std::string lhs;
        std::string rhs;
        for (std::size_t i = 0; i < terms.size(); ++i) {
            lhs += (i ? ", " : "") + terms[i].name;
            rhs += (i ? ", " : "") + parameter(first + static_cast<int>(i));
        }
        return "(" + lhs + ") " + (terms.front().ascending ? ">" : "<") + (inclusive ? "= (" : " (") + rhs + ")";
    }
    // With a ascending and b descending this gives ((a > ?1) OR (a = ?1 AND b < ?2)). Only the
    // last term may take the equals sign when the position itself is included; on an earlier one
    // it would let in rows that lie before the position.
    std::string pos;
    for (std::size_t i = 0; i < terms.size(); ++i) {
        std::string term = "(";
        for (std::size_t j = 0; j < i; ++j) term += terms[j].name + " = " + parameter(first + static_cast<int>(j)) + " AND ";
        const bool last = i + 1 == terms.size();
        term += terms[i].name + (terms[i].ascending ? " >" : " <") + (last && inclusive ? "= " : " ")
                + parameter(first + static_cast<int>(i)) + ")";
        pos += (i ? " OR " : "") + term;
    }
    return "(" + pos + ")";
}

std::string selectWhere(const std::string& list, const std::string& from, const std::vector<std::string>& conditions)
{
    std::string sql = "SELECT " + list + " FROM " + from;
    for (std::size_t i = 0; i < conditions.size(); ++i) sql += (i ? " AND " : " WHERE ") + conditions[i];
    return sql;
}

}  // namespace

// The caller's conditions use the parameters below `first`, then come the position's values, then
// the limit. Each statement returned carries the same numbers, so one way of binding fits them
// all.
std::vector<std::string> keysetSelects(const std::vector<std::string>& columns, const std::string& from,
                                       const std::vector<std::string>& conditions, const std::vector<WalkTerm>& terms,
                                       KeysetPosition position, int first, bool seek)
{
    std::string list;
    for (std::size_t i = 0; i < columns.size(); ++i) list += (i ? ", " : "") + columns[i];
    // With first = 2 and three terms the position takes ?2 to ?4 and the limit is ?5. From the
    // start there is no position, and the limit is ?2.
    const int limit = first + (position == KeysetPosition::Start ? 0 : static_cast<int>(terms.size()));
    const bool inclusive = position == KeysetPosition::From;
    std::string orderBy = " ORDER BY ";
    for (std::size_t i = 0; i < terms.size(); ++i)
        orderBy += (i ? ", " : "") + terms[i].name + (terms[i].ascending ? "" : " DESC");
    orderBy += " LIMIT " + parameter(limit);
    // One statement is enough when there is no position, when no index follows the order, or when
    // a single term is already one range.
    if (position == KeysetPosition::Start || !seek || terms.size() == 1) {
        std::vector<std::string> conds = conditions;
        if (position != KeysetPosition::Start) conds.push_back(keysetCondition(terms, inclusive, first));
        return {selectWhere(list, from, conds) + orderBy};
    }
    // Deepest first: the rows that share the whole position but the rowid,
    // then those that share all but the last two terms, and so on.
    std::vector<std::string> out;
    // For a, b and rowid ascending from ?1, the statements ask for a = ?1 AND b = ?2 AND rowid >
    // ?3, then a = ?1 AND b > ?2, then a > ?1. Each is a run of equalities and one range, which an
    // index can seek. They share no row, and one after another they give the walk's order, so the
    // list must not be reordered.
    for (std::size_t i = terms.size(); i-- > 0;) {
        std::vector<std::string> conds = conditions;
        for (std::size_t j = 0; j < i; ++j) conds.push_back(terms[j].name + " = " + parameter(first + static_cast<int>(j)));
        const bool last = i + 1 == terms.size();
        conds.push_back(terms[i].name + (terms[i].ascending ? " >" : " <") + (last && inclusive ? "= " : " ")
                        + parameter(first + static_cast<int>(i)));
        out.push_back(selectWhere(list, from, conds) + orderBy);
    }
    return out;
}

int runKeyset(const std::vector<sqlite3_stmt*>& queries, int limit, const std::function<void(sqlite3_stmt*)>& bind,
              const std::function<void(sqlite3_stmt*)>& row, int* rc)
{
    // Passes the work to runKeysetPage and drops the number it hands over with each row, for
    // callers that need only the statement.
    return runKeysetPage(queries, limit, bind, [&](sqlite3_stmt* st, int) { row(st); }, rc);
}

// A stamp that differs from one taken earlier means rows read in between may no longer hold.
// Rollbacks are counted too, since they change what the table contains without a new write.
std::uint64_t TableSql::writeStamp() const
{
    return writes_ + db_.rollbackCount();
}

void TableSql::noteWrite()
{
    ++writes_;
    db_.noteWrite();
}

// The rowid is needed where the key alone does not give a strict order: without a key, or when it
// allows duplicates. A unique key needs it only when all its components are fixed, as no other
// term would then be left to walk by.
bool TableSql::walkTiesOnRowid(int key, int fixed) const
{
    if (key < 0) return true;
    const KeyDecl& k = decl_.keys[static_cast<std::size_t>(key)];
    return !k.unique() || fixed >= static_cast<int>(k.components.size());
}

std::vector<sqlite3_stmt*> TableSql::walkQueries(int key, bool forward, int fixed, KeysetPosition position,
                                                 const std::vector<std::string>& columns)
{
    indexForRead(key);
    // Walking without a key uses a declaration with no components, so the loops below add nothing
    // and the rowid is the only term.
    static constexpr KeyDecl kNoKey{};
    const KeyDecl& k = key < 0 ? kNoKey : decl_.keys[static_cast<std::size_t>(key)];
    const int n = static_cast<int>(k.components.size());
    std::vector<std::string> conds;
    // The fixed components take ?1 to ?fixed, and the position follows from fixed + 1, the number
    // handed to keysetSelects below.
    for (int i = 0; i < fixed; ++i) conds.push_back(sqlName(componentColumn(key, i).name) + " = " + parameter(i + 1));
    const std::string opt = optionalCondition(key);
    if (!opt.empty()) conds.push_back(opt);
    // The key's components after the fixed ones, then the rowid, each in its
    // own direction along the walk.
    std::vector<WalkTerm> terms;
    for (int i = fixed; i < n; ++i)
        terms.push_back({sqlName(componentColumn(key, i).name), k.components[static_cast<std::size_t>(i)].descending != forward});
    if (walkTiesOnRowid(key, fixed)) terms.push_back({"rowid", forward});
    std::vector<sqlite3_stmt*> queries;
    for (const std::string& sql : keysetSelects(columns, qualified_, conds, terms, position, fixed + 1, true)) {
        prepared_.push_back(sql);
        queries.push_back(db_.prepareRead(sql, decl_.location));
    }
    return queries;
}

const std::vector<sqlite3_stmt*>& TableSql::walk(int key, bool forward, int fixed, KeysetPosition position)
{
    // key + 1 turns the -1 of a walk without a key into 0, since a negative number would overrun
    // the other parts of the packed key.
    auto& queries = walks_[readingKey(cacheKey(Walk, key + 1, forward ? 1 : 0, fixed, static_cast<int>(position)))];
    if (!queries.empty()) {
        // The statements outlive the index: removeAll may have dropped it since they were
        // prepared, so it is made sure of on this path as well.
        indexForRead(key);
        return queries;
    }
    std::vector<std::string> columns{"rowid"};
    for (const Column& c : columns_) columns.push_back(sqlName(c.name));
    queries = walkQueries(key, forward, fixed, position, columns);
    if (std::find(queries.begin(), queries.end(), nullptr) != queries.end()) {
        // Prepared again next time; until then the walk fails.
        queries.clear();
        // A list holding one null makes the caller meet a failed statement; an empty list would
        // look like a walk with nothing to run.
        static const std::vector<sqlite3_stmt*> kFailed{nullptr};
        return kFailed;
    }
    return queries;
}

// The walk above for chosen columns only. The column list joins the cache key, and the fill
// returned belongs to exactly these columns in this order, so it must not be used with another
// walk's rows.
const TableSql::NarrowWalk& TableSql::walk(int key, bool forward, int fixed, KeysetPosition position,
                                           const std::vector<int>& columns)
{
    const std::uint64_t id = readingKey(cacheKey(Walk, key + 1, forward ? 1 : 0, fixed, static_cast<int>(position)));
    std::string shape(reinterpret_cast<const char*>(&id), sizeof id);
    for (const int c : columns) shape.append(reinterpret_cast<const char*>(&c), sizeof c);
    NarrowWalk& found = narrowWalks_[shape];
    if (!found.queries.empty()) {
        indexForRead(key);
        return found;
    }
    std::vector<std::string> names{"rowid"};
    std::vector<ColumnSlot> slots;
    for (const int c : columns) {
        names.push_back(sqlName(columns_[static_cast<std::size_t>(c)].name));
        slots.push_back(slots_[static_cast<std::size_t>(c)]);
    }
    found.queries = walkQueries(key, forward, fixed, position, names);
    found.fill = RowFill(slots);
    if (std::find(found.queries.begin(), found.queries.end(), nullptr) != found.queries.end()) {
        // The entry stays in the map with no queries, which the test above takes as not prepared,
        // so the next call builds them again.
        found.queries.clear();
        static const NarrowWalk kFailed{{nullptr}, {}};
        return kFailed;
    }
    return found;
}

}  // namespace vlk
