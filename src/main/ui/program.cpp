#include "main/ui/program.h"

#include "analyses/ui/breedingreports.h"
#include "analyses/ui/flockanalyses.h"
#include "analyses/ui/summaries.h"
#include "animals/ui/animalwindows.h"
#include "codes/ui/codesprocedures.h"
#include "embryo/ui/embryowindows.h"
#include "growth/ui/growthwindows.h"
#include "inflock/ui/inflockwindows.h"
#include "lambing/ui/lambingwindows.h"
#include "health/ui/healthwindows.h"
#include "attention/ui/attentionwindows.h"
#include "batch/ui/batchregistry.h"
#include "exchange/ui/exchangewindows.h"
#include "readerfiles/ui/readerfileswindows.h"
#include "masterdata/ui/masterdataprocedures.h"
#include "plans/ui/planwindows.h"
#include "settings/ui/settingsprocedures.h"
#include "reproduction/ui/reproductionwindows.h"
#include "udr/ui/udrwindows.h"
#include "common/ui/selectionhooks.h"
#include "devices/serialdevices.h"
#include "dictionary/globals.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"
#include "main/ui/logindialog.h"
#include "main/ui/frame.h"
#include "ui/filterwindow.h"
#include "ui/procedurewindow.h"
#include "ui/qtuserport.h"
#include "ui/writerwait.h"
#include "ui/windowplacement.h"

#include <QApplication>
#include <QTimer>

#include <memory>

namespace vlk::main {

using namespace vlk::session;

namespace {

// Well inside the session timeout of access control, so a running program
// never looks crashed.
constexpr int HeartbeatMilliseconds = 30'000;

}  // namespace

void registerProcedures(ui::ProcedureRegistry& registry)
{
    common::registerSelectionProcedures(registry);
    registerMainProcedures(registry);
    codes::registerCodesProcedures(registry);
    masterdata::registerMasterdataProcedures(registry);
    settings::registerSettingsProcedures(registry);
    animals::registerAnimalProcedures(registry);
    growth::registerGrowthProcedures(registry);
    inflock::registerInFlockProcedures(registry);
    lambing::registerLambingProcedures(registry);
    reproduction::registerReproductionProcedures(registry);
    health::registerHealthProcedures(registry);
    attention::registerAttentionProcedures(registry);
    batch::registerBatchProcedures(registry);
    exchange::registerExchangeProcedures(registry);
    batch::registerGroupBatchProcedures(registry);
    batch::registerUpkeepProcedures(registry);
    batch::registerLambingBatchProcedures(registry);
    readerfiles::registerReaderFileProcedures(registry);
    batch::registerRecordBatchProcedures(registry);
    batch::registerBatchPrintProcedures(registry);
    batch::registerGrowthBatchProcedures(registry);
    batch::registerExaminationBatches(registry);
    batch::registerSemenStockProcedures(registry);
    plans::registerPlanProcedures(registry);
    udr::registerUdrProcedures(registry);
    analyses::registerBreedingReportProcedures(registry);
    analyses::registerFlockAnalysisProcedures(registry);
    analyses::registerSummaryProcedures(registry);
    embryo::registerEmbryoProcedures(registry);
}

int runProgram(QApplication& app, ProgramOptions options)
{
    ui::QtUserPort port;
    // A save that waits behind another station's work says so and may be cancelled.
    const ui::WriterWaitBox waitBox;
    RunEnvironment environment = options.environment;
    if (!environment.closeDevices) environment.closeDevices = [](UserPort& p) { devices::closeSerialDevices(p); };
    if (!environment.askServerPassword)
        environment.askServerPassword = [](const std::string& prompt) { return askServerPassword(prompt); };
    ProgramRun run(environment, port);
    if (!run.prepareAccess()) return ExitFailure;
    // A window's worker connects as the run did, with the password given at log-in.
    ui::setWorkerConnectionOpener([&run](const Database& like, std::string* error) { return run.openLike(like, error); });
    struct OpenerReset {
        ~OpenerReset() { ui::setWorkerConnectionOpener({}); }
    } openerReset;

    QString login;
    bool usersUnread = false;
    const bool hasUsers = run.access().hasUsers(&usersUnread);
    // Users that cannot be read are no new installation: no first user is asked for.
    if (usersUnread) {
        port.message(run.access().storageFailureText(), "Velkora", Icon::Exclamation, Button::Ok);
        return ExitFailure;
    }
    if (!hasUsers) {
        // A new installation: its first user is the super user, with a
        // password of the user's choosing.
        FirstUserDialog first(run.access());
        first.setWindowTitle(QStringLiteral("Velkora - the Super User"));
        if (ui::runModal(first) != QDialog::Accepted) return 0;
        login = first.createdLogin();
        run.adoptSuperUser(login.toStdString());
    }
    {
        LoginDialog dialog(run.access());
        dialog.setWindowTitle(QString::fromStdString(std::string(clip(dict::GBL.AppNameDesc))) +
                              QStringLiteral(" | Velkora"));
        if (!login.isEmpty()) dialog.setLogin(login);
        if (ui::runModal(dialog) != QDialog::Accepted) {
            run.shutdown();
            return 0;
        }
    }

    const StartOutcome outcome = run.start();
    if (outcome == StartOutcome::Stopped) return ExitFailure;
    if (outcome == StartOutcome::Refused || outcome == StartOutcome::Declined)
        return run.shutdown() ? 0 : ExitFailure;

    registerProcedures(ui::ProcedureRegistry::instance());
    auto frame = std::make_unique<Frame>(run, port);
    // The first time on this machine the frame takes the whole screen.
    if (!ui::restoreWindowPlacement(*frame, run.windowSettingsFile(), "Main"))
        frame->setWindowState(frame->windowState() | Qt::WindowMaximized);
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, frame.get(), [&run] { run.access().heartbeat(); });
    heartbeat.start(HeartbeatMilliseconds);
    frame->show();
    // The due compiles and reminders run as soon as the event loop does.
    QTimer::singleShot(0, frame.get(), &Frame::autoCompileCheck);
    if (options.frameHook) {
        auto hook = options.frameHook;
        QTimer::singleShot(0, frame.get(), [f = frame.get(), hook] { hook(*f); });
    }
    const int rc = app.exec();
    heartbeat.stop();
    ui::saveWindowPlacement(*frame, run.windowSettingsFile(), "Main");
    const bool failed = frame->failed();
    // The frame's windows and the data contexts they hold go before the
    // shutdown closes the databases they work on.
    frame.reset();
    const bool shutDown = run.shutdown();
    return failed || !shutDown ? ExitFailure : rc;
}

int runSmokeTest(QApplication& app)
{
    ui::MainFrame frame;
    frame.setWindowTitle(QStringLiteral("Velkora"));
    frame.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}

}  // namespace vlk::main
