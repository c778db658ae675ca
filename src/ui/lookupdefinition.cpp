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
    const LookupContext& context = call.context;

    std::vector<FieldId> masterLinks;
    if (def.detail)
        for (const LookupDetail::Link& l : def.detail->links) masterLinks.push_back(l.master);
    ListSpec built = listSpec(def, masterLinks);

    LookupSetup setup;
    setup.procedure = def.procedure;
    setup.caption = def.caption;
    setup.listTip = def.listTip;
    setup.widthDlu = def.widthDlu;
    setup.heightDlu = def.heightDlu;
    setup.listControl = def.listControl;
    setup.browseOrSelect = def.browseOrSelect;
    if (def.conditions) setup.conditions = def.conditions(context, table);
    setup.settingsFile = call.settingsFile;

    auto window = std::make_unique<LookupWindow>(table, std::move(built.spec), std::move(setup), context, parent);
    if (!def.headerSort) configureView(window->browse(), def, call.settingsFile);
    if (def.closeButton) {
        window->cancelButton()->setText(QStringLiteral("Close"));
        window->cancelButton()->setIcon(appIcon(AppIcon::Close));
    }
    installJoinedCells(ctx, window->model(), def, built.linkAt, def.cells);

    if (def.detail) {
        const LookupDetail& d = *def.detail;
        ListSpec detail = listSpec(d);
        LookupDetailSetup ds;
        ds.listTip = d.listTip;
        ds.listControl = d.listControl;
        ds.focusMaster = d.focusMaster;
        BrowseModel* master = &window->model();
        const std::vector<LookupDetail::Link> links = d.links;
        const std::vector<int> at = built.carriedAt;
        ds.follow = [master, links, at](int row) {
            std::vector<BrowseCondition> out;
            for (std::size_t i = 0; i < links.size(); ++i) {
                if (row < 0 || row >= master->rowCount()) {
                    // No row to follow: a range nothing is in.
                    out.emplace_back(links[i].detail, Compare::Less, std::int64_t{0});
                    out.emplace_back(links[i].detail, Compare::GreaterOrEqual, std::int64_t{0});
                } else {
                    out.emplace_back(links[i].detail, Compare::Equal, master->value(row, at[i]));
                }
            }
            return out;
        };
        BrowseView& view = window->addDetail(ctx.manager(*d.table), std::move(detail.spec), std::move(ds));
        installJoinedCells(ctx, view.model(), d, detail.linkAt);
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
