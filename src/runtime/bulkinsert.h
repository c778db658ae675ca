// Many records added to one table inside the caller's open write scope, a
// block of them to each statement: a rebuild of a whole table pays for a
// statement a block at a time, not a row at a time.
//
// A record is taken as the table manager's insert takes it (texts cut to
// their length, decimals rounded to their places). Where a block cannot be
// written as one (a duplicate key, a value too large, no open transaction,
// an auto-numbered key), its records are added one at a time through the
// manager's own insert, so each failure is refused and told exactly as an
// insert's is, and the records before it stand as they would.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/recordio.h"
#include "runtime/tablemanager.h"

namespace vlk {

class BulkInsert {
public:
    explicit BulkInsert(TableManager& table);
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;

    // A copy of the manager's buffer joins the block, a full block is
    // written: 0, or the insert's error code of the first record refused
    // (the block's later records are not added). The buffer and the
    // manager's current record are left as they were.
    int add();
    // Writes the records still held; as add().
    int finish();
    // Records added to the table so far.
    std::int64_t added() const { return added_; }

private:
    int flush();
    int oneByOne();

    TableManager& table_;
    int blockRows_ = 1;
    bool rowByRow_ = false;
    std::vector<RecordPtr> block_;
    std::size_t held_ = 0;
    std::int64_t added_ = 0;
};

// Records of a scratch table of many columns that hold values in a few of
// them (a compile's rows), each added by a statement that binds only the
// columns whose values differ from a cleared record's: the others take the
// table's defaults, which are those values. Inside the caller's open write
// scope; a record that cannot be written so (no open transaction, a refused
// key, a value too large) goes through the manager's own insert, refused and
// told as an insert is. On a server, which is waited for once a statement,
// the records of a block go together: a statement binds for each of them the
// columns any of them writes, a hundred rows or so at a time.
class SparseInsert {
public:
    explicit SparseInsert(TableManager& table);
    SparseInsert(const SparseInsert&) = delete;
    SparseInsert& operator=(const SparseInsert&) = delete;

    // Adds `record` (a record of the table), which may be changed as an
    // insert changes it (texts cut, decimals rounded): 0, or the insert's error code.
    int add(void* record);
    // Adds `records` in turn as add() adds each: 0, or the error code of the
    // first record refused, its index into `refused`; the records before it
    // are added (a failure of the store itself, not of a record, is told at
    // index 0 with nothing of them added).
    int add(std::span<void* const> records, std::size_t& refused);

private:
    // The inserts run here, not through the manager: inside an open write
    // scope that may write the table, and no number to take.
    bool writesItself() const;
    int throughManager(const void* record);
    // The columns of `record` that hold other than the table's defaults, in
    // column order, into columns_, and those of them a record is normalised
    // in (texts, decimals) into normalised_.
    void takeWritten(const std::vector<ColumnSlot>& slots, const void* record);
    // The columns of `record` still in unwritten_ that hold other than the
    // defaults: taken out of it, and added to columns_ and normalised_.
    void addWritten(const std::vector<ColumnSlot>& slots, const void* record);

    TableManager& table_;
    // The table's columns grouped by how their slots are looked at (slots of
    // one width alike), each with where it lives in a record, so that a
    // record is looked over in one loop per group; ends_ where each group ends.
    struct Place {
        std::uint32_t column;
        std::uint32_t offset;
    };
    std::vector<Place> byHeld_;
    std::array<std::uint32_t, 7> ends_{};
    // Of a block, the columns no record of it has written so far, grouped as
    // in byHeld_: those of a group from the previous group's end up to open_.
    std::vector<Place> unwritten_;
    std::array<std::uint32_t, 7> open_{};
    std::vector<int> columns_;
    std::vector<ColumnSlot> normalised_;
};

// A record of `table`, held to be added with others.
struct HeldRecord {
    TableManager* table;
    void* record;
};
// Records of several tables held for one write, added inside the caller's
// open write scope: each table's together (a SparseInsert of its own), the
// tables in the order each first comes, a table's records in the order
// held. 0, or the insert's code of the first record refused with its index
// into `held` in `refused` (nothing held after it of its table is added, nor
// anything of the tables after).
int addHeldRecords(std::span<const HeldRecord> held, std::size_t& refused);

}  // namespace vlk
