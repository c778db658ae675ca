// BrwImportedESMassStatistics: the imported mass rows of the data set, a
// scale's file imported into them, their dates and masses corrected in the
// list, the weigher chosen, the rows posted as weighings and the posted
// animals' growth analysis printed.
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <memory>
#include <string>

#include "common/selection/growthoperators.h"
#include "common/animalparent.h"
#include "common/ui/flocklookups.h"
#include "common/ui/lookupcall.h"
#include "dictionary/generated/ADGRW01B.h"
#include "dictionary/globals.h"
#include "readerfiles/importedmasses.h"
#include "readerfiles/postedmassanalysis.h"
#include "readerfiles/scalefileimport.h"
#include "readerfiles/ui/readerfileswindows.h"
#include "readerfiles/weighingequipment.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "ui/qtstring.h"
#include "ui/updateform.h"

namespace vlk::readerfiles {

using namespace vlk::dict;

namespace {

constexpr int kWeigher = 1;
// The date cell and typedDate() share this picture, so what the cell accepts is also what the
// checks can read.
constexpr const char* kDatePicture = "@d06B";
// A mass holds up to 9999.9 kg and a variance as much either way: the cells
// and columns show and take the field's whole range.
constexpr const char* kMassPicture = "@n_6.1";

// What the browse holds beside its rows: the call, the weigher chosen and
// the buttons the rules send the focus to.
struct MassBrowse {
    // The scale and weighing date passed to the import come from here. It is set once, before the
    // window opens.
    MassBrowseCall call;
    common::FlockOperator weigher;   // number 0: none chosen
    // Stays false until dress() has found a primary flock breed, and while it is false
    // offerDefaultWeigher() does nothing.
    bool defaultOffered = false;
    // A QPointer turns null when Qt deletes its button, so the places that set the focus test it
    // first.
    QPointer<QPushButton> importButton, postButton;
};
using State = std::shared_ptr<MassBrowse>;

UserPort& portOf(DataContext& ctx) { return ctx.errors().port(); }

void warn(DataContext& ctx, std::string_view text) { portOf(ctx).message(text, "Warning", Icon::Exclamation, Button::Ok); }

std::int64_t rowsHeld(DataContext& ctx) { return ctx.access<ADGRW01B>()->recordCount(); }

void showWeigher(ui::MaintenanceBrowse& w, const common::FlockOperator& op)
{
    w.setHeaderText(kWeigher, ui::fromUtf8(op.identity));
    w.setHeaderDescription(kWeigher, ui::fromUtf8(op.name));
}

// The system flock's growth operator, while no weigher is chosen yet.
void offerDefaultWeigher(ui::MaintenanceBrowse& w, const State& s)
{
    // A weigher already chosen is never replaced by the default.
    if (s->weigher.number != 0 || !s->defaultOffered) return;
    // Number 0 means there is no default. A number without an operator behind it also leaves the
    // weigher unchosen, and the entry stays as it is.
    const std::uint16_t number = defaultGrowthOperator(w.context());
    if (const auto op = number != 0 ? common::flockOperatorByNumber(w.context(), number) : std::nullopt) {
        s->weigher = *op;
        showWeigher(w, s->weigher);
    }
}

// The weigher typed (or chosen from the operators when none has the
// identity) must hold the mass measurement responsibility. A blank entry
// chooses nobody: the weighings are posted without a weigher.
bool acceptWeigher(ui::MaintenanceBrowse& w, const State& s, bool lookupAtOnce)
{
    // The result tells whether the entry may be left. The held weigher and the header change
    // together except after a failed search, where the typed text stays.
    DataContext& ctx = w.context();
    const std::string typed = w.headerText(kWeigher).trimmed().toUpper().toStdString();
    if (typed.empty() && !lookupAtOnce) {
        s->weigher = {};
        showWeigher(w, s->weigher);
        return true;
    }
    auto found = common::typedOrChosenOperator(ctx, typed, lookupAtOnce, &w);
    if (!found) {
        if (lookupAtOnce) return true;   // the choice was cancelled: the entry stays as it was
        // The held weigher and the name go, but the typed identity remains in the entry to be
        // corrected.
        s->weigher = {};
        w.setHeaderDescription(kWeigher, {});
        return false;
    }
    s->weigher = *found;
    showWeigher(w, s->weigher);
    if (lookupAtOnce) return true;   // the responsibility is checked as the entry is left
    // An operator without the responsibility is dropped altogether, so a refused one cannot reach
    // the posting through s->weigher.number.
    if (!common::hasGrowthResponsibility(ctx, s->weigher.number, common::GrowthCategory::Mass)) {
        warn(ctx, common::growthResponsibilityRefusal(common::GrowthCategory::Mass));
        s->weigher = {};
        showWeigher(w, s->weigher);
        return false;
    }
    return true;
}

// The weigher typed is taken before a button works, even when its check
// has not run yet (the button was pressed straight from the entry).
bool weigherTaken(ui::MaintenanceBrowse& w, const State& s)
{
    // The entries' own checks come first. After them the typed identity is compared in capitals
    // with the held one: "ab1" typed against a held "AB1" needs no second search, while any other
    // text goes through acceptWeigher().
    if (!w.checkEntries()) return false;
    if (w.headerText(kWeigher).trimmed().toUpper().toStdString() == s->weigher.identity) return true;
    return acceptWeigher(w, s, false);
}

// The rows are read again before the count is taken, and -1 leaves an empty list without a current
// row.
void showFirstRow(ui::MaintenanceBrowse& w)
{
    w.browse().refresh();
    w.browse().setCurrentRow(w.model().rowCount() > 0 ? 0 : -1);
    w.browse().table()->setFocus();
}

// Takes the weigher, asks before held rows are given up, runs the import on the window's worker
// and shows the new rows. With an empty list there is nothing to lose and no question is put.
void importFile(ui::MaintenanceBrowse& w, const State& s)
{
    if (!weigherTaken(w, s)) return;
    DataContext& ctx = w.context();
    UserPort& port = portOf(ctx);
    const bool held = rowsHeld(ctx) > 0;
    if (held && !port.askYesNo("Can the Browse List with Previous Mass Records be Cleared?", "Question", false)) {
        w.browse().table()->setFocus();
        return;
    }
    // With no rows held the default is not offered here. It still comes when the weigher entry is
    // entered, through the handler set in massMember().
    if (held) offerDefaultWeigher(w, s);
    // The report host is a local that the run borrows, so the run has to be finished before this
    // function returns.
    ui::QtReportHost host(port, w.procedure().settingsFile(), &w);
    const ScaleFileRun run =
        runScaleFileImport(ctx, port, host, s->call.scale, s->call.weighDate, Date::today(),
                           std::filesystem::path(std::string(trimmed(GAR.FOLDERS[1]))),
                           [&w](const ImportWork& work) { return w.runOnWorker(work); });
    // Cancelled, the window closes with the last import's rows as they were.
    if (run.cancelled) return;
    showFirstRow(w);
}

// The tests run from the entry to the data: a weigher that is not accepted stops the posting
// first, then a missing access control, then an empty list, which sends the user to Import.
// Weigher number 0 passes, since a blank entry is allowed.
void post(ui::MaintenanceBrowse& w, const State& s)
{
    if (!weigherTaken(w, s)) return;
    DataContext& ctx = w.context();
    AccessControl* access = w.accessControl();
    if (!access) return;
    if (rowsHeld(ctx) == 0) {
        if (s->importButton) s->importButton->setFocus();
        return;
    }
    // The right asked here, the pass on the window's worker under its bar:
    // Close or Escape there stops it with nothing of it posted, and the
    // window closes.
    const MassPosting done =
        postImportedMasses(ctx, *access, s->weigher.number, clip(GBL.CURRENTLOGIN), Date::today(), Time::now(),
                           [&w](const WorkerWork& work) { return w.runOnWorker(work); });
    // The browse is left untouched after a cancel, as the window is already on its way to closing.
    if (done.cancelled) return;
    // The posting changes rows the list is showing, so they are read again for their marks and
    // figures.
    w.browse().refresh();
}

// The list's format and its queue are both built from this one table, so a column added here
// appears in both in the same place. It is built on the first call and kept, which makes the
// returned reference good for the whole run.
const std::vector<ui::HeadedColumn>& columns()
{
    static const std::vector<ui::HeadedColumn> list = {
        {"Identity", "Number", ADAMS::IDENNUMB, 14, "s14"},
        {"Previous Mass -2", "Date", ADAMS::PRVMEASDATE_2, 10, "d06B"},
        {"Previous Mass -2", "Mass", ADAMS::PRVMASS_2, 6, "n_6.1"},
        {"Previous Mass -2", "ADG", ADAMS::PRVADG_2, 7, "n-7"},
        {"Previous Mass -1", "Date", ADAMS::PRVMEASDATE_1, 10, "d06B"},
        {"Previous Mass -1", "Mass", ADAMS::PRVMASS_1, 6, "n_6.1"},
        {"Previous Mass -1", "ADG", ADAMS::PRVADG_1, 7, "n-7"},
        {"Imported Mass", "Date", ADAMS::NEWMEASDATE, 10, "d06B"},
        {"Imported Mass", "Mass", ADAMS::NEWMASS, 6, "n_6.1"},
        {"Imported Mass", "ADG", ADAMS::NEWADG, 7, "n-7"},
        {"Imported Mass", "ADA", ADAMS::NEWADA, 7, "n-7"},
        {"Imported Mass", "Var", ADAMS::VARIANCE, 7, "n-_7.1"},
        {"Imported Mass", "F", ADAMS::VARFLAG, 3, "n1"},
        {"", "Pt", ADAMS::POSTED, 3, "n1"},
        {"Flk", "No", ADAMS::HRDNUMB, 5, "n_5"},
        {"Prod", "Group", ADAMS::GROUPCODE, 8, "s8"},
        {"Lactation Status", "Lamb Date", ADAMS::LAMBDATE, 10, "d06B"},
        {"Lactation Status", "No", ADAMS::LACTNUMB, 3, "n3"},
        {"Lactation Status", "LS", ADAMS::LACTSTATUS, 3, "s1"},
        {"Lactation Status", "DL", ADAMS::DAYSLACTAT, 5, "n5"},
        {"Pregnancy Sts", "PS", ADAMS::PREGSTATUS, 3, "s1"},
        {"Pregnancy Sts", "Srv", ADAMS::MATINGS, 3, "n3"},
        {"Pregnancy Sts", "DiL", ADAMS::DAYSINLAMB, 5, "n5"},
        {"", "Lamb Date", ADAMS::BRTDATE, 10, "d06B"},
        {"Brd", "Cde", ADAMS::BRDCODE, 3, "s3"},
        {"", "", ADAMS::GENDER, 0, "n5"},
    };
    return list;
}

// The first order has an entry in which an identity can be typed to find its row, while the others
// just step through the list. Every order names a key of the work table, so a new tab needs a key
// there first.
std::vector<ui::BrowseOrder> orders()
{
    const auto step = [](const char* tab, KeyId key) {
        return ui::BrowseOrder{QString::fromLatin1(tab), key, ui::LocatorKind::Step};
    };
    return {ui::BrowseOrder{QStringLiteral("Identity"), ADAMS::IDENNUMBK, ui::LocatorKind::Entry, ADAMS::IDENNUMB.index,
                            {}, QStringLiteral("Find by Identity Number .:")},
            step("New Meas. Date", ADAMS::NEWMEASDATEIDENNUMBDK),
            step("New Mass", ADAMS::NEWMASSIDENNUMBDK),
            step("New ADG", ADAMS::NEWADGIDENNUMBDK),
            step("New Variance", ADAMS::VARIANCEIDENNUMBDK),
            step("New Flag", ADAMS::VARFLAGIDENNUMBK),
            step("Prod Group", ADAMS::GRPCODEIDENNUMBK),
            step("Lamb Date", ADAMS::LAMBDATEIDENNUMBDK),
            step("Lactation No.", ADAMS::LACTNUMBIDENNUMBK),
            step("DiL", ADAMS::DILIDENNUMBDK)};
}

// The first two marks are chosen by number and the last two by letter, for which the numeric list
// stays empty. In VARFLAG, 1 gives a red '-' and 2 an orange '+'. A value that is not listed, such
// as 0, has no mark named for it.
std::vector<ui::ListIcon> icons()
{
    const auto mark = [](char letter, QColor colour) { return ui::letterMark(QLatin1Char(letter), colour); };
    const QColor green(0, 160, 0), blue(0, 90, 200), red(Qt::red), grey(96, 96, 96);
    return {ui::ListIcon{ADAMS::VARFLAG, {{1, mark('-', red)}, {2, mark('+', QColor(230, 140, 0))}}},
            ui::ListIcon{ADAMS::POSTED, {{1, ui::listMark(ui::ListMark::Tick)}, {2, ui::listMark(ui::ListMark::Red)}}},
            ui::ListIcon{ADAMS::LACTSTATUS, {}, 0,
                         {{QStringLiteral("L"), mark('L', green)}, {QStringLiteral("D"), mark('D', blue)},
                          {QStringLiteral("H"), mark('H', blue)}}},
            ui::ListIcon{ADAMS::PREGSTATUS, {}, 0,
                         {{QStringLiteral("P"), mark('P', green)}, {QStringLiteral("O"), mark('O', blue)},
                          {QStringLiteral("M"), mark('M', grey)}, {QStringLiteral("R"), mark('R', red)}}}};
}

// The form hands out its record untyped. The cast holds because these cells are used solely in the
// browse built over ADGRW01B, and they must not be put on a form over another table.
const ADAMS::Record& rowOf(ui::FormAccess& form) { return *static_cast<const ADAMS::Record*>(form.record()); }

// A posted row takes no change: its cells pass the focus on.
bool notPosted(ui::FormAccess& form) { return rowOf(form).POSTED != 1; }

// A blank date cell is no date.
std::optional<Date> typedDate(ui::FormAccess& form)
{
    const std::string text = form.text(ADAMS::NEWMEASDATE).trimmed().toStdString();
    if (text.empty()) return Date();
    return Picture::parse(kDatePicture)->deformatDate(text);
}

// Checks the date alone. The gains and variance are worked out in the mass cell's check, which
// reads this cell's text as it stands then.
ui::FormField dateCell()
{
    ui::FormField f{ADAMS::NEWMEASDATE, QStringLiteral("Date"), QStringLiteral("The date the animal was weighed")};
    f.picture = kDatePicture;
    f.openWhile = notPosted;
    f.check = [](ui::FormAccess& form, const QString&) -> std::optional<std::string> {
        const auto date = typedDate(form);
        if (!date) return std::nullopt;   // the cell's picture tells what it takes
        // The record and the typed date are passed separately, so the test can set the new date
        // against the row. An empty answer means accepted, which the form expects as nullopt.
        std::string refusal = checkNewMeasuringDate(rowOf(form), *date, Date::today());
        if (refusal.empty()) return std::nullopt;
        return refusal;
    };
    return f;
}

// The gains, variance and flag follow the mass as its edit completes.
ui::FormField massCell()
{
    ui::FormField f{ADAMS::NEWMASS, QStringLiteral("Mass"), QStringLiteral("The mass weighed, in kilograms")};
    f.picture = kMassPicture;
    f.openWhile = notPosted;
    f.check = [](ui::FormAccess& form, const QString& text) -> std::optional<std::string> {
        const auto mass = Picture::parse(kMassPicture)->deformatNumber(text.trimmed().toStdString());
        const auto date = typedDate(form);
        // An unreadable mass or date is left to the cells' pictures: no refusal is given here and
        // no figure is worked out.
        if (!mass || !date) return std::nullopt;
        // The figures are worked out on a copy, so a refused mass leaves the ones in the form's
        // record as they were.
        ADAMS::Record row = rowOf(form);
        // The field keeps one decimal, so the figures are worked out from the rounded mass: 45.26
        // counts as 45.3.
        row.NEWMASS = mass->rounded(1);
        row.NEWMEASDATE = *date;
        if (std::string refusal = acceptNewMass(form.context(), row); !refusal.empty()) {
            // A refusal sends the user to the date cell, although it was the mass that was being
            // left.
            form.moveTo(ADAMS::NEWMEASDATE);
            return refusal;
        }
        // Just the four derived figures are copied back. The mass and the date belong to cells of
        // the form and are left to them.
        auto& stored = *static_cast<ADAMS::Record*>(form.record());
        stored.NEWADG = row.NEWADG;
        stored.NEWADA = row.NEWADA;
        stored.VARIANCE = row.VARIANCE;
        stored.VARFLAG = row.VARFLAG;
        return std::nullopt;
    };
    return f;
}

void dress(ui::MaintenanceBrowse& w, const State& s)
{
    // The position is worked out anew for each button. With Print at 3, Import goes in at 3 and
    // moves Print to 4, then Post goes in at 4, which gives Import, Post, Print.
    const auto beforePrint = [&w] { return w.buttonRow()->indexOf(w.printButton()); };
    s->importButton = w.addButton(beforePrint(), QStringLiteral("&Import"),
                                  QStringLiteral("Choose the Scale's Mass File and Import its Records"),
                                  [&w, s](const ui::Highlighted&) { importFile(w, s); });
    s->postButton = w.addButton(beforePrint(), QStringLiteral("&Post"),
                                QStringLiteral("Post the Imported Mass Records as the Animals' Weighings"),
                                [&w, s](const ui::Highlighted&) { post(w, s); });
    // The default weigher is allowed from here on if there is a primary flock breed.
    s->defaultOffered = common::primaryFlockBreed(w.context()).has_value();
    w.browse().setCurrentRow(w.model().rowCount() > 0 ? 0 : -1);
}

// Describes the browse without opening it. The handlers hold copies of the shared state, which
// keeps it alive as long as one of them exists, and the window itself is handed to them on each
// call.
ui::BrowseMember massMember(const State& s)
{
    const std::string procedure(kImportedMassBrowse);
    ui::BrowseMember def;
    def.table = &ADGRW01B::decl();
    def.procedure = procedure;
    def.caption = QStringLiteral("Browse Imported Mass Records");
    def.listTip = QStringLiteral("The Mass Records Imported from the Scale");
    def.widthDlu = 600;
    def.heightDlu = 300;
    def.format = ui::groupedListFormat(columns());
    def.queue = ui::listQueueOf(columns());
    def.orders = orders();
    def.icons = icons();
    def.form.member.table = &ADGRW01B::decl();
    def.form.member.parent = common::animalParent(*def.form.member.table);
    def.form.member.procedure = procedure;
    def.form.fields = {dateCell(), massCell()};
    // Rows come in through the import alone. In the list they can be corrected in place or
    // deleted.
    def.inserts = false;
    def.editInPlace = true;
    def.editTip = QStringLiteral("Edit the New Measuring Date and Mass of the Highlighted Record");
    def.deleteTip = QStringLiteral("Delete the Highlighted Imported Mass Record");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.memos = {ui::MemoField{ADAMS::Remarks, QStringLiteral("Remarks"),
                               QStringLiteral("Why the Mass Record was not Posted")}};
    ui::HeaderEntry weigher{kWeigher, QStringLiteral("Flock Operator Identity .:"),
                            QStringLiteral("The Flock Operator who Weighed the Animals (F4 to choose)"), 6};
    weigher.capitals = true;
    weigher.describe = true;
    weigher.describeTip = QStringLiteral("The Flock Operator's Name");
    // Entering offers the default, leaving runs the full check with its result returned to the
    // window, and the lookup key opens the list, where a cancelled choice changes nothing.
    weigher.enter = [s](ui::MaintenanceBrowse& w) { offerDefaultWeigher(w, s); };
    weigher.leave = [s](ui::MaintenanceBrowse& w) { return acceptWeigher(w, s, false); };
    weigher.lookup = [s](ui::MaintenanceBrowse& w) { acceptWeigher(w, s, true); };
    def.header = {weigher};
    def.printButton = true;
    def.printTip = QStringLiteral("Print the Growth Analysis of the Posted Mass Records");
    def.report = [s](DataContext& ctx, reports::ReportHost& host) {
        // An empty list ends the print without a message. The posted count is tested after it, so
        // the warning and the move to Post are kept for rows that are there but not yet posted.
        if (rowsHeld(ctx) == 0) return Response::Cancelled;
        if (countPostedMasses(ctx) == 0) {
            warn(ctx, kNothingPostedToPrint);
            if (s->postButton) s->postButton->setFocus();
            return Response::Cancelled;
        }
        printPostedMassAnalysis(ctx, host, Date::today());
        return Response::Completed;
    };
    def.dress = [s](ui::MaintenanceBrowse& w) { dress(w, s); };
    return def;
}

}  // namespace

void registerImportedMasses(ui::ProcedureRegistry& registry)
{
    registry.addWindow(ui::fromUtf8(kImportedMassBrowse), [](ui::ProcedureHost& host, const QString& mode) -> QWidget* {
        const auto call = parseMassBrowseMode(mode.toStdString());
        if (!call) return nullptr;   // opened only by the choice of weighing equipment
        // Each opening gets a state of its own, so a weigher chosen in one window does not show up
        // in another.
        auto state = std::make_shared<MassBrowse>();
        state->call = *call;
        return ui::openMaintenanceBrowse(host.context(), massMember(state), host.accessControl(),
                                         host.windowSettingsFile());
    });
}

}  // namespace vlk::readerfiles
