#include "ui/lookupdefinition.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <map>
#include <optional>
#include <memory>

#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "ui/browseview.h"
#include "ui/icons.h"

namespace vlk::ui {

namespace {

// The joined values of the rows shown, read once per link value without
// moving the joined tables' buffers.
class JoinCells {
public:
    JoinCells(DataContext& ctx, std::vector<LookupJoin> joins) : ctx_(ctx), joins_(std::move(joins)) {}

    SqlValue value(int join, const SqlValue& link, int field)
    {
        auto& cache = cache_[join];
        auto it = cache.find(link);
        if (it == cache.end()) {
            const LookupJoin& j = joins_[static_cast<std::size_t>(join)];
            TableManager& m = ctx_.manager(*j.table);
            RecordPtr rec = makeRecord(*j.table);
            bool found = false;
            if (auto rows = m.rowidsWhere(j.key.index, {link}); rows && !rows->empty())
                found = m.readStored(rows->front(), rec.get()) == 0;
            if (!found) rec.reset();
            it = cache.emplace(link, std::shared_ptr<void>(rec.release(), RecordDeleter{j.table})).first;
        }
        if (!it->second) return std::string();
        return elementSqlValue(*joins_[static_cast<std::size_t>(join)].table, it->second.get(), field, 0);
    }

private:
    DataContext& ctx_;
    std::vector<LookupJoin> joins_;
    std::map<int, std::map<SqlValue, std::shared_ptr<void>>> cache_;
};

// As the list shows its own fields: through the column's picture, without surrounding blanks.
QString shown(const SqlValue& v, const FieldDecl& field, const std::string& picture)
{
    const std::optional<Picture> p = picture.empty() ? std::nullopt : Picture::parse(picture);
    std::string out;
    if (const auto* s = std::get_if<std::string>(&v)) {
        out = p ? p->format(*s) : *s;
    } else if (const auto* i = std::get_if<std::int64_t>(&v)) {
        if (field.type == FieldType::DECIMAL) {
            const Decimal d = Decimal::fromUnits(*i, field.places);
            out = p ? p->format(d) : d.toString();
        } else {
            out = p ? p->format(*i) : std::to_string(*i);
        }
    } else {
        out = p ? p->format(std::get<double>(v)) : QString::number(std::get<double>(v)).toStdString();
    }
    return QString::fromStdString(out).trimmed();
}

}  // namespace

SqlValue storedText(const TableDecl& decl, FieldId field, std::string_view text)
{
    const std::size_t length = decl.fields[static_cast<std::size_t>(field.index)].textLength();
    return std::string(clip(assignString(text, length)));
}

namespace {

struct BuiltSpec {
    BrowseSpec spec;
    std::vector<int> linkAt;     // the queue index of each join's link field
    std::vector<int> carriedAt;  // the queue index of each field of `carried`
};

// The browse spec of a list: its queue, then each join's link field and each
// field of `carried` that the queue does not already hold.
BuiltSpec buildSpec(const std::string& format, const std::vector<LookupField>& queue,
                    const std::vector<LookupJoin>& joins, std::vector<BrowseOrder> orders,
                    const std::vector<FieldId>& carried = {})
{
    BuiltSpec b;
    b.spec.format = ListFormat::parse(format);
    b.spec.orders = std::move(orders);
    for (const LookupField& f : queue)
        b.spec.queue.push_back(f.join < 0 && f.field >= 0 ? BrowseField(FieldId{f.field}) : BrowseField::supplied());
    auto at = [&](FieldId field) {
        for (std::size_t q = 0; q < queue.size(); ++q)
            if (queue[q].join < 0 && queue[q].field == field.index) return static_cast<int>(q);
        for (std::size_t q = queue.size(); q < b.spec.queue.size(); ++q)
            if (b.spec.queue[q].field == field.index) return static_cast<int>(q);
        b.spec.queue.emplace_back(field);
        return static_cast<int>(b.spec.queue.size()) - 1;
    };
    for (const LookupJoin& j : joins) b.linkAt.push_back(at(j.link));
    for (FieldId f : carried) b.carriedAt.push_back(at(f));
    return b;
}

// Shows the joined fields of a list's queue, and what `extra` supplies.
void installCells(DataContext& ctx, BrowseModel& model, const std::vector<LookupField>& queue,
                  const std::vector<LookupJoin>& joins, const std::vector<int>& linkAt,
                  std::function<std::optional<QVariant>(const BrowseModel&, int, int, int)> extra)
{
    const bool joined = std::any_of(queue.begin(), queue.end(), [](const LookupField& f) { return f.join >= 0; });
    if (!joined && !extra) return;
    auto cells = std::make_shared<JoinCells>(ctx, joins);
    const std::vector<int> columnFields = model.format().columnFields();
    BrowseModel* m = &model;
    model.setCellProvider([=](int row, int column, int role) -> std::optional<QVariant> {
        if (extra) {
            if (auto v = extra(*m, row, column, role)) return v;
        }
        if (role != Qt::DisplayRole || column < 0 || column >= static_cast<int>(columnFields.size()))
            return std::nullopt;
        const int q = columnFields[static_cast<std::size_t>(column)];
        if (q < 0 || q >= static_cast<int>(queue.size()) || queue[static_cast<std::size_t>(q)].join < 0)
            return std::nullopt;
        const LookupField& f = queue[static_cast<std::size_t>(q)];
        const SqlValue link = m->value(row, linkAt[static_cast<std::size_t>(f.join)]);
        const SqlValue v = cells->value(f.join, link, f.field);
        const TableDecl& decl = *joins[static_cast<std::size_t>(f.join)].table;
        return QVariant(shown(v, decl.fields[static_cast<std::size_t>(f.field)],
                              m->format().columns[static_cast<std::size_t>(column)].picture));
    });
}

// The rows the record in `decl`'s buffer joins, into their own buffers.
void readJoins(DataContext& ctx, const TableDecl& decl, const std::vector<LookupJoin>& joins)
{
    TableManager& table = ctx.manager(decl);
    for (const LookupJoin& j : joins) {
        TableManager& m = ctx.manager(*j.table);
        const SqlValue link = elementSqlValue(decl, table.record(), j.link.index, 0);
        auto rows = m.rowidsWhere(j.key.index, {link});
        if (rows && !rows->empty())
            m.fetchRowid(rows->front());
        else
            m.clear();
    }
}

}  // namespace

std::unique_ptr<LookupWindow> makeLookupWindow(const LookupCall& call, const LookupDefinition& def, QWidget* parent)
{
    DataContext& ctx = call.ctx;
    TableManager& table = ctx.manager(*def.table);
    const LookupContext& context = call.context;

    std::vector<FieldId> masterLinks;
    if (def.detail)
        for (const LookupDetail::Link& l : def.detail->links) masterLinks.push_back(l.master);
    BuiltSpec built = buildSpec(def.format, def.queue, def.joins, def.orders, masterLinks);
    built.spec.locatorPrompt = def.locatorPrompt;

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
    if (!def.headerSort) {
        window->browse().table()->horizontalHeader()->setSectionsClickable(false);
        window->browse().setSortSettings({}, {});
        window->browse().clearHeaderSort();
    }
    if (def.closeButton) {
        window->cancelButton()->setText(QStringLiteral("Close"));
        window->cancelButton()->setIcon(appIcon(AppIcon::Close));
    }
    installCells(ctx, window->model(), def.queue, def.joins, built.linkAt, def.cells);

    if (def.detail) {
        const LookupDetail& d = *def.detail;
        BuiltSpec detail = buildSpec(d.format, d.queue, d.joins, {d.order});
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
        installCells(ctx, view.model(), d.queue, d.joins, detail.linkAt, {});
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
