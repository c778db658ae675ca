/*
 * Reads chosen fields of a table's rows straight from the store, without filling a record buffer.
 * The scan functions push rows: each sees to the store table, runs the statement, hands each row
 * to a callback, and turns the outcome into an error code with the last error set. KeyOrderScan is
 * pulled instead: its constructor either takes one open statement stepped row by row or sets up a
 * cursor read in pages, and next() moves along whichever was taken. In all of them the rowid comes
 * first and the asked fields follow in the caller's order, so field numbers index the caller's
 * list, not the table.
 */
#include "runtime/tablescan.h"

#include <sqlite3.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/serverconnection.h"
#include "runtime/storetable.h"
#include "runtime/tablesql.h"

namespace vlk {

std::int64_t ScanRow::rowid() const
{
    // Column 0 is the rowid on either source, which is why the field accessors below add one:
    // field 0 is column 1.
    return server_ ? server_->integer(0) : sqlite3_column_int64(st_, 0);
}

std::int64_t ScanRow::integer(std::size_t field) const
{
    const int column = static_cast<int>(field) + 1;
    return server_ ? server_->integer(column) : sqlite3_column_int64(st_, column);
}

std::string_view ScanRow::text(std::size_t field) const
{
    const int column = static_cast<int>(field) + 1;
    if (server_) return server_->text(column);
    // The text is asked for before its byte count, since fetching it may convert the value and the
    // count must be of the converted form. A NULL column gives an empty view. The view points into
    // the statement's row and ends with the next step or reset, so a callback that keeps the text
    // must copy it.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(st_, column))};
}

Decimal ScanRow::decimal(std::size_t field) const
{
    // The column holds whole units; the places come from the slot at the same index as the field,
    // so slots_ must stay in the order of the fields asked for.
    return decimalOfStoredUnits(integer(field), slots_[field].places);
}

namespace {

// The columns of `fields` (element 0 of each) and their slots, in that order.
struct ScanColumns {
    std::vector<int> columns;
    std::vector<ColumnSlot> slots;
};
ScanColumns scanColumns(const TableSql& sql, std::span<const FieldId> fields)
{
    ScanColumns c;
    for (const FieldId f : fields) {
        c.columns.push_back(sql.firstColumn(f.index));
        c.slots.push_back(sql.columnSlots()[static_cast<std::size_t>(c.columns.back())]);
    }
    return c;
}

// Every row of `st` handed to `each` as `row` (over `st`), the statement
// reset after: Done, or Busy or Failed as its last step says.
StoreOutcome stepScan(sqlite3_stmt* st, const ScanRow& row, const std::function<void(const ScanRow&)>& each)
{
    // Resets on every way out, also when `each` throws, so the statement never keeps a read open
    // after the scan.
    struct Reset {
        sqlite3_stmt* st;
        ~Reset() { sqlite3_reset(st); }
    } reset{st};
    int rc = SQLITE_ROW;
    while ((rc = Database::step(st)) == SQLITE_ROW) each(row);
    if (rc == SQLITE_DONE) return StoreOutcome::Done;
    // The low byte is the primary code, so extended ones are recognised too: SQLITE_BUSY_SNAPSHOT
    // is 517, and 517 & 0xff is 5, SQLITE_BUSY.
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? StoreOutcome::Busy : StoreOutcome::Failed;
}

}  // namespace

StoreOutcome LocalTable::scan(std::span<const FieldId> fields, const std::function<void(const ScanRow&)>& each,
                              std::string* why)
{
    const ScanColumns c = scanColumns(sql_, fields);
    sqlite3_stmt* st = sql_.scan(c.columns);
    const StoreOutcome outcome = st ? stepScan(st, ScanRow(st, c.slots), each) : StoreOutcome::Failed;
    if (outcome != StoreOutcome::Done && why) *why = db_.errorText();
    return outcome;
}

// Rows arrive batch by batch in the order of `values`, so there is no one order over the whole
// call. No values means no statement and Done. A failure in a later batch returns at once, with
// the rows of the earlier batches already handed over.
StoreOutcome LocalTable::scanEach(int key, std::span<const FieldId> fields, std::span<const SqlValue> values,
                                  const std::function<void(const ScanRow&)>& each, std::string* why)
{
    const ScanColumns c = scanColumns(sql_, fields);
    // A few statement sizes serve every batch: up to 64 values a statement,
    // sized to the next power of two, the places left over bound to NULL,
    // which equals nothing.
    constexpr std::size_t batch = 64;
    for (std::size_t from = 0; from < values.size(); from += batch) {
        // With 70 values the first round takes 64; the second has n = 6, so size goes 1, 2, 4, 8
        // and two places stay NULL.
        const std::size_t n = std::min(batch, values.size() - from);
        std::size_t size = 1;
        while (size < n) size *= 2;
        sqlite3_stmt* st = sql_.scanEach(c.columns, key, static_cast<int>(size));
        StoreOutcome outcome = StoreOutcome::Failed;
        if (st) {
            // Bindings outlast a reset, so without this the places left over would still hold
            // values of an earlier use of the statement and match their rows again.
            sqlite3_clear_bindings(st);
            for (std::size_t i = 0; i < n; ++i) bindSqlValue(st, static_cast<int>(i) + 1, values[from + i]);
            outcome = stepScan(st, ScanRow(st, c.slots), each);
        }
        if (outcome != StoreOutcome::Done) {
            if (why) *why = db_.errorText();
            return outcome;
        }
    }
    return StoreOutcome::Done;
}

namespace {

// The table of `decl` on the context's store, made if it is not; null, with
// the failure kept by the connection, when it cannot be.
StoreTable* readableTable(DataContext& ctx, const TableDecl& decl)
{
    Database& db = ctx.db();
    StoreTable& table = db.storeTable(decl, ctx.workInstanceFor(decl));
    if (table.ensureCreated()) return &table;
    ErrorManager::setLastError(ErrorCode::DataError, db.errorText(), decl.main().label);
    // Kept twice: as the last error for the caller, and by the connection for whoever asks it
    // later whether a read failed.
    db.readFailed({&decl.main(), ErrorCode::DataError, db.errorText()});
    return nullptr;
}

// The code of a read's outcome, its failure kept as a last error and by the
// connection (a pass that stopped short is no end of the table).
int readOutcome(Database* db, const TableDecl& decl, StoreOutcome outcome, const std::string& why)
{
    if (outcome == StoreOutcome::Done) return ErrorCode::None;
    const int code = outcome == StoreOutcome::Busy ? ErrorCode::IsLocked : ErrorCode::DataError;
    ErrorManager::setLastError(code, why, decl.main().label);
    if (db) db->readFailed({&decl.main(), code, why});
    return code;
}

}  // namespace

int scanEach(DataContext& ctx, const TableDecl& decl, KeyId key, std::span<const FieldId> fields,
             std::span<const SqlValue> values, const std::function<void(const ScanRow&)>& each)
{
    StoreTable* table = readableTable(ctx, decl);
    if (!table) return ErrorCode::DataError;
    std::string why;
    const StoreOutcome outcome = table->scanEach(key.index, fields, values, each, &why);
    return readOutcome(&ctx.db(), decl, outcome, why);
}

int scanEach(StoreTable& table, const TableDecl& decl, KeyId key, std::span<const FieldId> fields,
             std::span<const SqlValue> values, const std::function<void(const ScanRow&)>& each)
{
    std::string why;
    // `why` is passed by reference, so readOutcome sees the text the scan wrote, whatever order
    // the arguments are evaluated in.
    return readOutcome(nullptr, decl, table.scanEach(key.index, fields, values, each, &why), why);
}

int scanTable(StoreTable& table, const TableDecl& decl, std::span<const FieldId> fields,
              const std::function<void(const ScanRow&)>& each)
{
    std::string why;
    return readOutcome(nullptr, decl, table.scan(fields, each, &why), why);
}

int scanTable(DataContext& ctx, const TableDecl& decl, std::span<const FieldId> fields,
              const std::function<void(const ScanRow&)>& each)
{
    StoreTable* table = readableTable(ctx, decl);
    if (!table) return ErrorCode::DataError;
    std::string why;
    return readOutcome(&ctx.db(), decl, table->scan(fields, each, &why), why);
}

namespace {

// The column of element 0 of `field`, as every store numbers the columns.
int columnOfField(const std::vector<Column>& columns, int field)
{
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c].field == field && columns[c].element == 0) return static_cast<int>(c);
    return -1;
}

// Rows a page of the cursor asks for; a page with fewer marks the end of the pass.
constexpr int kPageRows = 256;

// The statements open passes hold, by connection and SQL: a connection keeps
// one statement for each SQL and hands it out reset, so a second pass alike
// reads by pages instead.
std::mutex heldMutex;
std::set<std::pair<const Database*, std::string>> heldPasses;

// True when the caller now holds the statement and must give it back with letGoPass; false when a
// pass with the same SQL on the same connection already does.
bool holdPass(const Database& db, const std::string& sql)
{
    const std::lock_guard lock(heldMutex);
    return heldPasses.emplace(&db, sql).second;
}

void letGoPass(const Database& db, const std::string& sql)
{
    const std::lock_guard lock(heldMutex);
    heldPasses.erase({&db, sql});
}

}  // namespace

// Tries to run the pass on one open statement. False means nothing was taken and the caller must
// set up pages; true means the pass is settled here, even when it failed, so failed_ tells the two
// apart. `key` must be a declared key, as its index subscripts the key list, and `equal` gives
// values for its leading components.
bool KeyOrderScan::stepped(DataContext& ctx, KeyId key, std::span<const FieldId> fields,
                           std::span<const SqlValue> equal)
{
    Database& db = ctx.db();
    if (db.onServer()) return false;
    TableSql& sql = db.tableSql(decl_.main(), ctx.workInstanceFor(decl_));
    std::string text = "SELECT rowid";
    for (const FieldId f : fields)
        text += ", " + sqlName(sql.columns()[static_cast<std::size_t>(sql.firstColumn(f.index))].name);
    text += " FROM " + sql.qualifiedName();
    std::vector<std::string> conditions;
    // Parameters are numbered from 1 in the order of `equal`, matching the binding below. One
    // value on a key of K1 and K2 gives WHERE K1 = ?1 ORDER BY K1, K2, rowid.
    for (std::size_t i = 0; i < equal.size(); ++i)
        conditions.push_back(sqlName(sql.componentColumn(key.index, static_cast<int>(i)).name) + " = ?"
                             + std::to_string(i + 1));
    if (std::string optional = sql.optionalCondition(key.index); !optional.empty())
        conditions.push_back(std::move(optional));
    for (std::size_t i = 0; i < conditions.size(); ++i) text += (i ? " AND " : " WHERE ") + conditions[i];
    text += " ORDER BY ";
    const KeyDecl& k = decl_.main().keys[static_cast<std::size_t>(key.index)];
    for (std::size_t i = 0; i < k.components.size(); ++i)
        text += sqlName(sql.componentColumn(key.index, static_cast<int>(i)).name)
                + (k.components[i].descending ? " DESC, " : ", ");
    // The rowid settles ties, so records with equal keys come in a fixed order.
    text += "rowid";
    // Claimed before preparing: the connection would hand out the very statement another pass is
    // stepping, and resetting or binding it would break that pass.
    if (!holdPass(db, text)) return false;
    sql.indexForRead(key.index);
    sqlite3_stmt* st = db.prepareRead(text, decl_.main().location);
    if (!st) {
        // st_ is still null here, so the destructor will not give the claim back; it has to be
        // done now.
        letGoPass(db, text);
        ErrorManager::setLastError(ErrorCode::DataError, db.errorText(), decl_.main().label);
        failed_ = ended_ = true;
        return true;
    }
    for (std::size_t i = 0; i < equal.size(); ++i) bindSqlValue(st, static_cast<int>(i) + 1, equal[i]);
    db_ = &db;
    st_ = st;
    // Kept because the destructor needs the exact text to release the claim.
    held_ = std::move(text);
    return true;
}

// Moves the open statement on one row. At the end or on a failure ended_ is set, and next() then
// stops calling here; stepping a statement again after its reset would start the pass over from
// the first row.
bool KeyOrderScan::step()
{
    const int rc = Database::step(st_);
    if (rc == SQLITE_ROW) return onRow_ = true;
    onRow_ = false;
    ended_ = true;
    if (rc != SQLITE_DONE) {
        // A step refused inside a lock wait says so through the Database.
        const std::string why = rc != SQLITE_MISUSE ? sqlite3_errmsg(sqlite3_db_handle(st_)) : db_->errorText();
        ErrorManager::setLastError(ErrorCode::DataError, why, decl_.main().label);
        failed_ = true;
    }
    // Let go at the end, so that no read stays open past the pass.
    sqlite3_reset(st_);
    return false;
}

KeyOrderScan::KeyOrderScan(DataContext& ctx, const TableDecl& decl, KeyId key, std::span<const FieldId> fields,
                           std::span<const SqlValue> equal)
    : decl_(decl)
{
    Database& db = ctx.db();
    StoreTable& table = db.storeTable(decl, ctx.workInstanceFor(decl));
    cursor_ = std::make_unique<KeysetCursor>(table);
    if (!table.ensureCreated()) {
        ErrorManager::setLastError(ErrorCode::DataError, db.errorText(), decl.main().label);
        failed_ = ended_ = true;
        return;
    }
    // Filled before the choice between statement and pages, since decimal() needs the places in
    // both.
    for (const FieldId f : fields) places_.push_back(decl.main().fields[static_cast<std::size_t>(f.index)].places);
    if (stepped(ctx, key, fields, equal)) return;
    const std::vector<Column> columns = declaredColumns(decl.main());
    // The asked fields come first, so field i is value i of a page's row; key columns not among
    // them are added behind. Asking for A and B along a key of B and C carries A, B, C, and terms_
    // becomes 1, 2.
    std::vector<int> carried;
    for (const FieldId f : fields) carried.push_back(columnOfField(columns, f.index));
    std::vector<CursorTerm> order;
    for (const KeyComponent& k : decl.main().keys[static_cast<std::size_t>(key.index)].components) {
        const int column = columnOfField(columns, k.field);
        auto at = std::find(carried.begin(), carried.end(), column);
        if (at == carried.end()) at = carried.insert(carried.end(), column);
        terms_.push_back(static_cast<std::size_t>(at - carried.begin()));
        order.push_back({column, k.descending});
    }
    std::vector<CursorCondition> conditions;
    const auto& components = decl.main().keys[static_cast<std::size_t>(key.index)].components;
    for (std::size_t i = 0; i < equal.size(); ++i)
        conditions.emplace_back(FieldId{components[i].field}, Compare::Equal, equal[i]);
    cursor_->setColumns(std::move(carried));
    cursor_->setOrder(std::move(order), key.index);
    cursor_->setConditions(std::move(conditions));
}

KeyOrderScan::~KeyOrderScan()
{
    // A pass by pages, or one whose statement could not be prepared, has claimed nothing. The
    // reset comes before the claim is dropped, so the next pass to take the statement finds it
    // idle.
    if (!st_) return;
    sqlite3_reset(st_);
    letGoPass(*db_, held_);
}

bool KeyOrderScan::readPage()
{
    std::vector<SqlValue> after;
    // The next page starts after the last row's key values and its rowid, which keeps records with
    // equal keys from being skipped or repeated across a page break. They are copied out before
    // page_ is replaced. The last row exists, because a short or empty page sets ended_ and next()
    // then reads no further.
    if (started_) {
        const CursorRow& last = page_.back();
        for (const std::size_t t : terms_) after.push_back(last.values[t]);
        after.emplace_back(last.rowid);
    }
    page_ = cursor_->page(true, started_ ? KeysetCursor::Position::After : KeysetCursor::Position::Start, after,
                          kPageRows);
    started_ = true;
    at_ = 0;
    if (cursor_->failed()) {
        ErrorManager::setLastError(ErrorCode::DataError, cursor_->failure(), decl_.main().label);
        page_.clear();
        failed_ = ended_ = true;
        return false;
    }
    // With 300 rows the second page holds 44 and ends the pass while its rows are still served.
    // With exactly 256 a second read is needed, which comes back empty and returns false.
    if (page_.size() < static_cast<std::size_t>(kPageRows)) ended_ = true;
    return !page_.empty();
}

// A new scan stands before its first row, so this must return true before any value is read. After
// false there is no current row, and failed_ tells a failure from the end of the rows.
bool KeyOrderScan::next()
{
    if (st_) {
        if (ended_) return onRow_ = false;
        return step();
    }
    if (started_ && at_ + 1 < page_.size()) {
        ++at_;
        return true;
    }
    if (ended_) {
        // Moved past the last row, so further calls keep answering false.
        at_ = page_.size();
        return false;
    }
    return readPage();
}

std::int64_t KeyOrderScan::rowid() const
{
    if (st_) return sqlite3_column_int64(st_, 0);
    return page_[at_].rowid;
}

std::int64_t KeyOrderScan::integer(std::size_t field) const
{
    if (st_) return sqlite3_column_int64(st_, static_cast<int>(field) + 1);
    const SqlValue& v = page_[at_].values[field];
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
    // A page's value may be stored as a double; it is cut towards zero. NULL or text gives 0.
    if (const auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
    return 0;
}

std::string_view KeyOrderScan::text(std::size_t field) const
{
    if (st_) {
        const int column = static_cast<int>(field) + 1;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
        if (!text) return {};
        return {text, static_cast<std::size_t>(sqlite3_column_bytes(st_, column))};
    }
    // The view points into the page's own string and lasts only until another page replaces it; on
    // the open statement it ends at the next step. Callers should treat it as gone after next().
    const SqlValue& v = page_[at_].values[field];
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

Decimal KeyOrderScan::decimal(std::size_t field) const
{
    return decimalOfStoredUnits(integer(field), places_[field]);
}

}  // namespace vlk
