// PrtSemenStockStatisticsperSire: the period (the sires whose semen was used
// in it listed, each selected to start with, as both dates are valid and one
// of them changes), the report's type, the sires marked, and Print: the
// statistics of the selected sires compiled into the window's own rows and
// printed; the window closes after Print has compiled.
#include "analyses/semenstockpersireoptions.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <memory>

#include "analyses/ui/breedingreports.h"
#include "dictionary/generated/WRKTAB09.h"
#include "reports/analyses/semenstockprints.h"
#include "runtime/datacontext.h"
#include "runtime/picture.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "ui/browseview.h"
#include "ui/countshown.h"
#include "ui/listdefinition.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "ui/procedurewindow.h"

namespace vlk::analyses {

using namespace vlk::dict;

namespace {

enum : int { StartEntry = 1, EndEntry, TypeEntry };

struct SireWindow {
    Date start, end;
    Date listedStart, listedEnd;   // the period the list was built for
    std::uint32_t listed = 0;
};
using StockPerSireState = std::shared_ptr<SireWindow>;

UserPort& portOfStockPerSire(ui::MaintenanceBrowse& w)
{
    return w.context().errors().port();
}

void warnStockPerSire(ui::MaintenanceBrowse& w, std::string_view text, std::string_view caption = "Warning")
{
    portOfStockPerSire(w).message(text, caption, Icon::Exclamation, Button::Ok);
}

const Picture& datePicture()
{
    static const Picture picture = *Picture::parse("@d06B");
    return picture;
}

Date dateOf(ui::MaintenanceBrowse& w, int id)
{
    return datePicture().deformatDate(w.headerText(id).toStdString()).value_or(Date());
}

void showDate(ui::MaintenanceBrowse& w, int id, Date d)
{
    w.setHeaderText(id, QString::fromStdString(datePicture().format(d)).trimmed());
}

void refreshStockPerSire(ui::MaintenanceBrowse& w)
{
    w.browse().refresh();
    w.browse().setCurrentRow(w.model().rowCount() > 0 ? 0 : -1);
    w.refreshSummaries();
}

// Both dates valid and one of them changed: the list built again.
void rebuild(ui::MaintenanceBrowse& w, const StockPerSireState& s)
{
    if (s->start.isNull() || s->end.isNull() || (s->start == s->listedStart && s->end == s->listedEnd)) return;
    s->listedStart = s->start;
    s->listedEnd = s->end;
    CompileOutcome built;
    // Close there stops the build, and the window closes with it.
    if (!w.runOnWorker([&](DataContext& worker, WorkerProgress& progress) {
            built = BuildServiceSireSelection(worker, s->start, s->end, progress);
        })) {
        s->listedStart = s->listedEnd = Date();
        return;
    }
    s->listed = built.rows;
    for (const std::string& warning : built.warnings) warnStockPerSire(w, warning, "Warning...");
    refreshStockPerSire(w);
}

// A date left: refused (told, the date cleared or set to the other end, the
// focus kept), or taken and the list built again.
bool dateLeftStockPerSire(ui::MaintenanceBrowse& w, const StockPerSireState& s, bool start)
{
    const Date typed = dateOf(w, start ? StartEntry : EndEntry);
    (start ? s->start : s->end) = typed;
    const auto refusal = start ? semenStartLeft(typed, s->end, Date::today()) : semenEndLeft(s->start, typed, Date::today());
    if (refusal) {
        warnStockPerSire(w, refusal->warning);
        (start ? s->start : s->end) = refusal->replacement;
        showDate(w, start ? StartEntry : EndEntry, refusal->replacement);
        return false;
    }
    rebuild(w, s);
    return true;
}

// The report's type as its option group stands: Summary, Detail or Both.
constexpr const char* kReportTypes[] = {"S", "D", "B"};

std::string reportType(ui::MaintenanceBrowse& w)
{
    const int chosen = w.headerChoice(TypeEntry);
    return chosen >= 0 && chosen < 3 ? kReportTypes[chosen] : "S";
}

void printStockPerSire(ui::MaintenanceBrowse& w, const StockPerSireState& s)
{
    if (!w.checkEntries()) return;
    if (const auto refused = semenPrintRefusal(s->start, s->end, s->listed, CountSelectedSires(w.context()))) {
        warnStockPerSire(w, refused->warning, refused->caption);
        using Focus = SemenPrintRefusal::Focus;
        if (refused->focus == Focus::List)
            w.browse().table()->setFocus();
        else
            w.headerEntry(refused->focus == Focus::Start ? StartEntry : EndEntry)->setFocus();
        return;
    }
    CompileOutcome compiled;
    // Close there stops the compile with nothing printed, and the window closes.
    if (!w.runOnWorker([&](DataContext& worker, WorkerProgress& progress) {
            compiled = CompileSemenUsageStatistics(worker, s->start, s->end, progress);
        }))
        return;
    compiled.misses.tell(portOfStockPerSire(w));
    if (compiled.rows == 0) {
        warnStockPerSire(w, NoSemenUsageText);
    } else {
        ui::QtReportHost host(portOfStockPerSire(w), w.procedure().settingsFile(), &w);
        reports::PrintSemenStockStatisticsperSire(w.context(), host, s->start, s->end, reportType(w));
    }
    w.close();
}

// ---- the window's definition

std::vector<ui::HeaderEntry> headerEntriesStockPerSire(const StockPerSireState& s)
{
    ui::HeaderEntry start{StartEntry, QStringLiteral("Period Start Date .:"), {}, 10, "@d06B"};
    start.leave = [s](ui::MaintenanceBrowse& w) { return dateLeftStockPerSire(w, s, true); };
    ui::HeaderEntry end{EndEntry, QStringLiteral("End Date .:"), {}, 10, "@d06B"};
    end.leave = [s](ui::MaintenanceBrowse& w) { return dateLeftStockPerSire(w, s, false); };
    ui::HeaderEntry type = ui::HeaderEntry::options(
        TypeEntry, QStringLiteral(" Report Type "),
        {QStringLiteral(" Summary"), QStringLiteral(" Detail"), QStringLiteral(" Both")});
    return {start, end, type};
}

ui::ListMarks sireMarks()
{
    ui::TickButtonTexts texts;
    texts.selectOneTip = QStringLiteral("Select the Highlighted Record");
    texts.selectAllTip = QStringLiteral("Mark all the Records as being Selected");
    texts.deselectOneTip = QStringLiteral("Deselect the Highlighted Record");
    texts.deselectAllTip = QStringLiteral("Clear the Selection of all the Records");
    return ui::ListMarks{[](DataContext& ctx, bool on) { markAllSires(ctx, on); },
                         [](DataContext& ctx, std::int64_t rowid, bool on) { markSire(ctx, rowid, on); },
                         [](DataContext& ctx, std::int64_t rowid) { toggleSire(ctx, rowid); }, texts};
}

std::vector<ui::SummaryLabel> countersStockPerSire()
{
    return {{QStringLiteral("Number of Sires .:"),
             [](DataContext& ctx, const void*) {
                 auto rows = ctx.access<WRKTAB09>();
                 return ui::countShown(rows->recordCount());
             }},
            {QStringLiteral("Number of Selected Sires .:"),
             [](DataContext& ctx, const void*) { return ui::countShown(CountSelectedSires(ctx)); }}};
}

void dressStockPerSire(ui::MaintenanceBrowse& w, const StockPerSireState& s)
{
    w.setHeaderChoice(TypeEntry, 0);
    const auto beforeClose = [&w] { return w.buttonRow()->indexOf(w.closeButton()); };
    w.addButton(beforeClose(), QStringLiteral("&Print"), QStringLiteral("Print Statistics for Selected Sire(s)"),
                [&w, s](const ui::Highlighted&) { printStockPerSire(w, s); });
    w.headerEntry(StartEntry)->setFocus();
}

ui::BrowseMember sireMember(const StockPerSireState& s)
{
    const std::string procedure(kSemenStockPerSire);
    const std::vector<ui::HeadedColumn> columns = {{"Service Sire", "Identity", WRK9::SIREIDEN, 14, "s14"},
                                                   {"Service Sire", "Name", WRK9::SIRENAME, 45, "s65"},
                                                   {"", "Sel", WRK9::SELECTED, 3, "n3"}};
    ui::BrowseMember def;
    def.table = &WRKTAB09::decl();
    def.procedure = procedure;
    def.caption = QStringLiteral("Print Semen Stock Statistics per Sire");
    def.listTip = QStringLiteral("The Sires whose Semen was used during the Period");
    def.widthDlu = 420;
    def.heightDlu = 260;
    def.format = ui::groupedListFormat(columns);
    def.queue = ui::listQueueOf(columns);
    def.orders = {ui::BrowseOrder{QStringLiteral("Service Sire"), WRK9::STRSORTK, ui::LocatorKind::Step}};
    def.icons = {ui::ListIcon{WRK9::SELECTED, {{1, ui::listMark(ui::ListMark::Tick)}}}};
    def.header = headerEntriesStockPerSire(s);
    def.updates = false;
    def.form.member.table = &WRKTAB09::decl();
    def.form.member.procedure = procedure;
    def.closeTip = QStringLiteral("Close the Print Window");
    def.marks = sireMarks();
    def.summaries = countersStockPerSire();
    def.dress = [s](ui::MaintenanceBrowse& w) { dressStockPerSire(w, s); };
    return def;
}

}  // namespace

QWidget* openSemenStockStatisticsPerSire(ui::ProcedureHost& host)
{
    auto s = std::make_shared<SireWindow>();
    ui::BrowseMember def = sireMember(s);
    return ui::openMaintenanceBrowse(host.context(), std::move(def), host.accessControl(), host.windowSettingsFile());
}

}  // namespace vlk::analyses
