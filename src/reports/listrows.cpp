/*
 * Supplies list reports with rows from two kinds of source and prints them. DetailRows pairs each
 * row of a view with its detail records, while ReorderedRows walks a table once, sorts the row ids
 * and fetches the records again in that order. runListRows drives either one through ListRows:
 * count, first, then next until NoRecord, with a ReportWriter taking the values of the current
 * row. Other read errors go to haltOnFailedRead with the table that the source names.
 */
#include "reports/listrows.h"

#include <algorithm>

#include "common/errorhandler.h"
#include "reports/reportrun.h"
#include "reports/reportwriter.h"
#include "reports/viewreport.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::reports {

namespace {

// Field values as a key orders them: text without regard to ASCII case and
// trailing blanks, numbers by value.
int compareAsKey(const FieldValue& a, const FieldValue& b)
{
    const auto* x = std::get_if<std::int64_t>(&a);
    const auto* y = std::get_if<std::int64_t>(&b);
    // Two integers compare by value, so 9 comes before 10, where text would put "10" first. Any
    // other pair, a mixed one included, compares as text.
    if (x && y) return *x < *y ? -1 : *x > *y ? 1 : 0;
    return compareKeyText(plainText(a), plainText(b));
}

// The detail table along the join's key; its range is set for every row of
// the view.
ViewDefinition detailView(const DetailJoin& join)
{
    ViewDefinition v;
    v.table = join.table;
    v.orders = {join.key};
    v.lookups = join.lookups;
    return v;
}

}  // namespace

// The order of the members matters: detailDef_ is made from the parameter before join_ moves out
// of it, and both definitions must exist before the views that are built from them.
DetailRows::DetailRows(DataContext& ctx, ViewDefinition view, DetailJoin join)
    : mainDef_(std::move(view)),
      detailDef_(detailView(join)),
      join_(std::move(join)),
      main_(ctx, mainDef_),
      detail_(ctx, detailDef_)
{
}

int DetailRows::first()
{
    failed_ = nullptr;
    const int rc = main_.first();
    if (rc != 0) return rc;
    return startDetail();
}

int DetailRows::next()
{
    // The view moves on only when the current row's details are used up, so NoRecord from the
    // detail is not the end. A row A with two details followed by a row B with none gives A1, A2,
    // then B with blanks.
    if (inDetail_) {
        const int rc = detail_.next();
        if (rc == 0) return 0;
        if (rc != ErrorCode::NoRecord) {
            failed_ = &detail_.table();
            return rc;
        }
    }
    const int rc = main_.next();
    if (rc != 0) return rc;
    return startDetail();
}

// Points the detail view at the current main row. The old range is cleared first, or the former
// row's conditions would still apply. When no detail matches, tables 0 to lookups.size(), the
// detail and its lookups, are cleared so that the last detail read does not print again.
int DetailRows::startDetail()
{
    detailDef_.range.clear();
    for (const LookupLink& link : join_.links)
        detailDef_.range.emplace_back(link.to, main_.field(link.from, static_cast<std::size_t>(link.fromTable)));
    const int rc = detail_.first();
    inDetail_ = rc == 0;
    if (rc == 0) return 0;
    if (rc != ErrorCode::NoRecord) {
        failed_ = &detail_.table();
        return rc;
    }
    // The row prints once, its detail blank.
    for (std::size_t t = 0; t <= join_.lookups.size(); ++t) detail_.table(t).clear();
    return 0;
}

int DetailRows::slot(std::string_view name) const
{
    // Both views share one numbering: main slots become even, detail slots odd. Slot 3 turns into
    // 6 or 7, and value() halves it back to 3. A name known to both is taken from the main view.
    if (const int s = main_.slot(name); s >= 0) return 2 * s;
    if (const int s = detail_.slot(name); s >= 0) return 2 * s + 1;
    return -1;
}

FieldValue DetailRows::value(int slot) const
{
    return slot % 2 == 0 ? main_.value(slot / 2) : detail_.value(slot / 2);
}

ReorderedRows::ReorderedRows(DataContext& ctx, const TableDecl& table, KeyId key, std::vector<FieldId> thenBy)
    : table_(ctx.manager(table)), key_(key), thenBy_(std::move(thenBy))
{
}

std::int64_t ReorderedRows::count()
{
    return table_.recordCount();
}

int ReorderedRows::first()
{
    rowids_.clear();
    at_ = 0;
    const TableDecl& decl = table_.decl();
    struct Row {
        std::vector<FieldValue> order, then;
        std::int64_t rowid;
    };
    std::vector<Row> rows;
    table_.clear();
    table_.setOrder(key_);
    int rc = table_.next();
    for (; rc == 0; rc = table_.next()) {
        // The key and sort values are copied out because the next read replaces the record they
        // come from.
        Row r{{}, {}, table_.currentRowid()};
        for (const KeyComponent& k : decl.keys[static_cast<std::size_t>(key_.index)].components)
            r.order.push_back(getFieldValue(decl, table_.record(), k.field));
        for (FieldId f : thenBy_) r.then.push_back(getFieldValue(decl, table_.record(), f.index));
        rows.push_back(std::move(r));
    }
    if (rc != ErrorCode::NoRecord) return rc;
    // The walk gave the key's order; only rows equal on the key move.
    auto sameOrder = [](const Row& a, const Row& b) {
        for (std::size_t i = 0; i < a.order.size(); ++i)
            if (compareAsKey(a.order[i], b.order[i]) != 0) return false;
        return true;
    };
    // Each pass takes one run of rows with equal keys. A row equals itself, so a run is never
    // empty and the loop advances. Keys A, A, B with further values 2, 1, 0 come out as the
    // second, first and third row.
    for (auto run = rows.begin(); run != rows.end();) {
        auto end = std::find_if(run, rows.end(), [&](const Row& r) { return !sameOrder(*run, r); });
        std::stable_sort(run, end, [](const Row& a, const Row& b) {
            for (std::size_t i = 0; i < a.then.size(); ++i)
                if (const int c = compareAsKey(a.then[i], b.then[i]); c != 0) return c < 0;
            return false;
        });
        run = end;
    }
    for (const Row& r : rows) rowids_.push_back(r.rowid);
    return read();
}

int ReorderedRows::next()
{
    ++at_;
    return read();
}

int ReorderedRows::read()
{
    if (at_ >= rowids_.size()) return ErrorCode::NoRecord;
    return table_.fetchRowid(rowids_[at_]);
}

int ReorderedRows::slot(std::string_view name) const
{
    const auto colon = name.find(':');
    if (colon == std::string_view::npos || !equalKeyText(name.substr(0, colon), table_.decl().prefix)) return -1;
    const int field = findField(table_.decl(), name);
    if (field < 0) return -1;
    // Each successful call adds an entry, so asking twice for one name gives two slots to the same
    // field.
    fields_.push_back(field);
    return static_cast<int>(fields_.size() - 1);
}

FieldValue ReorderedRows::value(int slot) const
{
    return getFieldValue(table_.decl(), table_.record(), fields_[static_cast<std::size_t>(slot)]);
}

Response runListRows(DataContext& caller, ReportHost& host, const ReportLayout& layout,
                     const std::function<std::unique_ptr<ListRows>(DataContext&)>& makeRows,
                     ReportVariables& variables, const std::function<void(ReportVariables&)>& step, Date today)
{
    caller.GLOBALREQUEST = Request::None;
    ReportContext ctx(caller);
    const std::unique_ptr<ListRows> rows = makeRows(ctx);

    const std::int64_t total = rows->count();
    int rc = rows->first();
    // Set before the early returns for no rows and for a stopped progress window, which hand back
    // what GLOBALRESPONSE holds.
    caller.GLOBALRESPONSE = Response::Cancelled;
    if (rc == ErrorCode::NoRecord) {
        caller.errors().port().notify(kNoRecordsText, kNoRecordsCaption, Icon::Exclamation);
        return caller.GLOBALRESPONSE;
    }
    if (rc != 0) common::haltOnFailedRead(rows->table(), layout.name, 1, rc, "Unable to read the report's rows");

    ProgressWindow progress(host, ProgressKind::Progress, layout.name);
    ReportWriter writer(layout, host.measure(), {rows.get(), &variables}, today);
    for (; rc == 0; rc = rows->next()) {
        // The variables must be set before the row is written, since the writer takes its values
        // from them too.
        if (step) step(variables);
        writer.row();
        if (!progress.advance(rows->done(), total)) return caller.GLOBALRESPONSE;
    }
    if (rc != ErrorCode::NoRecord)
        common::haltOnFailedRead(rows->table(), layout.name, 2, rc, "Unable to read the report's rows");
    return showDocument(caller, host, writer, progress, layout.name);
}

}  // namespace vlk::reports
