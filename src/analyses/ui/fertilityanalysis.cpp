// BrwFlockFertilityAnalysis: the stored fertility analyses, newest period
// first, with the groups, sires, heat spotters, inseminators, service months
// and lactations of the highlighted one on tabs under them; Compile runs
// CmpFlockFertilityAnalysis, the compile window over the area's rules
// (analyses/fertilityentries.h, analyses/fertilitycompile.h) with its
// compile on a worker; Print and Print Stipulations print.
#include <QPushButton>

#include <memory>

#include "analyses/fertilitycompile.h"
#include "analyses/fertilityentries.h"
#include "analyses/ui/flockanalyses.h"
#include "analyses/ui/flockbreedlines.h"
#include "analyses/ui/optionwindow.h"
#include "common/ui/codelookups.h"
#include "common/ui/flocklookups.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA02A.h"
#include "dictionary/generated/HDATA02B.h"
#include "dictionary/generated/HDATA02C.h"
#include "dictionary/generated/HDATA02D.h"
#include "dictionary/generated/HDATA02E.h"
#include "dictionary/generated/HDATA02F.h"
#include "dictionary/generated/HDATA02G.h"
#include "dictionary/globals.h"
#include "reports/analyses/fertilityanalysis.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/workerprogress.h"
#include "ui/browseview.h"
#include "ui/icons.h"
#include "ui/listpane.h"
#include "ui/lookupdefinition.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"

namespace vlk::analyses {

using namespace vlk::dict;
using ui::FilterCell;
using ui::FilterWindow;
using ui::HeadedColumn;

namespace {

// One name serves the registration, the rights lookup and the detail lists' procedure, so a change
// here moves them all together.
constexpr std::string_view kFertilityBrowse = "BrwFlockFertilityAnalysis";
// Ids by which the compile window's cells are read, written and focused. They must stay distinct
// within the window, because kFlockBreed hands four of them to the shared flock and breed lines
// while the dates are used directly.
enum Entry {
    kFertilityFlock = 1, kFertilityFlockName, kFertilityBreed, kFertilityBreedName, kFertilityStart, kFertilityEnd
};

// Passes the length along because a string_view need not end in a null character.
QString qFertility(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// ---- The compile window ----

struct CompileState {
    // The context is held by reference, so it has to outlive every callback that keeps this state.
    // CmpFlockFertilityAnalysis meets that by staying on the stack until its modal window closes.
    explicit CompileState(DataContext& c) : ctx(c) {}
    DataContext& ctx;
    // The flock and breed callbacks write here as their cells are left or looked up, whereas the
    // dates arrive only when Compile is pressed.
    FertilityEntries entries;
};
using FertilityState = std::shared_ptr<CompileState>;

constexpr FlockBreedIds kFlockBreed{kFertilityFlock, kFertilityFlockName, kFertilityBreed, kFertilityBreedName};
// Six places without the thousands' comma: a flock number shows and is typed
// whole (1234, never "1,234"), and 0, every flock, shows as 0.
constexpr const char* kFertilityFlockPicture = "@n_6";

// Copies from the entries to the cells, never the other way. A date typed but not yet stored by
// compileFertility would be replaced by the stored one if this ran in between.
void showEntries(FilterWindow& w, const FertilityState& s)
{
    const FertilityChoice& c = s->entries.choice;
    showFlockBreed(w, s->entries, kFlockBreed, kFertilityFlockPicture);
    w.setText(kFertilityStart, qFertility(formatPicture(c.start, "@d06B")));
    w.setText(kFertilityEnd, qFertility(formatPicture(c.end, "@d06B")));
}

// Checks the dates first, then the flock and breed, and starts the compile only when both pass.
// The result is true only if the compile itself reports success.
bool compileFertility(FilterWindow& w, const FertilityState& s)
{
    OptionWindow& window = optionWindow(w);
    FertilityChoice& c = s->entries.choice;
    // The dates are stored before they are judged, so a refused period stays in the choice just as
    // it was typed. The flock and breed are not read here, since leaving their cells has already
    // stored them.
    c.start = dateIn(w, kFertilityStart);
    c.end = dateIn(w, kFertilityEnd);
    // A refusal can come without a warning text. Then no message appears and the focus alone moves
    // to the date at fault.
    if (const auto refusal = fertilityPeriodRefusal(c.start, c.end, Date::today())) {
        if (!refusal->warning.empty()) window.warn(refusal->warning);
        w.focus(refusal->focus == FertilityField::Start ? kFertilityStart : kFertilityEnd);
        return false;
    }
    // The two-argument shared_ptr points at the entries member but shares ownership of the whole
    // CompileState. A shared_ptr made from the bare member address would try to delete a part of
    // the state. This call may also open a lookup and change the breed, so it has to come before
    // the choice is copied.
    if (!flockBreedStand(w, s->ctx, std::shared_ptr<FertilityEntries>(s, &s->entries), kFlockBreed,
                         kFertilityFlockPicture))
        return false;
    // The worker gets its own copy of the settled choice, so it never reads entries that the
    // window's callbacks can write.
    const FertilityChoice asked = c;
    std::vector<std::string> warnings;
    // The lambda's ctx is the one handed to it for the compile and is not s->ctx, which belongs to
    // the window. The warnings are only collected during the compile, by reference to the local
    // vector, so compile has to be finished with the lambda when it returns.
    const bool done = window.compile([&](DataContext& ctx, WorkerProgress& progress) {
        CompileFertilityAnalysis(ctx, asked, progress, &warnings);
    });
    // Shown after the compile has returned, on the window's side, and also when it did not
    // succeed, so the reasons collected up to then are not lost.
    for (const std::string& warning : warnings) window.warn(warning);
    return done;
}

std::vector<ui::FilterBox> compileBoxes(const FertilityState& s)
{
    // A single box holds all the lines. The literal list below has the two advice lines and the
    // two dates; the flock and breed are put between them afterwards.
    ui::FilterBox entries;
    const auto date = [](int id, QString tip) { return FilterCell::entry(id, 10).through("@d06B").tipped(std::move(tip)); };
    entries.lines = {
        {FilterCell::label(QStringLiteral("It's recommend that the reproduction records should be updated"))
             .spanning(3)},
        {FilterCell::label(QStringLiteral("with the latest PD results before the analysis is performed.")).spanning(3)},
        {FilterCell::label(QStringLiteral("Analysis Period:- Start Date .:")),
         date(kFertilityStart, QStringLiteral("Analysis Period Start Date"))},
        {FilterCell::label(QStringLiteral("End Date .:")),
         date(kFertilityEnd, QStringLiteral("Analysis Period End Date"))},
    };
    // The flock and breed follow the two lines of advice.
    std::vector<ui::FilterLine> flockBreed =
        flockBreedLines(s->ctx, std::shared_ptr<FertilityEntries>(s, &s->entries), kFlockBreed, kFertilityFlockPicture);
    // Offset 2 counts the advice lines, so it must change if one is added or removed. The result
    // is advice at 0 and 1, flock at 2, breed at 3, start date at 4 and end date at 5.
    entries.lines.insert(entries.lines.begin() + 2, flockBreed.begin(), flockBreed.end());
    return {entries};
}

ui::FilterDefinition compileWindow(DataContext& ctx, std::filesystem::path settings)
{
    // The state is shared by the display and run callbacks and by the flock and breed cells, so it
    // lives as long as any of them. It holds no pointer back to the window, so no ownership cycle
    // keeps it alive.
    auto s = std::make_shared<CompileState>(ctx);
    // The opening values are filled in before any callback is made, so the first display already
    // has a choice to show.
    s->entries = openingFertilityEntries(ctx, Date::today());
    ui::FilterDefinition def = optionDefinition(FertilityCompileProcedure, QStringLiteral("Compile the Flock Fertility Analysis"),
                                                ctx, std::move(settings), QString());
    def.runButton = ui::FilterButton{QStringLiteral("Compile"), QStringLiteral("Compile the Flock Fertility Analysis"),
                                     QStringLiteral("CompileBtn"), QStringLiteral("system-run"),
                                     QStyle::SP_DialogApplyButton};
    def.cancelButton = ui::FilterButton{QStringLiteral("Cl&ose"), QStringLiteral("Close the Compile Window"),
                                        QStringLiteral("CloseBtn"), {}, QStyle::SP_DialogCloseButton};
    def.boxes = compileBoxes(s);
    def.firstFocus = kFertilityFlock;
    // Captured by value: each callback keeps its own share of the state, which this function's
    // local pointer would not do after the return.
    def.display = [s](FilterWindow& w) { showEntries(w, s); };
    def.run = [s](FilterWindow& w) { return compileFertility(w, s); };
    return def;
}

}  // namespace

void CmpFlockFertilityAnalysis(ui::ProcedureHost& host, DataContext& ctx, QWidget* parent)
{
    // The window lives on the stack and is destroyed at the end of this function, which also takes
    // it out of its parent's children. Its callbacks refer to ctx, which the caller keeps alive
    // throughout.
    OptionWindow window(compileWindow(ctx, host.windowSettingsFile()), std::nullopt, host);
    // The flags are passed again because QWidget::setParent with a parent alone resets them, and
    // the window would become a plain child embedded in the parent instead of a window of its own.
    window.setParent(parent, window.windowFlags());
    window.open();
    ui::runModal(window);
}

namespace {

// ---- The browse ----

ui::BrowseMember detailList(const TableDecl& table, QString tip, std::vector<HeadedColumn> columns, KeyId key)
{
    // Builds one read-only detail list. The member keeps the address of the table declaration, so
    // the declaration passed in must outlive the browse.
    ui::BrowseMember m;
    m.table = &table;
    m.procedure = std::string(kFertilityBrowse);
    m.listTip = std::move(tip);
    // The visible format and the queue behind it come from the same column vector, which keeps
    // their fields in the same order. Changing one without the other would put values under the
    // wrong headings.
    m.format = ui::groupedListFormat(columns);
    m.queue = ui::listQueueOf(columns);
    m.orders = {ui::BrowseOrder{QString(), key, ui::LocatorKind::Step}};
    // Rows of a detail list are not maintained by hand; they come with an analysis and are only
    // looked at here.
    m.updates = false;
    return m;
}

ui::FollowingList following(ui::BrowseMember m, FieldId link, QString title)
{
    // Ties a detail list to the highlighted analysis: link is the detail table's own analysis
    // number, key the same number in the main table. With analysis 12 highlighted, the list takes
    // the rows whose link field holds 12.
    ui::FollowingList f;
    f.member = std::move(m);
    f.link = link;
    f.key = HDFER::FERTNUMB;
    // Copied here and moved only on the next line; in the opposite order the heading would be
    // empty.
    f.heading = title;
    f.tab = std::move(title);
    return f;
}

std::vector<HeadedColumn> groupColumns()
{
    using namespace HDHFA;
    // Each column gives the group heading, its own heading, the field, the width and the picture.
    // Some headings differ from the field they show: CTSD reads LTSD, CTCD reads LTCD, and Flock
    // under Conception Rates reads PERPOSCON. The last column has width 0, so the analysis number
    // is in the queue without being seen.
    return {{"", "Animal Group", ANIMGRP, 14, "s14"},  {"", "Animals", ANIMALS, 9, "n9"},
            {"Total", "Services", SERVICES, 9, "n9"},  {"Conceptions", "Positive", CONCEPTIONS, 9, "n9"},
            {"Conceptions", "Negative", NOTCONCEIVED, 9, "n9"}, {"", "TSPC", TSPC, 6, "n6.2"},
            {"Conception Rates", "Flock", PERPOSCON, 6, "n6.2"}, {"Conception Rates", "1st Srv", FSCR, 6, "n6.2"},
            {"Conception Rates", "2nd Srv", SSCR, 6, "n6.2"}, {"Conception Rates", "3rd Srv", TSCR, 6, "n6.2"},
            {"Conception Rates", "4+ Srv", VSCR, 6, "n6.2"}, {"Service Rate", "M1", SR, 6, "n6.2"},
            {"Service Rate", "M2", SRM2, 6, "n6.2"},      {"Pregnancy Rate", "M1", PREG, 6, "n6.2"},
            {"Pregnancy Rate", "M2", PRM2, 6, "n6.2"},    {"BTSD", "CTSD", LTSD, 6, "n6"},
            {"", "STCD", STCD, 6, "n6"},                  {"BTCD", "CTCD", LTCD, 6, "n6"},
            {"AFC", "ICP", ICP, 6, "n6"},                 {"Preg", "B100", PREGB100DAYS, 6, "n6.2"},
            {"Open", "A200", OPENA200DAYS, 6, "n6.2"},    {"Serv", "B80", SERVB80DAYS, 6, "n6.2"},
            {"1st Service", "Mass", SERVMASS, 5, "n5.1"}, {"1st Service", "CS", SERVCS, 4, "n4.2"},
            {"Pst PD", "Heats", PSTPDH, 6, "n6"},         {"No", "Resorp", NORESORP, 6, "n6"},
            {"Heat", "Aborts", NOHABORTS, 6, "n6"},       {"Lamb", " Aborts", NOCABORTS, 6, "n6"},
            {"", "", FERTNUMB, 0, "n10"}};
}

// The columns the sires, spotters, inseminators and months share after their first.
template <class Fields>
std::vector<HeadedColumn> serviceColumns(HeadedColumn first, bool month)
{
    // Fields supplies the field ids of one table, as the same column has a different id in each.
    // The month flag alters only the heading text of one column. dissectionLists inserts by
    // position into this result, so adding or moving a column among the first five also affects
    // the sire list.
    return {first,
            {"Total Number", "Services", Fields::SERVICES, 7, "n7"},
            {"Total Number", "+Con", Fields::CONCEPTIONS, 7, "n7"},
            {"", "TSPC", Fields::TSPC, 6, "n6.2"},
            {"", "CR", Fields::PERPOSCON, 6, "n6.2"},
            {"% Theave", month ? " Serv" : "Serv", Fields::PERTHVESERV, 6, "n6.2"},
            {"% Theave", "+Con", Fields::PERTHVEPCON, 6, "n6.2"},
            {"% Ewe", "Serv", Fields::PEREWESERV, 6, "n6.2"},
            {"% Ewe", "+Con", Fields::PEREWEPCON, 6, "n6.2"},
            {"", "", Fields::FERTNUMB, 0, "n10"}};
}

struct SireFields {
    // The field names live in namespaces, and a namespace cannot be a template argument; this
    // struct carries them into serviceColumns as a type. A name missing from the namespace fails
    // at compile time.
    static constexpr FieldId SERVICES = HDSFA::SERVICES, CONCEPTIONS = HDSFA::CONCEPTIONS, TSPC = HDSFA::TSPC,
                             PERPOSCON = HDSFA::PERPOSCON, PERTHVESERV = HDSFA::PERTHVESERV,
                             PERTHVEPCON = HDSFA::PERTHVEPCON, PEREWESERV = HDSFA::PEREWESERV,
                             PEREWEPCON = HDSFA::PEREWEPCON, FERTNUMB = HDSFA::FERTNUMB;
};
// Writes the same struct as SireFields for another field namespace P. It is undefined after its
// last use so that the name does not reach further code.
#define VLK_SERVICE_FIELDS(Name, P)                                                                                  \
    struct Name {                                                                                                    \
        static constexpr FieldId SERVICES = P::SERVICES, CONCEPTIONS = P::CONCEPTIONS, TSPC = P::TSPC,               \
                                 PERPOSCON = P::PERPOSCON, PERTHVESERV = P::PERTHVESERV,                             \
                                 PERTHVEPCON = P::PERTHVEPCON, PEREWESERV = P::PEREWESERV,                           \
                                 PEREWEPCON = P::PEREWEPCON, FERTNUMB = P::FERTNUMB;                                 \
    };
VLK_SERVICE_FIELDS(SpotterFields, HDHSF)
VLK_SERVICE_FIELDS(InseminatorFields, HDAIF)
VLK_SERVICE_FIELDS(MonthFields, HDSMF)
#undef VLK_SERVICE_FIELDS

std::vector<ui::FollowingList> dissectionLists()
{
    std::vector<HeadedColumn> sires = serviceColumns<SireFields>({"Identity", "Number", HDSFA::IDENNUMB, 14, "s14"}, false);
    // Position 5 follows the caller's first column, Services, +Con, TSPC and CR, so the straws
    // column lands right after CR and before the % Theave pair, without splitting that pair's
    // shared heading.
    sires.insert(sires.begin() + 5, HeadedColumn{"Straws", "PC", HDSFA::STPC, 6, "n6.2"});
    // Written out by hand because this list stops at CR, without the theave and ewe columns that
    // serviceColumns would add.
    std::vector<HeadedColumn> lactations = {{"", "Lactation", HDLSF::LACTATION, 14, "s14"},
                                            {"Total Number", "Services", HDLSF::SERVICES, 7, "n7"},
                                            {"Total Number", "+Con", HDLSF::CONCEPTIONS, 7, "n7"},
                                            {"", "TSPC", HDLSF::TSPC, 6, "n6.2"},
                                            {"", "CR", HDLSF::PERPOSCON, 6, "n6.2"},
                                            {"", "", HDLSF::FERTNUMB, 0, "n10"}};
    // The tabs are listed in this order. Each entry must take its table, columns, key and link
    // from the same table's names, since field ids of another table would not describe its rows.
    return {
        following(detailList(HDATA02B::decl(), QStringLiteral("Browsing Flock Fertility Analysis Records"), groupColumns(),
                             HDHFA::FERTNUMBSORTFIELDK),
                  HDHFA::FERTNUMB, QStringLiteral("Flock Fertility Analysis")),
        following(detailList(HDATA02C::decl(), QStringLiteral("Browsing Sire Analysis Records"), sires, HDSFA::FERTIDENNUMBK),
                  HDSFA::FERTNUMB, QStringLiteral("Sire Analysis")),
        following(detailList(HDATA02D::decl(), QStringLiteral("Browsing Heat Spotter Analysis Records"),
                             serviceColumns<SpotterFields>({"Heat", "Spotter", HDHSF::IDENCODE, 6, "s6"}, false),
                             HDHSF::FERTNUMBIDENCODEK),
                  HDHSF::FERTNUMB, QStringLiteral("Heat Spotter Analysis")),
        following(detailList(HDATA02E::decl(), QStringLiteral("Browsing Inseminator Analysis Records"),
                             serviceColumns<InseminatorFields>({"", "Insemin", HDAIF::IDENCODE, 6, "s6"}, false),
                             HDAIF::FERTNUMBIDENCODEK),
                  HDAIF::FERTNUMB, QStringLiteral("Inseminator Analysis")),
        following(detailList(HDATA02F::decl(), QStringLiteral("Browsing Service Month Analysis Records"),
                             serviceColumns<MonthFields>({"", "Period", HDSMF::PERIOD, 8, "s8"}, true),
                             HDSMF::FERTNUMBSORTFIELDK),
                  HDSMF::FERTNUMB, QStringLiteral("Service Month Analysis")),
        following(detailList(HDATA02G::decl(), QStringLiteral("Browsing Lactation Stage Analysis Records"), lactations,
                             HDLSF::FERTIDENSORTFIELDK),
                  HDLSF::FERTNUMB, QStringLiteral("Lactation Stage Analysis")),
    };
}

RightsList fertilityRights() { return analysisBrowseRights(kFertilityBrowse); }

// An operation a right protects checks the logged-in user itself.
bool mayRunFertility(ui::ProcedureHost& host, std::string_view entry)
{
    // Used inside the button actions in addition to protectControl on the buttons, so the action
    // is refused even if it is reached while its button is usable.
    return hostMayUse(host, fertilityRights(), entry);
}

// After a compile the newest period is first, and highlighted.
void fromTheTop(ui::MaintenanceBrowse& browse)
{
    // The refresh has to come first: row 0 must be the first row of the list as reread, not of the
    // list as it was before the compile.
    browse.browse().refresh();
    browse.browse().setCurrentRow(0);
    browse.browse().table()->setFocus();
}

std::uint32_t highlightedAnalysis(const ui::Highlighted& at)
{
    // Gives 0 when no row is highlighted, which Print takes as nothing to print. The record
    // pointer is untyped, so the cast holds only for a highlight of the main list, whose records
    // are HDFER ones.
    return at.record ? static_cast<const HDFER::Record*>(at.record)->FERTNUMB : 0;
}

void printWith(ui::MaintenanceBrowse& browse, const std::function<void(reports::ReportHost&)>& print)
{
    // The report host lives only for this call, so print must be done with it when it returns.
    // That also lets the callers' lambdas capture their locals by reference. The main list is
    // reread afterwards.
    ui::QtReportHost host(browse.context().errors().port(), browse.procedure().settingsFile(), &browse);
    print(host);
    browse.mainList().browse().refresh();
}

void dressFertilityBrowse(ui::MaintenanceBrowse& browse, ui::ProcedureHost& host)
{
    // The actions hold browse and host by reference, so both must outlive the buttons. The first
    // argument sets the button's place: 0 for Compile, 1 for Print, 2 for Print Stipulations.
    QPushButton* compile = browse.addButton(0, QStringLiteral("Compile"),
                                            QStringLiteral("Compile the Flock Fertility Analysis Statistics"),
                                            [&browse, &host](const ui::Highlighted&) {
                                                if (!mayRunFertility(host, "CompBtn")) return;
                                                CmpFlockFertilityAnalysis(host, browse.context(), &browse);
                                                // Runs whenever the compile window closes, whether
                                                // or not anything was compiled, so the highlight
                                                // returns to the first row in both cases.
                                                fromTheTop(browse);
                                            });
    QPushButton* print = browse.addButton(1, QStringLiteral("Print"),
                                          QStringLiteral("Print the Fertility Analysis Report for the Highlighted record"),
                                          [&browse, &host](const ui::Highlighted& at) {
                                              // The number is taken before the right is checked,
                                              // so with no row highlighted Print ends quietly
                                              // without asking about rights.
                                              const std::uint32_t analysis = highlightedAnalysis(at);
                                              if (analysis == 0 || !mayRunFertility(host, "PrintBtn")) return;
                                              printWith(browse, [&](reports::ReportHost& h) {
                                                  reports::PrintFlockFertilityAnalysis(browse.context(), h, analysis);
                                              });
                                          });
    browse.addButton(2, QStringLiteral("Print Stipulations"),
                     QStringLiteral("Print the Fertility Analysis Report Stipulations"),
                     [&browse](const ui::Highlighted& at) {
                         printWith(browse, [&](reports::ReportHost& h) {
                             reports::PrintFlockFertilityAnalStipulations(browse.context(), h, highlightedAnalysis(at));
                         });
                     });
    print->setIcon(ui::appIcon(ui::AppIcon::Print));
    // These names must be the same strings that the actions pass to mayRunFertility; otherwise the
    // button and its action would follow different rights.
    browse.protectControl(compile, "CompBtn");
    browse.protectControl(print, "PrintBtn");
}

}  // namespace

ui::BrowseMember BrwFlockFertilityAnalysis(ui::ProcedureHost& host)
{
    // Describes the main list, its form, its tabs and its extra buttons; nothing is opened here.
    // The host is kept by reference in two callbacks and must outlive the browse made from this
    // definition.
    ui::BrowseMember def;
    def.table = &HDATA02A::decl();
    def.procedure = std::string(kFertilityBrowse);
    def.caption = QStringLiteral("Browse Flock Fertility Analysis Records");
    def.listTip = QStringLiteral("Browsing Flock Fertility Analysis Period Records");
    def.widthDlu = 640;
    def.heightDlu = 330;
    const std::vector<HeadedColumn> columns = {
        {"Fertility Analyis Period", "Start Date", HDFER::SRTDATE, 10, "d06B"},
        {"Fertility Analyis Period", "End Date", HDFER::ENDDATE, 10, "d06B"},
        {"Flock", "Numb", HDFER::HRDNUMB, 6, "n_6"},
        {"Breed", "Code", HDFER::BRDCODE, 3, "s3"},
        {"", "", HDFER::FERTNUMB, 0, "n10"}};
    def.format = ui::groupedListFormat(columns);
    def.queue = ui::listQueueOf(columns);
    // The order is what makes row 0 the newest period, which fromTheTop relies on after a compile.
    def.orders = {ui::BrowseOrder{QString(), HDFER::ENDDATEFLKNUMBBRDCODEDK, ui::LocatorKind::Step}};
    // Analyses come from Compile, so adding and editing by hand are off, while deleting remains.
    def.inserts = false;
    def.edits = false;
    def.deleteTip = QStringLiteral("Delete the Highlighted Flock Fertility Analysis Record");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.form.member.table = &HDATA02A::decl();
    def.form.member.rights = fertilityRights();
    def.form.setUpRights = [&host](QWidget& window, const RightsList& rights) { host.setUpRights(window, rights); };
    def.following = dissectionLists();
    // The extra buttons need a living browse, so they are added through this callback and not
    // here.
    def.dress = [&host](ui::MaintenanceBrowse& browse) { dressFertilityBrowse(browse, host); };
    return def;
}

void registerFlockAnalysisProcedures(ui::ProcedureRegistry& registry)
{
    // Registers the three browses of this area. The compile window has no entry of its own here
    // and is reached through the browse's Compile button.
    ui::registerHostBrowse(registry, qFertility(kFertilityBrowse), BrwFlockFertilityAnalysis);
    registerCompositionBrowse(registry);
    registerBreedAnalysisBrowse(registry);
}

}  // namespace vlk::analyses
