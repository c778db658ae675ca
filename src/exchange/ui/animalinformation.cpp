// ImpVozeAnimalInformation: the animal information intake from the Comms
// menu (the flock to import for, the backup reminder, the file chosen and
// checked), and ImportVozeAnimalInformation run on that file, its summary
// told and its error log shown for the user to print and send to the
// registry.
#include <QString>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "common/errorhandler.h"
#include "common/ui/flocklookups.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/HDATA01A.h"
#include "exchange/animalinformation.h"
#include "exchange/notificationexport.h"
#include "exchange/ui/exchangewindows.h"
#include "reports/notifications/notificationimporterrors.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "ui/filterwindow.h"
#include "ui/lookupdefinition.h"
#include "ui/procedureregistry.h"
#include "ui/procedurewindow.h"
#include "ui/qtreporthost.h"

namespace vlk::exchange {

using namespace dict;

namespace {

constexpr std::string_view kIntake = kAnimalInformationIntake;
// These numbers tie the cells of the window to the calls that read, fill or focus them.
constexpr int kFlock = 1;
constexpr int kFlockName = 2;

// What the intake window's callbacks share. They hold it by reference, so it has to outlive the
// modal run of the window. A flock of 0 means none is chosen.
struct IntakeState {
    std::uint16_t flock = 0;
    std::string flockName;
    Date lastBackup;
};

// Returns false when the user leaves the lookup without a choice, and then `s` is unchanged. The
// window is not redrawn here; that is left to the caller.
bool chooseFlock(DataContext& ctx, ui::FilterWindow& w, IntakeState& s)
{
    const auto chosen = ui::choose<HDATA01A>(ui::callFrom(ctx, &w), common::SelFlock(), &w);
    if (!chosen) return false;
    s.flock = chosen->HRDNUMB;
    s.flockName = std::string(clip(chosen->HERDNAME));
    return true;
}

// The flock number typed: 1 to 65535, anything else none.
std::uint16_t typedFlock(const ui::FilterWindow& w)
{
    // The range is checked before the cast, which would otherwise wrap: 70000 would turn into
    // flock 4464 instead of none.
    const std::int64_t typed = w.number(kFlock).value_or(0);
    return typed > 0 && typed <= 65535 ? static_cast<std::uint16_t>(typed) : 0;
}

}  // namespace

// Builds a window that starts the import by itself, and returns the number of records posted. The
// result is 0 when the import was cancelled, refused or not allowed. The callbacks refer to this
// function's locals and parameters, which is sound because runModal() returns before they go out
// of scope.
std::uint32_t ImportVozeAnimalInformation(DataContext& caller, AccessControl& access,
                                          const std::filesystem::path& settings, QWidget* parent,
                                          const std::filesystem::path& csv, std::uint16_t flock)
{
    // The staged rows and the lists of the passes are this import's own.
    DataContext ctx(caller.db(), caller.errors());
    UserPort& port = ctx.errors().port();
    constexpr int kProgressText = 1;
    ui::FilterDefinition def;
    def.procedure = std::string(kAnimalInformation);
    def.settingsFile = settings;
    def.port = &port;
    def.caption = QStringLiteral("Import Animal Information...");
    ui::FilterBox box;
    // The line names the step in progress, a file's whole path among them.
    box.lines.push_back({ui::FilterCell::display(kProgressText).roomFor(QString(90, QLatin1Char('n')))});
    def.boxes.push_back(std::move(box));
    def.display = [&csv](ui::FilterWindow& w) {
        // The path is written only while no worker is running, since the worker's progress text is
        // given the same line.
        if (!w.working()) w.setText(kProgressText, QString::fromStdString("Transfer: " + csv.string()));
    };
    def.progress = true;
    // Opening presses Import: the user sees the steps run, and Cancel (or
    // Escape, or the close box) stops them with nothing imported.
    def.runsOnOpening = true;
    def.runButton = ui::FilterButton{QStringLiteral("&Import"), QStringLiteral("Import the Animal Information File"),
                                     {}, QStringLiteral("document-import"), QStyle::SP_DialogApplyButton};
    def.cancelButton.tip = QStringLiteral("Do not Import");
    def.cancelTakesFocus = true;
    // Kept outside the callback because `run` can only answer whether the window is finished. It
    // stays 0 on each path that leaves before the last step.
    std::uint32_t posted = 0;
    // True closes the window and false keeps it open for another try. The outcome is made anew for
    // each press of Import, so nothing carries over from an earlier attempt.
    def.run = [&](ui::FilterWindow& w) {
        AnimalImportOutcome outcome;
        // The worker fills `outcome` through a reference, and it is read here only after
        // runOnWorker has returned. A false result means the work did not run to its end, so the
        // outcome is not looked at.
        const bool whole = w.runOnWorker(
            ctx,
            [&](DataContext& worker, WorkerProgress& progress) {
                outcome = importAnimalInformation(worker, access, csv, flock, Date::today(), &progress);
            },
            kProgressText);
        if (!whole) return false;
        // Closes the window without a message from here, and with nothing counted as posted.
        if (outcome.notAllowed) return true;
        if (!outcome.refusal.empty()) {
            // Nothing was changed: the window waits for Import again or Cancel.
            port.message(outcome.refusal, "Warning", Icon::Exclamation, Button::Ok);
            return false;
        }
        port.message(animalImportSummary(outcome), "Information", Icon::Information, Button::Ok);
        // Rejected rows do not undo the import: the summary has been shown by now, and the log is
        // previewed in addition to it, with this window as its parent.
        if (!outcome.errors.empty()) {
            port.message("A Preview of the Pedigree Import Error Log\rwill now be Displayed on the Monitor......\r\r"
                         "Please Print the Error Log and Fax it to:\r\r    For Attention:- SA Studbook",
                         "Warning", Icon::Exclamation, Button::Ok);
            previewImportErrorLog(ctx, settings, &w, outcome.errors, "Animal Information Import Error Log", csv,
                                  "For Attention SA Studbook");
        }
        posted = outcome.posted();
        return true;
    };
    ui::FilterWindow window(std::move(def), parent);
    window.open();
    window.runModal();
    return posted;
}

// Prepares the flock and the date of the last backup, then opens the window whose Import button
// leads through the checks to the file. Without an access control it returns before reading or
// showing anything, which is also why the pointer can be dereferenced further down.
void runAnimalInformationIntake(ui::ProcedureHost& host)
{
    using ui::FilterCell;
    DataContext& ctx = host.context();
    UserPort& port = ctx.errors().port();
    AccessControl* access = host.accessControl();
    if (!access) return;
    const std::filesystem::path settings = host.windowSettingsFile();
    QWidget* parent = host.hostWidget();
    IntakeState s;
    {
        auto system = ctx.access<GDATA03A>();
        system->clear();
        system->setPhysicalOrder();
        // The parameter record is required: a failed read or an empty table halts the procedure.
        // The enclosing block ends the access to that table before the window opens.
        if (const int rc = system->next(); rc != 0)
            common::haltOnFailedRead(system.manager(), kIntake, 1, rc, "Unable to Read System Parameter Record");
        s.lastBackup = system.rec().BUPDATE;
        // The flock of the parameter record is only a suggestion the user can overwrite. If its
        // name cannot be found, the number is shown with an empty name.
        if (system.rec().HRDNUMB != 0) {
            s.flock = system.rec().HRDNUMB;
            s.flockName = readFlockName(ctx, s.flock).value_or(std::string());
        }
    }
    ui::FilterDefinition def;
    def.procedure = std::string(kIntake);
    def.settingsFile = settings;
    def.port = &port;
    def.caption = QStringLiteral("Import Voze Animal Information...");
    ui::FilterBox box;
    box.stretchColumn = 2;
    box.lines.push_back(
        {FilterCell::label(QStringLiteral("Flock Number .:")),
         FilterCell::entry(kFlock, 5)
             .through("@n_5b")
             .holding(0, 65535)
             .tipped(QStringLiteral("The flock the animals are imported into"))
             .onLeave([&ctx, &s](ui::FilterWindow& w) {
                 // Leaving the entry looks up the name of the number typed. An unknown number
                 // opens the flock lookup, and if that is cancelled the focus goes back to the
                 // entry with the number still in it. An empty entry or 0 is let through here and
                 // is checked when Import is pressed.
                 s.flock = typedFlock(w);
                 s.flockName.clear();
                 if (s.flock != 0) {
                     if (const auto name = readFlockName(ctx, s.flock)) {
                         s.flockName = *name;
                     } else if (!chooseFlock(ctx, w, s)) {
                         w.redisplay();
                         w.focus(kFlock);
                         return;
                     }
                 }
                 w.redisplay();
             })
             .onLookup([&ctx, &s](ui::FilterWindow& w) {
                 if (chooseFlock(ctx, w, s)) w.redisplay();
             }),
         FilterCell::display(kFlockName).tipped(QStringLiteral("The Flock name")).roomFor(QString(40, QLatin1Char('W')))});
    def.boxes = {box};
    def.firstFocus = kFlock;
    def.runButton = ui::FilterButton{QStringLiteral("&Import"), QStringLiteral("Import the Voze Animal Information Information"),
                                     {}, QStringLiteral("document-import"), QStyle::SP_DialogApplyButton};
    def.cancelButton.tip = QStringLiteral("Do not Import");
    def.display = [&s](ui::FilterWindow& w) {
        // Flock 0 is shown as an empty entry, not as a digit the user would have to delete.
        w.setText(kFlock, s.flock == 0 ? QString() : QString::number(s.flock));
        w.setText(kFlockName, QString::fromStdString(s.flockName));
    };
    // The pointer and the settings path are captured by value; the references are to objects that
    // live until runModal() below has returned.
    def.run = [&ctx, &port, &s, access, settings](ui::FilterWindow& w) {
        // The flock as the entry holds it now, before anything is asked or read.
        s.flock = typedFlock(w);
        // Checks the number again even though leaving the entry did so, because that step lets an
        // empty entry pass. The window stays open with the focus on the entry.
        if (!importFlockChosen(ctx, s.flock)) {
            port.message(kNoImportFlockText, "Warning", Icon::Exclamation, Button::Ok);
            w.focus(kFlock);
            return false;
        }
        // No is the default button, so the import goes on only after a deliberate Yes. Any other
        // answer closes this window with nothing imported.
        if (port.message(backupReminder(s.lastBackup, Date::today()), "Warning", Icon::Exclamation,
                         Button::Yes | Button::No, Button::No) != Button::Yes)
            return true;
        // The import works with this copy, so the number that passed the check is the one imported
        // into, whatever happens to the shared state afterwards.
        const std::uint16_t flock = s.flock;
        // The import's window stands over this one, which waits for it.
        runIntake(ctx, IntakeKind::AnimalInformation, settings, &w,
                  [&ctx, &port, &w, access, settings, flock](const std::filesystem::path& csv) -> std::uint32_t {
                      std::string warning;
                      // The file's type is checked before the import window is opened. For a wrong
                      // file the warning is shown and 0 is returned, the count of a run that
                      // changed nothing.
                      if (!CheckImportFileTypeANIMAL(csv, warning)) {
                          port.message(warning, "Warning", Icon::Exclamation, Button::Ok);
                          return 0;
                      }
                      return ImportVozeAnimalInformation(ctx, *access, settings, &w, csv, flock);
                  });
        // Closes the window whatever became of the intake, also when the user cancelled a file
        // dialog; another attempt starts from the menu.
        return true;
    };
    ui::FilterWindow window(std::move(def), parent);
    window.open();
    window.runModal();
}

}  // namespace vlk::exchange
