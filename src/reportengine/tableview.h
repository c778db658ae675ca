// The rows a work-table report reads: one table along one key, each row with
// the records its look-ups find on a key. A look-up that finds nothing leaves
// its fields blank and the row is printed all the same; a read that fails
// ends the rows with its code, never as their end.
//
// The order is one of the view's fixed keys, chosen by position, so what a
// caller chooses never becomes query text. The main table is read a page of
// rows at a time with only the columns the report binds (and those of its
// order, range and look-ups); reading any other field of a row loads that
// row whole, so a report's own step may read what it likes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "reportengine/reportvalues.h"
#include "runtime/tabledecl.h"

namespace vlk {
class DataContext;
class KeysetCursor;
class TableManager;
class TableSql;
}  // namespace vlk

namespace vlk::reports {

class TableView;

// A field of one of the view's tables (0: the main table, 1...: the
// look-ups in their order) copied into a component of a look-up's key.
struct LookupLink {
    LookupLink(FieldId f, FieldId t, int table = 0) : from(f), to(t), fromTable(table) {}
    FieldId from;
    FieldId to;
    int fromTable = 0;
};

// A look-up reads the record of `key` whose components equal the links. One
// marked `everyRecord` instead gives the row once per record whose leading
// key components equal the links, or once with its fields blank when there
// is none (the lines of a header, each printed under it); a view has one
// such look-up at most, and the look-ups after it are made for each record.
struct Lookup {
    const TableDecl* table = nullptr;
    KeyId key{0};
    std::vector<LookupLink> links;
    bool everyRecord = false;
};

struct ViewDefinition {
    const TableDecl* table = nullptr;
    std::vector<KeyId> orders;   // what a caller may choose; the first is the default
    // Fields that order rows whose key values are equal, after the key's own.
    std::vector<FieldId> thenBy;
    std::vector<Lookup> lookups;
    // Leading components of the order held at these values.
    std::vector<std::pair<FieldId, FieldValue>> range;
    // Rows for which it answers false are not printed.
    std::function<bool(const TableView&)> filter;
};

class TableView : public ReportValues {
public:
    // `order` out of the view's list reads in its first order.
    TableView(DataContext& ctx, const ViewDefinition& definition, std::size_t order = 0);
    ~TableView() override;

    // The rows within the range, for the progress window; -1 when the
    // table cannot be read.
    std::int64_t count();
    // The first row, then the next: 0, NoRecord at the end, or the
    // runtime's error code.
    int first();
    int next();

    // Rows read since first(), those the filter left out included.
    std::int64_t rowsRead() const { return rowsRead_; }

    TableManager& table(std::size_t index = 0) const { return *tables_[index]; }
    FieldValue field(FieldId field, std::size_t tableIndex = 0) const;

    int slot(std::string_view name) const override;
    FieldValue value(int slot) const override;

private:
    int read(bool first);
    void start();
    // The look-ups from `from` on: 0, or the code of a read that failed.
    int lookUp(std::size_t from);
    int readMain(bool first);
    // The main table's current row with every field, for a field the
    // cursor does not carry.
    void loadWhole() const;

    struct Slot {
        int table;
        int field;   // or -1 for a memo
        int memo;
    };
    const ViewDefinition& def_;
    KeyId order_;
    std::vector<TableManager*> tables_;
    mutable std::vector<Slot> slots_;

    TableSql* sql_ = nullptr;
    std::unique_ptr<KeysetCursor> cursor_;
    std::vector<int> columns_;        // of the main table, as the cursor carries them
    std::vector<std::size_t> terms_;  // where the order's columns stand in a row
    std::vector<bool> fieldRead_;     // by field index: carried by the cursor
    std::vector<bool> memoRead_;
    std::vector<std::vector<SqlValue>> pageValues_;
    std::vector<std::int64_t> pageRowids_;
    std::size_t next_ = 0;
    bool lastPage_ = false;
    std::int64_t rowid_ = 0;
    std::int64_t rowsRead_ = 0;
    int every_ = -1;          // the look-up that gives every record, when there is one
    bool everyOpen_ = false;  // it has a record now, and may have more
    mutable bool whole_ = false;
    mutable int wholeFailed_ = 0;   // the row's whole record could not be read
};

}  // namespace vlk::reports
