// BrwInFlockFemaleRecords, BrwInFlockMaleRecords and BrwInFlockAnimalRecords:
// one list window over the rows an in-flock build left in the window's own
// work table, made from the list's setup (its columns with their icons, sort
// tabs and locators, toolbar, popup and counters). The filter the user keeps
// rebuilds the table; Refresh builds it again; Edit runs the master record
// form of the highlighted animal; the female and all-animal lists export
// through a report layout and offer the day's potential problems.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/textutils.h"
#include "common/ui/animalrecordpopup.h"
#include "common/ui/lookupcall.h"
#include "common/ui/reportlookups.h"
#include "common/ui/selanimalfilters.h"
#include "devices/ui/hftagreader.h"
#include "devices/ui/lftagreader.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/globals.h"
#include "inflock/inflockexport.h"
#include "inflock/inflocklist.h"
#include "inflock/ui/inflockwindows.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "ui/qtstring.h"
#include "ui/singlerecordform.h"

namespace vlk::inflock {

using namespace vlk::dict;

namespace {

// The animal's master record, joined to every row by its number.
constexpr int kMasterJoin = 0;

// A column's header is its group's over its own: the text before the last
// " / " and the text after it.
std::pair<std::string_view, std::string_view> splitHeader(std::string_view header)
{
    const std::size_t at = header.rfind(" / ");
    if (at == std::string_view::npos) return {{}, header};
    return {header.substr(0, at), header.substr(at + 3)};
}

// The characters a column shows of its values: its picture's, or the
// field's own; long texts (names, comments) are cut to a readable width, the
// user widens the column for the rest.
int valueChars(std::string_view picture, const FieldDecl& field)
{
    constexpr int widest = 30;
    if (const auto p = Picture::parse(picture)) {
        if (p->kind() == PictureKind::Date) return static_cast<int>(p->format(Date::fromYmd(2000, 12, 31)).size());
        if (p->width() > 0) return std::min(p->width(), widest);
    }
    return static_cast<int>(std::min<std::size_t>(field.textLength(), widest));
}

const FieldDecl& fieldOf(const ListSetup& setup, const ListColumn& c)
{
    const TableDecl& decl = c.master ? ADATA01A_decl : *setup.workTable;
    return decl.fields[static_cast<std::size_t>(c.field.index)];
}

std::string escapedHeader(std::string_view header)
{
    std::string out;
    for (const char ch : header) {
        if (ch == '~') continue;
        out += ch;
    }
    return out;
}

// The list format of the setup's columns: a column's group stands over the
// columns after it that share it, and the leading fixed columns stay in
// place when the list scrolls sideways.
std::string listFormat(const ListSetup& setup)
{
    std::string format;
    const auto columns = setup.columns;
    for (std::size_t i = 0; i < columns.size();) {
        const auto [group, header] = splitHeader(columns[i].header);
        std::size_t end = i + 1;
        if (!group.empty())
            while (end < columns.size() && splitHeader(columns[end].header).first == group) ++end;
        bool fixed = false;
        std::string cells;
        int groupChars = 0;
        for (std::size_t c = i; c < end; ++c) {
            const ListColumn& col = columns[c];
            const std::string_view own = splitHeader(col.header).second;
            const int chars = std::max(valueChars(col.picture, fieldOf(setup, col)), static_cast<int>(own.size()));
            // A column without a header is the row's own number, carried unseen.
            const int width = own.empty() ? 0 : chars * 4 + 6 + (col.icons.empty() ? 0 : 12);
            groupChars += chars;
            fixed = fixed || col.fixed;
            cells += std::to_string(width) + (col.centred ? "C" : "L") + "(2)|M" + (col.fixed ? "F" : "") + "~" +
                     escapedHeader(own) + "~C(0)";
            if (!col.picture.empty()) cells += "@" + std::string(col.picture.substr(1)) + "@";
        }
        if (group.empty()) {
            format += cells;
        } else {
            const int width = std::max(groupChars * 4, static_cast<int>(group.size()) * 4 + 6);
            format += "[" + cells + "](" + std::to_string(width) + ")|M" + (fixed ? "F" : "") + "~" +
                      escapedHeader(group) + "~C(0)";
        }
        i = end;
    }
    return format;
}

// The row's field named `name` (every in-flock table has the animal's number
// and birth date).
FieldId rowField(const ListSetup& setup, std::string_view name)
{
    return FieldId{findField(*setup.workTable, name)};
}

std::vector<ui::ListField> listQueue(const ListSetup& setup)
{
    std::vector<ui::ListField> queue;
    for (const ListColumn& c : setup.columns)
        queue.push_back(c.master ? ui::ListField(kMasterJoin, c.field) : ui::ListField(c.field));
    for (const std::string_view name : {"ANIMNUMB", "BRTDATE"}) {
        const FieldId field = rowField(setup, name);
        const bool queued = std::any_of(queue.begin(), queue.end(),
                                        [&](const ui::ListField& f) { return f.names(field, -1); });
        if (!queued) queue.emplace_back(field);
    }
    return queue;
}

ui::LocatorKind locatorKind(Locator locator)
{
    switch (locator) {
    case Locator::Entry: return ui::LocatorKind::Entry;
    case Locator::Incremental: return ui::LocatorKind::Incremental;
    case Locator::Step: break;
    }
    return ui::LocatorKind::Step;
}

std::vector<ui::BrowseOrder> listOrders(const ListSetup& setup)
{
    std::vector<ui::BrowseOrder> orders;
    for (const SortOrder& o : setup.orders)
        orders.push_back(ui::BrowseOrder{ui::fromUtf8(o.tab), o.key, locatorKind(o.locator), o.field.index, {},
                                         ui::fromUtf8(o.prompt)});
    return orders;
}

// The icons of the lists' icon tables, drawn: a letter on its colour (the
// colour the file is named after), a star, or the tick.
QIcon drawnIcon(std::string_view file)
{
    const std::string_view stem = file.substr(0, file.find('.'));
    if (stem == "Ok2") return ui::listMark(ui::ListMark::Tick);
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter paint(&pixmap);
    paint.setRenderHint(QPainter::Antialiasing);
    if (stem.starts_with("Star")) {
        // The udder halves: dead, active and mastitis.
        const QColor colour = stem == "Star01"   ? QColor(64, 64, 64)
                              : stem == "Star02" ? QColor(0, 160, 0)
                                                 : QColor(Qt::red);
        QPainterPath star;
        for (int k = 0; k < 10; ++k) {
            const double r = k % 2 ? 2.8 : 6.5;
            const double a = -M_PI / 2 + k * M_PI / 5;
            const QPointF p(7 + r * std::cos(a), 7 + r * std::sin(a));
            if (k == 0) star.moveTo(p); else star.lineTo(p);
        }
        star.closeSubpath();
        paint.fillPath(star, colour);
        return QIcon(pixmap);
    }
    const std::size_t bar = stem.find('_');
    const std::string_view colourName = bar == std::string_view::npos ? std::string_view{} : stem.substr(bar + 1);
    QColor colour(96, 96, 96);
    QColor letter(Qt::white);
    if (colourName == "Red") colour = QColor(210, 0, 0);
    if (colourName == "Green") colour = QColor(0, 150, 0);
    if (colourName == "Blue") colour = QColor(0, 70, 200);
    if (colourName == "Yellow") {
        colour = QColor(240, 210, 0);
        letter = Qt::black;
    }
    paint.setPen(Qt::NoPen);
    paint.setBrush(colour);
    paint.drawRoundedRect(QRectF(0.5, 0.5, 13, 13), 3, 3);
    QFont font = paint.font();
    font.setPixelSize(10);
    font.setBold(true);
    paint.setFont(font);
    paint.setPen(letter);
    paint.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, QString(QChar::fromLatin1(stem.empty() ? ' ' : stem[0])));
    return QIcon(pixmap);
}

// The icon columns' cells: the value's icon left of its text.
std::function<std::optional<QVariant>(const ui::BrowseModel&, int, int, int)> iconCells(const ListSetup& setup)
{
    std::vector<QIcon> icons;
    for (const std::string_view file : setup.iconFiles) icons.push_back(drawnIcon(file));
    return [&setup, icons](const ui::BrowseModel& model, int row, int column, int role) -> std::optional<QVariant> {
        if (role != Qt::DecorationRole || column < 0 || column >= static_cast<int>(setup.columns.size()))
            return std::nullopt;
        const ListColumn& c = setup.columns[static_cast<std::size_t>(column)];
        if (c.icons.empty()) return std::nullopt;
        const QString shown = model.data(model.index(row, column), Qt::DisplayRole).toString().trimmed();
        for (const IconRule& rule : c.icons)
            if (shown == ui::fromUtf8(rule.value) && rule.icon >= 1 && rule.icon <= static_cast<int>(icons.size()))
                return QVariant(icons[static_cast<std::size_t>(rule.icon - 1)]);
        return QVariant();
    };
}

common::AnimalList blockList(ListKind kind)
{
    switch (kind) {
    case ListKind::Female: return common::AnimalList::InFlockFemale;
    case ListKind::Male: return common::AnimalList::InFlockMale;
    case ListKind::All: break;
    }
    return common::AnimalList::InFlockAnimal;
}

RightsList listRights(const ListSetup& setup)
{
    return RightsList{std::string(setup.procedure), paddedControlList({"Access", "EditBrn"}), RefusedControl::Hide,
                      KitEntries{"", "", "", ""}};
}

// What a list window keeps beside the kit's browse: the open list and the
// controls that follow its highlighted row.
struct ListState {
    ui::ProcedureHost* host = nullptr;
    const ListSetup* setup = nullptr;
    std::unique_ptr<InFlockList> list;
    ui::MaintenanceBrowse* window = nullptr;
    QToolBar* toolbar = nullptr;
    QPushButton* edit = nullptr;

    // The highlighted row's animal, handed over to the windows opened for
    // it (GBL.ANIMNUMB and GBL.FLKNUMB); nullopt with no row or an animal
    // no longer on file.
    std::optional<common::ListedAnimal> highlighted() const
    {
        ui::BrowseView& view = window->browse();
        if (view.currentRowid() == 0) return std::nullopt;
        const SqlValue v = view.model().value(view.currentRow(), rowField(*setup, "ANIMNUMB"));
        const auto* number = std::get_if<std::int64_t>(&v);
        if (!number || !list->handOver(static_cast<std::uint32_t>(*number))) return std::nullopt;
        return common::ListedAnimal{GBL.ANIMNUMB, GBL.FLKNUMB};
    }
    // The statistics windows, the popup and Edit act on a highlighted row.
    void followRow() const
    {
        const bool row = statisticsEnabled(window->browse().currentRowid() != 0);
        if (toolbar) common::enableAnimalToolbar(*toolbar, row);
        if (edit && ui::ProcedureRegistry::instance().hasAction(ui::fromUtf8(kMasterRecordForm))) edit->setEnabled(row);
    }
    // The master records' columns read anew from the records as stored now.
    void freshCells() const
    {
        ui::installJoinedCells(window->context(), window->model(), window->member(), iconCells(*setup));
    }
    void showProblems() const;
    // The build step: the table built anew on the window's worker under its
    // bar, what shows it read anew; Close there stops it with the list as it
    // was. False when it did not run to its end.
    bool build() const
    {
        return list->build(
            [this] { showProblems(); }, Date::today(),
            [this](const InFlockList::BuildWork& work) { return window->runOnWorker(work); }, [this] { showBuilt(); });
    }
    // What was built, shown before the build's warnings and question: the
    // rows read anew from the top, the cells and the counters under them.
    void showBuilt() const
    {
        freshCells();
        window->refreshSummaries();
        ui::BrowseView& view = window->browse();
        view.model().setConditions(view.model().conditions());
        view.setCurrentRow(0);
        followRow();
    }
    // The build as the window opens: once the frame has put it on the
    // screen, so that its bar shows and Close can stop it (Close then
    // closes the window with nothing built).
    void buildOnceShown() const
    {
        QMetaObject::invokeMethod(
            window, [this] { window->procedure().guard([this] { rebuild(); }); }, Qt::QueuedConnection);
    }
    // Refresh: built anew and read from the top.
    void rebuild() const { build(); }
};

void ListState::showProblems() const
{
    BrwPotentialProblemAnimals(list->context(), window->procedure().settingsFile(), window);
}

// Holds the list's state as a child of its window.
class ListHolder : public QObject {
public:
    ListHolder(std::shared_ptr<ListState> state, QObject* parent) : QObject(parent), state(std::move(state))
    {
        setObjectName(QStringLiteral("inFlockList"));
    }
    std::shared_ptr<ListState> state;
};

// Edit: the master record form of the highlighted animal, then the list
// read again so the master record's columns show what was saved.
void editAnimal(ListState& s)
{
    const auto* form = ui::ProcedureRegistry::instance().action(ui::fromUtf8(kMasterRecordForm));
    if (!form || !s.highlighted()) return;
    (*form)(*s.host);
    s.freshCells();
    s.window->browse().refresh();
    s.window->browse().model().redrawAll();
    s.window->browse().table()->setFocus();
}

// "Read Electronic Number": a tag from the reader the tag type names, found
// as if typed into the electronic number's locator.
void readTag(ListState& s)
{
    ui::BrowseView& view = s.window->browse();
    DataContext& ctx = s.window->context();
    const TagReader reader = tagReader(clip(GBL.TAGTYPE));
    if (reader == TagReader::None) return;
    std::string tag;
    const std::uint8_t read = reader == TagReader::HighFrequency
                                  ? devices::ReadHighFrequencyTagNumbers(ctx, tag, s.window)
                                  : devices::ReadLowFrequencyTagNumbers(ctx, tag, nullptr, s.window);
    if (read != 1) {
        ctx.errors().port().message(tagReadFailure(reader), "Warning...", Icon::Information, Button::Ok);
    } else {
        const QString number = QString::fromStdString(std::string(clip(tag)));
        if (QLineEdit* locator = view.locatorEntry()) locator->setText(number);
        view.locate(number);
    }
    view.table()->setFocus();
}

// Print and Export: a layout of the animal lists' category chosen, then
// the list's rows printed or written through it.
void throughLayout(ListState& s, bool exporting)
{
    DataContext& ctx = s.window->context();
    auto layout = ctx.access<GUSER07A>();
    ctx.GLOBALREQUEST = Request::Select;
    const bool chosen = common::runLookup(ctx, common::SelectUserDefReport(s.host->accessControl()), s.window);
    ctx.GLOBALREQUEST = Request::None;
    if (chosen) {
        const ReportLayout picked{layout.rec().REPNUMB, std::string(clip(layout.rec().REPIDEN)), layout.rec().REPCATEG};
        ui::QtReportHost host(ctx.errors().port(), s.window->procedure().settingsFile(), s.window);
        if (exporting)
            exportList(ctx, host, ctx.errors().port(), s.setup->kind, picked, runFolder(1));
        else
            printList(ctx, host, ctx.errors().port(), s.setup->kind, picked);
    }
    s.window->browse().table()->setFocus();
}

QString counterText(const ListState& s, CounterField::Count count)
{
    if (!s.list) return {};
    return QString::fromStdString(common::countText(s.list->counter(count)));
}

void dress(ui::MaintenanceBrowse& browse, const std::shared_ptr<ListState>& state)
{
    ListState& s = *state;
    const ListSetup& setup = *s.setup;
    s.window = &browse;
    new ListHolder(state, &browse);
    DataContext& ctx = browse.context();
    s.list = std::make_unique<InFlockList>(ctx, setup.kind, clip(GBL.CURRENTLOGIN));
    s.freshCells();

    // The toolbar of the highlighted animal's windows.
    common::AnimalRecordBlock block;
    block.list = blockList(setup.kind);
    block.highlighted = [&s] { return s.highlighted(); };
    block.update = [&s](Request) {
        if (s.edit && s.edit->isEnabled()) s.edit->click();
    };
    s.toolbar = common::animalToolbar(*s.host, block, &browse);
    if (auto* box = qobject_cast<QVBoxLayout*>(browse.layout())) box->insertWidget(0, s.toolbar);

    // Before Close: Print, Export, Refresh, Edit and the filter.
    QHBoxLayout* row = browse.buttonRow();
    const auto beforeClose = [row] { return row->count() - 1; };
    if (setup.problemNotice) {
        QPushButton* exporting =
            browse.addButton(beforeClose(), QStringLiteral("E&xport"), ui::fromUtf8(setup.exportTip),
                             [&s](const ui::Highlighted&) { throughLayout(s, true); });
        exporting->setObjectName(QStringLiteral("exportButton"));
    }
    QPushButton* refresh = browse.addButton(beforeClose(), QStringLiteral("&Refresh"), ui::fromUtf8(setup.refreshTip),
                                            [&s](const ui::Highlighted&) { s.rebuild(); });
    refresh->setObjectName(QStringLiteral("refreshButton"));
    s.edit = browse.addButton(beforeClose(), QStringLiteral("&Edit"), ui::fromUtf8(kEditTip),
                              [&s](const ui::Highlighted&) { editAnimal(s); });
    s.edit->setObjectName(QStringLiteral("editButton"));
    if (!ui::ProcedureRegistry::instance().hasAction(ui::fromUtf8(kMasterRecordForm))) {
        s.edit->setEnabled(false);
        s.edit->setToolTip(QString::fromUtf8(ui::NotYetAvailableTip));
    }
    browse.protectControl(s.edit, "EditBrn");

    // The filter the user keeps: a confirmed one is kept, then the table built anew.
    ui::ListFilter filter;
    filter.edit = [&s, &ctx](QWidget* parent) {
        common::AnimalFilter edited = s.list->filter();
        if (common::SelAnimalFilters(ctx, ctx.errors().port(), edited, s.setup->procedure, parent) != 1) return false;
        // Kept for whoever is logged in now, the list opened before logging on again too.
        s.list->keepFilter(edited, clip(GBL.CURRENTLOGIN));
        return true;
    };
    filter.on = [&s] { return s.list->filterOn(); };
    // The first compile, as the button is made, waits for the window to show.
    filter.compile = [&s] {
        if (s.list->built() || s.window->isVisible())
            s.build();
        else
            s.buildOnceShown();
    };
    QPushButton* filterButton = ui::filterButton(browse.procedure(), browse.browse(), std::move(filter));
    filterButton->setToolTip(ui::fromUtf8(setup.filterTip));
    filterButton->setObjectName(QStringLiteral("filterButton"));
    row->insertWidget(beforeClose(), filterButton);

    // The tag reader on the electronic number's tab, and the locator's tip.
    const int electronic = static_cast<int>(electronicNumberTab(setup.kind));
    QPushButton* read = browse.addButton(0, ui::fromUtf8(kReadTagButton), ui::fromUtf8(kReadTagButton),
                                         [&s](const ui::Highlighted&) { readTag(s); });
    read->setObjectName(QStringLiteral("readTagButton"));
    ui::BrowseView* view = &browse.browse();
    const auto tabShown = [view, read, electronic, &setup] {
        const int tab = view->tabs()->currentIndex();
        read->setVisible(tab == electronic);
        if (QLineEdit* entry = view->locatorEntry(); entry && tab >= 0 && tab < static_cast<int>(setup.orders.size()))
            entry->setToolTip(ui::fromUtf8(setup.orders[static_cast<std::size_t>(tab)].tip));
    };
    QObject::connect(view, &ui::BrowseView::tabChanged, read, tabShown);
    tabShown();

    QObject::connect(view, &ui::BrowseView::currentRowChanged, &browse, [&s](int) { s.followRow(); });
    QObject::connect(&browse.model(), &QAbstractItemModel::modelReset, &browse, [&s] { s.followRow(); });
    s.followRow();
}

ui::BrowseMember listMember(ui::ProcedureHost& host, ListKind kind)
{
    const ListSetup& setup = listSetup(kind);
    auto state = std::make_shared<ListState>();
    state->host = &host;
    state->setup = &setup;

    ui::BrowseMember def;
    def.table = setup.workTable;
    def.procedure = std::string(setup.procedure);
    def.caption = ui::fromUtf8(setup.caption);
    def.listTip = ui::fromUtf8(setup.listTip);
    def.widthDlu = 560;
    def.heightDlu = 300;
    def.format = listFormat(setup);
    def.queue = listQueue(setup);
    def.joins = {ui::ListJoin{&ADATA01A_decl, ADAMD::ANIMNUMBK, rowField(setup, "ANIMNUMB")}};
    def.orders = listOrders(setup);
    def.form.member.table = setup.workTable;
    def.form.member.procedure = std::string(setup.procedure);
    def.form.member.rights = listRights(setup);
    def.updates = false;
    def.deletes = false;
    def.levelTest = true;
    def.closeTip = ui::fromUtf8(kCloseTip);
    // The lists of animals print through a user-defined report layout.
    def.printButton = setup.problemNotice;
    def.printTip = ui::fromUtf8(setup.printTip);
    if (setup.problemNotice) def.print = [state](DataContext&, int) { throughLayout(*state, false); };
    // The counters three to a line, so the window keeps to a screen's width.
    for (std::size_t i = 0; i < setup.counters.size(); ++i) {
        const CounterField& c = setup.counters[i];
        def.summaries.push_back(ui::SummaryLabel{
            ui::fromUtf8(c.label),
            [state, count = c.count](DataContext&, const void*) { return counterText(*state, count); },
            i > 0 && i % 3 == 0});
    }
    def.doubleClick = [state](ui::MaintenanceBrowse&) {
        if (state->edit && state->edit->isEnabled()) state->edit->click();
    };
    def.dress = [state](ui::MaintenanceBrowse& browse) { dress(browse, state); };
    def.popup = [state](ui::ListPane& pane, const QPoint& at) {
        ListState& s = *state;
        // The menu is for a highlighted animal only.
        if (!statisticsEnabled(pane.browse().currentRowid() != 0)) return;
        common::AnimalRecordBlock block;
        block.list = blockList(s.setup->kind);
        block.highlighted = [&s] { return s.highlighted(); };
        block.update = [&s](Request) {
            if (s.edit && s.edit->isEnabled() && s.edit->isVisible()) s.edit->click();
        };
        common::showAnimalRecordPopup(*s.host, block, pane.browse().table(), at);
    };
    return def;
}

}  // namespace

ui::MaintenanceBrowse* openInFlockList(ui::ProcedureHost& host, ListKind kind)
{
    ui::BrowseMember def = listMember(host, kind);
    ui::offerRightsSetUp(def.form, host);
    ui::MaintenanceBrowse* window = nullptr;
    const std::string procedure = def.procedure;
    // The build runs as the window is made; a halt in it opens nothing.
    ui::ProcedureWindow::beforeOpening(procedure, [&] {
        window = ui::openMaintenanceBrowse(host.context(), std::move(def), host.accessControl(),
                                           host.windowSettingsFile());
    });
    return window;
}

InFlockList* inFlockListOf(ui::MaintenanceBrowse& window)
{
    auto* holder = window.findChild<ListHolder*>(QStringLiteral("inFlockList"), Qt::FindDirectChildrenOnly);
    return holder ? holder->state->list.get() : nullptr;
}

void registerInFlockProcedures(ui::ProcedureRegistry& registry)
{
    for (const ListKind kind : {ListKind::Female, ListKind::Male, ListKind::All})
        registry.addWindow(ui::fromUtf8(listSetup(kind).procedure),
                           [kind](ui::ProcedureHost& host, const QString&) -> QWidget* {
                               return openInFlockList(host, kind);
                           });
}

}  // namespace vlk::inflock
