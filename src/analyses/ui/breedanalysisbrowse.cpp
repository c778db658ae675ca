// BrwFlockBreedAnalysis: the stored flock/breed analyses, the latest month
// first. Compile analyses the month before today's on a worker
// (analyses/breedanalysiscompile.h) behind the kit's progress window with
// Cancel; Print and Print Definitions print the highlighted analysis. Started
// with a date as yyyymmdd the window compiles (a year of months when nothing
// is stored yet), hands the start-up chain on and closes.
#include <QMetaObject>
#include <QPushButton>
#include <QTimer>

#include "analyses/breedanalysiscompile.h"
#include "analyses/ui/flockanalyses.h"
#include "analyses/ui/optionwindow.h"
#include "analyses/ui/supervisormenu.h"
#include "dictionary/generated/HDATA11A.h"
#include "dictionary/globals.h"
#include "reports/analyses/flockbreedanalysis.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "ui/browseview.h"
#include "ui/icons.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"

namespace vlk::analyses {

using namespace vlk::dict;
using ui::ListField;

namespace {

// Serves both as the name the window is registered under and as the procedure name in its
// definition, so the two cannot drift apart.
constexpr std::string_view kBrowse = "BrwFlockBreedAnalysis";

QString qBreedAnalysis(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

struct Group {
    const char* heading;
    std::vector<std::pair<const char*, FieldId>> columns;
};

// Fills the list's format and its field queue from one list of columns, so the queued fields stand
// in the same order as the headed columns. A column added to only one of them would shift every
// value after it.
void columns(ui::BrowseMember& def)
{
    using namespace HDHBA;
    // Groups and their columns are listed from left to right. By their headings the theave bands
    // overlap: 0-90 spans the same days as 0-10 to 61-90 together, so adding up the whole group
    // would count animals more than once.
    const Group groups[] = {
        {"Females in Flock", {{"All", CNTFEMANIM}, {"Ewes", CNTEIHRD}, {"Theaves", CNTT}}},
        {"Ewes in Flock", {{"Open", CNTOPNEIHRD}, {"Prg", CNTPRGEIHRD}}},
        {"Ewes Lactating", {{"All", CNTEL}, {"Open", CNTOPNEL}, {"Prg", CNTPRGEL}}},
        {"Dry Ewes", {{"All", CNTDE}, {"Open", CNTOPNDE}, {"Prg", CNTPRGDE}}},
        {"Ewes in Lactation", {{"1", CNT1LACE}, {"2", CNT2LACE}, {"3", CNT3LACE}, {"4+", CNT4PLACE}}},
        {"Theaves",
         {{"0-10", CNTT0T10}, {"11-20", CNTT11T20}, {"21-30", CNTT21T30}, {"31-60", CNTT31T60}, {"61-90", CNTT61T90},
          {"91-120", CNTT91T120}, {"121-150", CNTT121T150}, {"151-180", CNTT151T180}, {"181-270", CNTT181T270},
          {"271-365", CNTT271T365}, {"0-90", CNTT0T90}, {"91-180", CNTT91T180}, {"181-365", CNTT181T365},
          {"0-365", CNTT0T365}, {"365+", CNTT365P}}},
        {"Theaves 365+", {{"Open", CNTOPNT365P}, {"Preg", CNTPRGT365P}}},
    };
    std::vector<ui::HeadedColumn> all = {{"Analysis", "Date", LASTDATE, 10, "d06B"},
                                         {"Flock/Breed", "Flk No", HRDNUMB, 6, "n_6"},
                                         {"Flock/Breed", "Brd", BRDCODE, 5, "s3"},
                                         {"Flock/Breed", "VWP", VWP, 6, "n6"}};
    for (const Group& g : groups)
        for (const auto& [heading, field] : g.columns) all.push_back({g.heading, heading, field, 6, "n6"});
    def.format = ui::groupedListFormat(all);
    for (const ui::HeadedColumn& c : all) def.queue.push_back(ListField(c.field));
    // Queued last and without a heading, width or picture, so it follows the fields the format
    // describes and leaves their positions alone.
    def.queue.push_back(ListField(ANANUMB));
}

std::string dateTextBreedAnalysis(Date d) { return formatPicture(static_cast<std::int64_t>(d.count()), "@d06"); }

// The month of `run[month]` compiled behind its progress window; false when
// cancelled. The first month of a run of several works out every month's
// records in one read of the flock, each month then stored in its own window.
bool compileMonth(ui::ProcedureHost& host, DataContext& ctx, const std::vector<Date>& run, std::size_t month,
                  std::vector<std::vector<HDHBA::Record>>& compiled, QWidget* parent)
{
    const Date argument = run[month];
    // The caption shows the last day of the analysed period, not the argument date. It is the same
    // date storeBreedAnalysis is given below, so the window names the month being stored.
    const QString caption = QStringLiteral("Compile the Flock/Breed Analysis Summary (%1)")
                                .arg(qBreedAnalysis(dateTextBreedAnalysis(breedAnalysisDates(argument).last)));
    return compileInWindow(host, ctx, BreedAnalysisCompileProcedure, caption,
                           [&run, month, &compiled](DataContext& c, WorkerProgress& progress) {
                               // A run of one date is compiled and stored by the one call and
                               // leaves `compiled` untouched, which is why compileToday can pass
                               // an empty vector and ignore it afterwards.
                               if (run.size() == 1) {
                                   CmpFlockBreedAnalysisSummary(c, run.front(), progress);
                                   return;
                               }
                               // Only the first window of a longer run finds `compiled` empty.
                               // With twelve dates, month 0 works out all twelve results and
                               // stores the first, and months 1 to 11 only store theirs. The
                               // caller must therefore pass the same vector each time, and the
                               // results must stand in the order of `run`.
                               if (compiled.empty()) compiled = compileBreedAnalyses(c, run, progress);
                               storeBreedAnalysis(c, breedAnalysisDates(run[month]).last, compiled[month]);
                           },
                           parent);
}

void compileToday(ui::MaintenanceBrowse& browse, ui::ProcedureHost& host)
{
    std::vector<std::vector<HDHBA::Record>> compiled;
    // The result is not looked at: after a cancel the list is refreshed and the highlight goes to
    // the top row just as after a finished compile.
    compileMonth(host, browse.context(), {Date::today()}, 0, compiled, &browse);
    browse.browse().refresh();
    browse.browse().setCurrentRow(0);
    browse.browse().setFocus();
}

// Tries to read one record in ANANUMBK order instead of counting them. A non-zero status from
// next() means there was none to read, hence the inverted test.
bool nothingStored(DataContext& ctx)
{
    auto a = ctx.access<HDATA11A>();
    a->clear();
    a->setOrder(HDHBA::ANANUMBK);
    return a->next() != 0;
}

// The start-up run: a year of months when nothing is stored yet, else the
// month before `start`'s; the chain then goes on to the dispensary's stock
// history. A cancelled compile ends the run there.
void compileAtStartUp(ui::MaintenanceBrowse& browse, ui::ProcedureHost& host, Date start)
{
    const std::vector<Date> dates =
        nothingStored(browse.context()) ? breedAnalysisCatchUpDates(start) : std::vector<Date>{start};
    // Declared outside the loop so that the months worked out in the first window are still there
    // for the later ones.
    std::vector<std::vector<HDHBA::Record>> compiled;
    for (std::size_t month = 0; month < dates.size(); ++month)
        if (!compileMonth(host, browse.context(), dates, month, compiled, &browse)) return;
    // Reached only once every month has been compiled. An early return above leaves AUTOCOMPANAL
    // as it was and starts no further procedure.
    GBL.AUTOCOMPANAL = 0;
    if (GBL.AUTOCOMPDISP == 1) host.startProcedure(QStringLiteral("BrwDispensaryStockHistory"), QStringLiteral("AutoComp"));
}

void print(ui::MaintenanceBrowse& browse, bool definitions)
{
    const ui::Highlighted at = browse.highlighted();
    // Without a highlighted record, as in an empty list, both print buttons do nothing.
    if (!at.record) return;
    // The record arrives untyped. The cast holds because the browse is defined on HDATA11A, so the
    // table in breedAnalysisBrowse and this type must change together.
    const auto& r = *static_cast<const HDHBA::Record*>(at.record);
    ui::QtReportHost host(browse.context().errors().port(), browse.procedure().settingsFile(), &browse);
    // The definitions are printed by analysis number alone, while the summary is picked by flock,
    // breed and last date, with the fixed-width breed code clipped first.
    if (definitions)
        reports::PrintFlockBreedAnalysisDefinitions(browse.context(), host, r.ANANUMB);
    else
        reports::PrintFlockBreedAnalysisSummary(browse.context(), host, r.HRDNUMB, clip(r.BRDCODE), r.LASTDATE);
}

void dress(ui::MaintenanceBrowse& browse, ui::ProcedureHost& host, Date start)
{
    browse.addButton(0, QStringLiteral("Export"), QString(), [&browse, &host](const ui::Highlighted& at) {
        if (!at.record) {
            browse.browse().setFocus();
            return;
        }
        const auto& r = *static_cast<const HDHBA::Record*>(at.record);
        // Only the highlighted record's last date is handed on, not its flock or breed, so the row
        // serves to choose the month to export.
        ExpFlockBreedAnalysisSummary(host, browse.context(), r.LASTDATE, &browse);
    });
    QPushButton* printButton = browse.addButton(1, QStringLiteral("Print"),
                                                QStringLiteral("Print the Highlighted Flock/Breed Analysis Summary"),
                                                [&browse](const ui::Highlighted&) { print(browse, false); });
    printButton->setIcon(ui::appIcon(ui::AppIcon::Print));
    browse.addButton(2, QStringLiteral("Print Definitions"), QStringLiteral("Print the Highlighted Flock/Breed Analysis Summary"),
                     [&browse](const ui::Highlighted&) { print(browse, true); });
    browse.addButton(3, QStringLiteral("Compile"), QStringLiteral("Compile the Flock/Breed Analysis Summary"),
                     [&browse, &host](const ui::Highlighted&) { compileToday(browse, host); });
    if (start.isNull()) return;
    // A zero timer puts the run off until control is back in the event loop, so the compile does
    // not start while the window is still being dressed. With `browse` as the timer's context the
    // call is dropped if the window is destroyed first. `start` is copied because this function
    // has returned by then.
    QTimer::singleShot(0, &browse, [&browse, &host, start] {
        browse.procedure().guard([&] { compileAtStartUp(browse, host, start); });
        // Follows a cancelled run as well as a finished one, since compileAtStartUp simply returns
        // on a cancel.
        browse.close();
    });
}

ui::BrowseMember breedAnalysisBrowse(ui::ProcedureHost& host, Date start)
{
    ui::BrowseMember def;
    def.table = &HDATA11A::decl();
    def.procedure = std::string(kBrowse);
    def.caption = QStringLiteral("Browse Flock/Breed Analysis Records");
    def.listTip = QStringLiteral("Browsing Flock/Breed Analysis Records");
    def.widthDlu = 640;
    def.heightDlu = 300;
    columns(def);
    def.orders = {ui::BrowseOrder{QString(), HDHBA::ANADATEFLKNUMBBRDCODEDK, ui::LocatorKind::Step}};
    // Records come from compiling only, so inserting and editing are off, and runForm below
    // answers any request other than Delete with Cancelled.
    def.inserts = false;
    def.edits = false;
    def.deleteTip = QStringLiteral("Delete the Highlighted Flock/Breed Analysis Record");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.form.member.table = &HDATA11A::decl();
    def.runForm = [](DataContext& ctx, Request request, std::int64_t rowid, std::int64_t*, QWidget*) {
        if (request != Request::Delete) return Response::Cancelled;
        auto a = ctx.access<HDATA11A>();
        // A zero row id, a failed fetch and a record with analysis number 0 all end as Cancelled
        // before any question is asked. The fetch also supplies the date shown in the question, so
        // it has to come first.
        if (rowid == 0 || a->fetchRowid(rowid) != 0 || a.rec().ANANUMB == 0) return Response::Cancelled;
        const std::string question = "Are you sure you want to delete the Highlighted Record (" +
                                     dateTextBreedAnalysis(a.rec().LASTDATE) + ") ?";
        if (!ctx.errors().port().askYesNo(question, "Confirm Delete...", false)) return Response::Cancelled;
        // A deletion that reports failure is passed on as Cancelled, so Completed is returned only
        // when the delete succeeded.
        return deleteBreedAnalysis(ctx, rowid) ? Response::Completed : Response::Cancelled;
    };
    // `start` is captured by value because the definition outlives this call. `host` is captured
    // by reference and must outlive the window.
    def.dress = [&host, start](ui::MaintenanceBrowse& browse) { dress(browse, host, start); };
    // The menu entries use the same compileToday and print as the buttons, so a change to either
    // function reaches both places.
    offerSupervisorMenu(def, {{QStringLiteral("&Delete the Highlighted Flock/Breed Analysis record"),
                               [](ui::MaintenanceBrowse& b) { b.run(Request::Delete); }},
                              {QStringLiteral("&Compile the Flock/Breed Analysis Summary"),
                               [&host](ui::MaintenanceBrowse& b) { compileToday(b, host); }},
                              {QStringLiteral("&Print the Highlighted Flock/Breed Analysis Summary"),
                               [](ui::MaintenanceBrowse& b) { print(b, false); }}});
    return def;
}

// The start-up mode: a date as yyyymmdd; anything else is the ordinary browse.
Date startDate(const QString& mode)
{
    const QString m = mode.trimmed();
    if (m.size() != 8) return Date();
    bool ok = false;
    const int v = m.toInt(&ok);
    if (!ok) return Date();
    // Splits the number by its decimal places: 20240229 gives year 2024, month 202402 % 100 = 2
    // and day 29. That date passes, while 20230229 fails the length of its month and becomes a
    // null date, which opens the ordinary browse.
    const int year = v / 10000, month = v / 100 % 100, day = v % 100;
    // The month is checked before daysInMonth is called, so that function is never given a month
    // outside 1 to 12.
    if (year < Date::kFirstYear || year > Date::kLastYear || month < 1 || month > 12 || day < 1 ||
        day > Date::daysInMonth(year, month))
        return Date();
    return Date::fromYmd(year, month, day);
}

}  // namespace

void registerBreedAnalysisBrowse(ui::ProcedureRegistry& registry)
{
    registry.addWindow(qBreedAnalysis(kBrowse), [](ui::ProcedureHost& host, const QString& mode) -> QWidget* {
        ui::BrowseMember def = breedAnalysisBrowse(host, startDate(mode));
        return ui::openMaintenanceBrowse(host.context(), std::move(def), host.accessControl(), host.windowSettingsFile());
    });
}

}  // namespace vlk::analyses
