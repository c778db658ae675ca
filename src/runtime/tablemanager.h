// The table manager: one per declaration and data context, with its own
// record buffer.
//
// It reads and writes the table's records through the buffer, walks a key in
// either direction from a position or within a range, refuses duplicate keys
// with the key's description, and runs the declaration's field checks. An
// alias's manager works on the same table with a buffer of its own and checks
// its fields through the main table's manager.
//
// Operations return 0 or one of the ErrorCode values; the ones named try...
// and the walks never show a message.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/errormanager.h"
#include "runtime/recordio.h"
#include "runtime/rowchange.h"
#include "runtime/statementholder.h"
#include "runtime/tabledecl.h"
#include "runtime/writescope.h"

namespace vlk {

class DataContext;
class Database;
class HeldRows;
class StoreTable;
struct WalkPage;
enum class StoreOutcome : std::uint8_t;
class TableSql;

struct RecordDeleter {
    const TableDecl* decl;
    void operator()(void* record) const { decl->deleteRecord(record); }
};
using RecordPtr = std::unique_ptr<void, RecordDeleter>;
RecordPtr makeRecord(const TableDecl& decl);

// Where a walk stands.
struct WalkPosition {
    bool active = false;                    // an order has been set
    int key = -1;                           // -1: the order records were added in
    int fixed = 0;                          // leading components held equal
    std::vector<SqlValue> fixedValues;
    enum class Mode { Start, After, From } mode = Mode::Start;
    std::vector<SqlValue> values;           // the other components at the position
    std::int64_t rowid = 0;
};

// The columns a record was read with and where each lives: made once for
// each set of columns a manager reads.
struct ReadShape {
    std::vector<int> columns;        // indexes, ascending
    std::vector<ColumnSlot> held;    // where each column lives
    RowFill fill;                    // over `held`, for copies
};

struct TableState {
    RecordPtr record;
    std::int64_t rowid = 0;
    WalkPosition position;
    std::shared_ptr<const ReadShape> readShape;   // of a record read narrow
};

// A field (every element of it) or a memo that a walk reads.
struct ReadField {
    int field;   // -1 for a memo
    int memo;
    constexpr ReadField(FieldId f) : field(f.index), memo(-1) {}
    constexpr ReadField(MemoId m) : field(-1), memo(m.index) {}
};


class TableManager final : private StatementHolder {
public:
    TableManager(DataContext& context, const TableDecl& decl);
    ~TableManager();
    TableManager(const TableManager&) = delete;
    TableManager& operator=(const TableManager&) = delete;

    const TableDecl& decl() const { return decl_; }
    DataContext& context() const { return context_; }
    void* record() { return record_.get(); }
    const void* record() const { return record_.get(); }
    // The record's identity in the table: set by a read or an insert, 0 when
    // there is no current record.
    std::int64_t currentRowid() const { return rowid_; }

    void clear();

    // Reads the first record whose key equals the buffer's key values.
    int fetch(KeyId key);
    int fetchRowid(std::int64_t rowid);

    // Walks. setOrder positions before the first record along the key;
    // setPosition at the buffer's key values (next() returns the first record
    // at or after them, previous() the last at or before them); setRange
    // holds the first `fixed` components equal to the buffer's values and
    // positions at the start of the range.
    void setOrder(KeyId key);
    // The order records were added in, for the few tables without keys.
    void setPhysicalOrder() { setOrder(KeyId{-1}); }
    void setPosition(KeyId key);
    void setRange(KeyId key, int fixed);
    // A range walk, as setRange, whose records are each changed as the
    // current record when read: what it has read ahead stays usable across
    // its own changes of the records it has reached, so each record is read
    // once, and a change compares with the record as the walk read it. Any
    // other write of the table, a rollback or a new order reads ahead afresh.
    // The walk goes on after each record's key as it was read; a change must
    // not move a record ahead of that along the key.
    void walkForUpdate(KeyId key, int fixed);
    // The same in the order records were added in, which no change moves: a
    // pass over every record whatever its fields hold.
    void walkPhysicalOrderForUpdate() { walkForUpdate(KeyId{-1}, 0); }
    int next();
    int previous();
    // The fields and memos the walks of a work table read from here on,
    // with the components of the key they walk: what the caller reads and
    // writes of the records it walks (none: every column, as before). A
    // record read so holds nothing else, and a change of it writes only
    // what it read: a column it did not read is never written, nor counts
    // as changed. A table the data set shares is read whole here (readsOnly
    // below narrows it).
    void walkReads(std::initializer_list<ReadField> fields);
    void walkReads(std::span<const ReadField> fields);
    // The same for every read of this manager from here on, on any table:
    // fetch, fetchRowid and the walks, each with the components of the key
    // it reads along. A record so read holds nothing else; a change of it
    // compares and writes only what it read, and the check against another
    // station's change (updateIfUnchanged) compares only that. The fields a
    // caller changes must be among them.
    void readsOnly(std::initializer_list<ReadField> fields);
    void readsOnly(std::span<const ReadField> fields);

    int insert();
    int tryInsert();
    int update();
    int tryUpdate();
    // Writes the buffer over the current record only when the stored record
    // still equals `asRead` (a record of this table, as the caller read it:
    // every field and memo counts), so that a change another user saved
    // meanwhile is never overwritten. Otherwise nothing is written and
    // ChangedByOther is returned with `asRead` replaced by the stored values,
    // the base of a further try; a record deleted meanwhile gives
    // RecordNotAvailable and is not recreated. After a write `asRead` holds
    // what was written. The compare and the write are one transaction (a
    // savepoint inside an open one), so any message waits for its end.
    int updateIfUnchanged(void* asRead);
    int tryUpdateIfUnchanged(void* asRead);
    // The compare alone, for a caller that writes in a transaction it has
    // open (the relation manager): 0 when the stored current record equals
    // `asRead`, otherwise as above.
    int unchangedSinceRead(void* asRead, bool showErrors);
    // The same for the stored record `rowid`, the buffer left alone: inside a
    // transaction under the write lock, outside it a plain read (a form that
    // refuses as changed before any of its checks reads the row).
    int unchangedSince(std::int64_t rowid, void* asRead, bool showErrors);
    int remove();
    // Sets `changes` on every record that meets `where` (every record when
    // it is empty) and that one of them changes, in one statement, inside
    // the open transaction or one of its own: the records changed, or -1
    // when it failed (its code and text are the last error). What was read
    // of the table is read again after it.
    std::int64_t changeRows(const std::vector<ColumnChange>& changes, const RowsWhere& where);
    // The same, a block of `blockRows` rowids at a time inside the caller's
    // open scope (there is none: -1 and nothing changed), `eachBlock` told
    // the blocks done and how many there are after each: what it throws (a
    // cancel) leaves the scope to take back the blocks before it.
    using BlockDone = std::function<void(std::int64_t done, std::int64_t blocks)>;
    std::int64_t changeRows(const std::vector<ColumnChange>& changes, const RowsWhere& where,
                            const BlockDone& eachBlock, std::int64_t blockRows = 2048);
    // Every record at once, as emptying a work table wants.
    int removeAll();
    // Every record whose first components of `key` equal `prefix`, at once;
    // the buffer is left without a current record.
    int removeWhere(int key, const std::vector<SqlValue>& prefix);
    // The number of records, or -1 when the table cannot be read (a failed
    // read the connection keeps, as a walk's: Database::unansweredRead).
    std::int64_t recordCount();

    // 0 when the field (numbered from 1) passes its check; 5 when not, with
    // the check's message shown when `handleErrors`. An alias checks through
    // its main table, which shows its message whatever `handleErrors` says.
    int validateField(int fieldNumber, bool handleErrors);
    // Every checked field in turn; stops at the first that fails.
    int validateRecord(bool handleErrors);

    TableState saveState();
    void restoreState(const TableState& state);
    void copyRecordFrom(const void* other) { decl_.copyRecord(record_.get(), other); }
    // The current record's columns as read (every one of a record read
    // whole) into `into`, a record of this table.
    void copyReadTo(void* into) const;

    // The description message 15 shows for `key`: an alias names its own prefix.
    std::string keyDescription(int key) const;
    // The first unique key on which the buffer duplicates another record;
    // -1 when none does, or when a check could not be read (the connection
    // keeps that failure).
    int duplicateKey(std::int64_t exceptRowid);

    // The value of the buffer's key component, for binding.
    SqlValue componentValue(int key, int component) const;
    // Rowids of the records whose first components of `key` equal `prefix`,
    // in key order; nullopt when the table cannot be read (kept by the
    // connection as a failed read).
    std::optional<std::vector<std::int64_t>> rowidsWhere(int key, const std::vector<SqlValue>& prefix);
    // Reads the stored record `rowid` into `into` (a record of this table),
    // leaving the buffer and position alone.
    int readStored(std::int64_t rowid, void* into);
    // For each of `values`, the first record in `key`'s order whose first
    // component equals it (what rowidsWhere's first row is), read into
    // `into` and handed to `found` with the value's index; a value no record
    // holds is not handed. One query per batch of values, so a list reading
    // the lookups of a page of rows meets the table a few times, not per row
    // (on a server the batches are sent at once: `found` reads nothing itself).
    int readFirstOfEach(int key, const std::vector<SqlValue>& values, void* into,
                        const std::function<void(std::size_t index)>& found);
    // One table's readFirstOfEach among several read together.
    struct FirstOfEach {
        TableManager* table = nullptr;
        int key = 0;
        std::vector<SqlValue> values;
        void* into = nullptr;
        std::function<void(std::size_t index)> found;
        int result = 0;   // its code once read
    };
    // Several tables' readFirstOfEach of one connection, each read as it
    // alone reads: on a server their statements go at once and are waited
    // for once (each `found` reads nothing itself); on the data folder's
    // database one after another.
    static void readFirstOfEachTogether(std::span<FirstOfEach> reads);
    // Whether reads of several tables made together cost less than made
    // apart (a server, waited for once a round trip).
    bool readsTogetherSaveWaits() const;
    // The same with every record whose first component equals each value
    // (what a range walk of that component reads), all in `key`'s order,
    // each handed with every value it equals. A report reading the history
    // of a page of animals meets each table once, not once per animal.
    int readAllOfEach(int key, const std::vector<SqlValue>& values, void* into,
                      const std::function<void(std::size_t index)>& found);

private:
    // The table's statements on its store.
    StoreTable& store();
    int readEach(bool all, int key, const std::vector<SqlValue>& values, void* into,
                 const std::function<void(std::size_t index)>& found);
    int keyComponents(int key) const;
    int read(int step);
    int fillBatch(bool forward);
    // The page of the walk from its position on, `limit` rows.
    WalkPage pageFrom(bool forward, const std::shared_ptr<const ReadShape>& shape, int limit) const;
    // Inside an open read, a walk going on past its first page is read a
    // row at a time on statements held for it (StoreTable::holdWalk), as
    // one statement from its first row to its last: false when they cannot
    // be held now.
    bool holdOn(bool forward);
    int readHeld();
    // The walk held as if its row were the last of a page just read (the
    // batch's first record), the statements given back. Whatever looks at
    // the batch, the record as read or the walk's position settles first.
    void settleHeld();
    // The held row, read into the batch's first record, as the one page
    // row the walk stands on: the record as read unless another was kept.
    void heldRowInBatch();
    void letGo() override { settleHeld(); }
    // The buffer as it was read or written, for a change to compare with.
    void keepAsRead();
    // The position with its key values, taken from the batch record it stands
    // after where a walk left them there.
    WalkPosition settledPosition() const;
    // `storedRead`: the current record as stored was read into stored_
    // inside the open transaction just before.
    int write(bool inserting, bool showErrors, bool storedRead = false);
    // A record of the table for the stored values a change is compared with.
    void* storedRecord();
    // The write's own transaction where it needs one. A write of the data
    // set's or the program folder's database outside any transaction is one
    // of its own, so that it waits its turn among the writers as every scope
    // does rather than poll for the lock; it locks only the database it
    // writes. A write of the run's own work database waits for nobody.
    // `numbering` begins one (a savepoint) inside an open transaction too.
    // False when it could not begin (own->errorText() says why). Held by
    // pointer: most writes begin none, and an empty optional of a scope is
    // cleared whole on every write.
    bool beginOwn(std::unique_ptr<WriteScope>& own, bool numbering);
    // Whether this table may not be written now: the open transaction said
    // it writes only work tables, so a write here would take the data set's
    // lock outside the writers' queue; whyOutsideItsScope() says so.
    bool outsideItsScope() const;
    std::string whyOutsideItsScope() const;
    int writeIfUnchanged(void* asRead, bool showErrors);
    // removeAll's and removeWhere's write: `remove` in the write's own
    // transaction where it needs one.
    int removeMany(const std::function<StoreOutcome()>& remove);
    int checkField(const CheckDecl& check, bool handleErrors);
    // dbText: the database's text read when the failure happened; empty: read now.
    // The failures are kept out of the way of the writes that succeed (cold).
    [[gnu::cold]] int reportFailure(int code, int messageId, bool show, std::string_view message = {},
                                    std::string_view dbText = {});
    // A read that failed with `code`: the connection keeps it until someone
    // answers for it (Database::unansweredRead), whatever the caller makes
    // of the code. Answers `code`.
    [[gnu::cold]] int readFailed(int code);
    // A read whose code is not a record found or missing is a failed one.
    int readAnswered(int code)
    {
        return code == ErrorCode::None || code == ErrorCode::NoRecord ? code : readFailed(code);
    }
    // The own transaction of a write that could not commit: a read failure
    // that refused it is told with the read's code.
    [[gnu::cold]] int commitFailed(const WriteScope& own, int messageId, bool show);

    DataContext& context_;
    const TableDecl& decl_;
    StoreTable* store_ = nullptr;
    RecordPtr record_;
    const RowFill* clearing_ = nullptr;   // what clear() clears, found on its first call
    std::int64_t rowid_ = 0;
    WalkPosition position_;
    // Records read ahead along the walk, valid while nothing was written.
    std::vector<RecordPtr> batch_;
    std::vector<void*> batchRecords_;   // batch_'s records, as a walk's page fills them
    std::vector<std::int64_t> batchRowids_;
    std::size_t batchNext_ = 0;
    std::size_t batchSize_ = 0;
    int batchLimit_ = 0;
    int longestBatch_ = 0;   // the longest page of a walk told its fields, found on the first
    // The batch record the walk stands after, its key values not yet taken
    // into position_; -1 when position_ holds them.
    int positionRow_ = -1;
    bool batchForward_ = true;
    bool batchAtEnd_ = false;
    std::uint64_t batchWrites_ = 0;
    // The walk's statements held (holdOn); the row the manager's record was
    // last read from stands in them (heldOnRow_), not in the batch.
    std::unique_ptr<HeldRows> held_;
    bool heldOnRow_ = false;
    std::int64_t heldRowid_ = 0;   // of that row
    // The walk is walkForUpdate's: a change of the record it stands on keeps
    // the batch.
    bool walkForUpdate_ = false;
    // The columns walkReads() or readsOnly() named (every element,
    // ascending); empty: all. readsOnly() narrows the reads of any table.
    std::vector<int> walkColumns_;
    bool readsAnyTable_ = false;
    // The shape a read along each key reads (-1 first), made when first
    // wanted; null: every column.
    std::vector<std::shared_ptr<const ReadShape>> keyShapes_;
    std::vector<bool> keyShapeMade_;
    // Whether a walk (`walking`) or a fetch reads narrow now, and the shape
    // it reads along `key`.
    bool narrowed(bool walking) const;
    const std::shared_ptr<const ReadShape>& shapeFor(int key);
    void setReads(std::span<const ReadField> fields, bool anyTable);
    // The shape the batch was read with, the walk's key's among them, and
    // the one the current record was read with; null: every column.
    std::shared_ptr<const ReadShape> batchShape_;
    std::shared_ptr<const ReadShape> readShape_;
    RecordPtr stored_{nullptr, RecordDeleter{nullptr}};
    std::vector<int> changed_;
    // The store's slots grouped by kind, for finding the columns a change
    // holds apart from the record it is compared with (made on the first
    // change, again if the store's slots are others).
    std::optional<RowFill> slotGroups_;
    const std::vector<ColumnSlot>* groupedSlots_ = nullptr;
    const RowFill& slotGroups(const StoreTable& s);
    std::vector<int> heldApart_;
    // The current record as read or last written: asRead_ (the batch's row
    // it was read from, or readCopy_) holds it while readRowid_ is rowid_
    // and the connection has neither written nor rolled back since
    // (readWrites_); otherwise a change compares with the stored record.
    void* asRead_ = nullptr;
    std::int64_t readRowid_ = 0;
    std::uint64_t readWrites_ = 0;
    RecordPtr readCopy_{nullptr, RecordDeleter{nullptr}};
};

}  // namespace vlk
