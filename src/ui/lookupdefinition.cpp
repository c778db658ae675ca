#include "ui/lookupdefinition.h"

#include <QPushButton>
#include <QTableView>

#include <memory>

#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "ui/browseview.h"
#include "ui/icons.h"

namespace vlk::ui {

SqlValue storedText(const TableDecl& decl, FieldId field, std::string_view text)
{
    const std::size_t length = decl.fields[static_cast<std::size_t>(field.index)].textLength();
    return std::string(clip(assignString(text, length)));
}

std::unique_ptr<LookupWindow> makeLookupWindow(const LookupCall& call, const LookupDefinition& def, QWidget* parent)
{
    DataContext& ctx = call.ctx;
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
        installJoinedCells(ctx, view.model(), d);
        if (view.model().headerSortColumn() < 0) view.restoreHeaderSort();
    }
    if (def.dress) def.dress(*window, ctx);
    return window;
}

bool runLookup(const LookupCall& call, const LookupDefinition& def, QWidget* parent)
{
    DataContext& ctx = call.ctx;
    auto window = makeLookupWindow(call, def, parent);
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

}  // namespace vlk::ui
