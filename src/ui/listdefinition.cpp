#include "ui/listdefinition.h"
#include "ui/icons.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"

namespace vlk::ui {

namespace {

// The joined values of the rows shown, read once per link value without
// moving the joined tables' buffers. A value not read yet is read together
// with those of the rows after it (`around`), one query for a page of rows;
// joins that read one table by one key (the aliases of a code table, each
// over a field of its own) share their values and that query.
class JoinCells {
public:

    JoinCells(DataContext& ctx, std::vector<ListJoin> joins) : ctx_(ctx), joins_(std::move(joins))
    {
        std::map<std::pair<const TableDecl*, int>, int> shared;
        for (std::size_t j = 0; j < joins_.size(); ++j) {
            const TableDecl& decl = *joins_[j].table;
            const TableDecl& main = decl.main();
            // An alias shares its main table's record and keys, so their rows are the same.
            const bool sameRows = decl.fields.data() == main.fields.data() && decl.keys.data() == main.keys.data();
            const auto key = std::pair{sameRows ? &main : &decl, joins_[j].key.index};
            const auto [at, added] = shared.emplace(key, static_cast<int>(members_.size()));
            if (added) members_.emplace_back();
            group_.push_back(at->second);
            members_[static_cast<std::size_t>(at->second)].push_back(static_cast<int>(j));
        }
        cache_.resize(members_.size());
    }

    // `around(join)` gives the link values of the rows read with the one wanted, for a join.
    template <class Around>
    SqlValue value(int join, const SqlValue& link, int field, const Around& around)
    {
        const int group = group_[static_cast<std::size_t>(join)];
        auto& cache = cache_[static_cast<std::size_t>(group)];
        auto it = cache.find(link);
        if (it == cache.end()) {
            std::vector<Wanted> reads{{group, join, wantedOf(group, &link, around)}};
            // Where reads made together save waits (a server), the other
            // tables' values of the same rows come with it, unless a join
            // links through another's record and its values are not known yet.
            if (ctx_.manager(*joins_[static_cast<std::size_t>(join)].table).readsTogetherSaveWaits())
                for (std::size_t other = 0; other < members_.size(); ++other) {
                    const auto& members = members_[other];
                    const bool direct = std::all_of(members.begin(), members.end(), [&](int m) {
                        return joins_[static_cast<std::size_t>(m)].through < 0;
                    });
                    if (static_cast<int>(other) == group || !direct) continue;
                    std::vector<SqlValue> wanted = wantedOf(static_cast<int>(other), nullptr, around);
                    if (!wanted.empty()) reads.push_back({static_cast<int>(other), members.front(), std::move(wanted)});
                }
            read(reads);
            it = cache.find(link);
        }
        if (!it->second) return std::string();
        return elementSqlValue(*joins_[static_cast<std::size_t>(join)].table, it->second.get(), field, 0);
    }

    // What was read goes once the list is read anew: a joined record changed meanwhile shows as stored now.
    void forget()
    {
        for (auto& cache : cache_) cache.clear();
    }

private:
    // The link values of a group to read: `link` and those of the rows
    // `around` gives that are not read yet, sorted, each once.
    template <class Around>
    std::vector<SqlValue> wantedOf(int group, const SqlValue* link, const Around& around) const
    {
        const auto& cache = cache_[static_cast<std::size_t>(group)];
        std::vector<SqlValue> wanted;
        if (link) wanted.push_back(*link);
        for (const int member : members_[static_cast<std::size_t>(group)])
            for (SqlValue& v : around(member))
                if (cache.count(v) == 0) wanted.push_back(std::move(v));
        std::sort(wanted.begin(), wanted.end());
        wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
        return wanted;
    }

    struct Wanted {
        int group;
        int join;   // read through this join's table and key
        std::vector<SqlValue> links;
    };

    // The groups' values read together, each into its cache.
    void read(const std::vector<Wanted>& wanted)
    {
        std::vector<RecordPtr> records;
        std::vector<TableManager::FirstOfEach> reads;
        for (const Wanted& w : wanted) {
            const ListJoin& j = joins_[static_cast<std::size_t>(w.join)];
            const TableDecl& decl = *j.table;
            auto& cache = cache_[static_cast<std::size_t>(w.group)];
            records.push_back(makeRecord(decl));
            void* rec = records.back().get();
            reads.push_back({&ctx_.manager(decl), j.key.index, w.links, rec,
                             [&decl, &cache, &w, rec](std::size_t i) {
                                 RecordPtr kept = makeRecord(decl);
                                 decl.copyRecord(kept.get(), rec);
                                 cache.emplace(w.links[i], std::shared_ptr<void>(kept.release(), RecordDeleter{&decl}));
                             }});
        }
        TableManager::readFirstOfEachTogether(reads);
        // A value no record holds (or that could not be read) shows empty.
        for (const Wanted& w : wanted)
            for (const SqlValue& link : w.links) cache_[static_cast<std::size_t>(w.group)].emplace(link, nullptr);
    }

    DataContext& ctx_;
    std::vector<ListJoin> joins_;
    std::vector<int> group_;                  // per join, the joins it shares its reads with
    std::vector<std::vector<int>> members_;   // per group, its joins
    std::vector<std::map<SqlValue, std::shared_ptr<void>>> cache_;   // per group
};

// The rows whose joined values are read together with a row's: about
// what a list shows at once.
constexpr int JoinBatchRows = 32;

// "SelX: field WRK9.SELECTED", for the refusals.
std::string listFieldName(const ListDefinition& def, FieldId field, int join)
{
    const TableDecl* decl = def.table;
    if (join >= 0 && join < static_cast<int>(def.joins.size())) decl = def.joins[static_cast<std::size_t>(join)].table;
    std::string name = decl ? std::string(decl->label) + "." : std::string("join " + std::to_string(join) + ".");
    if (decl && field.index >= 0 && field.index < static_cast<int>(decl->fields.size()))
        name += decl->fields[static_cast<std::size_t>(field.index)].name;
    else
        name += "#" + std::to_string(field.index);
    return def.procedure + ": field " + name;
}

}  // namespace

int ListDefinition::columnOf(FieldId field, int join) const
{
    const std::vector<int> columns = ListFormat::parse(format).columnFields();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const int q = columns[c];
        if (q >= 0 && q < static_cast<int>(queue.size()) && queue[static_cast<std::size_t>(q)].names(field, join))
            return static_cast<int>(c);
    }
    throw std::invalid_argument(listFieldName(*this, field, join) + " is shown in no column of the list");
}

int ListDefinition::columnOfElement(FieldId field, int element, int join) const
{
    const std::vector<int> columns = ListFormat::parse(format).columnFields();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const int q = columns[c];
        if (q < 0 || q >= static_cast<int>(queue.size())) continue;
        const ListField& f = queue[static_cast<std::size_t>(q)];
        if (f.names(field, join) && f.element == element) return static_cast<int>(c);
    }
    throw std::invalid_argument(listFieldName(*this, field, join) + "[" + std::to_string(element) +
                                "] is shown in no column of the list");
}

void ListDefinition::requireQueued(FieldId field, int join) const
{
    const bool queued = std::any_of(queue.begin(), queue.end(),
                                    [&](const ListField& f) { return !f.drawn && f.names(field, join); });
    if (!queued) throw std::invalid_argument(listFieldName(*this, field, join) + " is not in the list's queue");
}

std::string groupedListFormat(const std::vector<HeadedColumn>& columns)
{
    const auto cell = [](const HeadedColumn& c) {
        const int width = c.header.empty() ? 0 : c.chars * 4 + 6;
        return std::to_string(width) + "L(2)|M~" + std::string(c.header) + "~C(0)@" + std::string(c.picture) + "@";
    };
    std::string format;
    for (std::size_t i = 0; i < columns.size();) {
        if (columns[i].group.empty()) {
            format += cell(columns[i++]);
            continue;
        }
        const std::string_view group = columns[i].group;
        format += "[";
        for (; i < columns.size() && columns[i].group == group; ++i) format += cell(columns[i]);
        format += "]|M~" + std::string(group) + "~C(0)";
    }
    return format;
}

std::vector<ListField> listQueueOf(const std::vector<HeadedColumn>& columns)
{
    std::vector<ListField> queue;
    for (const HeadedColumn& c : columns) queue.emplace_back(c.field);
    return queue;
}

BrowseSpec listSpec(const ListDefinition& def, const std::vector<FieldId>& carried)
{
    BrowseSpec spec;
    spec.format = ListFormat::parse(def.format);
    spec.orders = def.orders;
    spec.sortColours = def.sortColours;
    const auto& queue = def.queue;
    for (const ListField& f : queue)
        spec.queue.push_back(f.join < 0 && !f.drawn ? BrowseField(FieldId{f.field}, f.element) : BrowseField::supplied());
    auto read = [&](FieldId field) {
        const bool held = std::any_of(spec.queue.begin(), spec.queue.end(),
                                      [&](const BrowseField& f) { return f.field == field.index && f.element == 0; });
        if (!held) spec.queue.emplace_back(field);
    };
    for (const ListJoin& j : def.joins)
        if (j.through < 0) read(j.link);
    for (FieldId f : carried) read(f);
    return spec;
}

void configureView(BrowseView& view, const ListDefinition& def, const std::filesystem::path& settingsFile)
{
    view.table()->setToolTip(def.listTip);
    view.table()->setStatusTip(def.listTip);
    // Each list of a window keeps its own: a window's lists over other tables
    // share its section and often its control number.
    view.keepColumnLayout(settingsFile, def.procedure,
                          "ColumnWidths_" + std::to_string(def.listControl) +
                              (def.table ? "_" + std::string(def.table->label) : std::string()));
    if (def.headerSort) {
        if (def.headerSortKept)
            view.setSortSettings(settingsFile, def.procedure, def.listControl);
        else
            view.setSortSettings({}, {});
    } else {
        view.table()->horizontalHeader()->setSectionsClickable(false);
        if (QTableView* fixed = view.frozenTable()) fixed->horizontalHeader()->setSectionsClickable(false);
        view.setSortSettings({}, {});
        view.clearHeaderSort();
    }
}

QString nothingToChooseText()
{
    return QStringLiteral("There are no records to choose from.");
}

QIcon listMark(ListMark mark)
{
    if (mark == ListMark::Tick) return standardIcon(QStyle::SP_DialogApplyButton);
    QPixmap red(12, 12);
    red.fill(Qt::transparent);
    QPainter paint(&red);
    paint.setRenderHint(QPainter::Antialiasing);
    paint.setPen(Qt::darkRed);
    paint.setBrush(Qt::red);
    paint.drawEllipse(1, 1, 10, 10);
    return QIcon(red);
}

QIcon letterMark(QChar letter, const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 14, 14);
    p.setPen(colour.lightness() > 150 ? Qt::black : Qt::white);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QString(letter));
    return QIcon(pixmap);
}

namespace {

// What a queue entry of a row holds, a joined field's value read through its join.
using QueuedValue = std::function<SqlValue(const BrowseModel&, int row, int queued)>;

// The icon columns' cells: the value's icon in place of its text; `fields`
// holds the queue entry of each list column.
std::function<std::optional<QVariant>(const BrowseModel&, int, int, int)> iconCells(const ListDefinition& def,
                                                                                     const std::vector<int>& fields,
                                                                                     QueuedValue valueOf)
{
    if (def.icons.empty()) return {};
    // Each icon column with the queue entry it reads (an array's element among them).
    struct Column {
        int at;
        int queued;
        bool drawn;
        ListIcon icon;
    };
    std::vector<Column> columns;
    for (const ListIcon& icon : def.icons) {
        const int at = def.columnOfElement(icon.field, icon.element, icon.join);
        const int queued = fields[static_cast<std::size_t>(at)];
        columns.push_back({at, queued, def.queue[static_cast<std::size_t>(queued)].drawn, icon});
    }
    return [columns, valueOf](const BrowseModel& model, int row, int column, int role) -> std::optional<QVariant> {
        for (const auto& [at, queued, drawn, icon] : columns) {
            if (at != column) continue;
            if (role == Qt::DisplayRole) return QVariant(QString());
            if (role != Qt::DecorationRole) return std::nullopt;
            // A drawn column reads the field where the queue carries it.
            const SqlValue value = drawn ? model.value(row, icon.field) : valueOf(model, row, queued);
            if (const auto* number = std::get_if<std::int64_t>(&value)) {
                for (const auto& [held, shown] : icon.icons)
                    if (*number == held) return QVariant(shown);
            } else if (const auto* text = std::get_if<std::string>(&value)) {
                const QString held = QString::fromStdString(*text).trimmed();
                for (const auto& [value, shown] : icon.textIcons)
                    if (held == value) return QVariant(shown);
            }
            return QVariant();
        }
        return std::nullopt;
    };
}

}  // namespace

void installJoinedCells(DataContext& ctx, BrowseModel& model, const ListDefinition& def,
                        std::function<std::optional<QVariant>(const BrowseModel&, int, int, int)> extra)
{
    const std::vector<ListField>& queue = def.queue;
    const std::vector<ListJoin>& joins = def.joins;
    const bool joined = std::any_of(queue.begin(), queue.end(), [](const ListField& f) { return f.join >= 0; });
    const std::vector<int> columnFields = model.format().columnFields();
    if (!joined && !extra && def.icons.empty()) return;
    auto cells = std::make_shared<JoinCells>(ctx, joins);
    QObject::connect(&model, &QAbstractItemModel::modelAboutToBeReset, &model, [cells] { cells->forget(); });
    // Each column's picture, parsed once rather than for every cell drawn.
    auto pictures = std::make_shared<std::vector<std::optional<Picture>>>();
    for (const ListColumn& c : model.format().columns)
        pictures->push_back(c.picture.empty() ? std::nullopt : Picture::parse(c.picture));
    BrowseModel* m = &model;
    // Where the queue holds each join's link of the list's table (-1: asked by field as it is drawn).
    std::vector<int> linkAt(joins.size(), -1);
    for (std::size_t j = 0; j < joins.size(); ++j) {
        if (joins[j].through >= 0) continue;
        const auto at = std::find_if(model.spec().queue.begin(), model.spec().queue.end(), [&](const BrowseField& f) {
            return f.field == joins[j].link.index && f.element == 0;
        });
        if (at != model.spec().queue.end()) linkAt[j] = static_cast<int>(at - model.spec().queue.begin());
    }
    // The value a join is read by: the row's field, or an earlier join's;
    // and those of the rows from `row` on, read with it. The closures below
    // own the function, so the reads they start may call it by its address.
    auto linkOf = std::make_shared<std::function<SqlValue(const BrowseModel&, int, int)>>();
    const auto around = [link = linkOf.get()](const BrowseModel& bm, int row) {
        return [&bm, row, link](int join) {
            std::vector<SqlValue> links;
            const int last = std::min(bm.rowCount(), row + JoinBatchRows);
            for (int r = std::max(row, 0); r < last; ++r) links.push_back((*link)(bm, r, join));
            return links;
        };
    };
    *linkOf = [cells, joins, linkAt, around, link = linkOf.get()](const BrowseModel& bm, int row, int join) -> SqlValue {
        const ListJoin& j = joins[static_cast<std::size_t>(join)];
        if (j.through < 0) {
            const int at = linkAt[static_cast<std::size_t>(join)];
            return at >= 0 ? bm.value(row, at) : bm.value(row, j.link);
        }
        return cells->value(j.through, (*link)(bm, row, j.through), j.link.index, around(bm, row));
    };
    // A joined column sorts and locates on the joined field's stored value.
    for (std::size_t c = 0; c < columnFields.size(); ++c) {
        const int q = columnFields[c];
        if (q < 0 || q >= static_cast<int>(queue.size())) continue;
        const ListField f = queue[static_cast<std::size_t>(q)];
        if (f.join < 0 || f.drawn) continue;
        // The joins from the list's table to the field's, first to last.
        std::vector<BrowseJoinStep> steps;
        for (int at = f.join; at >= 0; at = joins[static_cast<std::size_t>(at)].through) {
            const ListJoin& j = joins[static_cast<std::size_t>(at)];
            steps.insert(steps.begin(), BrowseJoinStep{j.table, j.key, j.link});
        }
        model.setColumnSource(static_cast<int>(c), std::move(steps), FieldId{f.field});
    }
    const auto icons = iconCells(def, columnFields, [cells, queue, linkOf, around](const BrowseModel& bm, int row,
                                                                                    int queued) {
        const ListField& f = queue[static_cast<std::size_t>(queued)];
        if (f.join < 0) return bm.value(row, queued);
        return cells->value(f.join, (*linkOf)(bm, row, f.join), f.field, around(bm, row));
    });
    model.setCellProvider([=](int row, int column, int role) -> std::optional<QVariant> {
        if (extra) {
            if (auto v = extra(*m, row, column, role)) return v;
        }
        if (icons) {
            if (auto v = icons(*m, row, column, role)) return v;
        }
        if (role != Qt::DisplayRole || column < 0 || column >= static_cast<int>(columnFields.size()))
            return std::nullopt;
        const int q = columnFields[static_cast<std::size_t>(column)];
        if (q < 0 || q >= static_cast<int>(queue.size()) || queue[static_cast<std::size_t>(q)].join < 0)
            return std::nullopt;
        const ListField& f = queue[static_cast<std::size_t>(q)];
        const SqlValue v = cells->value(f.join, (*linkOf)(*m, row, f.join), f.field, around(*m, row));
        const TableDecl& decl = *joins[static_cast<std::size_t>(f.join)].table;
        return QVariant(cellText(v, decl.fields[static_cast<std::size_t>(f.field)],
                                 (*pictures)[static_cast<std::size_t>(column)]));
    });
}

void readJoins(DataContext& ctx, const TableDecl& decl, const std::vector<ListJoin>& joins)
{
    for (const ListJoin& j : joins) {
        TableManager& m = ctx.manager(*j.table);
        const TableDecl& from = j.through < 0 ? decl : *joins[static_cast<std::size_t>(j.through)].table;
        const SqlValue link = elementSqlValue(from, ctx.manager(from).record(), j.link.index, 0);
        auto rows = m.rowidsWhere(j.key.index, {link});
        // A join that cannot be read is said, never shown as no related row.
        if (!rows) ctx.errors().port().tellUnansweredRead();
        if (rows && !rows->empty())
            m.fetchRowid(rows->front());
        else
            m.clear();
    }
}

}  // namespace vlk::ui

template class std::vector<vlk::ui::ListJoin>;
template class std::vector<vlk::ui::ListIcon>;
