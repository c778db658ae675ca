#include "runtime/bulkinsert.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

#include "runtime/database.h"
#include "runtime/date.h"
#include "runtime/decimal.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/storetable.h"
#include "runtime/tablesql.h"

namespace vlk {

BulkInsert::BulkInsert(TableManager& table) : table_(table)
{
    const TableDecl& decl = table.decl();
    TableSql& sql = table.context().db().tableSql(decl, table.context().workInstanceFor(decl));
    blockRows_ = sql.blockRows();
    // Numbers taken as highest + 1 are taken a record at a time.
    for (const KeyDecl& k : decl.main().keys) rowByRow_ = rowByRow_ || k.autoNumber;
}

int BulkInsert::add()
{
    if (rowByRow_) {
        const int rc = table_.tryInsert();
        if (rc == ErrorCode::None) ++added_;
        return rc;
    }
    if (block_.size() <= held_) block_.push_back(makeRecord(table_.decl()));
    table_.decl().copyRecord(block_[held_].get(), table_.record());
    ++held_;
    return held_ == static_cast<std::size_t>(blockRows_) ? flush() : ErrorCode::None;
}

int BulkInsert::finish()
{
    return held_ == 0 ? ErrorCode::None : flush();
}

int BulkInsert::oneByOne()
{
    // The manager's buffer is the caller's: it gets it back as it was.
    const TableState state = table_.saveState();
    int rc = ErrorCode::None;
    for (std::size_t i = 0; i < held_ && rc == ErrorCode::None; ++i) {
        table_.copyRecordFrom(block_[i].get());
        rc = table_.tryInsert();
        if (rc == ErrorCode::None) ++added_;
    }
    held_ = 0;
    table_.restoreState(state);
    return rc;
}

StoreOutcome LocalTable::insertRecords(std::span<const void* const> records, const std::vector<int>*)
{
    // Every column is bound: those a record leaves at their defaults are stored as the defaults would be.
    // A block no statement takes is added one at a time, as a refused one is.
    sqlite3_stmt* st = records.size() == 1 ? sql_.insert() : sql_.insertBlock(static_cast<int>(records.size()));
    if (!st) return StoreOutcome::Duplicate;
    const int columns = static_cast<int>(sql_.columnSlots().size());
    for (std::size_t i = 0; i < records.size(); ++i)
        for (int c = 0; c < columns; ++c)
            bindSlot(st, static_cast<int>(i) * columns + c + 1, sql_.columnSlots()[static_cast<std::size_t>(c)], records[i]);
    const int rc = Database::step(st);
    sqlite3_reset(st);
    // A key refused undoes the statement's rows alone. Any other failure
    // may have ended the transaction.
    if ((rc & 0xff) == SQLITE_CONSTRAINT) return StoreOutcome::Duplicate;
    if (rc == SQLITE_DONE) return StoreOutcome::Done;
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? StoreOutcome::Busy : StoreOutcome::Failed;
}

int BulkInsert::flush()
{
    DataContext& ctx = table_.context();
    Database& db = ctx.db();
    const TableDecl& decl = table_.decl();
    StoreTable& store = db.storeTable(decl, ctx.workInstanceFor(decl));
    // Outside a transaction, or one that writes only work tables where this
    // is none, the manager's insert does what it does there.
    const bool scoped = db.transactionDepth() > 0
                        && (db.transactionWrites() != Writes::WorkOnly || decl.main().location == Location::Work);
    if (!scoped || !store.ensureCreated()) return oneByOne();
    std::vector<const void*> records;
    records.reserve(held_);
    for (std::size_t i = 0; i < held_; ++i) {
        if (std::size_t bad = 0; !normaliseRecord(store.columnSlots(), block_[i].get(), &bad)) return oneByOne();
        records.push_back(block_[i].get());
    }
    const StoreOutcome outcome = store.insertRecords(records);
    // Refused as a block: tried again one by one, so the refusal names its
    // record as an insert's would. Any other failure is not retried.
    if (outcome == StoreOutcome::Duplicate) return oneByOne();
    if (outcome != StoreOutcome::Done) {
        const int code = outcome == StoreOutcome::Busy ? ErrorCode::IsLocked : ErrorCode::DataError;
        ErrorManager::setLastError(code, db.errorText(), decl.main().label);
        held_ = 0;
        return code;
    }
    store.noteWrite();
    added_ += static_cast<std::int64_t>(held_);
    held_ = 0;
    return ErrorCode::None;
}

namespace {

// How a slot is looked at to tell whether it holds what its column takes
// when the insert leaves it out: 0, 0.0 (of either sign) or the empty text
// (a text of blanks alone is stored as the empty text too, and is written).
// Slots of the same width are looked at alike, whatever their kind.
enum class Held : std::uint8_t { Byte, Half, Word, Float, Double, Decimal, Text };
constexpr std::size_t kHeldKinds = 7;

constexpr Held heldAs(SlotKind kind)
{
    switch (kind) {
    case SlotKind::Byte: return Held::Byte;
    case SlotKind::Short:
    case SlotKind::UShort: return Held::Half;
    case SlotKind::Long:
    case SlotKind::ULong:
    case SlotKind::Date:
    case SlotKind::Time: return Held::Word;
    case SlotKind::Float: return Held::Float;
    case SlotKind::Double: return Held::Double;
    case SlotKind::Decimal: return Held::Decimal;
    case SlotKind::Text: break;
    }
    return Held::Text;
}

static_assert(sizeof(Date) == 4 && sizeof(Time) == 4);

// What the slot at `at` holds, as bits that are all 0 where it holds its
// default: the bits of slots or-ed together are 0 when every one does.
template <Held H>
auto heldBits(const void* at)
{
    if constexpr (H == Held::Text) return static_cast<const std::string*>(at)->size();
    else if constexpr (H == Held::Byte) return bitsAt<std::uint8_t>(at);
    else if constexpr (H == Held::Half) return bitsAt<std::uint16_t>(at);
    else if constexpr (H == Held::Word) return bitsAt<std::uint32_t>(at);
    // The sign left out: -0.0 equals 0.0; any other value, NaN too, keeps a bit.
    else if constexpr (H == Held::Float) return bitsAt<std::uint32_t>(at) & 0x7fff'ffffu;
    else if constexpr (H == Held::Double) return bitsAt<std::uint64_t>(at) & 0x7fff'ffff'ffff'ffffu;
    else return static_cast<std::uint64_t>(static_cast<const Decimal*>(at)->units());
}

template <Held H>
bool holdsDefault(const void* at)
{
    return heldBits<H>(at) == 0;
}

// Calls `f.template operator()<H>()` for every way of looking, in order.
template <class F>
void forEachHeld(F&& f)
{
    f.template operator()<Held::Byte>();
    f.template operator()<Held::Half>();
    f.template operator()<Held::Word>();
    f.template operator()<Held::Float>();
    f.template operator()<Held::Double>();
    f.template operator()<Held::Decimal>();
    f.template operator()<Held::Text>();
}

// Whether any slot looked at as `H` at `places` holds other than its
// default: each slot looked at without a branch, as most rows of a block
// write none of the columns still open.
template <Held H, class Place>
bool anyWritten(const char* base, const Place* from, const Place* to)
{
    using Bits = decltype(heldBits<H>(base));
    Bits a = 0, b = 0, c = 0, d = 0;
    for (; to - from >= 8; from += 8) {
        a |= heldBits<H>(base + from[0].offset);
        b |= heldBits<H>(base + from[1].offset);
        c |= heldBits<H>(base + from[2].offset);
        d |= heldBits<H>(base + from[3].offset);
        a |= heldBits<H>(base + from[4].offset);
        b |= heldBits<H>(base + from[5].offset);
        c |= heldBits<H>(base + from[6].offset);
        d |= heldBits<H>(base + from[7].offset);
    }
    for (; from < to; ++from) a |= heldBits<H>(base + from->offset);
    return (a | b | c | d) != 0;
}

// Only a text may be cut and a decimal refused: the slots a written record
// is normalised in.
bool normalisedIn(const ColumnSlot& slot)
{
    return slot.kind == SlotKind::Text || slot.kind == SlotKind::Decimal;
}

}  // namespace

SparseInsert::SparseInsert(TableManager& table) : table_(table)
{
    const TableDecl& decl = table.decl();
    const std::vector<ColumnSlot>& slots =
        table.context().db().tableSql(decl, table.context().workInstanceFor(decl)).columnSlots();
    static_assert(kHeldKinds == std::tuple_size_v<decltype(ends_)>);
    // Grouped by how they are looked at in one pass over the slots (a block
    // of rows makes one of these): each group's count, then each column
    // placed after the groups before it, in column order within its group.
    std::array<std::uint32_t, kHeldKinds> next{};
    for (const ColumnSlot& slot : slots) ++ends_[static_cast<std::size_t>(heldAs(slot.kind))];
    for (std::size_t held = 0, at = 0; held < ends_.size(); ++held) {
        next[held] = static_cast<std::uint32_t>(at);
        at += ends_[held];
        ends_[held] = static_cast<std::uint32_t>(at);
    }
    byHeld_.resize(slots.size());
    for (std::size_t c = 0; c < slots.size(); ++c)
        byHeld_[next[static_cast<std::size_t>(heldAs(slots[c].kind))]++] = {static_cast<std::uint32_t>(c), slots[c].offset};
}

void SparseInsert::takeWritten(const std::vector<ColumnSlot>& slots, const void* record)
{
    const char* base = static_cast<const char*>(record);
    columns_.clear();
    std::size_t i = 0;
    forEachHeld([&]<Held H>() {
        for (const std::size_t end = ends_[static_cast<std::size_t>(H)]; i < end; ++i)
            if (!holdsDefault<H>(base + byHeld_[i].offset)) columns_.push_back(static_cast<int>(byHeld_[i].column));
    });
    // In column order, so that the same columns are always the same statement.
    std::sort(columns_.begin(), columns_.end());
    normalised_.clear();
    for (const int c : columns_)
        if (normalisedIn(slots[static_cast<std::size_t>(c)])) normalised_.push_back(slots[static_cast<std::size_t>(c)]);
}

void SparseInsert::addWritten(const std::vector<ColumnSlot>& slots, const void* record)
{
    const char* base = static_cast<const char*>(record);
    std::size_t begin = 0;
    forEachHeld([&]<Held H>() {
        const std::size_t held = static_cast<std::size_t>(H);
        std::size_t end = open_[held];
        if (anyWritten<H>(base, unwritten_.data() + begin, unwritten_.data() + end)) {
            for (std::size_t i = begin; i < end;) {
                if (holdsDefault<H>(base + unwritten_[i].offset)) {
                    ++i;
                    continue;
                }
                // Written: no later record of the block looks at it again.
                const std::uint32_t column = unwritten_[i].column;
                columns_.push_back(static_cast<int>(column));
                if (normalisedIn(slots[column])) normalised_.push_back(slots[column]);
                unwritten_[i] = unwritten_[--end];
            }
            open_[held] = static_cast<std::uint32_t>(end);
        }
        begin = ends_[held];
    });
}

int SparseInsert::throughManager(const void* record)
{
    const TableState state = table_.saveState();
    table_.copyRecordFrom(record);
    const int rc = table_.tryInsert();
    table_.restoreState(state);
    return rc;
}

bool SparseInsert::writesItself() const
{
    const Database& db = table_.context().db();
    const TableDecl& decl = table_.decl();
    const bool scoped = db.transactionDepth() > 0
                        && (db.transactionWrites() != Writes::WorkOnly || decl.main().location == Location::Work);
    bool autoNumbered = false;
    for (const KeyDecl& k : decl.main().keys) autoNumbered = autoNumbered || k.autoNumber;
    return scoped && !autoNumbered;
}

int SparseInsert::add(std::span<void* const> records, std::size_t& refused)
{
    refused = 0;
    DataContext& ctx = table_.context();
    Database& db = ctx.db();
    const TableDecl& decl = table_.decl();
    // A server is waited for once a statement: the records go a block of
    // them to a statement, binding the columns any of them writes.
    if (db.onServer() && records.size() > 1 && writesItself()) {
        StoreTable& store = db.storeTable(decl, ctx.workInstanceFor(decl));
        const std::vector<ColumnSlot>& slots = store.columnSlots();
        // The columns any record of the block writes, found as they come:
        // each record is normalised in those found so far, a column it
        // leaves at its default needing none.
        unwritten_ = byHeld_;
        open_ = ends_;
        columns_.clear();
        normalised_.clear();
        bool normalised = store.ensureCreated();
        for (std::size_t i = 0; i < records.size() && normalised; ++i) {
            addWritten(slots, records[i]);
            std::size_t bad = 0;
            normalised = normaliseRecord(normalised_, records[i], &bad);
        }
        if (normalised) {
            std::sort(columns_.begin(), columns_.end());
            const std::vector<const void*> block(records.begin(), records.end());
            const StoreOutcome outcome = store.insertRecords(block, &columns_);
            if (outcome == StoreOutcome::Done) {
                store.noteWrite();
                return ErrorCode::None;
            }
            // Refused as a block: each record again through the manager, so
            // that the refusal names its record as an insert's would.
            if (outcome == StoreOutcome::Duplicate) {
                for (std::size_t i = 0; i < records.size(); ++i)
                    if (const int rc = throughManager(records[i]); rc != ErrorCode::None) {
                        refused = i;
                        return rc;
                    }
                return ErrorCode::None;
            }
            const int code = outcome == StoreOutcome::Busy ? ErrorCode::IsLocked : ErrorCode::DataError;
            ErrorManager::setLastError(code, db.errorText(), decl.main().label);
            return code;
        }
        // A value the table cannot hold is refused and told by the manager's
        // insert, record by record as below.
    }
    for (std::size_t i = 0; i < records.size(); ++i)
        if (const int rc = add(records[i]); rc != ErrorCode::None) {
            refused = i;
            return rc;
        }
    return ErrorCode::None;
}

int SparseInsert::add(void* record)
{
    DataContext& ctx = table_.context();
    Database& db = ctx.db();
    const TableDecl& decl = table_.decl();
    TableSql& sql = db.tableSql(decl, ctx.workInstanceFor(decl));
    if (!writesItself() || !sql.ensureCreated()) return throughManager(record);
    const std::vector<ColumnSlot>& slots = sql.columnSlots();
    takeWritten(slots, record);
    // Only what is written is cut to its length; a default needs no cutting.
    if (std::size_t bad = 0; !normaliseRecord(normalised_, record, &bad)) return throughManager(record);
    sqlite3_stmt* st = sql.insertOf(columns_);
    if (!st) return throughManager(record);
    for (std::size_t i = 0; i < columns_.size(); ++i)
        bindSlot(st, static_cast<int>(i) + 1, slots[static_cast<std::size_t>(columns_[i])], record);
    const int rc = Database::step(st);
    sqlite3_reset(st);
    if ((rc & 0xff) == SQLITE_CONSTRAINT) return throughManager(record);
    if (rc != SQLITE_DONE) {
        const int primary = rc & 0xff;
        const int code = primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? ErrorCode::IsLocked : ErrorCode::DataError;
        ErrorManager::setLastError(code, db.errorText(), decl.main().label);
        return code;
    }
    sql.noteWrite();
    return ErrorCode::None;
}

int addHeldRecords(std::span<const HeldRecord> held, std::size_t& refused)
{
    refused = 0;
    std::vector<TableManager*> tables;
    for (const HeldRecord& h : held)
        if (std::find(tables.begin(), tables.end(), h.table) == tables.end()) tables.push_back(h.table);
    std::vector<void*> rows;
    std::vector<std::size_t> at;
    for (TableManager* table : tables) {
        rows.clear();
        at.clear();
        for (std::size_t i = 0; i < held.size(); ++i) {
            if (held[i].table != table) continue;
            rows.push_back(held[i].record);
            at.push_back(i);
        }
        SparseInsert insert(*table);
        std::size_t first = 0;
        if (const int rc = insert.add(rows, first); rc != ErrorCode::None) {
            refused = at[first];
            return rc;
        }
    }
    return ErrorCode::None;
}

}  // namespace vlk
