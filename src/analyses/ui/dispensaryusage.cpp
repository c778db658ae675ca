// PrtDispensaryUsage: the treatments of the last compile in the window's own
// rows with their count; Compile opens FilterDispensaryOptions (the filter
// block, a treatment-date range, an item and an operator) on the browse's
// rows, Print asks GetDispReportOptions for the report's type and order and
// prints.
#include "analyses/dispensaryusage.h"

#include <QPushButton>

#include <memory>

#include "analyses/ui/optionwindow.h"
#include "analyses/ui/summaries.h"
#include "common/ui/codelookups.h"
#include "common/ui/filterblockcells.h"
#include "common/ui/flocklookups.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "runtime/fixedstring.h"
#include "runtime/workerprogress.h"
#include "ui/browseview.h"
#include "ui/countshown.h"
#include "ui/lookupdefinition.h"
#include "ui/lookupwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"

namespace vlk::analyses {

using namespace vlk::dict;
using ui::FilterCell;
using ui::FilterWindow;

namespace {

// The numbers by which the cells are addressed, 1 for the date tick to 9 for the operator's name.
// ownBoxes creates the cells under them, and the handlers and displayDispensary reach them by the
// same numbers.
enum : int {
    kDateTick = 1, kDispensaryStart, kDispensaryEnd, kItemTick, kItem, kItemName, kOperatorTick, kOperator,
    kOperatorName
};

// What the browse keeps of its last compile: the options the print names.
struct UsageState {
    DispensaryOptions compiled;
    reports::DispensaryUsageFilters filters;
    ui::ProcedureHost* host = nullptr;
};
using Usage = std::shared_ptr<UsageState>;

// The state of one opening of the filter window. Members are initialised in the order they are
// declared, and cells is built from options.block, so options has to stay above it.
struct FilterState {
    explicit FilterState(DataContext& ctx) : cells(ctx, options.block) {}
    DispensaryOptions options;
    common::FilterBlockCells cells;
    // Set only at the end of a successful compile; runFilter reads it to tell a compile from a
    // window that was just closed.
    bool compiled = false;
};
using DispensaryState = std::shared_ptr<FilterState>;

// Writes the options to the cells at each redisplay. A handler must therefore store what was typed
// in the options before it calls redisplay, or the old value comes back over it. The dates are not
// written here, so a redisplay leaves them as typed.
void displayDispensary(FilterWindow& w, const DispensaryState& s)
{
    s->cells.display(w);
    const DispensaryOptions& o = s->options;
    w.setTicked(kDateTick, o.dates);
    // The dates keep their values while the range is off.
    w.setActive(kDispensaryStart, o.dates);
    w.setActive(kDispensaryEnd, o.dates);
    w.setTicked(kItemTick, o.item);
    w.setActive(kItem, o.item, o.item);
    w.setText(kItem, QString::fromStdString(o.itemCode));
    w.setText(kItemName, QString::fromStdString(o.itemDescription));
    w.setTicked(kOperatorTick, o.flockOperator);
    w.setActive(kOperator, o.flockOperator, o.flockOperator);
    w.setText(kOperator, QString::fromStdString(o.operatorIdentity));
    w.setText(kOperatorName, QString::fromStdString(o.operatorName));
}

// Checks a date as the user leaves its cell. Both cells are read each time because either rule
// needs the other date and today's as well.
void dateLeft(FilterWindow& w, const DispensaryState& s, bool start)
{
    DispensaryOptions& o = s->options;
    o.start = dateIn(w, kDispensaryStart);
    o.end = dateIn(w, kDispensaryEnd);
    const auto refusal = start ? dispensaryStartLeft(o.start, o.end, Date::today())
                               : dispensaryEndLeft(o.start, o.end, Date::today());
    // No refusal means the dates stand as typed, and they are already in the options.
    if (!refusal) return;
    optionWindow(w).warn(refusal->warning);
    (start ? o.start : o.end) = refusal->replacement;
    w.setDate(start ? kDispensaryStart : kDispensaryEnd, refusal->replacement);
    w.focus(start ? kDispensaryStart : kDispensaryEnd);
}

// The item typed, else the one chosen in its lookup (at once for F4).
void itemLeft(FilterWindow& w, const DispensaryState& s, bool lookup)
{
    DispensaryOptions& o = s->options;
    const std::string typed = w.text(kItem).trimmed().toUpper().toStdString();
    // Leaving an empty cell while the filter is off asks for nothing. With the tick on, an empty
    // cell goes on to the lookup, since an item is wanted.
    if (!lookup && typed.empty() && !o.item) return;
    DataContext& ctx = optionWindow(w).context();
    auto t = ctx.access<GUSER02B>();
    // The record is cleared first so that the key field is the only thing set when the row is
    // fetched.
    t->clear();
    t.rec().DPENCODE = typed;
    std::optional<GUDID::Record> found;
    // The row is copied out of the table's record, so it no longer depends on t.
    if (!lookup && !typed.empty() && t->fetch(GUDID::DPENCODEK) == 0) found = t.rec();
    if (!found) found = ui::choose<GUSER02B>(ui::callFrom(ctx, &w), common::SelDispensaryItem(), &w);
    if (!found) {
        // Nothing was chosen: the number 0 stands for no item, while the typed code is kept so
        // that the user can correct it. The description is cleared, or the last item's text would
        // stand beside a code it does not belong to.
        o.itemNumber = 0;
        o.itemCode = typed;
        o.itemDescription.clear();
        w.redisplay();
        w.focus(kItem);
        return;
    }
    // The code is taken from the row, not from the typing, so code, number and description come
    // from the same item.
    o.itemNumber = found->DPENNUMB;
    o.itemCode = clip(found->DPENCODE);
    o.itemDescription = clip(found->DPENDESC);
    w.redisplay();
}

// The same steps as itemLeft, on the flock operators: typed identity first, then the lookup, with
// 0 as the number when none was chosen. A change to one of the two usually belongs in the other.
void operatorLeft(FilterWindow& w, const DispensaryState& s, bool lookup)
{
    DispensaryOptions& o = s->options;
    const std::string typed = w.text(kOperator).trimmed().toUpper().toStdString();
    if (!lookup && typed.empty() && !o.flockOperator) return;
    DataContext& ctx = optionWindow(w).context();
    auto t = ctx.access<GUSER06A>();
    t->clear();
    t.rec().HOPRIDEN = typed;
    std::optional<GUHOP::Record> found;
    if (!lookup && !typed.empty() && t->fetch(GUHOP::HOPRIDENK) == 0) found = t.rec();
    if (!found) found = ui::choose<GUSER06A>(ui::callFrom(ctx, &w), common::SelFlockOperator(), &w);
    if (!found) {
        o.operatorNumber = 0;
        o.operatorIdentity = typed;
        o.operatorName.clear();
        w.redisplay();
        w.focus(kOperator);
        return;
    }
    o.operatorNumber = found->HOPRNUMB;
    o.operatorIdentity = clip(found->HOPRIDEN);
    o.operatorName = clip(found->HOPRNAME);
    w.redisplay();
}

// The run button's work. Each check that fails returns false, which keeps the window open for a
// correction; the focus is put on the cell at fault where an item or operator was not chosen.
bool compile(FilterWindow& w, const DispensaryState& s)
{
    OptionWindow& window = optionWindow(w);
    // The cells of the filter block are taken in before the check that judges them.
    s->cells.take(w);
    if (!s->cells.compileAllowed(w)) return false;
    // The texts are passed beside the options because a cell may hold something that never led to
    // a chosen row.
    if (const auto refused = unchosenDispensaryRefusal(s->options, w.text(kItem).toStdString(),
                                                       w.text(kOperator).toStdString())) {
        window.warn(refused->warning);
        w.focus(refused->item ? kItem : kOperator);
        return false;
    }
    // The dates otherwise reach the options only when a date cell is left, so they are read once
    // more before the compile.
    s->options.start = dateIn(w, kDispensaryStart);
    s->options.end = dateIn(w, kDispensaryEnd);
    // The work gets its own copy, so it does not read options that belong to the window.
    const DispensaryOptions asked = s->options;
    CompileOutcome outcome;
    // The work refers to asked and outcome, both local here, so window.compile must not return
    // before the work has ended. When it reports false, outcome is not used.
    if (!window.compile([&](DataContext& ctx, WorkerProgress& progress) {
            outcome = compileDispensaryUsage(ctx, asked, progress);
        }))
        return false;
    // Told after the compile, back in the window's own code and not from within the work.
    outcome.misses.tell(window.port());
    s->compiled = true;
    return true;   // the window closes, whatever it found
}

// Builds the lower box. Each handler holds its own copy of the shared pointer, so the state cannot
// go before the cells that use it.
std::vector<ui::FilterBox> ownBoxes(const DispensaryState& s)
{
    ui::FilterBox own;
    own.caption = QStringLiteral(" Dispensary Filters ");
    own.row = 1;
    // Across both columns: the item's whole description has room beside its code.
    own.columnSpan = 2;
    // Counting from 0, column 2 holds the item's description and the operator's name, the only
    // cells here that gain from extra width.
    own.stretchColumn = 2;
    own.keepAtTop = true;
    own.lines = {
        {FilterCell::tick(kDateTick, QStringLiteral(" Date Range")).onClick([s](FilterWindow& w, bool on) {
            // The option first, then the redisplay that makes the date cells active, then the
            // focus, which needs an active cell.
            s->options.dates = on;
            w.redisplay();
            if (on) w.focus(kDispensaryStart);
        })},
        {FilterCell::label(QStringLiteral("Start Date .:")),
         FilterCell::entry(kDispensaryStart, 10).through("@d06B").onLeave([s](FilterWindow& w) {
             dateLeft(w, s, true);
         })},
        {FilterCell::label(QStringLiteral("End Date .:")),
         FilterCell::entry(kDispensaryEnd, 10).through("@d06B").onLeave([s](FilterWindow& w) {
             dateLeft(w, s, false);
         })},
        {FilterCell::tick(kItemTick, QStringLiteral(" Dispensary Item")).onClick([s](FilterWindow& w, bool on) {
            s->options.item = on;
            // Unlike the dates, an item is forgotten when its tick goes off. Ticking again starts
            // empty, and no number is left behind for a filter that is off.
            if (!on) s->options.itemNumber = 0, s->options.itemCode.clear(), s->options.itemDescription.clear();
            w.redisplay();
            if (on) w.focus(kItem);
        })},
        {FilterCell::label(QStringLiteral("Dispensary .:")),
         FilterCell::entry(kItem, 6)
             .inCapitals()
             .onLeave([s](FilterWindow& w) { itemLeft(w, s, false); })
             .onLookup([s](FilterWindow& w) { itemLeft(w, s, true); }),
         FilterCell::display(kItemName).roomFor(QString(68, QLatin1Char('W')))},
        {FilterCell::tick(kOperatorTick, QStringLiteral(" Flock Operator")).onClick([s](FilterWindow& w, bool on) {
            s->options.flockOperator = on;
            // As with the item: number, identity and name go together, so none of them outlives
            // the others.
            if (!on)
                s->options.operatorNumber = 0, s->options.operatorIdentity.clear(), s->options.operatorName.clear();
            w.redisplay();
            if (on) w.focus(kOperator);
        })},
        {FilterCell::label(QStringLiteral("Operator .:")),
         FilterCell::entry(kOperator, 6)
             .inCapitals()
             .onLeave([s](FilterWindow& w) { operatorLeft(w, s, false); })
             .onLookup([s](FilterWindow& w) { operatorLeft(w, s, true); }),
         FilterCell::display(kOperatorName).roomFor(QString(30, QLatin1Char('x')))}};
    return {own};
}

// FilterDispensaryOptions on the browse's rows: true when it compiled, its
// options then in `compiled`.
bool runFilter(ui::MaintenanceBrowse& browse, const Usage& u, DispensaryOptions& compiled)
{
    DataContext& ctx = browse.context();
    auto s = std::make_shared<FilterState>(ctx);
    ui::FilterDefinition def = optionDefinition(kFilterDispensaryOptions,
                                                QStringLiteral("Filter Dispensary Usage / Treatments..."), ctx,
                                                u->host->windowSettingsFile(), QStringLiteral("Compile the Treatments"));
    def.runButton.text = QStringLiteral("C&ompile");
    def.boxes = wholeFilterBlock(s->cells);
    // The general filter block comes first, the dispensary's own box after it.
    for (ui::FilterBox& box : ownBoxes(s)) def.boxes.push_back(std::move(box));
    hookOptionWindow(def, s, displayDispensary, compile);
    OptionWindow window(std::move(def), std::nullopt, *u->host);
    // Qt's setParent with a parent alone resets the window flags and would make this a plain child
    // inside the browse. Passing the flags keeps it a window. It also hides the widget, so it has
    // to come before open.
    window.setParent(&browse, window.windowFlags());
    window.open();
    ui::runModal(window);
    window.procedure().passHaltOn();
    if (s->compiled) compiled = s->options;
    return s->compiled;
}

// GetDispReportOptions: the report's type and order, nullopt when the
// window was closed without "&Next".
std::optional<std::pair<std::string, std::string>> reportOptions(ui::MaintenanceBrowse& browse, const Usage& u)
{
    enum : int { kType = 1, kSort };
    std::optional<std::pair<std::string, std::string>> chosen;
    ui::FilterDefinition def = optionDefinition(kDispReportOptions, QStringLiteral("Report Options for Dispensary Usage"),
                                                browse.context(), u->host->windowSettingsFile(), {});
    // Nothing is compiled here, so the window needs no progress display.
    def.progress = false;
    def.runButton = ui::FilterButton{QStringLiteral("&Next"), {}, QStringLiteral("NextBtn"), QStringLiteral("go-next"),
                                     QStyle::SP_ArrowForward, true};
    def.boxes = {optionGroupBox(QStringLiteral(" Report Type "), 0, 0,
                                FilterCell::options(kType, {}, {QStringLiteral(" Detail"), QStringLiteral(" Summary"),
                                                                QStringLiteral(" Both")})
                                    .onChoose([](FilterWindow& w, int choice) {
                                        // Choice 1 is the summary, for which the sort order is
                                        // switched off; detail and both can be sorted.
                                        w.setActive(kSort, choice != 1);
                                    })),
                 optionGroupBox(QStringLiteral(" Sort Option "), 0, 1,
                                FilterCell::options(kSort, {}, {QStringLiteral(" Date"), QStringLiteral(" Dispensary Code")}))};
    def.display = [](FilterWindow& w) {
        // A negative choice means none has been made yet. Only then is the first one set, so that
        // a later redisplay does not undo what the user picked.
        if (w.choice(kType) < 0) w.setChoice(kType, 0);
        if (w.choice(kSort) < 0) w.setChoice(kSort, 0);
    };
    def.run = [&chosen](FilterWindow& w) {
        // In the order of the options on screen. The clamp keeps the index inside the array: a
        // choice of -1 becomes 0 and gives "D". In the second letter "D" stands for the date
        // order, not for detail.
        static const char* types[] = {"D", "S", "B"};
        chosen.emplace(types[std::clamp(w.choice(kType), 0, 2)], w.choice(kSort) == 1 ? "C" : "D");
        return true;
    };
    OptionWindow window(std::move(def), std::nullopt, *u->host);
    window.cancelButton()->hide();   // "&Next" only; Escape still leaves, printing nothing
    window.setParent(&browse, window.windowFlags());
    window.open();
    ui::runModal(window);
    return chosen;
}

// Shows the result of a compile. The rows are read again first, because the row count that decides
// on the highlight has to be the new one; with no rows the highlight is set to -1. The count under
// the list is brought up to date as well.
void refresh(ui::MaintenanceBrowse& w)
{
    w.browse().refresh();
    w.browse().setCurrentRow(w.model().rowCount() > 0 ? 0 : -1);
    w.refreshSummaries();
    w.browse().table()->setFocus();
}

void compilePressed(ui::MaintenanceBrowse& w, const Usage& u)
{
    DispensaryOptions compiled;
    // The options and their texts are replaced together, so the filter page describes the compile
    // that made the rows. After a cancelled window u->compiled still holds the dates and block of
    // the previous one.
    if (runFilter(w, u, compiled)) {
        u->compiled = compiled;
        u->filters = dispensaryFilters(compiled);
    } else {
        // A cancelled filter keeps the rows and their flags, not the texts.
        u->filters.codes = {};
        u->filters.descriptions = {};
    }
    refresh(w);
}

void printPressed(ui::MaintenanceBrowse& w, const Usage& u)
{
    // With no treatments there is nothing to print, so the user is not asked for type and order.
    if (w.context().access<WRKTAB01>()->recordCount() == 0) return;
    const auto options = reportOptions(w, u);
    if (!options) return;
    ui::QtReportHost host(w.context().errors().port(), w.procedure().settingsFile(), &w);
    // The filter window has freed the shared queues as it closed: the groups
    // and codes its compile took are put back for the filter page to name.
    withBlockSelections(u->compiled.block, [&] {
        // Start and end are those of the last compile, not of anything entered since, so the
        // printed range matches the rows.
        reports::PrintDispensaryUsage(w.context(), host, u->compiled.start, u->compiled.end, options->first,
                                      options->second, u->filters);
    });
    w.browse().table()->setFocus();
}

// Describes the list of treatments. One table of columns feeds both the format and the queue, so
// the two agree by construction; a new column is added in one place.
ui::BrowseMember usageMember(const Usage& u)
{
    const std::string procedure(kDispensaryUsage);
    const std::vector<ui::HeadedColumn> columns = {{"Treatment", "Date", WRK1::TREATDATE, 10, "d06B"},
                                                   {"Treatment", "Time", WRK1::TREATTIME, 5, "t01B"},
                                                   {"Dispensary", "Item", WRK1::DPENCODE, 6, "s6"},
                                                   {"Dispensary", "Description", WRK1::DPENDESC, 68, "s68"},
                                                   {"", "Dosage", WRK1::DOSAGE, 9, "n-9.1B"}};
    ui::BrowseMember def;
    def.table = &WRKTAB01::decl();
    def.procedure = procedure;
    def.caption = QStringLiteral("Dispensary Usage / Treatment ...");
    def.listTip = QStringLiteral("Browsing Records");
    def.widthDlu = 420;
    def.heightDlu = 240;
    def.format = ui::groupedListFormat(columns);
    def.queue = ui::listQueueOf(columns);
    def.orders = {ui::BrowseOrder{QStringLiteral("Usage"), WRK1::STRSORTK, ui::LocatorKind::Step}};
    // The rows are the result of a compile and are not changed by hand.
    def.updates = false;
    def.form.member.table = &WRKTAB01::decl();
    def.form.member.procedure = procedure;
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.summaries = {{QStringLiteral("Number of Treatments .:"), [](DataContext& ctx, const void*) {
                          // The same count that printPressed tests, so a shown zero goes with a
                          // Print that does nothing.
                          return ui::countShown(ctx.access<WRKTAB01>()->recordCount());
                      }}};
    def.dress = [u](ui::MaintenanceBrowse& w) {
        // The position is asked for anew at each call, as a button put in moves Close on by one.
        // If Close stood at 0, Print would go to 0 and Compile to 1, with Close after them at 2.
        const auto beforeClose = [&w] { return w.buttonRow()->indexOf(w.closeButton()); };
        w.addButton(beforeClose(), QStringLiteral("&Print "), QStringLiteral("Print Dispensary Usage Information"),
                    [&w, u](const ui::Highlighted&) { printPressed(w, u); });
        w.addButton(beforeClose(), QStringLiteral("&Compile"), QStringLiteral("Compile the Dispensary Usage"),
                    [&w, u](const ui::Highlighted&) { compilePressed(w, u); });
    };
    return def;
}

}  // namespace

QWidget* openDispensaryUsage(ui::ProcedureHost& host)
{
    // One state for each window opened. The handlers made in usageMember share it, so it stays
    // alive after this function returns.
    auto u = std::make_shared<UsageState>();
    u->host = &host;
    return ui::openMaintenanceBrowse(host.context(), usageMember(u), host.accessControl(), host.windowSettingsFile());
}

}  // namespace vlk::analyses
