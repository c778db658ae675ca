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
#include <span>
#include <string_view>
#include <vector>

#include "runtime/decimal.h"
#include "runtime/recordio.h"
#include "runtime/tabledecl.h"

struct sqlite3_stmt;

namespace vlk {

class DataContext;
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

}  // namespace vlk
