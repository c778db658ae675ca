/*
 * Builds a LookupWindow from a LookupDefinition, runs it, and reads single records by code or
 * number without a window. runLookup and chooseRecord both build through makeLookupWindow; the
 * first leaves the chosen record in the table's buffer, the second copies it out and puts buffers
 * and context globals back. findCode and findNumber differ only in how they fill the key, and
 * share readAside for the save, fetch and restore. The buffers belong to the DataContext's table
 * managers, so the order of saving, copying and restoring matters throughout.
 */
#include "ui/lookupdefinition.h"

#include <QPushButton>
#include <QTableView>

#include <memory>

#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "ui/browseview.h"
#include "ui/icons.h"
#include "ui/procedurewindow.h"

namespace vlk::ui {

// With a field of length 3, "AB CD" is first cut to "AB " and then clipped to "AB".
SqlValue storedText(const TableDecl& decl, FieldId field, std::string_view text)
{
    const std::size_t length = decl.fields[static_cast<std::size_t>(field.index)].textLength();
    return std::string(clip(assignString(text, length)));
}

FieldId LookupDefinition::codeField() const
{
    // An index below 0 means the definition has no code key, and the result is then an invalid
    // field as well. A key that is set needs at least one component, since back() is undefined on
    // an empty list.
    if (codeKey.index < 0) return FieldId{-1};
    const KeyDecl& key = table->keys[static_cast<std::size_t>(codeKey.index)];
    return FieldId{static_cast<int>(key.components.back().field)};
}

std::unique_ptr<LookupWindow> makeLookupWindow(const LookupCall& call, const LookupDefinition& settled,
                                               QWidget* parent)
{
    DataContext& ctx = call.ctx;
    // A copy, because `opening` may change the definition and the caller's must stay as it was. It
    // runs before the table manager is looked up and the window built, so both see what it
    // settled.
    LookupDefinition def = settled;
    if (def.opening && !def.opening(def, ctx, call.context)) return nullptr;
    TableManager& table = ctx.manager(*def.table);

    LookupSetup setup;
    setup.settingsFile = call.settingsFile;
    setup.browseOrSelect = def.browseOrSelect;
    // The detail follows the first list's link fields, so they are read whether shown or not.
    if (def.detail)
        for (const LookupDetail::Link& l : def.detail->links) setup.carried.push_back(l.master);

    auto window = std::make_unique<LookupWindow>(table, def, setup, call.context, parent);
    if (def.closeButton) {
        window->cancelButton()->setText(QStringLiteral("Close"));
        window->cancelButton()->setIcon(appIcon(AppIcon::Close));
    }
    installJoinedCells(ctx, window->model(), def, def.cells);
    // A header sort kept on a joined column can be applied only now that the column sorts.
    if (window->model().headerSortColumn() < 0) window->browse().restoreHeaderSort();

    if (def.detail) {
        const LookupDetail& d = *def.detail;
        LookupDetailSetup ds;
        ds.focusMaster = d.focusMaster;
        BrowseModel* master = &window->model();
        const std::vector<LookupDetail::Link> links = d.links;
        // The function outlives this call, so it holds its own copy of the links and a pointer to
        // the window's model rather than references to locals. It returns one equality for each
        // link; for row -1, or row 3 of a list of 3, it returns two conditions that contradict
        // each other (below 0 and at least 0), so the detail list is empty instead of unfiltered.
        ds.follow = [master, links](int row) {
            std::vector<BrowseCondition> out;
            for (const LookupDetail::Link& link : links) {
                if (row < 0 || row >= master->rowCount()) {
                    // No row to follow: a range nothing is in.
                    out.emplace_back(link.detail, Compare::Less, std::int64_t{0});
                    out.emplace_back(link.detail, Compare::GreaterOrEqual, std::int64_t{0});
                } else {
                    out.emplace_back(link.detail, Compare::Equal, master->value(row, link.master));
                }
            }
            return out;
        };
        BrowseView& view = window->addDetail(ctx.manager(*d.table), d, std::move(ds));
        installJoinedCells(ctx, view.model(), d, d.cells);
        if (view.model().headerSortColumn() < 0) view.restoreHeaderSort();
    }
    // Runs last, so that it finds the detail list and the joined columns already in place.
    if (def.dress) def.dress(*window, ctx);
    return window;
}

LookupCall callFrom(DataContext& ctx, const QWidget* parent, LookupContext context)
{
    return LookupCall{ctx, std::move(context), windowSettingsOf(parent)};
}

bool runLookup(const LookupCall& call, const LookupDefinition& def, QWidget* parent)
{
    DataContext& ctx = call.ctx;
    auto window = makeLookupWindow(call, def, parent);
    if (!window) {
        // No window exists to answer the request, so the cancelled outcome is written to the
        // globals here.
        ctx.GLOBALREQUEST = Request::None;
        ctx.GLOBALRESPONSE = Response::Cancelled;
        return false;
    }
    window->runModal();
    // A window left without a response reports cancelled, buffer restored.
    if (!window->completed()) {
        window->reject();
        return false;
    }
    // A plain browse closed: no row was chosen, no buffer moves.
    if (window->chosenRowid() == 0) return true;
    // The rows the chosen records join, into their own buffers.
    readJoins(ctx, *def.table, def.joins);
    if (def.detail) readJoins(ctx, *def.detail->table, def.detail->joins);
    return true;
}

RecordPtr chooseRecord(const LookupCall& call, const LookupDefinition& def, QWidget* parent)
{
    DataContext& ctx = call.ctx;
    const Request request = ctx.GLOBALREQUEST;
    const Response response = ctx.GLOBALRESPONSE;
    TableManager& table = ctx.manager(*def.table);
    // Everything the run may change is saved before the request is set. `detailBefore` holds a
    // value exactly when `detail` is not null, which the restore below relies on.
    const TableState before = table.saveState();
    TableManager* detail = def.detail ? &ctx.manager(*def.detail->table) : nullptr;
    const std::optional<TableState> detailBefore = detail ? std::optional(detail->saveState()) : std::nullopt;

    RecordPtr chosen;
    ctx.GLOBALREQUEST = Request::Select;
    if (auto window = makeLookupWindow(call, def, parent)) {
        window->runModal();
        if (!window->completed()) window->reject();
        if (window->completed() && window->chosenRowid() != 0) {
            // The record must be copied before restoreState() overwrites the buffer it sits in.
            // The window is also destroyed at the end of this block, ahead of the restore.
            chosen = makeRecord(*def.table);
            def.table->copyRecord(chosen.get(), table.record());
        }
    }
    table.restoreState(before);
    if (detail) detail->restoreState(*detailBefore);
    ctx.GLOBALREQUEST = request;
    ctx.GLOBALRESPONSE = response;
    return chosen;
}

namespace {

// Puts `text` into a field of `record` as its type holds it; false when it cannot.
bool putText(const TableDecl& decl, void* record, FieldId field, std::string_view text)
{
    const FieldDecl& f = decl.fields[static_cast<std::size_t>(field.index)];
    if (f.type == FieldType::STRING || f.type == FieldType::CSTRING) {
        // Longer text is refused, not cut: in a field of length 5, "ABCDEF" cut to "ABCDE" could
        // find a different record.
        if (text.size() > f.textLength()) return false;
        return setFieldValue(decl, record, field.index, 0, FieldValue(std::string(text)));
    }
    // Fields of other types take a whole decimal number: "12" is stored as 12, while "12a" leaves
    // `ok` false and nothing is written.
    bool ok = false;
    const qlonglong number = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLongLong(&ok);
    return ok && setFieldValue(decl, record, field.index, 0, FieldValue(std::int64_t{number}));
}

// Reads along `key` with the buffer as `fill` leaves it; the buffer, position included, is put back.
RecordPtr readAside(TableManager& table, KeyId key, const std::function<bool(void* record)>& fill)
{
    const TableState before = table.saveState();
    RecordPtr found;
    // Clearing first keeps leftovers of the caller's record out of key components that `fill` does
    // not set. If `fill` returns false nothing is fetched, and the state is restored all the same.
    table.clear();
    if (fill(table.record()) && table.fetch(key) == 0) {
        found = makeRecord(table.decl());
        table.decl().copyRecord(found.get(), table.record());
    }
    table.restoreState(before);
    return found;
}

}  // namespace

RecordPtr findCode(DataContext& ctx, const LookupDefinition& def, const LookupContext& context, std::string_view code)
{
    const std::string_view typed = trimmed(code);
    if (typed.empty() || def.codeKey.index < 0) return nullptr;
    const TableDecl& decl = *def.table;
    TableManager& table = ctx.manager(decl);
    // The conditions read the buffer as the caller left it.
    const std::vector<BrowseCondition> conditions = def.conditions ? def.conditions(context, table)
                                                                   : std::vector<BrowseCondition>{};
    const KeyDecl& key = decl.keys[static_cast<std::size_t>(def.codeKey.index)];
    return readAside(table, def.codeKey, [&](void* record) {
        // Fills the components ahead of the code from the equality conditions. For a key of
        // category and code, with a condition category = 7 and "AB" typed, the fetch looks for 7
        // and "AB". Other comparisons are passed over, and a component without an equality keeps
        // its cleared value. Writing i + 1 < size() avoids the unsigned wrap that size() - 1 would
        // give on an empty list.
        for (std::size_t i = 0; i + 1 < key.components.size(); ++i)
            for (const BrowseCondition& c : conditions)
                if (c.op == Compare::Equal && c.element == 0 && c.field == key.components[i].field)
                    setElementFromSql(decl, record, c.field, 0, c.value);
        return putText(decl, record, def.codeField(), typed);
    });
}

RecordPtr findNumber(DataContext& ctx, const LookupDefinition& def, std::int64_t number)
{
    // Zero stands for no record, so it returns null without touching the buffer.
    if (number == 0 || def.numberKey.index < 0) return nullptr;
    TableManager& table = ctx.manager(*def.table);
    return readAside(table, def.numberKey, [&](void* record) {
        return setFieldValue(*def.table, record, def.number.index, 0, FieldValue(number));
    });
}

}  // namespace vlk::ui

// The one instantiation that the header's extern template declaration refers to under clang;
// without it, units using this vector could fail to link.
template class std::vector<vlk::ui::LookupDetail::Link>;
