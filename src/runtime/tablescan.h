// One pass over every record of a table, a few of its fields, in the order
// records were added: for the whole-data-set jobs that read each row once
// and keep what they need, without a walk's batches and record buffers.
//
// The pass is one statement, kept for the connection as the engine's
// statements are, stepped to the end; the values are handed over in place.
// On a database server the statement's rows come as one result, read in
// one snapshot as the data folder's database reads them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/decimal.h"
#include "runtime/keysetcursor.h"
#include "runtime/recordio.h"
#include "runtime/tabledecl.h"

struct sqlite3_stmt;

namespace vlk {

class DataContext;
class Database;
class ServerRow;
class StoreTable;

// One record of a scan: the fields asked for, numbered from 0 in the order
// they were asked for.
class ScanRow {
public:
    std::int64_t rowid() const;
    // As stored: dates and times as their counts, text without its trailing
    // blanks (valid until the call returns), a decimal in its field's places
    // as a record would read it.
    std::int64_t integer(std::size_t field) const;
    std::string_view text(std::size_t field) const;
    Decimal decimal(std::size_t field) const;

private:
    // Each store's table reads its rows into one.
    friend class LocalTable;
    friend class ServerTable;
    ScanRow(sqlite3_stmt* st, const std::vector<ColumnSlot>& slots) : st_(st), slots_(slots) {}
    ScanRow(const ServerRow& row, const std::vector<ColumnSlot>& slots) : server_(&row), slots_(slots) {}
    sqlite3_stmt* st_ = nullptr;
    const ServerRow* server_ = nullptr;
    const std::vector<ColumnSlot>& slots_;
};

// Hands `each` every record's `fields` (element 0 of each). `each` must not
// write the table; it may end the procedure (the statement is let go). 0, or
// IsLocked or DataError, with the last error set, when the table cannot be
// read to the end.
int scanTable(DataContext& ctx, const TableDecl& decl, std::span<const FieldId> fields,
              const std::function<void(const ScanRow&)>& each);
// The same over the table on whichever store keeps it.
int scanTable(StoreTable& table, const TableDecl& decl, std::span<const FieldId> fields,
              const std::function<void(const ScanRow&)>& each);

// The records whose first component of `key` equals one of `values`, their
// `fields` as scanTable hands them, in no order of their own: a job that
// looks up the records a block of its rows names reads them a few dozen a
// statement, whatever the table's size. Each value is given once (one given
// twice may hand its records twice). The same codes as scanTable.
int scanEach(DataContext& ctx, const TableDecl& decl, KeyId key, std::span<const FieldId> fields,
             std::span<const SqlValue> values, const std::function<void(const ScanRow&)>& each);
// The same over the table on whichever store keeps it.
int scanEach(StoreTable& table, const TableDecl& decl, KeyId key, std::span<const FieldId> fields,
             std::span<const SqlValue> values, const std::function<void(const ScanRow&)>& each);

// One pass over every record of a table along one of its keys (ties by the
// order records were added), a few of its fields, pulled a row at a time:
// tables read along keys that begin alike (the animal's number) are walked
// side by side, as a merge, holding a row or a page of each whatever their
// size. On the data folder's store the pass is one statement along the
// key's index, stepped as it is pulled and its values read in place (valid
// until the next move); a second pass of the same table and fields while
// one is open, and a pass on a database server, read a page at a time, each
// page a query of its own. Inside a read scope a pass reads one snapshot.
class KeyOrderScan {
public:
    // With `equal`, only the records whose first components of the key hold
    // those values (one a component, from the first).
    KeyOrderScan(DataContext& ctx, const TableDecl& decl, KeyId key, std::span<const FieldId> fields,
                 std::span<const SqlValue> equal = {});
    ~KeyOrderScan();
    KeyOrderScan(const KeyOrderScan&) = delete;
    KeyOrderScan& operator=(const KeyOrderScan&) = delete;

    // Moves to the next record (the first on the first call): false past the
    // last, and when the table could not be read (failed()).
    bool next();
    // Whether a record is in hand, and its values: the fields asked for,
    // numbered from 0 in that order, as ScanRow gives them.
    bool atRow() const { return st_ ? onRow_ : at_ < page_.size(); }
    std::int64_t rowid() const;
    std::int64_t integer(std::size_t field) const;
    std::string_view text(std::size_t field) const;
    Decimal decimal(std::size_t field) const;

    // The read failed, with the store's text; the last error is set.
    bool failed() const { return failed_; }
    const TableDecl& decl() const { return decl_; }

private:
    bool readPage();
    bool stepped(DataContext& ctx, KeyId key, std::span<const FieldId> fields, std::span<const SqlValue> equal);
    bool step();

    const TableDecl& decl_;
    // The pass as one statement on the data folder's store: its SQL, which
    // no other pass of the connection runs while this one holds it.
    Database* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
    std::string held_;
    bool onRow_ = false;
    std::unique_ptr<KeysetCursor> cursor_;
    std::vector<int> places_;      // of each field asked for
    std::vector<std::size_t> terms_;   // where each key component's value stands in a row
    std::vector<CursorRow> page_;
    std::size_t at_ = 0;
    bool started_ = false;
    bool ended_ = false;
    bool failed_ = false;
};

}  // namespace vlk
