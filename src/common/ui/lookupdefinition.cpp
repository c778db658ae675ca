/*
 * Turns a lookup's definition into a window and runs it. makeLookupWindow puts the queue, orders,
 * conditions and join links into the kit's setup and adds a cell provider for the columns that
 * come from joined tables. While the list is painted, joined records are read into a cache of
 * their own. runLookup runs the window through the driver or exec(), and after a completed call it
 * fetches the joined records into their tables' buffers.
 */
#include "common/ui/lookupdefinition.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <map>
#include <optional>
#include <memory>

#include "dictionary/globals.h"
#include "dictionary/library.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/inifile.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "ui/browseview.h"
#include "ui/icons.h"

namespace vlk::common {

namespace {

LookupDriver& driver()
{
    static LookupDriver d;
    return d;
}

// The joined values of the rows shown, read once per link value without
// moving the joined tables' buffers.
class JoinCells {
public:
    JoinCells(DataContext& ctx, const LookupDefinition& def) : ctx_(ctx), joins_(def.joins) {}

    SqlValue value(int join, const SqlValue& link, int field)
    {
        // Cached by join index, then by link value. A miss is kept too, as a null pointer, so a
        // link without a record is not queried again at each repaint.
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
            // The pointer is untyped, so its deleter carries the table declaration.
            it = cache.emplace(link, std::shared_ptr<void>(rec.release(), RecordDeleter{j.table})).first;
        }
        // A link that joins nothing gives an empty string whatever the field's type, so shown()
        // takes its text branch.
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
            // A DECIMAL arrives as a whole number of its smallest units: with two places, 1234
            // stands for 12.34.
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

ui::LookupContext currentLookupContext()
{
    const dict::GblData& g = dict::GBL;
    ui::LookupContext c;
    c.category = g.CATEGORY;
    c.breed = g.BRDCODE;
    c.flock = g.FLKNUMB;
    c.animal = g.ANIMNUMB;
    c.lactation = g.LACTNUMB;
    c.sire = g.SIRENUMB;
    c.sendGroup = g.SENDGROUP;
    c.filterType = g.FILTYPE;
    return c;
}

SqlValue storedText(const TableDecl& decl, FieldId field, std::string_view text)
{
    const std::size_t length = decl.fields[static_cast<std::size_t>(field.index)].textLength();
    return std::string(clip(assignString(text, length)));
}

std::unique_ptr<ui::LookupWindow> makeLookupWindow(DataContext& ctx, const LookupDefinition& def, QWidget* parent)
{
    TableManager& table = ctx.manager(*def.table);
    // One copy of the globals serves both the conditions and the window, so the two work on the
    // same values.
    const ui::LookupContext context = currentLookupContext();

    ui::BrowseSpec spec;
    spec.format = ListFormat::parse(def.format);
    spec.orders = def.orders;
    // A joined or supplied entry still takes a slot, though the table's own field does not fill
    // it, so positions in the queue stay equal to those in def.queue.
    for (const LookupField& f : def.queue)
        spec.queue.push_back(f.join < 0 && f.field >= 0 ? ui::BrowseField(FieldId{f.field}) : ui::BrowseField::supplied());
    // Each join's link field rides in the queue, where the list reads it.
    std::vector<int> linkAt;
    // A link the definition already lists is reused; otherwise it is appended. With five entries
    // in the queue and an unlisted link, the link gets position 5. linkAt stays parallel to
    // def.joins.
    for (const LookupJoin& j : def.joins) {
        int at = -1;
        for (std::size_t q = 0; q < def.queue.size(); ++q)
            if (def.queue[q].join < 0 && def.queue[q].field == j.link.index) at = static_cast<int>(q);
        if (at < 0) {
            at = static_cast<int>(spec.queue.size());
            spec.queue.emplace_back(j.link);
        }
        linkAt.push_back(at);
    }

    ui::LookupSetup setup;
    setup.procedure = def.procedure;
    setup.caption = def.caption;
    setup.listTip = def.listTip;
    setup.widthDlu = def.widthDlu;
    setup.heightDlu = def.heightDlu;
    // Called before the window is built, so the conditions read the table's buffer before the
    // window can touch it.
    if (def.conditions) setup.conditions = def.conditions(context, table);
    if (IniFile* settings = dict::currentSettingsFile(); settings) setup.settingsFile = settings->path();

    auto window = std::make_unique<ui::LookupWindow>(table, std::move(spec), std::move(setup), context, parent);
    if (!def.headerSort) {
        window->browse().table()->horizontalHeader()->setSectionsClickable(false);
        window->browse().setSortSettings({}, {});
        window->browse().clearHeaderSort();
    }
    if (def.closeButton) {
        window->cancelButton()->setText(QStringLiteral("Close"));
        window->cancelButton()->setIcon(ui::appIcon(ui::AppIcon::Close));
    }

    const bool joined = std::any_of(def.queue.begin(), def.queue.end(), [](const LookupField& f) { return f.join >= 0; });
    if (joined || def.cells) {
        // The provider outlives this function, so it holds copies of the queue, the joins and
        // linkAt, and a share of the cache. The cache refers to ctx, which must therefore outlive
        // the window.
        auto cells = std::make_shared<JoinCells>(ctx, def);
        const std::vector<int> columnFields = window->model().format().columnFields();
        const std::vector<LookupField> queue = def.queue;
        auto extra = def.cells;
        const std::vector<LookupJoin> joins = def.joins;
        ui::BrowseModel* model = &window->model();
        model->setCellProvider([=](int row, int column, int role) -> std::optional<QVariant> {
            // The definition's own cells come first and for whatever role is asked; nullopt passes
            // the cell on to the joined values.
            if (extra) {
                if (auto v = extra(*model, row, column, role)) return v;
            }
            if (role != Qt::DisplayRole || column < 0 || column >= static_cast<int>(columnFields.size()))
                return std::nullopt;
            // The column gives a queue position, the entry there names the join, and linkAt tells
            // where in the same row the link value lies.
            const int q = columnFields[static_cast<std::size_t>(column)];
            if (q < 0 || q >= static_cast<int>(queue.size()) || queue[static_cast<std::size_t>(q)].join < 0)
                return std::nullopt;
            const LookupField& f = queue[static_cast<std::size_t>(q)];
            const SqlValue link = model->value(row, linkAt[static_cast<std::size_t>(f.join)]);
            const SqlValue v = cells->value(f.join, link, f.field);
            const TableDecl& joined = *joins[static_cast<std::size_t>(f.join)].table;
            return QVariant(shown(v, joined.fields[static_cast<std::size_t>(f.field)],
                                  model->format().columns[static_cast<std::size_t>(column)].picture));
        });
    }
    // Runs last, so it finds the buttons, the sort settings and the cell provider in place and can
    // change them.
    if (def.dress) def.dress(*window, ctx);
    return window;
}

bool runLookup(DataContext& ctx, const LookupDefinition& def, QWidget* parent)
{
    auto window = makeLookupWindow(ctx, def, parent);
    if (driver())
        driver()(*window);
    else
        window->exec();
    // A window left without a response reports cancelled, buffer restored.
    if (!window->completed()) {
        window->reject();
        return false;
    }
    // The rows the chosen record joins, into their own buffers.
    TableManager& table = ctx.manager(*def.table);
    for (const LookupJoin& j : def.joins) {
        TableManager& m = ctx.manager(*j.table);
        // The chosen record is in the lookup table's buffer by now, and its link field picks the
        // joined one. Of several matches the first is fetched; with none, or after a failed query,
        // the buffer is cleared so that an earlier record cannot pass for the joined one.
        const SqlValue link = elementSqlValue(*def.table, table.record(), j.link.index, 0);
        auto rows = m.rowidsWhere(j.key.index, {link});
        if (rows && !rows->empty())
            m.fetchRowid(rows->front());
        else
            m.clear();
    }
    return true;
}

void setLookupDriver(LookupDriver d)
{
    driver() = std::move(d);
}

}  // namespace vlk::common
