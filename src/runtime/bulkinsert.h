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
//
// A table emptied in the scope to be written whole builds the indexes of
// its duplicate keys once, after its rows (TableSql::dropDuplicateKeyIndexes):
// finish() builds them, and so does the destructor of one left unfinished
// while its transaction is open, so call finish() before the scope commits.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/tablemanager.h"

namespace vlk {

enum class Filling { Rows, WholeTable };

class BulkInsert {
public:
    explicit BulkInsert(TableManager& table, Filling filling = Filling::Rows);
    ~BulkInsert();
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;

    // A copy of the manager's buffer joins the block, a full block is
    // written: 0, or the insert's error code of the first record refused
    // (the block's later records are not added).
    int add();
    // Writes the records still held, and builds the indexes a whole table's
    // filling left for the end; as add(), or DataError when an index could
    // not be built.
    int finish();
    // Records added to the table so far.
    std::int64_t added() const { return added_; }

private:
    int flush();
    int oneByOne();

    TableManager& table_;
    int blockRows_ = 1;
    bool rowByRow_ = false;
    bool wholeTable_ = false;
    // The duplicate keys' indexes wait for finish() in this transaction.
    bool indexesDropped_ = false;
    std::uint64_t droppedIn_ = 0;
    std::vector<RecordPtr> block_;
    std::size_t held_ = 0;
    std::int64_t added_ = 0;
};

}  // namespace vlk
