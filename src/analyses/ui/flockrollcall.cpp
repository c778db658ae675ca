// BrwFlockRollCallRegister: the expected animals of the last compile in the
// window's own rows, accounted for by reading their tags (on the RFID tab,
// through the system's tag reader) or by hand, with their counts; Compile
// opens FilterFlockRollCallData (the filter block) on the browse's rows,
// Print asks the register's order and animals and prints it.
#include "analyses/flockrollcall.h"

#include <QPushButton>
#include <QTabBar>
#include <QTableView>

#include <memory>

#include "analyses/ui/optionwindow.h"
#include "analyses/ui/summaries.h"
#include "common/selection/worktables.h"
#include "common/ui/filterblockcells.h"
#include "devices/ui/hftagreader.h"
#include "devices/ui/lftagreader.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "reports/summaries/flockrollcall.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "ui/browseview.h"
#include "ui/countshown.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "ui/singlerecordform.h"

namespace vlk::analyses {

using namespace vlk::dict;
using ui::FilterCell;
using ui::FilterWindow;

namespace {

// Must match the position of the RFID order in rollCallOrders, counted from 0: "Identity No" is 0
// and " RFID No" is 1. If an order is put in front of it, this number has to move too, or the read
// button shows on the wrong tab.
constexpr int kRfidTab = 1;

// One state per open window, held through a shared pointer by the button handlers, the summary
// labels and the register's option window. host is filled before the window is built, read when
// the buttons are added, and counted each time the first summary label is worked out.
struct RollCallState {
    ui::ProcedureHost* host = nullptr;
    QPushButton* read = nullptr;
    // Both are counted from 0, as the option cells number their choices; registerOptions adds 1
    // when it hands them on.
    int sort = 0, print = 0;   // the register's choices, as last made
    // Written by the first summary label and read by the two after it, so the rows are scanned
    // once for three figures.
    RollCallCounts counted;
};
using RollCall = std::shared_ptr<RollCallState>;

// The compile window holds the filter block alone.
struct RollCallOptions {
    common::FilterBlock block;
};

void warn(ui::MaintenanceBrowse& w, std::string_view text)
{
    w.context().errors().port().message(text, "Warning...", Icon::Exclamation, Button::Ok);
}

// Brings the window in line with changed rows. Compile passes first as true and goes to the top
// row; a tag read passes false, because it moves to the animal itself afterwards.
void refreshRollCall(ui::MaintenanceBrowse& w, bool first)
{
    // A new compile's list is shown from its top, wherever the last one stood.
    if (first)
        w.browse().setCurrentRow(w.model().toFirst());
    else
        w.browse().refresh();
    // Comes after the rows are brought up to date and runs the counting labels again, so a compile
    // or a tag read shows in the three totals.
    w.refreshSummaries();
    w.browse().table()->setFocus();
}

// Runs the filter block as a modal window over the browse. The handler given to hookOptionWindow
// does the compile inside that window, and the browse is refreshed once the window has gone.
// Returning false from the handler keeps the filter open with its choices; returning true lets it
// close.
void compilePressedRollCall(ui::MaintenanceBrowse& w, const RollCall& rc)
{
    DataContext& ctx = w.context();
    // Shared because the display and run handlers both work on it; they keep it alive for as long
    // as the definition that holds them.
    auto s = std::make_shared<OptionState<RollCallOptions>>(ctx);
    ui::FilterDefinition def = optionDefinition(kFilterFlockRollCall, QStringLiteral("Filter Flock Roll Call Records..."),
                                                ctx, rc->host->windowSettingsFile(),
                                                QStringLiteral("Gather the Animals for a Flock Roll Call"));
    def.runButton.text = QStringLiteral("C&ompile");
    def.boxes = wholeFilterBlock(s->cells);
    hookOptionWindow<std::shared_ptr<OptionState<RollCallOptions>>>(
        def, s, [](FilterWindow& fw, const std::shared_ptr<OptionState<RollCallOptions>>& st) { st->cells.display(fw); },
        [](FilterWindow& fw, const std::shared_ptr<OptionState<RollCallOptions>>& st) {
            OptionWindow& window = optionWindow(fw);
            // The cells are read into the options first; the check follows, and only then is the
            // block copied for the compile. Copying it earlier would compile the choices of the
            // previous attempt.
            st->cells.take(fw);
            if (!st->cells.compileAllowed(fw)) return false;
            // The worker gets its own copy of the block and one date taken before it starts, so
            // the whole compile works from a single day even when it runs past midnight.
            const common::FilterBlock block = st->options.block;
            const Date today = Date::today();
            CompileOutcome outcome;
            // The work is done on the context handed to the lambda, not on the browse's own.
            // outcome is captured by reference and read only after compile has returned true; a
            // compile that did not come through leaves the filter window open.
            if (!window.compile([&](DataContext& c, WorkerProgress& progress) {
                    outcome = compileFlockRollCall(c, block, today, progress);
                }))
                return false;
            // Told here, after the worker has finished, through the option window's port and not
            // from inside the compile.
            outcome.misses.tell(window.port());
            return true;
        });
    OptionWindow window(std::move(def), std::nullopt, *rc->host);
    window.setParent(&w, window.windowFlags());
    window.open();
    ui::runModal(window);
    window.procedure().passHaltOn();
    // How the window was left is not asked, so the list is read again and stands at its first row
    // after a cancel as well.
    refreshRollCall(w, true);
}

// Reads one tag, marks its animal and moves the list to it. The tag type set in the globals picks
// the reader: "H" for high frequency, "L" for low frequency. With another type the button does
// nothing and gives no message.
void readPressed(ui::MaintenanceBrowse& w)
{
    const std::string type(clip(GBL.TAGTYPE));
    if (type != "H" && type != "L") return;
    std::string tag;
    // The reader puts the number into tag and reports through its return value. Just 1 counts as a
    // reading, so every other value ends in the warning below with no row touched.
    const std::uint8_t read = type == "H" ? devices::ReadHighFrequencyTagNumbers(w.context(), tag, &w)
                                          : devices::ReadLowFrequencyTagNumbers(w.context(), tag, nullptr, &w);
    if (read != 1) {
        warn(w, type == "H" ? "Unable to Read a High Frequency Tag Number?" : "Unable to Read a Low Frequency Tag Number?");
        w.browse().table()->setFocus();
        return;
    }
    // False is taken to mean that the number is not among the gathered animals. The user is shown
    // the number, and the list is neither refreshed nor moved.
    if (!accountForTag(w.context(), tag, type)) {
        warn(w, "An Animal with RFID Tag Number (" + std::string(clip(tag)) + ") is not in the Compiled Roll Call List");
        return;
    }
    // The refresh has to come before the locate: it brings in the new mark and totals, and the
    // locate then places the highlight on the animal.
    refreshRollCall(w, false);
    // The button shows only on the RFID tab, where the list is in tag number order, so the tag
    // itself is the value to look for.
    w.browse().locate(QString::fromStdString(std::string(clip(tag))));
}

// The register's order and animals, nullopt when the window was left.
std::optional<std::pair<int, int>> registerOptions(ui::MaintenanceBrowse& browse, const RollCall& rc)
{
    enum : int { kSort = 1, kPrint };
    // Stays empty unless the run handler fills it, which is how the caller tells a cancel from a
    // choice.
    std::optional<std::pair<int, int>> chosen;
    ui::FilterDefinition def = optionDefinition(kFlockRollCall, QStringLiteral("Print the Flock Roll Call Register"),
                                                browse.context(), rc->host->windowSettingsFile(), {});
    def.procedure = "PrintFlockRollCallRegister";
    // This window just collects two choices and compiles nothing, so it needs no progress bar.
    def.progress = false;
    def.runButton = ui::FilterButton{QStringLiteral("&Print"), QStringLiteral("Print the Flock Roll Call Register"),
                                     QStringLiteral("PrintBtn"), QStringLiteral("document-print"),
                                     QStyle::SP_DialogApplyButton, true};
    def.boxes = {optionGroupBox(QStringLiteral(" Report Sort Options "), 0, 0,
                                FilterCell::options(kSort, {}, {QStringLiteral(" Identity"), QStringLiteral("Breed Group"),
                                                                QStringLiteral(" Prod. Group"), QStringLiteral(" Feed. Group"),
                                                                QStringLiteral(" Where-is-Animal")})),
                 optionGroupBox(QStringLiteral(" Print Options "), 0, 1,
                                FilterCell::options(kPrint, {}, {QStringLiteral(" All the Animals"),
                                                                 QStringLiteral(" Accounted for Animals"),
                                                                 QStringLiteral(" Not Accounted for Animals")}))};
    // A choice below 0 means that none has been made. The remembered one is put in only then, so a
    // later redisplay does not undo what the user has just picked.
    def.display = [rc](FilterWindow& w) {
        if (w.choice(kSort) < 0) w.setChoice(kSort, rc->sort);
        if (w.choice(kPrint) < 0) w.setChoice(kPrint, rc->print);
    };
    // chosen is captured by reference, which holds because the window is modal and has finished
    // before registerOptions returns. rc is captured by value and carries the choices over to the
    // next Print.
    def.run = [&chosen, rc](FilterWindow& w) {
        // With no button picked the choice is negative; max turns that into 0, the first option.
        rc->sort = std::max(0, w.choice(kSort));
        rc->print = std::max(0, w.choice(kPrint));
        // The register counts from 1 and the cells from 0. "Breed Group" is cell 1 and goes out as
        // 2; " Not Accounted for Animals" is cell 2 and goes out as 3. The pair holds the order
        // first and the animals second.
        chosen.emplace(rc->sort + 1, rc->print + 1);
        return true;
    };
    OptionWindow window(std::move(def), std::nullopt, *rc->host);
    window.setParent(&browse, window.windowFlags());
    window.open();
    ui::runModal(window);
    return chosen;
}

// Asks for the options, writes the register's rows, then prints them. Leaving the options window
// ends it before anything is written.
void printPressedRollCall(ui::MaintenanceBrowse& w, const RollCall& rc)
{
    const auto options = registerOptions(w, rc);
    if (!options) return;
    const auto print = static_cast<std::uint8_t>(options->second);
    // The chosen order goes to this call alone, since the report below is given only the print
    // choice. The write must therefore come first. Mind the arguments: the animals come before the
    // order here, the reverse of the pair.
    writeRollCallRegister(w.context(), print, static_cast<std::uint8_t>(options->first));
    ui::QtReportHost host(w.context().errors().port(), w.procedure().settingsFile(), &w);
    reports::PrintFlockRollCallRegister(w.context(), host, print);
    w.browse().table()->setFocus();
}

// Ties the browse's tick buttons to the roll call rows. One row is set or toggled by its row id on
// the context passed in; marking or clearing the whole list gets the worker's context and a
// progress to report to.
ui::ListMarks rollCallMarks()
{
    ui::TickButtonTexts texts;
    texts.selectAllTip = QStringLiteral("Mark all the Animals in the Browse List as Accounted for");
    texts.selectOneTip = QStringLiteral("Mark the Highlighted Animal as Accounted for");
    texts.deselectAllTip = QStringLiteral("Un-Mark all Animals in the Browse List");
    texts.deselectOneTip = QStringLiteral("Un-Mark the Selection of the Highligted record");
    // Every animal marked on the window's worker, under its bar.
    return ui::ListMarks{{},
                         [](DataContext& ctx, std::int64_t rowid, bool on) { markRollCallRow(ctx, rowid, on); },
                         [](DataContext& ctx, std::int64_t rowid) { toggleRollCallRow(ctx, rowid); }, texts,
                         [](DataContext& worker, bool on, WorkerProgress& progress) {
                             markWholeRollCall(worker, on, &progress);
                         }};
}

// The three counts of one pass over the rows: the first label counts, the
// two after it show what it counted.
std::vector<ui::SummaryLabel> counts(const RollCall& rc)
{
    // The first label must stay first: it runs countRollCall and stores the result, and the other
    // two only show what is stored. Placed after them, it would leave them showing the totals of
    // the pass before.
    return {{QStringLiteral("Gathered Animal Records .:"),
             [rc](DataContext& ctx, const void*) {
                 rc->counted = countRollCall(ctx);
                 return ui::countShown(rc->counted.rows);
             }},
            {QStringLiteral("Accounted for .:"),
             [rc](DataContext&, const void*) { return ui::countShown(rc->counted.accounted); }},
            {QStringLiteral("Not Accounted for .:"),
             [rc](DataContext&, const void*) { return ui::countShown(rc->counted.notAccounted); }}};
}

// The sort orders, one for each tab. Entry orders carry a prompt for a value to find; Step orders
// have none. The sequence matters, because kRfidTab refers to the second order by its position.
std::vector<ui::BrowseOrder> rollCallOrders()
{
    using ui::LocatorKind;
    const auto entry = [](const char* tab, KeyId key, const char* prompt) {
        ui::BrowseOrder o{QString::fromLatin1(tab), key, LocatorKind::Entry};
        o.prompt = QString::fromLatin1(prompt);
        return o;
    };
    const auto step = [](const char* tab, KeyId key) { return ui::BrowseOrder{QString::fromLatin1(tab), key, LocatorKind::Step}; };
    return {entry("Identity No", WRK2::STRSORTK, "Find By Identity Number .:"),
            entry(" RFID No", WRK2::ELTNUMBK, "Find By  Electronic Number .:"),
            step(" Flock No.", WRK2::FLKIDENNUMBK),
            step(" Lactation", WRK2::LACTIDENNUMBK),
            entry(" Breed Grp", WRK2::BRD_GROUPIDENNUMBK, "Find by Breeding Group .:"),
            entry(" Prod Grp", WRK2::PRODGROUPIDENNUMBK, "Find by Production Group .:"),
            entry(" Feed Grp", WRK2::FEEDGROUPIDENNUMBK, "Find by Feeding Group .:"),
            entry(" WisA", WRK2::WISACODEIDENNUMBK, "Find by Where-is-Animal Code .:"),
            entry(" Sire Iden", WRK2::SIREANIMALIDENK, "Find by Sire Identity Number .:"),
            entry(" Dam Iden", WRK2::BDAMIDENNUMBK, "Find by Dam Identity .:"),
            step(" Days Lact", WRK2::DLIDENNUMBDK),
            step(" DbW", WRK2::DBWIDENNUMBDK),
            step(" DiL", WRK2::DILIDENNUMBDK),
            step(" DbL", WRK2::DBLIDENNUMBDK),
            step(" Age", WRK2::BRTDATEK),
            entry(" Category", WRK2::CATIDENNUMBK, "Find by Category .:"),
            entry(" Class Rating", WRK2::RATINGIDENNUMBK, "Find by Classification Rating .:")};
}

// Called with the browse to add its own buttons and to tie the read button to the tab that shows.
void dressRollCall(ui::MaintenanceBrowse& w, const RollCall& rc)
{
    // A function and not a stored number, because each added button moves Close along. With Close
    // at 3, Compile goes in at 3 and Close becomes 4; asking again puts Print at 4, between the
    // two.
    const auto beforeClose = [&w] { return w.buttonRow()->indexOf(w.closeButton()); };
    w.addButton(beforeClose(), QStringLiteral("Compile"), QStringLiteral("Gather the Animals for a Flock Roll Call"),
                [&w, rc](const ui::Highlighted&) { compilePressedRollCall(w, rc); });
    w.addButton(beforeClose(), QStringLiteral("Print"), QStringLiteral("Print the Flock Roll Call Register"),
                [&w, rc](const ui::Highlighted&) { printPressedRollCall(w, rc); });
    // Goes in at 0, the front of the row. The pointer is kept because the tab handler below shows
    // and hides the button.
    rc->read = w.addButton(0, QStringLiteral("Read Electronic Number"), QStringLiteral("Read an Animal's RFID Tag"),
                           [&w](const ui::Highlighted&) { readPressed(w); });
    // The tags are read while the RFID tab shows.
    const auto follow = [rc](int tab) { rc->read->setVisible(tab == kRfidTab); };
    // The signal reports changes only, so the starting tab is applied by hand. A browse without a
    // tab bar counts as tab 0, which hides the button.
    follow(w.browse().tabs() ? w.browse().tabs()->currentIndex() : 0);
    // The window is given as the receiver, so Qt drops the connection when the window is destroyed
    // and the handler cannot run after it.
    QObject::connect(&w.browse(), &ui::BrowseView::tabChanged, &w, follow);
}

// Describes the browse over WRKTAB02: its columns, orders, marks, totals and closing step.
// Handlers that need the window's state capture rc, so that state lives as long as the
// definition's handlers do.
ui::BrowseMember rollCallMember(const RollCall& rc)
{
    const std::string procedure(kFlockRollCall);
    // Each entry gives the group heading, the column heading, the field, the width and the
    // picture. Neighbouring columns with the same group heading belong together, so a new column
    // of a group goes next to the others.
    const std::vector<ui::HeadedColumn> columns = {{"Animal Numbers", "Identity", WRK2::IDENNUMB, 14, "s14"},
                                                   {"Animal Numbers", "RFID", WRK2::ELTNUMB, 24, "s24"},
                                                   {"", "S", WRK2::SELECTED, 2, "n1"},
                                                   {"Flock", "No.", WRK2::FLKNUMB, 5, "n_5"},
                                                   {"Flock", "Breed", WRK2::BRDCODE, 3, "s3"},
                                                   {"Lct", "No.", WRK2::LACTNUMB, 2, "n2"},
                                                   {"Groups", "Breeding", WRK2::BRD_GROUP, 14, "s14"},
                                                   {"Groups", "Production", WRK2::PRODGROUP, 8, "s8"},
                                                   {"Groups", "Feeding", WRK2::FEEDGROUP, 8, "s8"},
                                                   {"Groups", "WisA", WRK2::WISACODE, 3, "s3"},
                                                   {"Biological Parents", "Sire", WRK2::SIREIDENNUMB, 14, "s14"},
                                                   {"Biological Parents", "Dam", WRK2::BDAMIDENNUMB, 14, "s14"},
                                                   {"L", "S", WRK2::LACTSTS, 1, "s1"},
                                                   {"P", "S", WRK2::PREGSTS, 1, "s1"},
                                                   {"Days", "Lact", WRK2::DAYSLACTAT, 5, "n5B"},
                                                   {"Days", "DbW", WRK2::DAYSBEFWEAN, 6, "n-6B"},
                                                   {"Days", "DiL", WRK2::DAYSINLAMB, 5, "n5B"},
                                                   {"Days", "DbL", WRK2::DAYSBEFLAMB, 6, "n-6B"},
                                                   {"", "Age", WRK2::AGE, 6, "s5"},
                                                   {"", "Cat", WRK2::CATEGORY, 4, "s4"},
                                                   {"Class", "Rating", WRK2::CLSRATING, 6, "s6"}};
    ui::BrowseMember def;
    def.table = &WRKTAB02::decl();
    def.procedure = procedure;
    def.caption = QStringLiteral("View a Selected Group of Animals for a Flock Roll Call...");
    def.listTip = QStringLiteral("The Animals Gathered for the Roll Call");
    def.widthDlu = 560;
    def.heightDlu = 270;
    def.format = ui::groupedListFormat(columns);
    // The queue is built from the same column list as the format above, which keeps the fields in
    // step with the headings. Change the list, not one of the two.
    def.queue = ui::listQueueOf(columns);
    def.orders = rollCallOrders();
    // A SELECTED of 1 draws the tick; other values have no icon listed here.
    def.icons = {ui::ListIcon{WRK2::SELECTED, {{1, ui::listMark(ui::ListMark::Tick)}}}};
    // The rows come from the compile and change through the marks and tag reads, so the browse
    // offers no record updates. The form's member below is still filled, as it carries the
    // procedure's rights.
    def.updates = false;
    def.form.member.table = &WRKTAB02::decl();
    def.form.member.procedure = procedure;
    def.form.member.rights = RightsList{procedure, paddedControlList({"Access"}), RefusedControl::Hide,
                                        KitEntries{"", "", "", ""}};
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.marks = rollCallMarks();
    def.summaries = counts(rc);
    def.dress = [rc](ui::MaintenanceBrowse& w) { dressRollCall(w, rc); };
    // The gathered rows are working data of this window. Both work tables are emptied for this
    // procedure on closing, so the next opening does not begin with an old list.
    def.closing = [](ui::MaintenanceBrowse& w) {
        common::EMPTYWORKTABLE01(w.context(), kFlockRollCall);
        common::EMPTYWORKTABLE02(w.context(), kFlockRollCall);
    };
    return def;
}

}  // namespace

QWidget* openFlockRollCall(ui::ProcedureHost& host)
{
    auto rc = std::make_shared<RollCallState>();
    // A plain pointer that the handlers use later, so the host has to outlive the window.
    rc->host = &host;
    // Kept as a named variable because offerRightsSetUp has to change its form before the
    // definition is moved into the browse on the last line.
    ui::BrowseMember def = rollCallMember(rc);
    ui::offerRightsSetUp(def.form, host);   // Ctrl+F8 edits its control list
    return ui::openMaintenanceBrowse(host.context(), std::move(def), host.accessControl(), host.windowSettingsFile());
}

}  // namespace vlk::analyses
