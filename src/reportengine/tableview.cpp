/*
 * Walks the main table a page at a time through a keyset cursor and unpacks each row into the
 * table manager's own record, where the look-ups, the filter and the bound values read it. first()
 * calls start(), which settles the cursor's columns from the definition and the slots bound so
 * far; names bound later still work, but by loading the whole row. For each row read() runs
 * readMain(), then lookUp(), then the filter. As the current row lives in the managers' records,
 * anything that moves those managers changes what the view answers.
 */
#include "reportengine/tableview.h"

#include <algorithm>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/keysetcursor.h"
#include "runtime/tablesql.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

// A page shorter than this is taken as the last. A table of 1024 rows therefore costs a third
// read, which comes back empty and ends the rows.
constexpr int kPageRows = 512;

}  // namespace

// Keeps a reference to `definition`, which must outlive the view. A definition without orders gets
// key -1, which start() and count() treat as no key.
TableView::TableView(DataContext& ctx, const ViewDefinition& definition, std::size_t order)
    : def_(definition),
      order_(order < definition.orders.size() ? definition.orders[order]
             : definition.orders.empty()      ? KeyId{-1}
                                              : definition.orders.front())
{
    tables_.push_back(&ctx.manager(*definition.table));
    for (const Lookup& l : definition.lookups) {
        // Taken before the push, so the size less one is the look-up's own position: for the
        // second look-up tables_ holds two entries and every_ becomes 1. Look-up i always stands
        // at tables_[i + 1].
        if (l.everyRecord && every_ < 0) every_ = static_cast<int>(tables_.size() - 1);
        tables_.push_back(&ctx.manager(*l.table));
    }
}

// Leaves out the filter and the extra rows of an `everyRecord` look-up, so the number can differ
// from the rows printed. With a range it also overwrites the main record, so it belongs before
// first(), not between rows.
std::int64_t TableView::count()
{
    TableManager& t = table();
    if (def_.range.empty() || order_.index < 0) return t.recordCount();
    t.clear();
    std::vector<SqlValue> prefix;
    for (const auto& [f, v] : def_.range) {
        setFieldValue(t.decl(), t.record(), f.index, 0, v);
        prefix.push_back(elementSqlValue(t.decl(), t.record(), f.index, 0));
    }
    const auto rows = t.rowidsWhere(order_.index, prefix);
    return rows ? static_cast<std::int64_t>(rows->size()) : -1;
}

TableView::~TableView() = default;

int TableView::first()
{
    start();
    return read(true);
}

// Needs an earlier first(), which makes the cursor and reads the page this one continues from.
int TableView::next()
{
    return read(false);
}

void TableView::start()
{
    TableManager& t = table();
    const TableDecl& decl = t.decl();
    DataContext& ctx = t.context();
    sql_ = &ctx.db().tableSql(decl, ctx.workInstanceFor(decl));
    sql_->ensureCreated();
    fieldRead_.assign(decl.fields.size(), false);
    memoRead_.assign(decl.memos.size(), false);
    columns_.clear();
    // Adds every element of a field once, however many uses ask for it: three elements from column
    // 4 give 4, 5 and 6. A memo slot's field of -1 is passed over.
    auto carry = [&](int field) {
        if (field < 0 || fieldRead_[static_cast<std::size_t>(field)]) return;
        fieldRead_[static_cast<std::size_t>(field)] = true;
        const int elements = decl.fields[static_cast<std::size_t>(field)].elements();
        for (int e = 0; e < elements; ++e) columns_.push_back(sql_->firstColumn(field) + e);
    };
    std::vector<CursorTerm> terms;
    if (order_.index >= 0)
        for (const KeyComponent& c : decl.keys[static_cast<std::size_t>(order_.index)].components) {
            carry(c.field);
            terms.push_back({sql_->firstColumn(c.field), c.descending});
        }
    for (FieldId f : def_.thenBy) {
        carry(f.index);
        terms.push_back({sql_->firstColumn(f.index), false});
    }
    for (const auto& [f, v] : def_.range) carry(f.index);
    // lookUp() takes link values straight from the record, without the loadWhole() that field()
    // would do, so these fields have to be carried.
    for (const Lookup& l : def_.lookups)
        for (const LookupLink& link : l.links)
            if (link.fromTable == 0) carry(link.from.index);
    for (const Slot& s : slots_) {
        if (s.table != 0) continue;
        carry(s.field);
        if (s.memo >= 0 && !memoRead_[static_cast<std::size_t>(s.memo)]) {
            memoRead_[static_cast<std::size_t>(s.memo)] = true;
            // A memo's columns are those with a negative field and the memo's index as their
            // element.
            for (std::size_t c = 0; c < sql_->columns().size(); ++c)
                if (sql_->columns()[c].field < 0 && sql_->columns()[c].element == s.memo)
                    columns_.push_back(static_cast<int>(c));
        }
    }
    // Turns column numbers into positions within a fetched row: with columns_ 4, 5, 6, 2 a term on
    // column 2 becomes 3. Each term was carried above, so the search finds it.
    terms_.clear();
    for (const CursorTerm& term : terms)
        terms_.push_back(static_cast<std::size_t>(std::find(columns_.begin(), columns_.end(), term.column) - columns_.begin()));

    std::vector<CursorCondition> conditions;
    t.clear();
    for (const auto& [f, v] : def_.range) {
        setFieldValue(decl, t.record(), f.index, 0, v);
        conditions.emplace_back(f, Compare::Equal, elementSqlValue(decl, t.record(), f.index, 0));
    }
    cursor_ = std::make_unique<KeysetCursor>(ctx.db(), *sql_);
    cursor_->setColumns(columns_);
    cursor_->setOrder(terms, order_.index);
    cursor_->setConditions(std::move(conditions));
    // An empty page with next_ at 0 makes the next readMain() fetch.
    pageValues_.clear();
    pageRowids_.clear();
    next_ = 0;
    lastPage_ = false;
    rowsRead_ = 0;
    everyOpen_ = false;
    wholeFailed_ = 0;
}

int TableView::read(bool first)
{
    // A row whose whole record could not be read was printed without it:
    // the print ends there rather than pass for whole.
    if (wholeFailed_ != 0) return wholeFailed_;
    for (;;) {
        // More records of the `everyRecord` look-up come before the next main row. A header with
        // two lines is returned twice but read once; the third pass finds no record and falls
        // through to readMain().
        if (everyOpen_) {
            const auto index = static_cast<std::size_t>(every_);
            const int rc = tables_[index + 1]->next();
            if (rc != 0 && rc != ErrorCode::NoRecord) return rc;
            everyOpen_ = rc == 0;
            if (everyOpen_) {
                // Only the look-ups after this one are made again; the earlier ones still hold
                // their records for the same main row.
                if (const int looked = lookUp(index + 1); looked != 0) return looked;
                if (!def_.filter || def_.filter(*this)) return 0;
                continue;
            }
        }
        const int rc = readMain(first);
        // Without this, a first page wholly rejected by the filter would be fetched from the start
        // again, endlessly.
        first = false;
        if (rc != 0) return rc;
        if (const int looked = lookUp(0); looked != 0) return looked;
        if (!def_.filter || def_.filter(*this)) return 0;
    }
}

int TableView::readMain(bool first)
{
    TableManager& t = table();
    const TableDecl& decl = t.decl();
    if (next_ >= pageRowids_.size()) {
        if (lastPage_ && !first) return ErrorCode::NoRecord;
        std::vector<SqlValue> at;
        if (!first) {
            // The place to resume is the last row's order values, in the order of the terms, then
            // its rowid. The rowid separates rows with equal values, so a page break among them
            // neither skips nor repeats one.
            for (std::size_t term : terms_) at.push_back(pageValues_.back()[term]);
            at.emplace_back(pageRowids_.back());
        }
        auto rows = cursor_->page(true, first ? KeysetCursor::Position::Start : KeysetCursor::Position::After,
                                  at, kPageRows);
        // A page that could not be read is no end of the table.
        if (cursor_->failed()) return ErrorCode::DataError;
        lastPage_ = rows.size() < static_cast<std::size_t>(kPageRows);
        if (rows.empty()) return ErrorCode::NoRecord;
        pageValues_.clear();
        pageRowids_.clear();
        for (auto& r : rows) {
            pageRowids_.push_back(r.rowid);
            pageValues_.push_back(std::move(r.values));
        }
        next_ = 0;
    }
    const std::size_t row = next_++;
    rowid_ = pageRowids_[row];
    ++rowsRead_;
    whole_ = false;
    // Fields not carried keep what the record held before, so they should be read through field()
    // or value(), which load the row first.
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const Column& c = sql_->columns()[static_cast<std::size_t>(columns_[i])];
        const SqlValue& v = pageValues_[row][i];
        if (c.field >= 0) setElementFromSql(decl, t.record(), c.field, c.element, v);
        else if (const auto* text = std::get_if<std::string>(&v))
            *static_cast<std::string*>(decl.memoAddress(t.record(), c.element)) = *text;
    }
    return 0;
}

// Tried once per row, as whole_ is set before the fetch. The getters cannot return an error code,
// so a failure waits in wholeFailed_ for the next read().
void TableView::loadWhole() const
{
    if (whole_ || rowid_ == 0) return;
    whole_ = true;
    const int rc = tables_.front()->fetchRowid(rowid_);
    // Gone since the page was read: printed with what the page carried.
    if (rc != 0 && rc != ErrorCode::NoRecord && rc != ErrorCode::RecordNotAvailable) wholeFailed_ = rc;
}

// Runs in definition order because a link may take its value from an earlier look-up's record:
// fromTable 1 is look-up 0. Clearing the target first leaves the key components without a link
// blank.
int TableView::lookUp(std::size_t from)
{
    for (std::size_t i = from; i < def_.lookups.size(); ++i) {
        const Lookup& l = def_.lookups[i];
        TableManager& target = *tables_[i + 1];
        target.clear();
        for (const LookupLink& link : l.links) {
            const TableManager& from = *tables_[static_cast<std::size_t>(link.fromTable)];
            setElementFromSql(target.decl(), target.record(), link.to.index, 0,
                              elementSqlValue(from.decl(), from.record(), link.from.index, 0));
        }
        // A record that is not there leaves its fields blank; one that
        // cannot be read is no missing record.
        if (static_cast<int>(i) != every_) {
            const int rc = target.fetch(l.key);
            if (rc != 0) target.clear();
            if (rc != 0 && rc != ErrorCode::NoRecord) return rc;
            continue;
        }
        // Holds as many leading key components as there are links and reads the first match;
        // read() steps through the rest. With no match the later look-ups still run, against a
        // blank record.
        target.setRange(l.key, static_cast<int>(l.links.size()));
        const int rc = target.next();
        everyOpen_ = rc == 0;
        if (!everyOpen_) target.clear();
        if (rc != 0 && rc != ErrorCode::NoRecord) return rc;
    }
    return 0;
}

FieldValue TableView::field(FieldId field, std::size_t tableIndex) const
{
    // Before first() nothing is marked as carried, and the record is read as it stands.
    if (tableIndex == 0 && !fieldRead_.empty() && !fieldRead_[static_cast<std::size_t>(field.index)]) loadWhole();
    const TableManager& t = *tables_[tableIndex];
    return getFieldValue(t.decl(), t.record(), field.index);
}

// The first table that has both the prefix and the name wins, so tables sharing a prefix are tried
// in turn. Each call adds a slot, even for a name already bound, and -1 means not found.
int TableView::slot(std::string_view name) const
{
    const auto colon = name.find(':');
    if (colon == std::string_view::npos) return -1;
    const std::string_view prefix = name.substr(0, colon);
    const std::string_view rest = name.substr(colon + 1);
    for (std::size_t i = 0; i < tables_.size(); ++i) {
        const TableDecl& decl = tables_[i]->decl();
        if (!equalKeyText(decl.prefix, prefix)) continue;
        Slot s{static_cast<int>(i), findField(decl, name), -1};
        if (s.field < 0)
            for (std::size_t m = 0; m < decl.memos.size(); ++m)
                if (equalKeyText(decl.memos[m].name, rest)) s.memo = static_cast<int>(m);
        if (s.field < 0 && s.memo < 0) continue;
        slots_.push_back(s);
        return static_cast<int>(slots_.size() - 1);
    }
    return -1;
}

// For a main table slot first() must have run: until then the at() calls throw std::out_of_range.
FieldValue TableView::value(int slot) const
{
    const Slot& s = slots_[static_cast<std::size_t>(slot)];
    if (s.table == 0
        && (s.field >= 0 ? !fieldRead_.at(static_cast<std::size_t>(s.field))
                         : !memoRead_.at(static_cast<std::size_t>(s.memo))))
        loadWhole();
    TableManager& t = *tables_[static_cast<std::size_t>(s.table)];
    if (s.field >= 0) return getFieldValue(t.decl(), t.record(), s.field);
    return *static_cast<const std::string*>(t.decl().memoAddress(t.record(), s.memo));
}

}  // namespace vlk::reports
