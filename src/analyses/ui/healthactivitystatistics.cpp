// BrwMedicalActivityStatistics: the animals of the last compile with, under
// each chosen activity's code, the last incident and the number of incidents;
// Compile opens FilterMedicalTreatments (the filter block, its lactation
// range testing the female genders only, and a health category whose
// activities are ticked) on the browse's rows, Print prints them by identity
// or, on the Age tab, by birth date.
#include "analyses/healthactivitystatistics.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

#include <memory>

#include "analyses/ui/optionwindow.h"
#include "analyses/ui/summaries.h"
#include "common/selection/worktables.h"
#include "common/ui/filterblockcells.h"
#include "common/ui/ticklistwindows.h"
#include "dictionary/generated/WRKTAB15.h"
#include "reports/summaries/healthactivitystatistics.h"
#include "runtime/workerprogress.h"
#include "ui/browseview.h"
#include "ui/countshown.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"

namespace vlk::analyses {

using namespace vlk::dict;
using ui::FilterCell;
using ui::FilterWindow;

namespace {

// Browses the animals of the last compile with a column for each chosen health activity. Compile
// opens a filter window whose state, HealthActivityFilterState, lasts for that one run; on success
// its activities pass into StatisticsState, which lives with the browse and supplies the column
// headings and the printout. Activities move between windows and the report through the global
// queue GQU.AHACT, which is cleared after each use. The rows themselves sit in a work table,
// emptied when the filter opens and again when the browse closes.
enum : int { kCategory = 1 };
// Identity and Age take columns 0 and 1, so the activity with number n stands in column n + 1.
constexpr int kFirstActivityColumn = 2;

// The browse's own copy of the activities of its last compile.
struct StatisticsState {
    std::vector<AhActRow> compiled;
    // Not owned. It is set as the browse opens and used on each compile, so the host has to
    // outlive the window.
    ui::ProcedureHost* host = nullptr;
};
using Statistics = std::shared_ptr<StatisticsState>;

struct HealthActivityFilterState {
    // The cells refer to options.block, which is why options is declared ahead of them and the
    // object is shared by pointer.
    explicit HealthActivityFilterState(DataContext& ctx) : cells(ctx, options.block) {}
    HealthActivityOptions options;
    common::FilterBlockCells cells;
    std::vector<AhActRow> chosen;
    // Set only at the end of a successful compile; it tells runFilterHealthActivity whether the
    // chosen activities count.
    bool compiled = false;
};
using HealthActivityState = std::shared_ptr<HealthActivityFilterState>;

// The flock ticked without a number takes every flock, and says so.
void nameEveryFlock(common::FilterBlock& b)
{
    if (b.flock && b.flockNumber == 0) b.flockName = AllFlocksText;
}

void displayHealthActivity(FilterWindow& w, const HealthActivityState& s)
{
    nameEveryFlock(s->cells.block());
    s->cells.display(w);
    // The category is stored from 1, with 0 for none. Category 3 therefore shows button 2, and 0
    // gives -1, no button.
    w.setChoice(kCategory, static_cast<int>(s->options.category) - 1);
}

void categoryChosen(FilterWindow& w, const HealthActivityState& s, int choice)
{
    // Keeps a negative choice from being used as an index into the categories.
    if (choice < 0) return;
    s->options.category = static_cast<std::uint8_t>(choice + 1);
    // Emptied first, so activities left from another selection cannot join this one.
    dict::GQU.AHACT.clear();
    common::SelMultipleHealthActivity(optionWindow(w).context(), kActivityCategories[choice].code, "|N|S|D|W|M|Y|", &w);
    // Replaces the earlier selection, so activities of two categories are not mixed. Closing the
    // list with nothing ticked leaves none, which the compile then checks.
    s->chosen = dict::GQU.AHACT;
    dict::GQU.AHACT.clear();
}

bool compileHealthActivity(FilterWindow& w, const HealthActivityState& s)
{
    OptionWindow& window = optionWindow(w);
    s->cells.take(w);
    // Repeated after the cells are read, because the flock number may have changed since the last
    // display.
    nameEveryFlock(s->cells.block());
    if (!s->cells.compileAllowed(w)) return false;
    // Checked before any work starts, with the category as stored (0 for none) and the number of
    // activities ticked.
    if (const auto refusal = activityRefusal(s->options.category, s->chosen.size())) {
        window.warn(*refusal);
        // Too few or too many: the category is chosen again, its selection afresh.
        if (*refusal == ActivityCountText) s->options.category = 0;
        // When the category was set back to 0, the redisplay clears its button, so choosing the
        // same one again counts as a new choice. The focus follows, so that the redisplay cannot
        // move it away.
        w.redisplay();
        w.focus(kCategory);
        return false;
    }
    // Must come before the copy below: the work and the browse's headings use the numbers the
    // activities hold from here on.
    numberActivities(window.context(), s->chosen);
    // The options and activities are copied, so the work does not read state that the window's
    // handlers can change.
    const HealthActivityOptions asked = s->options;
    const std::vector<AhActRow> chosen = s->chosen;
    const Date today = Date::today();
    CompileOutcome outcome;
    if (!window.compile([&](DataContext& ctx, WorkerProgress& progress) {
            outcome = compileHealthActivityStatistics(ctx, asked, chosen, today, progress);
        }))
        return false;
    outcome.misses.tell(window.port());
    // Reached even when no animal was found, so an empty result also closes the window and counts
    // as compiled.
    s->compiled = true;
    return true;
}

std::vector<ui::FilterBox> filterBoxes(const HealthActivityState& s)
{
    std::vector<QString> categories;
    // The button number indexes this same table in categoryChosen, so labels have to keep its
    // order.
    for (const ActivityCategory& c : kActivityCategories) categories.push_back(QString::fromLatin1(c.text));
    ui::FilterBox box = optionGroupBox(QStringLiteral(" Animal Health Activity Categories "), 1, 0,
                                       FilterCell::options(kCategory, {}, categories)
                                           .onChoose([s](FilterWindow& w, int choice) { categoryChosen(w, s, choice); }));
    std::vector<ui::FilterBox> boxes = wholeFilterBlock(s->cells);
    boxes.push_back(box);
    return boxes;
}

// FilterMedicalTreatments on the browse's rows, which it empties as it
// opens: true when it compiled, its activities then in `chosen`.
bool runFilterHealthActivity(ui::MaintenanceBrowse& browse, const Statistics& st, std::vector<AhActRow>& chosen)
{
    DataContext& ctx = browse.context();
    common::EMPTYWORKTABLE15(ctx, kFilterMedicalTreatments);
    auto s = std::make_shared<HealthActivityFilterState>(ctx);
    s->options.block.rules.othersPassLactation = true;
    ui::FilterDefinition def = optionDefinition(kFilterMedicalTreatments,
                                                QStringLiteral("Filter Animals with Animal Health Activities..."), ctx,
                                                st->host->windowSettingsFile(), QStringLiteral("Compile the Animals"));
    // Replaces the button text that optionDefinition gave, as this window compiles without
    // printing.
    def.runButton.text = QStringLiteral("C&ompile");
    def.boxes = filterBoxes(s);
    hookOptionWindow(def, s, displayHealthActivity, compileHealthActivity);
    OptionWindow window(std::move(def), std::nullopt, *st->host);
    // Passing the flags on keeps the filter a window of its own. Without them Qt resets the flags
    // and would place it inside the browse as a child.
    window.setParent(&browse, window.windowFlags());
    window.open();
    // Blocks until the filter closes, which makes it right to read the state below and to keep the
    // window on the stack.
    ui::runModal(window);
    window.procedure().passHaltOn();
    // Without a compile the caller's list is left as it was.
    if (s->compiled) chosen = s->chosen;
    return s->compiled;
}

// The activity columns: hidden, or headed by the compiled activities' codes.
void showActivities(ui::MaintenanceBrowse& w, const std::vector<AhActRow>& activities)
{
    QTableView* table = w.browse().table();
    // All are hidden first, so a compile with fewer activities does not leave columns of the one
    // before.
    for (int k = 1; k <= kActivityColumns; ++k) table->setColumnHidden(kFirstActivityColumn + k - 1, true);
    for (const AhActRow& a : activities) {
        // A number outside the range would reach a column that is not an activity's: 0 would give
        // column 1 and put the activity's code over Age.
        if (a.SEQNUMB < 1 || a.SEQNUMB > kActivityColumns) continue;
        const int column = kFirstActivityColumn + a.SEQNUMB - 1;
        w.model().setHeading(column, a.ACTCODE);
        table->setColumnHidden(column, false);
    }
}

void compilePressedHealthActivity(ui::MaintenanceBrowse& w, const Statistics& st)
{
    // An empty list hides the activity columns while the filter window is up.
    showActivities(w, {});
    std::vector<AhActRow> chosen;
    if (runFilterHealthActivity(w, st, chosen)) st->compiled = chosen;
    // Shows the new activities, or the earlier ones again when the filter closed without
    // compiling.
    showActivities(w, st->compiled);
    w.browse().refresh();
    // The first animal is highlighted, or none (-1) when the browse is empty.
    w.browse().setCurrentRow(w.model().rowCount() > 0 ? 0 : -1);
    // The record count under the list is worked out again, since the compile changed the rows.
    w.refreshSummaries();
    w.browse().table()->setFocus();
}

void printPressedHealthActivity(ui::MaintenanceBrowse& w, const Statistics& st)
{
    // Tab 1 is Age and prints in order 2. Tab 0, or a browse without tabs, prints in order 1.
    const std::uint16_t order = w.browse().tabs() && w.browse().tabs()->currentIndex() == 1 ? 2 : 1;
    // The report receives its activities through the global queue, so it is filled just before the
    // call and cleared right after.
    dict::GQU.AHACT = st->compiled;
    ui::QtReportHost host(w.context().errors().port(), w.procedure().settingsFile(), &w);
    reports::PrintAnimalHealthActivityStatistics(w.context(), host, order);
    dict::GQU.AHACT.clear();
    w.browse().table()->setFocus();
}

ui::BrowseMember statisticsMember(const Statistics& st)
{
    const std::string procedure(kMedicalActivityStatistics);
    // These two must stay in front, and their number equal to kFirstActivityColumn, or headings
    // would land on the wrong columns.
    std::vector<ui::HeadedColumn> columns = {{"Identity", "Number", WRKF::IDENNUMB, 14, "s14"},
                                             {"", "Age", WRKF::ANIMAGE, 6, "s6"}};
    const FieldId dates[kActivityColumns] = {WRKF::ACTDATE01, WRKF::ACTDATE02, WRKF::ACTDATE03, WRKF::ACTDATE04,
                                             WRKF::ACTDATE05, WRKF::ACTDATE06, WRKF::ACTDATE07, WRKF::ACTDATE08,
                                             WRKF::ACTDATE09, WRKF::ACTDATE10};
    static const char* const headings[kActivityColumns] = {"Treat Date 01", "Treat Date 02", "Treat Date 03",
                                                           "Treat Date 04", "Treat Date 05", "Treat Date 06",
                                                           "Treat Date 07", "Treat Date 08", "Treat Date 09",
                                                           "Treat Date 10"};
    // Added in number order, so that the activity numbered 1 meets ACTDATE01. The headings are
    // placeholders, which showActivities replaces with the activity codes.
    for (int k = 0; k < kActivityColumns; ++k) columns.push_back({"", headings[k], dates[k], 16, "s16"});
    // These come after the activity columns, so hiding or showing activities does not change their
    // positions.
    for (const ui::HeadedColumn& c : std::vector<ui::HeadedColumn>{{"", "Birth Date", WRKF::BRTDATE, 10, "d06B"},
                                                                   {"Groups", "Breeding", WRKF::BGCODE, 14, "s14"},
                                                                   {"Groups", "Production", WRKF::PGCODE, 8, "s8"},
                                                                   {"Groups", "Feeding", WRKF::FGCODE, 8, "s8"},
                                                                   {"Groups", "WisA", WRKF::WIA, 3, "s3"}})
        columns.push_back(c);
    ui::BrowseMember def;
    def.table = &WRKTAB15::decl();
    def.procedure = procedure;
    def.caption = QStringLiteral("Browse Selected Animal Health Activities for a Compiled Group of Animals");
    def.listTip = QStringLiteral("Last Incident Date of an Animal Health Activity - Number of Incidents in Brackets");
    def.widthDlu = 520;
    def.heightDlu = 260;
    // Format and queue are both made from the one column list, which keeps each heading over its
    // own field.
    def.format = ui::groupedListFormat(columns);
    def.queue = ui::listQueueOf(columns);
    ui::BrowseOrder identity{QStringLiteral("Identity Number"), WRKF::IDENNUMBK, ui::LocatorKind::Entry};
    identity.prompt = QStringLiteral("Find by Identity Number .:");
    // The order of the two entries is the order of the tabs; printing relies on Age being the
    // second.
    def.orders = {identity, ui::BrowseOrder{QStringLiteral("Age"), WRKF::BRTDATEIDENNUMBK, ui::LocatorKind::Step}};
    // The rows are the result of a compile, so the browse offers no changes to them.
    def.updates = false;
    def.form.member.table = &WRKTAB15::decl();
    def.form.member.procedure = procedure;
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.summaries = {{QStringLiteral("Animal Records .:"), [](DataContext& ctx, const void*) {
                          return ui::countShown(ctx.access<WRKTAB15>()->recordCount());
                      }}};
    // The shared state is captured by value here and in the buttons' handlers, which keeps it
    // alive as long as the window needs it.
    def.dress = [st](ui::MaintenanceBrowse& w) {
        showActivities(w, {});
        // Looked up anew for each button, because adding one moves Close a place along. Compile
        // thus comes first, then Print, then Close.
        const auto beforeClose = [&w] { return w.buttonRow()->indexOf(w.closeButton()); };
        w.addButton(beforeClose(), QStringLiteral("C&ompile"),
                    QStringLiteral("Compile/Gather Selected Animal's and their Related Animal Treatments"),
                    [&w, st](const ui::Highlighted&) { compilePressedHealthActivity(w, st); });
        w.addButton(beforeClose(), QStringLiteral("Print"),
                    QStringLiteral("Print the Animal Health Activity Statistics for the Compiled Group of Animals"),
                    [&w, st](const ui::Highlighted&) { printPressedHealthActivity(w, st); });
    };
    // Compiled rows last only as long as the browse, so the next opening does not start on old
    // ones.
    def.closing = [](ui::MaintenanceBrowse& w) { common::EMPTYWORKTABLE15(w.context(), kMedicalActivityStatistics); };
    return def;
}

}  // namespace

QWidget* openMedicalActivityStatistics(ui::ProcedureHost& host)
{
    // One state for each opened browse, so the compiled activities of one window do not show in
    // another.
    auto st = std::make_shared<StatisticsState>();
    st->host = &host;
    return ui::openMaintenanceBrowse(host.context(), statisticsMember(st), host.accessControl(),
                                     host.windowSettingsFile());
}

}  // namespace vlk::analyses
