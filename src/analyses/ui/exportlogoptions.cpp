// PrtNotificationExportLog: one flock and one breed, their notifications
// printed or exported and waiting for the registry compiled in two passes
// into the window's own rows and printed; the window closes after Print,
// whether or not anything was printed. Its Print is guarded by its rights.
#include "analyses/exportlogoptions.h"

#include <memory>

#include "analyses/ui/breedingreports.h"
#include "analyses/ui/optionwindow.h"
#include "common/codes/codes.h"
#include "common/ui/flocklookups.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/globals.h"
#include "reports/notifications/notificationlogs.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/workerprogress.h"
#include "ui/lookupdefinition.h"

namespace vlk::analyses {

using namespace vlk::dict;
using ui::FilterCell;
using ui::FilterWindow;

namespace {

// The numbers of the cells, used by entries to create them and by the handlers to reach them.
// PassText is only a display: it is handed to compileRows, which runs the passes.
enum : int { FlockNumber = 1, FlockName, BreedCode, BreedName, PassText };

// What the window has chosen so far. The cells are filled from chosen at each redisplay, so the
// handlers change chosen first. The context is held by reference and has to outlive the window.
struct LogWindow {
    explicit LogWindow(DataContext& c) : ctx(c) {}
    DataContext& ctx;
    ExportLogOpening chosen;
};
using ExportLogState = std::shared_ptr<LogWindow>;

// Reached by F4 and from flockLeft when the typed number is not on file. If nothing is picked, the
// name is cleared, as it may belong to another flock, and the focus goes back to the number.
void flockLookup(FilterWindow& w, const ExportLogState& s)
{
    if (const auto picked = ui::choose<HDATA01A>(ui::callFrom(s->ctx, &w), common::SelFlock(), &w)) {
        s->chosen.flock = picked->HRDNUMB;
        s->chosen.flockName = std::string(clip(picked->HERDNAME));
        w.redisplay();
        return;
    }
    s->chosen.flockName.clear();
    w.redisplay();
    w.focus(FlockNumber);
}

// Settles the flock as its cell is left: an empty cell or 0 means no flock and is accepted without
// a lookup; a number on file brings its name; any other number opens the lookup.
void flockLeft(FilterWindow& w, const ExportLogState& s)
{
    const std::int64_t typed = w.number(FlockNumber).value_or(0);
    s->chosen.flock = static_cast<std::uint16_t>(typed);
    if (typed == 0) {
        s->chosen.flockName.clear();
        w.redisplay();
        return;
    }
    auto flocks = s->ctx.access<HDATA01A>();
    flocks->clear();
    flocks.rec().HRDNUMB = static_cast<std::uint16_t>(typed);
    // The key has 16 bits, so a larger number would be cut: 65537 would become 1 and find flock 1.
    // The range test comes first, and the fetch is then not made.
    if (typed <= 0xFFFF && flocks->fetch(HDHBS::FLKNUMBK) == 0) {
        s->chosen.flockName = std::string(clip(flocks.rec().HERDNAME));
        w.redisplay();
        return;
    }
    flockLookup(w, s);
}

// The breed chosen with its name and the member number of its membership.
void takeBreedExportLog(FilterWindow& w, const ExportLogState& s, const HDHBT::Record& membership)
{
    s->chosen.breed = std::string(clip(membership.BRDCODE));
    s->chosen.breedName = common::GETEXTBREEDNAME(s->ctx, s->chosen.breed);
    s->chosen.member = memberNumberText(membership.MEMNUMB);
    w.redisplay();
}

void breedLookup(FilterWindow& w, const ExportLogState& s)
{
    // The choice is made among the breeds of the chosen flock, so the flock has to be settled
    // before the breed.
    if (const auto picked = common::chooseFlockBreed(s->ctx, s->chosen.flock, &w)) {
        takeBreedExportLog(w, s, *picked);
        return;
    }
    s->chosen.breedName.clear();
    w.redisplay();
    w.focus(BreedCode);
}

// Settles the breed as its cell is left. The name goes first, so that no path leaves the previous
// breed's name beside a new code.
void breedLeft(FilterWindow& w, const ExportLogState& s)
{
    s->chosen.breedName.clear();
    // A program-wide value, set to this window's flock even when the breed turns out to be empty.
    GBL.FLKNUMB = s->chosen.flock;
    s->chosen.breed = upperAscii(clip(trimmed(w.text(BreedCode).toStdString())));
    // No breed is a valid answer. The member number goes too, since it belonged to the breed just
    // removed.
    if (s->chosen.breed.empty()) {
        s->chosen.member.clear();
        w.redisplay();
        return;
    }
    auto memberships = s->ctx.access<HDATA01B>();
    memberships->clear();
    // The key is flock and breed together, so a breed that exists but is not held by this flock is
    // not found and leads to the lookup.
    memberships.rec().HRDNUMB = s->chosen.flock;
    memberships.rec().BRDCODE = s->chosen.breed;
    if (memberships->fetch(HDHBT::FLKNUMBBRDCODEK) == 0) {
        takeBreedExportLog(w, s, memberships.rec());
        return;
    }
    breedLookup(w, s);
}

ui::FilterBox entries(const ExportLogState& s)
{
    ui::FilterBox box;
    box.stretchColumn = 2;
    box.keepAtTop = true;
    // Turns a plain function into a cell's handler that carries the shared state. The four
    // handlers can be passed this way because they have the same parameters.
    const auto hook = [s](void (*f)(FilterWindow&, const ExportLogState&)) {
        return [s, f](FilterWindow& w) { f(w, s); };
    };
    box.lines = {{FilterCell::label(QStringLiteral("Flock Number .:")),
                  FilterCell::entry(FlockNumber, 5)
                      .through("@n_5B")
                      .holding(0, 65535)
                      .tipped(QStringLiteral("Flock Number"))
                      .onLeave(hook(flockLeft))
                      .onLookup(hook(flockLookup)),
                  FilterCell::display(FlockName).roomFor(QString(40, QLatin1Char('W')))},
                 {FilterCell::label(QStringLiteral("Breed Code .:")),
                  FilterCell::entry(BreedCode, 3)
                      .inCapitals()
                      .tipped(QStringLiteral("Breed Code"))
                      .onLeave(hook(breedLeft))
                      .onLookup(hook(breedLookup)),
                  FilterCell::display(BreedName).roomFor(QString(50, QLatin1Char('W')))},
                 {FilterCell::display(PassText).spanning(3).roomFor(QString(50, QLatin1Char('W')))}};
    return box;
}

// The Print button's work. The value returned decides about the window: false keeps it open, true
// lets it close.
bool compileAndPrintExportLog(FilterWindow& w, const ExportLogState& s)
{
    OptionWindow& window = optionWindow(w);
    if (!window.mayUse("PrintBtn")) return false;
    // One copy serves both the compile and the report, so the heading cannot name another flock or
    // breed than the rows.
    const ExportLogOpening asked = s->chosen;
    const auto compile = [&](DataContext& ctx, WorkerProgress& progress) {
        return CompileNotificationExportLog(ctx, asked.flock, asked.breed, progress);
    };
    // Only Rows goes on to the report. Nothing returns true, so the window closes although no
    // report was printed; any other result returns false and the user can try again.
    if (const auto compiled = window.compileRows(compile, NothingOutstandingText, PassText);
        compiled != OptionWindow::Compiled::Rows)
        return compiled == OptionWindow::Compiled::Nothing;
    // Built after the compile and only when there are rows to print.
    const reports::NotificationLogRequest request = exportLogRequest(window.context(), asked);
    window.print([&](reports::ReportHost& host) { reports::PrintNotificationExportLog(window.context(), host, request); });
    return true;
}

// Builds the definition for one opening. The state is shared by the cells' handlers, display and
// run, and so outlives this function.
ui::FilterDefinition exportLogWindow(DataContext& ctx, std::filesystem::path settings)
{
    auto s = std::make_shared<LogWindow>(ctx);
    // The opening values come before the definition is shown, so the first display already has
    // them.
    s->chosen = exportLogOpening(ctx);
    ui::FilterDefinition def =
        optionDefinition(kNotificationExportLog, QStringLiteral("Print the Exported/Printed Notification Transaction Log"),
                         ctx, std::move(settings), QStringLiteral("Print the Exported/Printed Notification Transaction Log"));
    def.runButton.text = QStringLiteral("&Print");
    // The same name that compileAndPrintExportLog passes to mayUse; the two have to be changed
    // together.
    def.runButton.objectName = QStringLiteral("PrintBtn");
    def.cancelButton.text = QStringLiteral("Cl&ose");
    def.boxes = {entries(s)};
    def.firstFocus = FlockNumber;
    // PassText is not written here, so a redisplay does not wipe the text of a pass.
    def.display = [s](FilterWindow& w) {
        w.setNumber(FlockNumber, s->chosen.flock);
        w.setText(FlockName, QString::fromStdString(s->chosen.flockName));
        w.setText(BreedCode, QString::fromStdString(s->chosen.breed));
        w.setText(BreedName, QString::fromStdString(s->chosen.breedName));
    };
    def.run = [s](FilterWindow& w) { return compileAndPrintExportLog(w, s); };
    return def;
}

}  // namespace

QWidget* openNotificationExportLog(ui::ProcedureHost& host)
{
    // The definition is passed as a function and not as a finished object; openOptionWindow calls
    // it with the context and settings.
    return openOptionWindow(host, printRights(kNotificationExportLog), exportLogWindow);
}

}  // namespace vlk::analyses
