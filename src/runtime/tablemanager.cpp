#include "runtime/tablemanager.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>

#include "runtime/datacontext.h"
#include "runtime/database.h"
#include "runtime/fixedstring.h"
#include "runtime/keysetrun.h"
#include "runtime/serverconnection.h"
#include "runtime/servertable.h"
#include "runtime/storetable.h"
#include "runtime/tablesql.h"
#include "runtime/writescope.h"

namespace vlk {
namespace {

// A walk reads ahead 8 records, then 64, and eight times as many each time
// it goes on the same way, up to 512: a few reads cost a few records, and a
// long walk few queries. Each query takes and leaves the database's locks,
// which costs as much as reading dozens of short rows: a walk told the few
// fields it reads goes on up to as many records as fill some 2 MiB.
constexpr int kFirstBatch = 8;
constexpr int kBatch = 64;
constexpr int kGrowth = 8;
constexpr int kLongestBatch = 512;
constexpr int kMostBatch = 8192;
constexpr std::size_t kBatchBytes = std::size_t{2} << 20;

// The longest page of a walk told its fields over records of this layout.
int longestBatch(const std::vector<ColumnSlot>& slots)
{
    std::size_t bytes = 0;
    for (const ColumnSlot& slot : slots) bytes = std::max<std::size_t>(bytes, slot.offset + sizeof(std::string));
    const std::size_t rows = bytes ? kBatchBytes / bytes : kLongestBatch;
    return static_cast<int>(std::clamp<std::size_t>(rows, kLongestBatch, kMostBatch));
}

// Resets a cached statement when the operation is done with it, so no read
// lock outlives the call.
struct StatementScope {
    sqlite3_stmt* st;
    ~StatementScope()
    {
        if (st) sqlite3_reset(st);
    }
};

// Compared column by column as stored, text with its case: a change of case
// is a change. Values held alike are stored alike; only those held apart
// are compared as they would be stored.
bool sameColumn(const StoreTable& store, const TableDecl& decl, std::size_t i, const void* a, const void* b)
{
    const ColumnSlot& slot = store.columnSlots()[i];
    if (sameInSlot(slot, a, b)) return true;
    // An integer, a date or a time is stored as held.
    if (slot.kind < SlotKind::Float) return false;
    const Column& c = store.columns()[i];
    if (slot.kind == SlotKind::Text && c.field >= 0) {
        // Texts no longer in bytes than the field is in characters are
        // stored as they are, less their trailing blanks.
        const auto& x = *reinterpret_cast<const std::string*>(static_cast<const char*>(a) + slot.offset);
        const auto& y = *reinterpret_cast<const std::string*>(static_cast<const char*>(b) + slot.offset);
        if (x.size() <= slot.length && y.size() <= slot.length) return clip(x) == clip(y);
    }
    return c.field >= 0 && elementSqlValue(decl, a, c.field, c.element) == elementSqlValue(decl, b, c.field, c.element);
}

// Every column, or those of `shape` alone.
bool sameRow(const StoreTable& store, const TableDecl& decl, const void* a, const void* b, const ReadShape* shape)
{
    if (shape) {
        for (const int i : shape->columns)
            if (!sameColumn(store, decl, static_cast<std::size_t>(i), a, b)) return false;
        return true;
    }
    for (std::size_t i = 0; i < store.columnSlots().size(); ++i)
        if (!sameColumn(store, decl, i, a, b)) return false;
    return true;
}

// The shape of a read of every column.
const std::shared_ptr<const ReadShape>& nullShape()
{
    static const std::shared_ptr<const ReadShape> none;
    return none;
}

bool isBusy(int rc)
{
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// A key value as the key compares it: text without regard to the case of
// its ASCII letters, as the columns' collation does.
SqlValue asCompared(SqlValue v)
{
    if (auto* text = std::get_if<std::string>(&v))
        for (char& c : *text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return v;
}

SqlValue columnValue(sqlite3_stmt* st, int column, ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Integer: return std::int64_t{sqlite3_column_int64(st, column)};
    case ColumnKind::Real: return sqlite3_column_double(st, column);
    case ColumnKind::Text: break;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return std::string(text ? text : "");
}

StoreOutcome stepped(int rc)
{
    return isBusy(rc) ? StoreOutcome::Busy : StoreOutcome::Failed;
}

int errorCodeOf(StoreOutcome outcome)
{
    switch (outcome) {
    case StoreOutcome::Done: return ErrorCode::None;
    case StoreOutcome::NoRecord: return ErrorCode::NoRecord;
    case StoreOutcome::Duplicate: return ErrorCode::DuplicateKey;
    case StoreOutcome::Busy: return ErrorCode::IsLocked;
    case StoreOutcome::Failed: break;
    }
    return ErrorCode::DataError;
}

// A write's step: a unique key already held is a duplicate, nothing written.
StoreOutcome written(int rc)
{
    if (rc == SQLITE_DONE) return StoreOutcome::Done;
    return (rc & 0xff) == SQLITE_CONSTRAINT ? StoreOutcome::Duplicate : stepped(rc);
}

}  // namespace

bool LocalTable::ensureCreated()
{
    return sql_.ensureCreated();
}

StoreOutcome LocalTable::insert(const void* record, std::int64_t* rowid)
{
    sqlite3_stmt* st = sql_.insert();
    if (!st) return StoreOutcome::Failed;
    StatementScope scope{st};
    sql_.bindRow(st, record);
    if (const StoreOutcome outcome = written(Database::step(st)); outcome != StoreOutcome::Done) return outcome;
    *rowid = db_.lastInsertRowid();
    sql_.noteWrite();
    return StoreOutcome::Done;
}

StoreOutcome LocalTable::update(std::int64_t rowid, const void* record, std::vector<int>& changed)
{
    sqlite3_stmt* st = sql_.updateOf(changed);
    if (!st) {
        st = sql_.update();
        changed.resize(sql_.columnSlots().size());
        for (std::size_t i = 0; i < changed.size(); ++i) changed[i] = static_cast<int>(i);
    }
    if (!st) return StoreOutcome::Failed;
    StatementScope scope{st};
    for (std::size_t i = 0; i < changed.size(); ++i)
        bindSlot(st, static_cast<int>(i) + 1, sql_.columnSlots()[static_cast<std::size_t>(changed[i])], record);
    sqlite3_bind_int64(st, static_cast<int>(changed.size()) + 1, rowid);
    if (const StoreOutcome outcome = written(Database::step(st)); outcome != StoreOutcome::Done) return outcome;
    if (db_.changes() == 0) return StoreOutcome::NoRecord;
    sql_.noteWrite();
    return StoreOutcome::Done;
}

StoreOutcome LocalTable::lockForWriting()
{
    const int rc = db_.lockForWriting(sql_.schema());
    return rc == SQLITE_OK ? StoreOutcome::Done : stepped(rc);
}

namespace {

// The record `st` finds for the bound rowid, its columns read by `fill`.
StoreOutcome readOne(sqlite3_stmt* st, std::int64_t rowid, const RowFill& fill, void* into)
{
    if (!st) return StoreOutcome::Failed;
    StatementScope scope{st};
    sqlite3_bind_int64(st, 1, rowid);
    const int rc = Database::step(st);
    if (rc == SQLITE_DONE) return StoreOutcome::NoRecord;
    if (rc != SQLITE_ROW) return stepped(rc);
    fill.read(st, 1, into);
    return StoreOutcome::Done;
}

// The first record `st` finds for the record's values of `key`, its
// columns read by `fill`.
StoreOutcome fetchOne(sqlite3_stmt* st, const TableDecl& decl, int key, const RowFill& fill, void* record,
                      std::int64_t* rowid)
{
    if (!st) return StoreOutcome::Failed;
    StatementScope scope{st};
    const auto& k = decl.keys[static_cast<std::size_t>(key)];
    for (std::size_t i = 0; i < k.components.size(); ++i)
        bindSqlValue(st, static_cast<int>(i) + 1, elementSqlValue(decl, record, k.components[i].field, 0));
    const int rc = Database::step(st);
    if (rc == SQLITE_DONE) return StoreOutcome::NoRecord;
    if (rc != SQLITE_ROW) return stepped(rc);
    *rowid = sqlite3_column_int64(st, 0);
    fill.read(st, 1, record);
    return StoreOutcome::Done;
}

}  // namespace

StoreOutcome LocalTable::read(std::int64_t rowid, void* into)
{
    return readOne(sql_.selectByRowid(), rowid, sql_.rowFill(), into);
}

StoreOutcome LocalTable::readNarrow(std::int64_t rowid, void* into, const std::vector<int>& columns)
{
    const TableSql::NarrowRead& narrow = sql_.selectByRowid(columns);
    return readOne(narrow.st, rowid, narrow.fill, into);
}

StoreOutcome LocalTable::fetchByKey(int key, void* record, std::int64_t* rowid)
{
    return fetchOne(sql_.fetchByKey(key), sql_.decl(), key, sql_.rowFill(), record, rowid);
}

StoreOutcome LocalTable::fetchNarrow(int key, void* record, std::int64_t* rowid, const std::vector<int>& columns)
{
    const TableSql::NarrowRead& narrow = sql_.fetchByKey(key, columns);
    return fetchOne(narrow.st, sql_.decl(), key, narrow.fill, record, rowid);
}

std::optional<bool> LocalTable::duplicateOf(int key, const void* record, std::int64_t exceptRowid)
{
    sqlite3_stmt* st = sql_.duplicateOf(key);
    if (!st) return std::nullopt;
    StatementScope scope{st};
    const TableDecl& decl = sql_.decl();
    const auto& k = decl.keys[static_cast<std::size_t>(key)];
    const int n = static_cast<int>(k.components.size());
    for (int i = 0; i < n; ++i)
        bindSqlValue(st, i + 1, elementSqlValue(decl, record, k.components[static_cast<std::size_t>(i)].field, 0));
    sqlite3_bind_int64(st, n + 1, exceptRowid);
    // A step that fails tells nothing of a duplicate either way.
    const int rc = Database::step(st);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    return std::nullopt;
}

std::optional<std::int64_t> LocalTable::maxOfKeyLast(int key, const void* record)
{
    sqlite3_stmt* st = sql_.maxOfKeyLast(key);
    if (!st) return std::nullopt;
    StatementScope scope{st};
    const TableDecl& decl = sql_.decl();
    const auto& k = decl.keys[static_cast<std::size_t>(key)];
    const int last = static_cast<int>(k.components.size()) - 1;
    for (int i = 0; i < last; ++i)
        bindSqlValue(st, i + 1, elementSqlValue(decl, record, k.components[static_cast<std::size_t>(i)].field, 0));
    // MAX() gives its one row whether or not a record is there: a step that
    // gives none failed, and is no highest 0.
    if (Database::step(st) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(st, 0);
}

namespace {

// A walk's query bound at the page's place: the fixed components, then the
// position's others and its rowid where the walk ties on it.
void bindWalkPage(sqlite3_stmt* st, const WalkPage& page, bool tiesOnRowid)
{
    int index = 1;
    if (page.fixed)
        for (const SqlValue& v : *page.fixed) bindSqlValue(st, index++, v);
    if (page.position == KeysetPosition::Start) return;
    if (page.values)
        for (const SqlValue& v : *page.values) bindSqlValue(st, index++, v);
    if (tiesOnRowid) sqlite3_bind_int64(st, index, page.rowid);
}

}  // namespace

LocalTable::PageQueries LocalTable::pageQueries(const WalkPage& page)
{
    const int fixed = page.fixed ? static_cast<int>(page.fixed->size()) : 0;
    const bool tiesOnRowid = sql_.walkTiesOnRowid(page.key, fixed);
    if (page.columns) {
        const TableSql::NarrowWalk& narrow = sql_.walk(page.key, page.forward, fixed, page.position, *page.columns);
        return {narrow.queries, narrow.fill, tiesOnRowid};
    }
    return {sql_.walk(page.key, page.forward, fixed, page.position), sql_.rowFill(), tiesOnRowid};
}

int LocalTable::walk(const WalkPage& page, const std::function<void*(std::int64_t rowid)>& into)
{
    const auto [queries, fill, tiesOnRowid] = pageQueries(page);
    const auto bind = [&](sqlite3_stmt* st) { bindWalkPage(st, page, tiesOnRowid); };
    if (page.records && page.room >= static_cast<std::size_t>(page.limit)) {
        // Every row of a walk passes here: read straight into its place.
        return runKeysetPage(queries, page.limit, bind, [&](sqlite3_stmt* st, int i) {
            const auto at = static_cast<std::size_t>(i);
            page.rowids[at] = sqlite3_column_int64(st, 0);
            fill.read(st, 1, page.records[at]);
        });
    }
    return runKeysetPage(queries, page.limit, bind,
                         [&](sqlite3_stmt* st, int) { fill.read(st, 1, into(sqlite3_column_int64(st, 0))); });
}

namespace {

// A walk's queries held, run one after another as runKeysetPage runs them,
// each to its end.
class LocalHeldRows final : public HeldRows {
public:
    LocalHeldRows(Database& db, const RowFill& fill) : db_(db), fill_(fill) {}
    ~LocalHeldRows() override
    {
        for (sqlite3_stmt* st : queries_) db_.giveBackHeld(st);
    }
    LocalHeldRows(const LocalHeldRows&) = delete;
    LocalHeldRows& operator=(const LocalHeldRows&) = delete;

    // False when another holds it.
    bool take(sqlite3_stmt* query, StatementHolder* holder)
    {
        sqlite3_stmt* st = db_.takeHeld(sqlite3_sql(query), holder);
        if (st) queries_.push_back(st);
        return st != nullptr;
    }
    const std::vector<sqlite3_stmt*>& queries() const { return queries_; }

    int next(void* record, std::int64_t* rowid) override
    {
        for (; at_ < queries_.size(); ++at_, stepped_ = false) {
            sqlite3_stmt* st = queries_[at_];
            // Only a query's first step takes its locks and may wait.
            const int rc = stepped_ ? sqlite3_step(st) : Database::step(st);
            stepped_ = true;
            if (rc == SQLITE_ROW) {
                *rowid = sqlite3_column_int64(st, 0);
                fill_.read(st, 1, record);
                return 1;
            }
            sqlite3_reset(st);
            if (rc != SQLITE_DONE) return -1;
        }
        return 0;
    }
    void current(void* record) override
    {
        if (at_ < queries_.size()) fill_.read(queries_[at_], 1, record);
    }

private:
    Database& db_;
    const RowFill& fill_;
    std::vector<sqlite3_stmt*> queries_;
    std::size_t at_ = 0;
    bool stepped_ = false;
};

}  // namespace

std::unique_ptr<HeldRows> LocalTable::holdWalk(const WalkPage& page, StatementHolder* holder)
{
    // Only inside a read of the connection's own: a work-only transaction
    // reads the data set apart, one short read a statement.
    if (db_.transactionDepth() > 0) return nullptr;
    const auto [queries, fill, tiesOnRowid] = pageQueries(page);
    if (std::find(queries.begin(), queries.end(), nullptr) != queries.end()) return nullptr;
    auto rows = std::make_unique<LocalHeldRows>(db_, fill);
    for (sqlite3_stmt* query : queries)
        if (!rows->take(query, holder)) return nullptr;
    for (sqlite3_stmt* st : rows->queries()) {
        bindWalkPage(st, page, tiesOnRowid);
        // Every row left, however many.
        sqlite3_bind_int64(st, sqlite3_bind_parameter_count(st), std::numeric_limits<std::int64_t>::max());
    }
    return rows;
}

StoreOutcome LocalTable::readEach(bool all, int key, const std::vector<SqlValue>& values, void* into,
                                  const std::function<void(std::size_t index)>& found)
{
    // A few statement sizes serve every batch: up to 64 values a statement,
    // sized to the next power of two, the places left over bound to NULL,
    // which equals nothing.
    constexpr std::size_t batch = 64;
    const TableDecl& decl = sql_.decl();
    for (std::size_t from = 0; from < values.size(); from += batch) {
        const std::size_t n = std::min(batch, values.size() - from);
        std::size_t size = 1;
        while (size < n) size *= 2;
        sqlite3_stmt* st = all ? sql_.allOfEach(key, static_cast<int>(size)) : sql_.firstOfEach(key, static_cast<int>(size));
        if (!st) return StoreOutcome::Failed;
        StatementScope scope{st};
        // The statement is kept between batches: a reset keeps its bindings,
        // and the places this batch leaves over must be NULL, not the last
        // batch's values.
        sqlite3_clear_bindings(st);
        for (std::size_t i = 0; i < n; ++i) bindSqlValue(st, static_cast<int>(i) + 1, values[from + i]);
        const int indexColumn = static_cast<int>(sql_.columns().size()) + 1;
        // Every record comes once, in key order: it is handed to each value
        // it equals.
        std::multimap<SqlValue, std::size_t> valueAt;
        const int first = all ? sql_.firstColumn(decl.keys[static_cast<std::size_t>(key)].components[0].field) : 0;
        if (all)
            for (std::size_t i = 0; i < n; ++i) valueAt.emplace(asCompared(values[from + i]), from + i);
        int rc;
        while ((rc = Database::step(st)) == SQLITE_ROW) {
            sql_.readRow(st, into);
            if (!all) {
                found(from + static_cast<std::size_t>(sqlite3_column_int64(st, indexColumn)));
                continue;
            }
            const auto [lo, hi] =
                valueAt.equal_range(asCompared(columnValue(st, first + 1, sql_.columns()[first].kind)));
            for (auto at = lo; at != hi; ++at) found(at->second);
        }
        if (rc != SQLITE_DONE) return stepped(rc);
    }
    return StoreOutcome::Done;
}

std::optional<std::vector<std::int64_t>> LocalTable::rowidsWhere(int key, const std::vector<SqlValue>& prefix)
{
    sqlite3_stmt* st = sql_.rowidsByKeyPrefix(key, static_cast<int>(prefix.size()));
    if (!st) return std::nullopt;
    StatementScope scope{st};
    for (std::size_t i = 0; i < prefix.size(); ++i) bindSqlValue(st, static_cast<int>(i) + 1, prefix[i]);
    std::vector<std::int64_t> rowids;
    int rc;
    while ((rc = Database::step(st)) == SQLITE_ROW) rowids.push_back(sqlite3_column_int64(st, 0));
    if (rc != SQLITE_DONE) return std::nullopt;
    return rowids;
}

std::optional<std::pair<std::int64_t, std::int64_t>> LocalTable::rowidSpan()
{
    sqlite3_stmt* st = sql_.rowidSpan();
    if (!st) return std::nullopt;
    StatementScope scope{st};
    if (Database::step(st) != SQLITE_ROW) return std::nullopt;
    return std::pair{sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1)};
}

std::optional<std::int64_t> LocalTable::count()
{
    sqlite3_stmt* st = sql_.countAll();
    if (!st) return std::nullopt;
    StatementScope scope{st};
    if (Database::step(st) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(st, 0);
}

StoreOutcome LocalTable::remove(std::int64_t rowid)
{
    sqlite3_stmt* st = sql_.remove();
    if (!st) return StoreOutcome::Failed;
    StatementScope scope{st};
    sqlite3_bind_int64(st, 1, rowid);
    const int rc = Database::step(st);
    if (rc != SQLITE_DONE) return stepped(rc);
    if (db_.changes() == 0) return StoreOutcome::NoRecord;
    sql_.noteWrite();
    return StoreOutcome::Done;
}

StoreOutcome LocalTable::removeAll()
{
    sqlite3_stmt* st = sql_.removeAll();
    if (!st) return StoreOutcome::Failed;
    StatementScope scope{st};
    const int rc = Database::step(st);
    if (rc != SQLITE_DONE) return stepped(rc);
    sql_.noteWrite();
    return StoreOutcome::Done;
}

StoreOutcome LocalTable::removeWhere(int key, const std::vector<SqlValue>& prefix)
{
    sqlite3_stmt* st = sql_.removeByKeyPrefix(key, static_cast<int>(prefix.size()));
    if (!st) return StoreOutcome::Failed;
    StatementScope scope{st};
    for (std::size_t i = 0; i < prefix.size(); ++i) bindSqlValue(st, static_cast<int>(i) + 1, prefix[i]);
    const int rc = Database::step(st);
    if (rc != SQLITE_DONE) return stepped(rc);
    sql_.noteWrite();
    return StoreOutcome::Done;
}

namespace {

// A change of many rows as SQL: its conditions and values bound in the
// order named (?1 on).
class ChangeSql {
public:
    explicit ChangeSql(const TableSql& table) : table_(table) {}

    std::string where(const RowsWhere& rows)
    {
        std::string out;
        for (const std::vector<CursorCondition>& all : rows.any) {
            std::string term;
            for (const CursorCondition& c : all)
                term += (term.empty() ? "" : " AND ") + name(table_.columnOf(c.field, c.element)) + compareSql(c.op)
                        + bound(c.value);
            out += (out.empty() ? "(" : " OR (") + (term.empty() ? std::string("1") : term) + ")";
        }
        if (out.empty()) out = "1";
        if (rows.toRowid > 0)
            out = "(" + out + ") AND rowid BETWEEN " + bound(rows.fromRowid) + " AND " + bound(rows.toRowid);
        return out;
    }
    // The column's new value, set where its condition holds.
    std::string set(const ColumnChange& change, int column)
    {
        if (change.when.any.empty()) return name(column) + " = " + bound(change.value);
        return name(column) + " = CASE WHEN " + where(change.when) + " THEN " + bound(change.value) + " ELSE "
               + name(column) + " END";
    }
    // Whether the change changes the row: its condition holds, and the
    // column holds another value, text to the byte.
    std::string changes(const ColumnChange& change, int column)
    {
        const bool text = table_.columns()[static_cast<std::size_t>(column)].kind == ColumnKind::Text;
        std::string differs = name(column) + " IS NOT " + bound(change.value) + (text ? " COLLATE BINARY" : "");
        if (change.when.any.empty()) return differs;
        return "(" + where(change.when) + ") AND " + differs;
    }
    const std::vector<SqlValue>& binds() const { return binds_; }

private:
    std::string name(int column) const { return sqlName(table_.columns()[static_cast<std::size_t>(column)].name); }
    std::string bound(const SqlValue& value)
    {
        binds_.push_back(value);
        return "?" + std::to_string(binds_.size());
    }

    const TableSql& table_;
    std::vector<SqlValue> binds_;
};

}  // namespace

StoreOutcome LocalTable::changeRows(const std::vector<ColumnChange>& changes, const RowsWhere& where,
                                    std::int64_t* changed)
{
    *changed = 0;
    if (changes.empty()) return StoreOutcome::Done;
    ChangeSql sql(sql_);
    std::string sets;
    std::string differs;
    for (const ColumnChange& c : changes) {
        const int column = sql_.columnOf(c.field, c.element);
        sets += (sets.empty() ? "" : ", ") + sql.set(c, column);
    }
    for (const ColumnChange& c : changes)
        differs += (differs.empty() ? "(" : " OR (") + sql.changes(c, sql_.columnOf(c.field, c.element)) + ")";
    const std::string text = "UPDATE " + sql_.qualifiedName() + " SET " + sets + " WHERE (" + sql.where(where)
                             + ") AND (" + differs + ")";
    sqlite3_stmt* st = sql_.writingStatement(text);
    if (!st) return StoreOutcome::Failed;
    StatementScope scope{st};
    for (std::size_t i = 0; i < sql.binds().size(); ++i) bindSqlValue(st, static_cast<int>(i) + 1, sql.binds()[i]);
    const int rc = Database::step(st);
    // Written or not, what was read of the table is read again.
    sql_.noteWrite();
    if (rc != SQLITE_DONE) return stepped(rc);
    *changed = db_.changes();
    return StoreOutcome::Done;
}

RecordPtr makeRecord(const TableDecl& decl)
{
    return RecordPtr(decl.newRecord(), RecordDeleter{&decl});
}

TableManager::TableManager(DataContext& context, const TableDecl& decl)
    : context_(context), decl_(decl), record_(makeRecord(decl))
{
}

TableManager::~TableManager() = default;

StoreTable& TableManager::store()
{
    if (!store_) store_ = &context_.db().storeTable(decl_, context_.workInstanceFor(decl_));
    store_->ensureCreated();
    if (decl_.location == Location::Data || decl_.location == Location::Program || decl_.location == Location::User)
        context_.db().noteStoreTouched();
    return *store_;
}

void TableManager::clear()
{
    if (!clearing_) clearing_ = &clearingFill(decl_, record_.get());
    clearing_->clear(record_.get());
}

int TableManager::keyComponents(int key) const
{
    return key < 0 ? 0 : static_cast<int>(decl_.keys[static_cast<std::size_t>(key)].components.size());
}

SqlValue TableManager::componentValue(int key, int component) const
{
    const KeyComponent& kc = decl_.keys[static_cast<std::size_t>(key)].components[static_cast<std::size_t>(component)];
    return elementSqlValue(decl_, record_.get(), kc.field, 0);
}

int TableManager::fetch(KeyId key)
{
    settleHeld();
    std::int64_t rowid = 0;
    const std::shared_ptr<const ReadShape>& shape = narrowed(false) ? shapeFor(key.index) : nullShape();
    const StoreOutcome found = shape ? store().fetchNarrow(key.index, record_.get(), &rowid, shape->columns)
                                     : store().fetchByKey(key.index, record_.get(), &rowid);
    if (found == StoreOutcome::NoRecord) {
        ErrorManager::setLastError(ErrorCode::NoRecord, "Record Not Found", decl_.main().label);
        return ErrorCode::NoRecord;
    }
    if (found != StoreOutcome::Done) return readFailed(errorCodeOf(found));
    const auto& k = decl_.keys[static_cast<std::size_t>(key.index)];
    rowid_ = rowid;
    readShape_ = shape;
    keepAsRead();
    // A walk may go on from the record found.
    positionRow_ = -1;
    position_ = WalkPosition{};
    position_.active = true;
    position_.key = key.index;
    position_.mode = WalkPosition::Mode::After;
    for (std::size_t i = 0; i < k.components.size(); ++i)
        position_.values.push_back(componentValue(key.index, static_cast<int>(i)));
    position_.rowid = rowid_;
    batchSize_ = batchNext_ = 0;
    return ErrorCode::None;
}

int TableManager::readStored(std::int64_t rowid, void* into)
{
    return readAnswered(errorCodeOf(store().read(rowid, into)));
}

int TableManager::fetchRowid(std::int64_t rowid)
{
    const std::shared_ptr<const ReadShape>& shape = narrowed(false) ? shapeFor(-1) : nullShape();
    const int rc = shape ? readAnswered(errorCodeOf(store().readNarrow(rowid, record_.get(), shape->columns)))
                         : readStored(rowid, record_.get());
    if (rc == ErrorCode::None) {
        rowid_ = rowid;
        readShape_ = shape;
        keepAsRead();
    }
    return rc;
}

int TableManager::readFirstOfEach(int key, const std::vector<SqlValue>& values, void* into,
                                  const std::function<void(std::size_t index)>& found)
{
    return readEach(false, key, values, into, found);
}

bool TableManager::readsTogetherSaveWaits() const
{
    return context_.db().onServer();
}

void TableManager::readFirstOfEachTogether(std::span<FirstOfEach> reads)
{
    ServerConnection* server = reads.empty() ? nullptr : reads.front().table->context().db().server();
    for (const FirstOfEach& r : reads) server = r.table->context().db().server() == server ? server : nullptr;
    if (server && reads.size() > 1) {
        std::vector<ServerConnection::Together> runs;
        std::vector<std::size_t> last;   // per read, the end of its runs
        for (FirstOfEach& r : reads) {
            auto& table = static_cast<ServerTable&>(r.table->store());
            if (!table.firstOfEachRuns(r.key, r.values, r.into, r.found, runs)) break;
            last.push_back(runs.size());
        }
        if (last.size() == reads.size()) {
            const std::size_t ran = server->runTogether(runs);
            for (std::size_t i = 0; i < reads.size(); ++i)
                reads[i].result = ran >= last[i] ? ErrorCode::None : reads[i].table->readFailed(ErrorCode::DataError);
            return;
        }
    }
    for (FirstOfEach& r : reads) r.result = r.table->readFirstOfEach(r.key, r.values, r.into, r.found);
}

int TableManager::readAllOfEach(int key, const std::vector<SqlValue>& values, void* into,
                                const std::function<void(std::size_t index)>& found)
{
    return readEach(true, key, values, into, found);
}

int TableManager::readEach(bool all, int key, const std::vector<SqlValue>& values, void* into,
                           const std::function<void(std::size_t index)>& found)
{
    return readAnswered(errorCodeOf(store().readEach(all, key, values, into, found)));
}

std::optional<std::vector<std::int64_t>> TableManager::rowidsWhere(int key, const std::vector<SqlValue>& prefix)
{
    auto rowids = store().rowidsWhere(key, prefix);
    if (!rowids) readFailed(ErrorCode::DataError);
    return rowids;
}

void TableManager::setOrder(KeyId key)
{
    settleHeld();
    positionRow_ = -1;
    position_ = WalkPosition{};
    position_.active = true;
    position_.key = key.index;
    batchSize_ = batchNext_ = 0;
    walkForUpdate_ = false;
}

void TableManager::setRange(KeyId key, int fixed)
{
    setOrder(key);
    const int n = keyComponents(key.index);
    position_.fixed = fixed < 0 ? 0 : (fixed > n ? n : fixed);
    for (int i = 0; i < position_.fixed; ++i) position_.fixedValues.push_back(componentValue(key.index, i));
}

void TableManager::walkForUpdate(KeyId key, int fixed)
{
    setRange(key, fixed);
    walkForUpdate_ = true;
}

void TableManager::walkReads(std::initializer_list<ReadField> fields)
{
    walkReads(std::span<const ReadField>(fields.begin(), fields.size()));
}

void TableManager::walkReads(std::span<const ReadField> fields)
{
    setReads(fields, false);
}

void TableManager::readsOnly(std::initializer_list<ReadField> fields)
{
    readsOnly(std::span<const ReadField>(fields.begin(), fields.size()));
}

void TableManager::readsOnly(std::span<const ReadField> fields)
{
    setReads(fields, true);
}

bool TableManager::narrowed(bool walking) const
{
    if (walkColumns_.empty() || context_.db().walksReadWholeRows()) return false;
    return readsAnyTable_ || (walking && decl_.main().location == Location::Work);
}

const std::shared_ptr<const ReadShape>& TableManager::shapeFor(int key)
{
    const auto at = static_cast<std::size_t>(key + 1);
    if (keyShapeMade_.size() <= at) {
        keyShapeMade_.resize(decl_.keys.size() + 1, false);
        keyShapes_.resize(decl_.keys.size() + 1);
    }
    if (keyShapeMade_[at]) return keyShapes_[at];
    const StoreTable& s = store();
    auto shape = std::make_shared<ReadShape>();
    shape->columns = walkColumns_;
    for (int c = 0; c < keyComponents(key); ++c) {
        const KeyComponent& kc = decl_.keys[static_cast<std::size_t>(key)].components[static_cast<std::size_t>(c)];
        for (std::size_t i = 0; i < s.columns().size(); ++i)
            if (s.columns()[i].field == kc.field) shape->columns.push_back(static_cast<int>(i));
    }
    std::sort(shape->columns.begin(), shape->columns.end());
    shape->columns.erase(std::unique(shape->columns.begin(), shape->columns.end()), shape->columns.end());
    for (const int c : shape->columns) shape->held.push_back(s.columnSlots()[static_cast<std::size_t>(c)]);
    shape->fill = RowFill(shape->held);
    keyShapes_[at] = std::move(shape);
    keyShapeMade_[at] = true;
    return keyShapes_[at];
}

void TableManager::setReads(std::span<const ReadField> fields, bool anyTable)
{
    settleHeld();
    readsAnyTable_ = anyTable;
    keyShapes_.clear();
    keyShapeMade_.clear();
    walkColumns_.clear();
    const StoreTable& s = store();
    const std::size_t memosFrom = s.columns().size() - decl_.main().memos.size();
    for (const ReadField& f : fields) {
        if (f.field < 0) {
            walkColumns_.push_back(static_cast<int>(memosFrom) + f.memo);
            continue;
        }
        for (std::size_t c = 0; c < memosFrom; ++c)
            if (s.columns()[c].field == f.field) walkColumns_.push_back(static_cast<int>(c));
    }
    std::sort(walkColumns_.begin(), walkColumns_.end());
    walkColumns_.erase(std::unique(walkColumns_.begin(), walkColumns_.end()), walkColumns_.end());
    batchSize_ = batchNext_ = 0;
}

void TableManager::setPosition(KeyId key)
{
    settleHeld();
    walkForUpdate_ = false;
    if (!position_.active || position_.key != key.index) setOrder(key);
    const int n = keyComponents(key.index);
    positionRow_ = -1;
    position_.mode = WalkPosition::Mode::From;
    position_.values.clear();
    for (int i = position_.fixed; i < n; ++i) position_.values.push_back(componentValue(key.index, i));
    batchSize_ = batchNext_ = 0;
}

int TableManager::next()
{
    return read(+1);
}

int TableManager::previous()
{
    return read(-1);
}

WalkPosition TableManager::settledPosition() const
{
    WalkPosition position = position_;
    if (positionRow_ < 0) return position;
    const void* row = batch_[static_cast<std::size_t>(positionRow_)].get();
    position.values.clear();
    const int n = keyComponents(position.key);
    for (int c = position.fixed; c < n; ++c) {
        const KeyComponent& kc = decl_.keys[static_cast<std::size_t>(position.key)].components[static_cast<std::size_t>(c)];
        position.values.push_back(elementSqlValue(decl_, row, kc.field, 0));
    }
    return position;
}

int TableManager::fillBatch(bool forward)
{
    StoreTable& s = store();
    if (positionRow_ >= 0) {
        position_ = settledPosition();
        positionRow_ = -1;
    }
    // The rows about to be read over may hold the current record as read.
    if (asRead_ != readCopy_.get()) readRowid_ = 0;
    const bool goingOn = batchForward_ == forward && batchSize_ > 0;
    // A walk told what it reads reads that and its key alone.
    const std::shared_ptr<const ReadShape>& shape = narrowed(true) ? shapeFor(position_.key) : nullShape();
    if (longestBatch_ == 0) longestBatch_ = longestBatch(s.columnSlots());
    const int longest = shape ? longestBatch_ : kLongestBatch;
    const int limit = goingOn ? std::min(std::max(batchLimit_ * kGrowth, kBatch), longest) : kFirstBatch;
    WalkPage page = pageFrom(forward, shape, limit);
    // Records filled with other columns hold values this walk would not
    // read over.
    if (shape != batchShape_) {
        batch_.clear();
        batchRecords_.clear();
        batchRowids_.clear();
        batchShape_ = shape;
    }
    // Room for the whole page, which the data folder's store reads into
    // straight; a server's store asks for each row's record.
    while (batch_.size() < static_cast<std::size_t>(limit)) {
        batch_.push_back(makeRecord(decl_));
        batchRecords_.push_back(batch_.back().get());
        batchRowids_.push_back(0);
    }
    page.records = batchRecords_.data();
    page.rowids = batchRowids_.data();
    page.room = batch_.size();
    std::size_t count = 0;
    const auto into = [&](std::int64_t rowid) {
        batchRowids_[count] = rowid;
        return batch_[count++].get();
    };
    const int read = s.walk(page, into);
    if (read < 0) return -1;
    count = static_cast<std::size_t>(read);
    batchSize_ = count;
    batchLimit_ = limit;
    batchNext_ = 0;
    batchForward_ = forward;
    batchAtEnd_ = count < static_cast<std::size_t>(limit);
    batchWrites_ = s.writeStamp();
    return static_cast<int>(count);
}

WalkPage TableManager::pageFrom(bool forward, const std::shared_ptr<const ReadShape>& shape, int limit) const
{
    WalkPage page;
    page.key = position_.key;
    page.forward = forward;
    page.fixed = &position_.fixedValues;
    page.position = position_.mode == WalkPosition::Mode::Start ? KeysetPosition::Start
                    : position_.mode == WalkPosition::Mode::From ? KeysetPosition::From
                                                                 : KeysetPosition::After;
    page.values = &position_.values;
    // From the key values: the first record holding them, whatever its rowid.
    page.rowid = position_.rowid;
    if (position_.mode == WalkPosition::Mode::From)
        page.rowid = forward ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    page.limit = limit;
    if (shape) page.columns = &shape->columns;
    return page;
}

bool TableManager::holdOn(bool forward)
{
    // A walk that changes the records it stands on keeps its pages: a
    // statement left stepping could meet a changed record again.
    if (walkForUpdate_ || !store_) return false;
    if (positionRow_ >= 0) {
        position_ = settledPosition();
        positionRow_ = -1;
    }
    held_ = store_->holdWalk(pageFrom(forward, batchShape_, 0), this);
    heldOnRow_ = false;
    return held_ != nullptr;
}

int TableManager::readHeld()
{
    std::int64_t rowid = 0;
    const int got = held_->next(record_.get(), &rowid);
    if (got > 0) {
        heldOnRow_ = true;
        heldRowid_ = rowid;
        // The record as read stands in the held row until it is settled.
        asRead_ = nullptr;
        if (readShape_ != batchShape_) readShape_ = batchShape_;
        rowid_ = readRowid_ = rowid;
        readWrites_ = batchWrites_;
        position_.mode = WalkPosition::Mode::After;
        position_.rowid = rowid_;
        return ErrorCode::None;
    }
    // The walk's end, or a read that failed: the last row read is the
    // batch's record as read again, and the walk stands after it. It is read
    // once more by its rowid, in the same read, for the held row is gone.
    const bool onRow = heldOnRow_;
    held_.reset();
    heldOnRow_ = false;
    if (onRow) {
        StoreTable& s = *store_;
        void* last = batch_.front().get();
        const StoreOutcome again =
            batchShape_ ? s.readNarrow(heldRowid_, last, batchShape_->columns) : s.read(heldRowid_, last);
        if (again != StoreOutcome::Done) {
            // Where the walk stands is not known any more.
            position_.active = false;
            batchSize_ = 0;
            if (!asRead_) readRowid_ = 0;
            return readFailed(ErrorCode::DataError);
        }
        heldRowInBatch();
    }
    batchAtEnd_ = got == 0;
    if (got < 0) {
        batchSize_ = 0;
        return readFailed(ErrorCode::DataError);
    }
    return ErrorCode::NoRecord;
}

void TableManager::settleHeld()
{
    if (!held_) return;
    if (heldOnRow_) {
        held_->current(batch_.front().get());
        heldRowInBatch();
        batchAtEnd_ = false;
    }
    held_.reset();
    heldOnRow_ = false;
}

void TableManager::heldRowInBatch()
{
    batchRowids_.front() = heldRowid_;
    batchSize_ = batchNext_ = 1;
    positionRow_ = 0;
    if (!asRead_) asRead_ = batch_.front().get();
}

void TableManager::keepAsRead()
{
    if (!readCopy_) readCopy_ = makeRecord(decl_);
    if (readShape_) readShape_->fill.copy(readCopy_.get(), record_.get());
    else decl_.copyRecord(readCopy_.get(), record_.get());
    asRead_ = readCopy_.get();
    readRowid_ = rowid_;
    readWrites_ = store().writeStamp();
}

int TableManager::read(int step)
{
    if (!position_.active) return ErrorCode::RecordNotAvailable;
    const bool forward = step > 0;
    if (held_) {
        if (batchForward_ == forward && batchWrites_ == store_->writeStamp()) return readHeld();
        settleHeld();
    }
    // The store is known once a batch was read: what the batch holds is
    // checked against its writes without asking it for the table again.
    const bool batchUsable =
        batchForward_ == forward && batchWrites_ == (store_ && batchSize_ > 0 ? *store_ : store()).writeStamp();
    if (!batchUsable || batchNext_ >= batchSize_) {
        if (batchUsable && batchSize_ > 0 && batchAtEnd_) return ErrorCode::NoRecord;
        if (batchUsable && batchSize_ > 0 && holdOn(forward)) return readHeld();
        if (!batchUsable) batchSize_ = 0;
        const int n = fillBatch(forward);
        if (n < 0) return readFailed(ErrorCode::DataError);
        if (n == 0) return ErrorCode::NoRecord;
    }
    const std::size_t i = batchNext_++;
    // The batch keeps the record as read until it is filled again: the walk's
    // position is taken from it (settledPosition), and a change of the
    // record is compared with it.
    void* from = batchRecords_[i];
    // A record read narrow holds nothing else: only that is handed over.
    if (batchShape_) batchShape_->fill.copy(record_.get(), from);
    else decl_.copyRecord(record_.get(), from);
    if (readShape_ != batchShape_) readShape_ = batchShape_;
    asRead_ = from;
    rowid_ = readRowid_ = batchRowids_[i];
    readWrites_ = batchWrites_;
    // The walk goes on after this record; its key values are taken from the
    // batch only when they are wanted (settledPosition).
    position_.mode = WalkPosition::Mode::After;
    position_.rowid = rowid_;
    positionRow_ = static_cast<int>(i);
    return ErrorCode::None;
}

std::string TableManager::keyDescription(int key) const
{
    const std::string_view desc = decl_.keys[static_cast<std::size_t>(key)].description;
    if (decl_.isAlias()) {
        const std::string_view mainPrefix = decl_.main().prefix;
        if (desc.size() > mainPrefix.size() && desc.substr(0, mainPrefix.size()) == mainPrefix
            && desc[mainPrefix.size()] == ':')
            return std::string(decl_.prefix) + std::string(desc.substr(mainPrefix.size()));
    }
    return std::string(desc);
}

int TableManager::duplicateKey(std::int64_t exceptRowid)
{
    for (std::size_t k = 0; k < decl_.keys.size(); ++k) {
        const KeyDecl& key = decl_.keys[k];
        if (!key.unique()) continue;
        const int n = static_cast<int>(key.components.size());
        if (key.optional) {
            bool allBlank = true;
            for (int i = 0; i < n; ++i) {
                const SqlValue v = componentValue(static_cast<int>(k), i);
                if (const auto* t = std::get_if<std::string>(&v)) allBlank = allBlank && t->empty();
                else if (const auto* x = std::get_if<std::int64_t>(&v)) allBlank = allBlank && *x == 0;
                else allBlank = allBlank && std::get<double>(v) == 0;
            }
            if (allBlank) continue;
        }
        const std::optional<bool> duplicate = store().duplicateOf(static_cast<int>(k), record_.get(), exceptRowid);
        if (!duplicate) {
            readFailed(ErrorCode::DataError);
            return -1;
        }
        if (*duplicate) return static_cast<int>(k);
    }
    return -1;
}

int TableManager::reportFailure(int code, int messageId, bool show, std::string_view message,
                                std::string_view dbText)
{
    const std::string text = code == ErrorCode::DuplicateKey ? std::string("Creates Duplicate Key")
                             : dbText.empty()                 ? context_.db().errorText()
                                                              : std::string(dbText);
    ErrorManager::setLastError(code, message.empty() ? text : std::string(message), decl_.main().label);
    if (show) {
        MessageArgs args;
        args.file = decl_.main().label;
        args.message = message;
        args.errorText = message.empty() ? text : message;
        args.errorCode = code;
        context_.errors().throwMessage(messageId, args);
    }
    return code;
}

int TableManager::readFailed(int code)
{
    Database& db = context_.db();
    db.readFailed({&decl_.main(), code, db.errorText()});
    return code;
}

int TableManager::commitFailed(const WriteScope& own, int messageId, bool show)
{
    const FailedRead* read = own.failedRead();
    return reportFailure(read ? read->code : ErrorCode::IsLocked, messageId, show, {}, own.errorText());
}

bool TableManager::beginOwn(std::unique_ptr<WriteScope>& own, bool numbering)
{
    Database& db = context_.db();
    db.endOpenRead();
    if (numbering)
        own = std::make_unique<WriteScope>(db, decl_.main().location == Location::Work ? Writes::WorkOnly
                                                                                      : Writes::DataSet);
    else if (db.transactionDepth() == 0 && !store().inRunWorkStore())
        own = std::make_unique<WriteScope>(db, Writes::SingleWrite);
    return !own || own->started();
}

bool TableManager::outsideItsScope() const
{
    const Database& db = context_.db();
    return db.transactionDepth() > 0 && db.transactionWrites() == Writes::WorkOnly
           && decl_.main().location != Location::Work;
}

std::string TableManager::whyOutsideItsScope() const
{
    return std::string(decl_.main().label) + " is not a work table, and the transaction writes only work tables";
}

int TableManager::write(bool inserting, bool showErrors, bool storedRead)
{
    settleHeld();
    const int failMessage = inserting ? Msg::AddError : Msg::PutError;
    if (!inserting && rowid_ == 0) return reportFailure(ErrorCode::RecordNotAvailable, failMessage, showErrors, "No current record");
    if (outsideItsScope()) return reportFailure(ErrorCode::DataError, failMessage, showErrors, whyOutsideItsScope());
    StoreTable& s = store();
    // A change of a record read narrow writes only what it read.
    const ReadShape* narrow = inserting ? nullptr : readShape_.get();
    const RowFill& written = narrow ? narrow->fill : slotGroups(s);
    const auto tooLarge = [&](std::size_t bad) {
        const int badField = s.columns()[bad].field;
        const std::string text = "The value of " + std::string(decl_.prefix) + ":"
                                 + std::string(decl_.fields[static_cast<std::size_t>(badField)].name)
                                 + " is too large for the field";
        return reportFailure(ErrorCode::InvalidValue, failMessage, showErrors, text);
    };
    // A change of a record read whole, its record as read at hand: only the
    // texts held apart from it can be written, and only they are cut. Every
    // decimal is rounded, and one that fits no decimal refuses the change,
    // whether the change wrote it or not.
    const bool apartFromRead = !inserting && !narrow && !storedRead && readRowid_ == rowid_
                               && readWrites_ == s.writeStamp() && asRead_;
    if (apartFromRead) {
        if (std::size_t bad = 0; !written.roundDecimals(record_.get(), &bad)) return tooLarge(bad);
        written.heldApart(record_.get(), asRead_, heldApart_);
        for (const int i : heldApart_) {
            const ColumnSlot& slot = s.columnSlots()[static_cast<std::size_t>(i)];
            if (slot.kind == SlotKind::Text) normaliseRecord(std::span(&slot, 1), record_.get(), nullptr);
        }
    } else if (std::size_t bad = 0; !written.normalise(record_.get(), &bad)) {
        return tooLarge(narrow ? static_cast<std::size_t>(narrow->columns[bad]) : bad);
    }
    const bool autoNumbered =
        inserting && std::any_of(decl_.keys.begin(), decl_.keys.end(), [](const KeyDecl& k) { return k.autoNumber; });
    // Numbers taken as highest + 1 are taken inside the inserting transaction.
    // Its messages, like every message raised while it is open, are shown
    // after it has ended.
    std::unique_ptr<WriteScope> own;
    if (!beginOwn(own, autoNumbered))
        return reportFailure(ErrorCode::IsLocked, failMessage, showErrors, {}, own->errorText());
    // What is read to be written back is read under the write lock.
    if ((autoNumbered || !inserting) && s.lockForWriting() != StoreOutcome::Done)
        return reportFailure(ErrorCode::IsLocked, failMessage, showErrors);
    if (autoNumbered) {
        for (std::size_t k = 0; k < decl_.keys.size(); ++k) {
            const KeyDecl& key = decl_.keys[k];
            if (!key.autoNumber) continue;
            const auto highest = s.maxOfKeyLast(static_cast<int>(k), record_.get());
            if (!highest) return reportFailure(readFailed(ErrorCode::DataError), failMessage, showErrors);
            const std::size_t last = key.components.size() - 1;
            setElementFromSql(decl_, record_.get(), key.components[last].field, 0, SqlValue(*highest + 1));
        }
    }
    // A change writes only the columns that differ from the stored record,
    // so that the indexes of the fields it leaves alone are not rewritten.
    // What another user changed meanwhile in the columns this change leaves
    // alone is kept. Without the record as read (a state restored), the
    // stored record is read and compared with instead.
    std::vector<int>& changed = changed_;
    changed.clear();
    bool deleted = false;
    bool changedAsRead = false;
    if (!inserting) {
        changedAsRead = !storedRead && readRowid_ == rowid_ && readWrites_ == s.writeStamp();
        const void* base = storedRead ? stored_.get() : changedAsRead ? asRead_ : nullptr;
        if (!base) {
            if (const StoreOutcome got = s.readForWriting(rowid_, storedRecord()); got == StoreOutcome::NoRecord) {
                deleted = true;
            } else if (got != StoreOutcome::Done) {
                return reportFailure(errorCodeOf(got), failMessage, showErrors);
            }
            base = stored_.get();
        }
        if (!deleted && narrow) {
            // A record read narrow holds nothing but what it read: only
            // that is compared, and written.
            for (const int i : narrow->columns)
                if (!sameColumn(s, decl_, static_cast<std::size_t>(i), record_.get(), base)) changed.push_back(i);
        } else if (!deleted) {
            // Most columns are held alike: only those held apart are compared as stored.
            if (!apartFromRead || base != asRead_) {
                // The record as read no longer stands for the stored one:
                // the whole record is cut and rounded, and compared with it.
                if (apartFromRead)
                    if (std::size_t bad = 0; !written.normalise(record_.get(), &bad)) return tooLarge(bad);
                written.heldApart(record_.get(), base, heldApart_);
            }
            // An integer, a date or a time held apart is stored apart.
            const std::vector<ColumnSlot>& slots = s.columnSlots();
            for (const int i : heldApart_)
                if (slots[static_cast<std::size_t>(i)].kind < SlotKind::Float
                    || !sameColumn(s, decl_, static_cast<std::size_t>(i), record_.get(), base))
                    changed.push_back(i);
        }
        // Nothing changed: a record still stored is left as it is.
        if (changed.empty() && !deleted) {
            if (base != stored_.get() && readStored(rowid_, storedRecord()) == ErrorCode::NoRecord) deleted = true;
            else return own && own->commit() != SQLITE_OK ? commitFailed(*own, failMessage, showErrors)
                                                           : ErrorCode::None;
        }
        if (deleted)
            return reportFailure(ErrorCode::RecordNotAvailable, failMessage, showErrors, "The record has been deleted");
    }
    // The walk's own change of the record it stands on, the batch read with
    // nothing written since: the batch stays, its rows ahead untouched, and
    // the walk goes on after the record's key as read.
    const bool keepsBatch = walkForUpdate_ && !inserting && changedAsRead && positionRow_ >= 0
                            && batchRowids_[static_cast<std::size_t>(positionRow_)] == rowid_
                            && batch_[static_cast<std::size_t>(positionRow_)].get() == asRead_
                            && batchWrites_ == s.writeStamp();
    if (keepsBatch) {
        position_ = settledPosition();
        positionRow_ = -1;
    }
    std::int64_t insertedRowid = 0;
    const StoreOutcome outcome =
        inserting ? s.insert(record_.get(), &insertedRowid) : s.update(rowid_, record_.get(), changed);
    if (outcome == StoreOutcome::Duplicate) [[unlikely]] {
        const int k = duplicateKey(inserting ? 0 : rowid_);
        const std::string desc = k >= 0 ? keyDescription(k) : std::string();
        ErrorManager::setLastError(ErrorCode::DuplicateKey, desc, decl_.main().label);
        if (showErrors) {
            MessageArgs args;
            args.file = decl_.main().label;
            args.message = desc;
            context_.errors().throwMessage(Msg::DuplicateKey, args);
        }
        return ErrorCode::DuplicateKey;
    }
    if (outcome == StoreOutcome::NoRecord)
        return reportFailure(ErrorCode::RecordNotAvailable, failMessage, showErrors, "The record has been deleted");
    if (outcome != StoreOutcome::Done) return reportFailure(errorCodeOf(outcome), failMessage, showErrors);
    if (inserting) {
        rowid_ = insertedRowid;
        readShape_.reset();
    }
    // The record as read becomes the record as written: of a change compared
    // with it, the columns written are all that differ.
    if (changedAsRead) {
        for (const int c : changed) copySlot(s.columnSlots()[static_cast<std::size_t>(c)], asRead_, record_.get());
        readWrites_ = s.writeStamp();
        if (keepsBatch) batchWrites_ = readWrites_;
    } else {
        keepAsRead();
    }
    if (own && own->commit() != SQLITE_OK) return commitFailed(*own, failMessage, showErrors);
    return ErrorCode::None;
}

const RowFill& TableManager::slotGroups(const StoreTable& s)
{
    if (groupedSlots_ != &s.columnSlots()) {
        slotGroups_.emplace(s.columnSlots());
        groupedSlots_ = &s.columnSlots();
    }
    return *slotGroups_;
}

void* TableManager::storedRecord()
{
    if (!stored_) stored_ = makeRecord(decl_);
    return stored_.get();
}

int TableManager::insert()
{
    return write(true, true);
}

int TableManager::tryInsert()
{
    return write(true, false);
}

int TableManager::update()
{
    return write(false, true);
}

int TableManager::tryUpdate()
{
    return write(false, false);
}

int TableManager::updateIfUnchanged(void* asRead)
{
    return writeIfUnchanged(asRead, true);
}

int TableManager::tryUpdateIfUnchanged(void* asRead)
{
    return writeIfUnchanged(asRead, false);
}

int TableManager::unchangedSinceRead(void* asRead, bool showErrors)
{
    if (rowid_ == 0)
        return reportFailure(ErrorCode::RecordNotAvailable, Msg::PutError, showErrors, "No current record");
    return unchangedSince(rowid_, asRead, showErrors);
}

int TableManager::unchangedSince(std::int64_t rowid, void* asRead, bool showErrors)
{
    const bool writing = context_.db().transactionDepth() > 0;
    if (writing && store().lockForWriting() != StoreOutcome::Done)
        return reportFailure(ErrorCode::IsLocked, Msg::PutError, showErrors);
    void* stored = storedRecord();
    const StoreOutcome read = writing ? store().readForWriting(rowid, stored) : store().read(rowid, stored);
    if (const int rc = errorCodeOf(read); rc != ErrorCode::None) {
        if (rc == ErrorCode::NoRecord)
            return reportFailure(ErrorCode::RecordNotAvailable, Msg::PutError, showErrors, RecordDeletedText);
        return reportFailure(readFailed(rc), Msg::PutError, showErrors);
    }
    // A record read narrow is compared in what it read.
    const ReadShape* narrow = rowid == rowid_ ? readShape_.get() : nullptr;
    if (sameRow(store(), decl_, stored, asRead, narrow)) return ErrorCode::None;
    decl_.copyRecord(asRead, stored);
    return reportFailure(ErrorCode::ChangedByOther, Msg::RecordChanged, showErrors,
                         "The record has been changed by another user");
}

int TableManager::writeIfUnchanged(void* asRead, bool showErrors)
{
    // The write lock is taken before the stored record is read, so nobody
    // changes it between the compare and the write.
    WriteScope scope(context_.db());
    if (!scope.started())
        return reportFailure(ErrorCode::IsLocked, Msg::PutError, showErrors, {}, scope.errorText());
    if (store().lockForWriting() != StoreOutcome::Done)
        return reportFailure(ErrorCode::IsLocked, Msg::PutError, showErrors);
    if (const int rc = unchangedSinceRead(asRead, showErrors); rc != ErrorCode::None) return rc;
    // The stored record just compared is what the change is written over.
    if (const int rc = write(false, showErrors, true); rc != ErrorCode::None) return rc;
    if (scope.commit() != SQLITE_OK) return commitFailed(scope, Msg::PutError, showErrors);
    decl_.copyRecord(asRead, record_.get());
    return ErrorCode::None;
}

int TableManager::remove()
{
    if (rowid_ == 0) return ErrorCode::RecordNotAvailable;
    if (outsideItsScope()) return reportFailure(ErrorCode::DataError, Msg::DeleteError, false, whyOutsideItsScope());
    std::unique_ptr<WriteScope> own;
    if (!beginOwn(own, false)) return reportFailure(ErrorCode::IsLocked, Msg::DeleteError, false, {}, own->errorText());
    const StoreOutcome removed = store().remove(rowid_);
    if (removed == StoreOutcome::NoRecord) return ErrorCode::RecordNotAvailable;
    if (removed != StoreOutcome::Done) return reportFailure(errorCodeOf(removed), Msg::DeleteError, false);
    if (own && own->commit() != SQLITE_OK) return commitFailed(*own, Msg::DeleteError, false);
    rowid_ = 0;
    return ErrorCode::None;
}

std::int64_t TableManager::changeRows(const std::vector<ColumnChange>& changes, const RowsWhere& where,
                                      const BlockDone& eachBlock, std::int64_t blockRows)
{
    // The blocks stand or fall together: the caller's scope holds them all.
    if (outsideItsScope() || context_.db().transactionDepth() == 0) {
        reportFailure(ErrorCode::DataError, Msg::PutError, false,
                      outsideItsScope() ? whyOutsideItsScope()
                                        : std::string("a change of rows in blocks is made inside a write scope"));
        return -1;
    }
    const std::optional<std::pair<std::int64_t, std::int64_t>> span = store().rowidSpan();
    if (!span) {
        reportFailure(ErrorCode::DataError, Msg::PutError, false);
        return -1;
    }
    if (blockRows < 1) blockRows = 1;
    std::int64_t changed = 0;
    RowsWhere block = where;
    const std::int64_t blocks = span->second < span->first || span->second <= 0
                                    ? 0
                                    : (span->second - span->first) / blockRows + 1;
    for (std::int64_t done = 0; done < blocks; ++done) {
        block.fromRowid = span->first + done * blockRows;
        block.toRowid = block.fromRowid + blockRows - 1;
        const std::int64_t n = changeRows(changes, block);
        if (n < 0) return -1;
        changed += n;
        if (eachBlock) eachBlock(done + 1, blocks);
    }
    return changed;
}

std::int64_t TableManager::changeRows(const std::vector<ColumnChange>& changes, const RowsWhere& where)
{
    if (outsideItsScope()) {
        reportFailure(ErrorCode::DataError, Msg::PutError, false, whyOutsideItsScope());
        return -1;
    }
    std::unique_ptr<WriteScope> own;
    if (!beginOwn(own, false)) {
        reportFailure(ErrorCode::IsLocked, Msg::PutError, false, {}, own->errorText());
        return -1;
    }
    StoreTable& s = store();
    if (s.lockForWriting() != StoreOutcome::Done) {
        reportFailure(ErrorCode::IsLocked, Msg::PutError, false);
        return -1;
    }
    std::int64_t changed = 0;
    if (const StoreOutcome outcome = s.changeRows(changes, where, &changed); outcome != StoreOutcome::Done) {
        reportFailure(errorCodeOf(outcome), Msg::PutError, false);
        return -1;
    }
    if (own && own->commit() != SQLITE_OK) {
        commitFailed(*own, Msg::PutError, false);
        return -1;
    }
    return changed;
}

int TableManager::removeAll()
{
    return removeMany([this] { return store().removeAll(); });
}

int TableManager::removeMany(const std::function<StoreOutcome()>& remove)
{
    if (outsideItsScope()) return reportFailure(ErrorCode::DataError, Msg::DeleteError, false, whyOutsideItsScope());
    std::unique_ptr<WriteScope> own;
    if (!beginOwn(own, false)) return reportFailure(ErrorCode::IsLocked, Msg::DeleteError, false, {}, own->errorText());
    if (const StoreOutcome removed = remove(); removed != StoreOutcome::Done)
        return reportFailure(errorCodeOf(removed), Msg::DeleteError, false);
    if (own && own->commit() != SQLITE_OK) return commitFailed(*own, Msg::DeleteError, false);
    rowid_ = 0;
    return ErrorCode::None;
}

int TableManager::removeWhere(int key, const std::vector<SqlValue>& prefix)
{
    return removeMany([&] { return store().removeWhere(key, prefix); });
}

std::int64_t TableManager::recordCount()
{
    const std::optional<std::int64_t> n = store().count();
    if (!n) {
        readFailed(ErrorCode::DataError);
        return -1;
    }
    return *n;
}

int TableManager::validateField(int fieldNumber, bool handleErrors)
{
    if (decl_.isAlias()) {
        // An alias checks through its main table: the main buffer takes this
        // record for the check and gets its own back afterwards. The main
        // table's check always tells its message, whatever the caller asked.
        TableManager& main = context_.manager(decl_.main());
        RecordPtr saved = makeRecord(decl_.main());
        decl_.copyRecord(saved.get(), main.record());
        main.copyRecordFrom(record_.get());
        const int result = main.validateField(fieldNumber, true);
        main.copyRecordFrom(saved.get());
        return result;
    }
    for (const CheckDecl& check : decl_.checks)
        if (check.field + 1 == fieldNumber) return checkField(check, handleErrors);
    return 0;
}

int TableManager::validateRecord(bool handleErrors)
{
    const TableDecl& main = decl_.main();
    for (const CheckDecl& check : main.checks) {
        const int result = validateField(check.field + 1, handleErrors);
        if (result != 0) return result;
    }
    return 0;
}

int TableManager::checkField(const CheckDecl& check, bool handleErrors)
{
    constexpr int kNotify = static_cast<int>(Level::Notify);
    int result = 0;
    int messageId = 0;
    switch (check.kind) {
    case CheckKind::InList: {
        const std::string wrapped = "]" + elementCheckText(decl_, record_.get(), check.field) + "[";
        if (check.list.find(wrapped) == std::string_view::npos) result = kNotify;
        messageId = Msg::FieldNotInList;
        break;
    }
    case CheckKind::InRange:
    case CheckKind::AtMost: {
        const auto value = elementNumber(decl_, record_.get(), check.field);
        const auto low = Decimal::parse(check.low);
        const auto high = Decimal::parse(check.high);
        if (!value || (high && *value > *high) || (check.kind == CheckKind::InRange && low && *value < *low))
            result = kNotify;
        messageId = check.kind == CheckKind::InRange ? Msg::FieldOutOfRange : Msg::FieldAboveBound;
        break;
    }
    case CheckKind::Exists: {
        TableManager& other = context_.manager(*check.other);
        const TableState state = other.saveState();
        for (const CheckLink& link : check.links) {
            const KeyComponent& kc =
                check.other->keys[check.otherKey].components[link.component];
            setElementFromSql(other.decl(), other.record(), kc.field, 0,
                              elementSqlValue(decl_, record_.get(), link.field, 0));
        }
        if (other.fetch(KeyId{check.otherKey}) != ErrorCode::None) result = kNotify;
        other.restoreState(state);
        messageId = Msg::FieldNotInFile;
        break;
    }
    }
    if (result != 0 && handleErrors) {
        MessageArgs args;
        args.field = decl_.fields[check.field].description;
        args.file = decl_.main().label;
        args.message = check.messageText;
        result = static_cast<int>(context_.errors().throwMessage(messageId, args));
        if (result != 0) context_.errors().noteRefusedCheck(decl_.main(), check.field);
    }
    return result;
}

void TableManager::copyReadTo(void* into) const
{
    if (readShape_) readShape_->fill.copy(into, record_.get());
    else decl_.copyRecord(into, record_.get());
}

TableState TableManager::saveState()
{
    settleHeld();
    TableState state{makeRecord(decl_), rowid_, settledPosition(), readShape_};
    decl_.copyRecord(state.record.get(), record_.get());
    return state;
}

void TableManager::restoreState(const TableState& state)
{
    settleHeld();
    decl_.copyRecord(record_.get(), state.record.get());
    rowid_ = state.rowid;
    readShape_ = state.readShape;
    readRowid_ = 0;
    positionRow_ = -1;
    position_ = state.position;
    batchSize_ = batchNext_ = 0;
    walkForUpdate_ = false;
}

}  // namespace vlk
