/*
 * Walks a main table in a chosen order, within an optional range and filter, and loads the
 * matching lookup records beside each row. tables_[0] is the main table and tables_[i + 1] belongs
 * to lookup i. first sets the order or range that next goes on from, so it has to be called before
 * next. slot resolves a name once, and value then reads that place from whatever record is
 * current.
 */
#include "reports/tableview.h"

#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

// An order past the list falls back to the first, so 5 of two orders picks order 0; without orders
// the key is -1.
TableView::TableView(DataContext& ctx, const ViewDefinition& definition, std::size_t order)
    : def_(definition),
      order_(order < definition.orders.size() ? definition.orders[order]
             : definition.orders.empty()      ? KeyId{-1}
                                              : definition.orders.front())
{
    tables_.push_back(&ctx.manager(*definition.table));
    for (const Lookup& l : definition.lookups) tables_.push_back(&ctx.manager(*l.table));
}

std::int64_t TableView::count()
{
    TableManager& t = table();
    // The filter plays no part in the count, so a walk may deliver fewer rows.
    if (def_.range.empty() || order_.index < 0) return t.recordCount();
    t.clear();
    std::vector<SqlValue> prefix;
    for (const auto& [f, v] : def_.range) {
        // Passing each value through the record gives it the field's own form, but overwrites the
        // current row.
        setFieldValue(t.decl(), t.record(), f.index, 0, v);
        prefix.push_back(elementSqlValue(t.decl(), t.record(), f.index, 0));
    }
    const auto rows = t.rowidsWhere(order_.index, prefix);
    return rows ? static_cast<std::int64_t>(rows->size()) : -1;
}

int TableView::first()
{
    return read(true);
}

int TableView::next()
{
    return read(false);
}

int TableView::read(bool first)
{
    TableManager& t = table();
    if (first) {
        t.clear();
        if (def_.range.empty()) {
            t.setOrder(order_);
        } else {
            for (const auto& [f, v] : def_.range) setFieldValue(t.decl(), t.record(), f.index, 0, v);
            t.setRange(order_, static_cast<int>(def_.range.size()));
        }
    }
    // Lookups come before the filter, which can therefore test looked-up fields too.
    for (;;) {
        const int rc = t.next();
        if (rc != 0) return rc;
        lookUp();
        if (!def_.filter || def_.filter(*this)) return 0;
    }
}

void TableView::lookUp()
{
    // Definition order matters: a link may read from a table that an earlier lookup has just
    // filled.
    for (std::size_t i = 0; i < def_.lookups.size(); ++i) {
        const Lookup& l = def_.lookups[i];
        TableManager& target = *tables_[i + 1];
        target.clear();
        for (const LookupLink& link : l.links) {
            const TableManager& from = *tables_[static_cast<std::size_t>(link.fromTable)];
            setElementFromSql(target.decl(), target.record(), link.to.index, 0,
                              elementSqlValue(from.decl(), from.record(), link.from.index, 0));
        }
        // Without a match the record is emptied, so the key values just set do not show as data.
        if (target.fetch(l.key) != 0) target.clear();
    }
}

FieldValue TableView::field(FieldId field, std::size_t tableIndex) const
{
    const TableManager& t = *tables_[tableIndex];
    return getFieldValue(t.decl(), t.record(), field.index);
}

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
        // Each successful call adds a slot, even for a name resolved before.
        slots_.push_back(s);
        return static_cast<int>(slots_.size() - 1);
    }
    return -1;
}

FieldValue TableView::value(int slot) const
{
    const Slot& s = slots_[static_cast<std::size_t>(slot)];
    TableManager& t = *tables_[static_cast<std::size_t>(s.table)];
    if (s.field >= 0) return getFieldValue(t.decl(), t.record(), s.field);
    return *static_cast<const std::string*>(t.decl().memoAddress(t.record(), s.memo));
}

}  // namespace vlk::reports
