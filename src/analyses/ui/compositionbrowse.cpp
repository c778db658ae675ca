// BrwFlockCompositionSummary: the composition snapshots, newest date first,
// with the sire progeny of the highlighted one under them. Compile takes
// today's snapshot on a worker (analyses/compositioncompile.h) behind the
// kit's progress window with Cancel; Print prints the summary and the sire
// progeny. Started with "AutoComp" the window compiles, hands the start-up
// chain on and closes.
#include <QMetaObject>
#include <QPushButton>
#include <QTimer>

#include "analyses/compositioncompile.h"
#include "analyses/ui/flockanalyses.h"
#include "analyses/ui/optionwindow.h"
#include "analyses/ui/supervisormenu.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/HDATA03A.h"
#include "dictionary/generated/HDATA03D.h"
#include "dictionary/globals.h"
#include "reports/analyses/flockcomposition.h"
#include "runtime/fixedstring.h"
#include "runtime/workerprogress.h"
#include "ui/browseview.h"
#include "ui/icons.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "runtime/formmember.h"
#include "runtime/userport.h"

namespace vlk::analyses {

using namespace vlk::dict;
using ui::ListField;

namespace {

// The one procedure name that both lists, the rights list and the registry entry are built from,
// so they cannot drift apart.
constexpr std::string_view kCompositionBrowse = "BrwFlockCompositionSummary";

// A string_view need not end in a zero byte, so the length goes along with the pointer.
QString qComposition(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// A group of columns over the elements of an array field.
struct ArrayGroup {
    // One element of the array per heading: heading i stands over element i, counted from 0. The
    // list must therefore be in the order of the array and no longer than it.
    const char* group;
    std::vector<const char*> headings;
    FieldId field;
    const char* picture = "n6";
};

// Format and queue are two halves of the same list: the format says how a column looks, the queue
// which field fills it, and they are matched by position. Both are extended here in one pass so
// that they stay in step. With kAges, six columns go in, bound to elements 0 to 5 of the field.
void addColumns(std::string& format, std::vector<ListField>& queue, const ArrayGroup& g)
{
    std::vector<ui::HeadedColumn> columns;
    for (std::size_t i = 0; i < g.headings.size(); ++i) {
        columns.push_back({g.group, g.headings[i], g.field, 6, g.picture});
        queue.push_back(ListField::elementOf(g.field, static_cast<int>(i)));
    }
    // The whole group is formatted in a single call, since its columns share the heading g.group.
    format += ui::groupedListFormat(columns);
}

// The single-field counterpart of addColumns. The column is formatted in a call of its own, so two
// neighbours with the same upper heading, such as "No" over Males and over Females, are not handed
// over as one group.
void addColumn(std::string& format, std::vector<ListField>& queue, ui::HeadedColumn c)
{
    format += ui::groupedListFormat({c});
    queue.push_back(ListField(c.field));
}

// Shared by the snapshot list and the sire list. Adding or moving a heading here changes which
// array elements are shown in each of the four groups that use it.
const std::vector<const char*> kAges = {"All", "0 - 6", "6 - 12", "12 - 18", "18 - 24", "24+"};
const std::vector<const char*> kLactations = {"All", "1st", "2nd", "3+"};

// Fills the format and the queue of the snapshot list from left to right. Every column goes
// through addColumn or addColumns; a field pushed on the queue between two of them would shift the
// values of all columns after it.
void headerColumns(ui::BrowseMember& def)
{
    using namespace HDSNP;
    std::string& f = def.format;
    std::vector<ListField>& q = def.queue;
    addColumn(f, q, {"Flock", "No", HRDNUMB, 6, "n_6"});
    addColumn(f, q, {"Brd", "Code", BRDCODE, 3, "s3"});
    addColumn(f, q, {"Composition", "Date", COMPDATE, 10, "d06B"});
    addColumn(f, q, {"No", "Males", NOMALES, 6, "n6"});
    addColumn(f, q, {"No", "Females", NOFEMALES, 6, "n6"});
    addColumns(f, q, {"Number of Active Rams", kAges, NORAMS});
    addColumns(f, q, {"Number of Theaves", kAges, NOTHEAVES});
    // The headings are given in place because these four bands are neither kAges nor kLactations;
    // the brace list still has to match the elements of the field one for one.
    addColumns(f, q, {"Number of Pregnant Theaves", {"All", "< 15", "15 - 24", "24+"}, NOPREGTHEAVES});
    addColumns(f, q, {"Number of Open Theaves", {"No PD", "Age", "Mass", "A & M"}, NOOPENTHEAVES});
    addColumns(f, q, {"Number of Ewes", kLactations, NOEWES});
    addColumns(f, q, {"Number of Dry Ewes", kLactations, NODRYEWES});
    addColumns(f, q, {"Number of Lactating Ewes", kLactations, NOLACTEWES});
    addColumns(f, q, {"No of Lact Pregnant Ewes", kLactations, NOLACTPREGEWES});
    addColumn(f, q, {"Avg", "LN", AVGLACTNUMB, 4, "n4.1"});
    addColumn(f, q, {"Age", "1st", AVGAGE1STLAMB, 5, "n5.1"});
    // Here the groups start at the second, so "All", "2nd", "3rd" and "4+" take elements 0 to 3,
    // and kLactations would put wrong headings over them.
    addColumns(f, q, {"Average ICP", {"All", "2nd", "3rd", "4+"}, AVGILP});
    // A queue field with no column: the calls above make 47 columns and 47 queue entries, and this
    // is the 48th. It has to stay last, so that no column is matched with it. It carries the key
    // by which sireList finds the rows that belong to the highlighted snapshot.
    q.push_back(ListField(COMPNUMB));
}

// Describes the lower list. Its rows are those whose HDSPC::COMPNUMB equals the HDSNP::COMPNUMB of
// the snapshot highlighted above, so it follows the highlight without code of its own.
ui::FollowingList sireList()
{
    ui::FollowingList s;
    s.link = HDSPC::COMPNUMB;
    s.key = HDSNP::COMPNUMB;
    s.heading = QStringLiteral("Sire Progeny");
    ui::BrowseMember& m = s.member;
    m.table = &HDATA03D::decl();
    m.procedure = std::string(kCompositionBrowse);
    m.listControl = 2;
    m.listTip = QStringLiteral("Browsing Flock Composition Summary - Sire Progeny");
    // The progeny rows hold only the animal's number; the join fetches the animal by that number
    // so that the identity can be shown and sorted on.
    m.joins = {ui::ListJoin{&ADATA01A::decl(), ADAMD::ANIMNUMBK, HDSPC::ANIMNUMB}};
    m.format = ui::groupedListFormat({{"Sire", "Identity", ADAMD::IDENNUMB, 14, "s14"}});
    // The first queue entry is the joined identity and goes with the "Sire Identity" column
    // formatted just before; the groups added next append to both.
    m.queue = {ListField(0, ADAMD::IDENNUMB)};
    addColumns(m.format, m.queue, {"Number of Active Progeny - Rams", kAges, HDSPC::NOMALES});
    addColumns(m.format, m.queue, {"Number of Active Progeny - Theaves", kAges, HDSPC::NOTHEAVES});
    addColumns(m.format, m.queue, {"Number Active Progeny - Ewes", {"All", "1st", "2nd", "3+ Lact"}, HDSPC::NOEWES});
    // The two key fields have no column, so they follow the last group for the same reason as in
    // headerColumns.
    m.queue.push_back(ListField(HDSPC::COMPNUMB));
    m.queue.push_back(ListField(HDSPC::ANIMNUMB));
    // The sires in order of their identity.
    ui::BrowseOrder byIdentity{QString(), HDSPC::COMPANIMNUMBK, ui::LocatorKind::None};
    // Column 0 is the sire's identity. Another column put in front of it would silently become the
    // sort column.
    byIdentity.thenByColumn = 0;
    byIdentity.columnFirst = true;
    m.orders = {byIdentity};
    // The progeny rows come from the compile and are for viewing only.
    m.updates = false;
    return s;
}

RightsList compositionRights() { return analysisBrowseRights(kCompositionBrowse); }

// The single test of a user's right in this window. The entry is the name of the button, such as
// "CompBtn", and the menu items pass the same names, so a right that is refused blocks both ways
// in.
bool mayRun(ui::ProcedureHost& host, std::string_view entry) { return hostMayUse(host, compositionRights(), entry); }

// Today's snapshot compiled on a worker behind the progress window; false
// when the user cancelled it.
bool compileTodayComposition(ui::MaintenanceBrowse& browse, ui::ProcedureHost& host)
{
    // Read once and copied into the work, so a compile that runs past midnight still uses the one
    // date it started with.
    const Date today = Date::today();
    const bool done = compileInWindow(host, browse.context(), CompositionCompileProcedure,
                                      QStringLiteral("Compile the Flock Composition Summary"),
                                      [today](DataContext& ctx, WorkerProgress& progress) {
                                          CmpFlockCompositionSummary(ctx, today, progress);
                                      },
                                      &browse);
    // Done after a cancelled run as well, so the list shows whatever the table now holds. The
    // order puts the newest date first, so row 0 is where today's snapshot is expected.
    browse.browse().refresh();
    browse.browse().setCurrentRow(0);
    return done;
}

void printComposition(ui::MaintenanceBrowse& browse, const ui::Highlighted& at)
{
    // Without a highlighted row there is no record to read the flock, breed and date from.
    if (!at.record) return;
    // The record arrives untyped. The cast holds because the browse's table is HDATA03A, whose
    // rows are HDSNP records; a change of def.table must be followed here and in the Export
    // button.
    const auto& h = *static_cast<const HDSNP::Record*>(at.record);
    ui::QtReportHost host(browse.context().errors().port(), browse.procedure().settingsFile(), &browse);
    // Both reports get the same flock, breed and date and go through one host, the summary first
    // and then the sires.
    reports::PrintFlockCompositionSummary(browse.context(), host, h.HRDNUMB, clip(h.BRDCODE), h.COMPDATE);
    reports::PrintFlockCompositionSireProgeny(browse.context(), host, h.HRDNUMB, clip(h.BRDCODE), h.COMPDATE);
}

// The start-up chain: the breed analysis when it is due too, else (or when
// this version cannot start it) the dispensary's stock history.
void handOn(ui::ProcedureHost& host)
{
    // Cleared before anything else is started, so this step of the chain is no longer marked as
    // due when the next window opens.
    GBL.AUTOCOMPCOMP = 0;
    if (GBL.AUTOCOMPANAL == 1) {
        const Date today = Date::today();
        // The date travels as one number, year, month, day, with two digits each for month and
        // day: month 3 and day 9 end it in 0309. When the start succeeds the function returns, and
        // the dispensary step is not started from here.
        if (host.startProcedure(QStringLiteral("BrwFlockBreedAnalysis"),
                                QString::number(today.year() * 10000 + today.month() * 100 + today.day())))
            return;
    }
    if (GBL.AUTOCOMPDISP == 1) host.startProcedure(QStringLiteral("BrwDispensaryStockHistory"), QStringLiteral("AutoComp"));
}

// Runs when the window is built. The button handlers keep references to the browse and the host,
// so the host has to outlive the window.
void dressCompositionBrowse(ui::MaintenanceBrowse& browse, ui::ProcedureHost& host, bool automatic)
{
    QPushButton* compile = browse.addButton(0, QStringLiteral("Compile"), QStringLiteral("Compile the Flock Composition Summary"),
                                            [&browse, &host](const ui::Highlighted&) {
                                                if (mayRun(host, "CompBtn")) compileTodayComposition(browse, host);
                                            });
    QPushButton* printButton = browse.addButton(1, QStringLiteral("Print"),
                                                QStringLiteral("Print the Highlighted Flock Composition Summary"),
                                                [&browse, &host](const ui::Highlighted& at) {
                                                    if (mayRun(host, "PrintBtn")) printComposition(browse, at);
                                                });
    // The Export button has no right of its own.
    browse.addButton(2, QStringLiteral("Export"), QStringLiteral("Export Flock Composition Summary Information to a CSV File"),
                     [&browse, &host](const ui::Highlighted& at) {
                         if (!at.record) {
                             browse.browse().setFocus();
                             return;
                         }
                         const auto& h = *static_cast<const HDSNP::Record*>(at.record);
                         // Only the date is passed, not the flock or breed as in printComposition,
                         // so the highlighted row serves here to choose a date.
                         ExpFlockCompositionSummary(host, browse.context(), h.COMPDATE, &browse);
                     });
    printButton->setIcon(ui::appIcon(ui::AppIcon::Print));
    // The names given here are the ones mayRun asks for in the handlers. Rename one and the
    // protection of the button no longer agrees with the test behind it.
    browse.protectControl(compile, "CompBtn");
    browse.protectControl(printButton, "PrintBtn");
    if (!automatic) return;
    // A zero timer fires once control is back in the event loop, so the compile does not start
    // while the window is still being built. With the browse as context object, Qt drops the call
    // if the window is destroyed first.
    QTimer::singleShot(0, &browse, [&browse, &host] {
        browse.procedure().guard([&] {
            // A cancelled compile ends the chain: nothing further is started.
            if (compileTodayComposition(browse, host)) handOn(host);
        });
        // Outside the guarded block, so the window closes after a cancelled compile too.
        browse.close();
    });
}

// Puts the whole definition of the window together. Both flags for changing rows are off, as
// snapshots come only from the compile; deleting is the one change left, and it goes through
// runForm.
ui::BrowseMember compositionBrowse(ui::ProcedureHost& host, bool automatic)
{
    ui::BrowseMember def;
    def.table = &HDATA03A::decl();
    def.procedure = std::string(kCompositionBrowse);
    def.caption = QStringLiteral("Browse Flock Composition Summary Records");
    def.listTip = QStringLiteral("Browsing Flock Composition Summary Records");
    def.widthDlu = 640;
    def.heightDlu = 330;
    headerColumns(def);
    def.orders = {ui::BrowseOrder{QString(), HDSNP::COMPDATEFLKNUMBBRDCODEDK, ui::LocatorKind::Step}};
    def.inserts = false;
    def.edits = false;
    def.levelTest = true;
    def.deleteTip = QStringLiteral("Delete the Highlighted Flock Composition record");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.form.member.table = &HDATA03A::decl();
    def.form.member.rights = compositionRights();
    def.form.setUpRights = [&host](QWidget& window, const RightsList& rights) { host.setUpRights(window, rights); };
    // There is no form to show, so this stands in for it: a request other than Delete is answered
    // as cancelled. The right is tested before the question, so a user without it is never asked
    // to confirm. Completed is returned only when deleteCompositionRow reports success.
    def.runForm = [&host](DataContext& ctx, Request request, std::int64_t rowid, std::int64_t*, QWidget*) {
        if (request != Request::Delete || !mayRun(host, "DeleteBtn")) return Response::Cancelled;
        if (!ctx.errors().port().askYesNo(ShortDeleteQuestion, "Confirm Delete...", false)) return Response::Cancelled;
        return deleteCompositionRow(ctx, rowid) ? Response::Completed : Response::Cancelled;
    };
    def.following = {sireList()};
    // The host is held by reference and the automatic flag by value, because this runs later, when
    // the window exists and this function has returned.
    def.dress = [&host, automatic](ui::MaintenanceBrowse& browse) { dressCompositionBrowse(browse, host, automatic); };
    // Each item asks the user's right as its button does.
    offerSupervisorMenu(def, {{QStringLiteral("&Delete the Highlighted Flock Composition record"),
                               [](ui::MaintenanceBrowse& b) { b.run(Request::Delete); }},
                              {QStringLiteral("&Compile the Flock Composition Summary"),
                               [&host](ui::MaintenanceBrowse& b) {
                                   if (mayRun(host, "CompBtn")) compileTodayComposition(b, host);
                               }},
                              {QStringLiteral("&Print the Highlighted Flock Composition Summary"),
                               [&host](ui::MaintenanceBrowse& b) {
                                   // A menu item is given the window, not the row as a button is,
                                   // so it asks for the highlighted row itself; printComposition
                                   // then deals with there being none.
                                   if (mayRun(host, "PrintBtn")) printComposition(b, b.highlighted());
                               }}});
    return def;
}

}  // namespace

void registerCompositionBrowse(ui::ProcedureRegistry& registry)
{
    registry.addWindow(qComposition(kCompositionBrowse), [](ui::ProcedureHost& host, const QString& mode) -> QWidget* {
        // Surrounding blanks are ignored but the case counts. Any other mode, an empty one
        // included, opens the ordinary window, which stays open.
        ui::BrowseMember def = compositionBrowse(host, mode.trimmed() == QStringLiteral("AutoComp"));
        return ui::openMaintenanceBrowse(host.context(), std::move(def), host.accessControl(), host.windowSettingsFile());
    });
}

}  // namespace vlk::analyses
