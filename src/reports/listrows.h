// Rows of the reference lists that one view along one key cannot give:
// every record of a detail table under each row of a view (the fields of a
// catalogued table, the code links of a user table), and a table whose order
// is a key with further fields appended. Both print through the work-table
// shape: "Progress..." with Cancel, "No Records" when there are none, then
// the preview.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "reports/reporthost.h"
#include "reports/reportlayout.h"
#include "reports/reportvalues.h"
#include "reports/tableview.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

class ListRows : public ReportValues {
public:
    // Rows to read, for the progress window; -1 when the table cannot be read.
    virtual std::int64_t count() = 0;
    // The first row, then the next: 0, NoRecord at the end, or the runtime's
    // error code, whose table is `table()`.
    virtual int first() = 0;
    virtual int next() = 0;
    // Rows of count() read so far.
    virtual std::int64_t done() const = 0;
    virtual TableManager& table() const = 0;
};

// The detail table read along `key`, its leading components equal to the
// fields of the view's row that `links` name (`to` a field of the detail
// table, `from` of the view's table `fromTable`); `lookups` hang on the
// detail record (their `fromTable` 0 is the detail table).
struct DetailJoin {
    const TableDecl* table = nullptr;
    KeyId key{0};
    std::vector<LookupLink> links;
    std::vector<Lookup> lookups;
};

// Each row of `view` once for every detail record, in the detail key's order;
// a row without any prints once with the detail fields blank.
class DetailRows : public ListRows {
public:
    DetailRows(DataContext& ctx, ViewDefinition view, DetailJoin join);

    std::int64_t count() override { return main_.count(); }
    int first() override;
    int next() override;
    std::int64_t done() const override { return main_.rowsRead(); }
    TableManager& table() const override { return failed_ ? *failed_ : main_.table(); }

    int slot(std::string_view name) const override;
    FieldValue value(int slot) const override;

private:
    int startDetail();

    ViewDefinition mainDef_;
    ViewDefinition detailDef_;
    DetailJoin join_;
    TableView main_;
    TableView detail_;
    bool inDetail_ = false;
    TableManager* failed_ = nullptr;
};

// Every row of `table` in the order of `key`, rows equal on it ordered
// further by the fields `thenBy` as keys order them. The order is taken
// once, when the first row is read. Binds the table's fields.
class ReorderedRows : public ListRows {
public:
    ReorderedRows(DataContext& ctx, const TableDecl& table, KeyId key, std::vector<FieldId> thenBy);

    std::int64_t count() override;
    int first() override;
    int next() override;
    std::int64_t done() const override { return static_cast<std::int64_t>(at_); }
    TableManager& table() const override { return table_; }

    int slot(std::string_view name) const override;
    FieldValue value(int slot) const override;

private:
    int read();

    TableManager& table_;
    KeyId key_;
    std::vector<FieldId> thenBy_;
    std::vector<std::int64_t> rowids_;
    std::size_t at_ = 0;
    mutable std::vector<int> fields_;   // by slot
};

// Runs `layout` over the rows `makeRows` gives on a context of the run's
// own (sharing the caller's work tables), `step` setting the variables
// before each row prints. The caller's GLOBALRESPONSE holds how it ended, as
// for the work-table shape.
Response runListRows(DataContext& caller, ReportHost& host, const ReportLayout& layout,
                     const std::function<std::unique_ptr<ListRows>(DataContext&)>& makeRows,
                     ReportVariables& variables, const std::function<void(ReportVariables&)>& step, Date today);

}  // namespace vlk::reports
