// A started run of the main program on a fresh installation, for the tests
// that open the frame's windows: BOSS (level 3, the super user) and CLERK
// (level 2, level 1 with LOW) exist; the one named logs in. Its first data
// set is made in its folder's file, or with VLK_TEST_STORE=server kept on
// the test server as one moved there: the data folder's settings name the
// server, which holds the users too (support/newdataset.h). Its frame shown
// as the user works in it; and what those tests ask of an open window: the
// entries a user can type in, and the tabs brought to the front for one of
// them.
#pragma once

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QTabWidget>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <string>

#include "dictionary/globals.h"
#include "dictionary/library.h"
#include "main/ui/frame.h"
#include "main/ui/program.h"
#include "runtime/accesscontrol.h"
#include "runtime/inifile.h"
#include "runtime/scripteduserport.h"
#include "runtime/storechoice.h"
#include "session/programrun.h"
#include "session/startupsettings.h"
#include "ui/procedureregistry.h"
#include "support/newdataset.h"
#include "support/tempdir.h"

namespace vlk::test {

struct StartedRun {
    TempDir dir{"frame"};
    ScriptedUserPort port;
    std::unique_ptr<session::ProgramRun> run;

    explicit StartedRun(const std::string& login = "BOSS")
    {
        namespace fs = std::filesystem;
        dict::resetGlobals();
        dict::resetLibraryForTests();
        session::RunEnvironment env;
        env.programFolder = dir.path() / "prog";
        env.machineFolder = dir.path() / "machine";
        const fs::path structure = dir.path() / "vlk00";
        writeFile(structure, "#!/bin/sh\nexit 0\n");
        fs::permissions(structure, fs::perms::owner_all);
        env.programs.structure = structure;
        env.programs.version = dir.path() / "krn";
        env.backupProgram = dir.path() / "vlk99";
        env.access.opsLimit = 1;
        env.access.memLimit = 8192;
        const bool onServer = dataSetsOnServer();
        if (onServer) keepOnServer(env.programFolder);
        run = std::make_unique<session::ProgramRun>(env, port);
        if (!run->prepareAccess()) qFatal("no access");
        AccessControl& access = run->access();
        access.createFirstUser("BOSS", "Owner", "password");
        run->adoptSuperUser("BOSS");
        access.logIn("BOSS", "password");
        access.createUser("CLERK", "Clerk", 2, "password");
        access.createUser("LOW", "Low", 1, "password");
        if (login != "BOSS") access.logIn(login, "password");
        if (!onServer) port.answer(Button::Yes);   // create DATA001
        if (run->start() != session::StartOutcome::Ready) qFatal("not started");
        if (onServer != run->database().onServer()) qFatal("the data set is not on the store the tests run on");
    }
    ~StartedRun() { run->shutdown(); }

private:
    // The first data folder of the installation, its data set on the test
    // server: what the first start on the folder's file and a move by
    // vlkstore leave, but for the file.
    static void keepOnServer(const std::filesystem::path& programFolder)
    {
        namespace fs = std::filesystem;
        fs::create_directories(programFolder);
        session::ensureProgramSettings(programFolder);
        const session::CurrentDataSet current = session::readCurrentDataSet(programFolder);
        fs::create_directories(current.dataFolder);
        session::createDataSettings(current.dataFolder, programFolder, current.flock, session::DataFolderOrigin::StartUp);
        DatabasePaths paths;
        paths.data = current.dataFolder / session::DataSetDatabaseName;
        paths.program = programFolder / session::ProgramDatabaseName;
        std::string error;
        const auto store = newServerDataSet(paths, &error);
        if (!store) qFatal("no data set on the test server: %s", error.c_str());
        IniFile settings(session::dataSettingsPath(current.dataFolder));
        writeStoreChoice(settings, *store);
        if (!settings.save()) qFatal("the data folder's settings cannot be written");
    }
};

// The run's frame over a 1366x768 screen, the active window.
struct ShownFrame {
    StartedRun started;
    main::Frame frame{*started.run, started.port};

    ShownFrame()
    {
        frame.resize(1366, 768);
        frame.show();
        QApplication::setActiveWindow(&frame);
        if (!QTest::qWaitForWindowActive(&frame)) qFatal("the frame is not active");
    }
};

// The entries of a window a user can type in, on whichever tab they stand.
inline QList<QLineEdit*> typedEntries(QWidget& window)
{
    QList<QLineEdit*> entries;
    for (QLineEdit* e : window.findChildren<QLineEdit*>()) {
        if (e->isReadOnly() || !e->isEnabled() || !(e->focusPolicy() & Qt::ClickFocus)) continue;
        if (qobject_cast<QAbstractSpinBox*>(e->parentWidget()) || qobject_cast<QComboBox*>(e->parentWidget()))
            continue;
        // Hidden only by a tab that is not in front.
        bool shown = true;
        for (QWidget* w = e; w && w != &window; w = w->parentWidget())
            if (w->isHidden() && !qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                shown = false;
        if (shown) entries << e;
    }
    return entries;
}

// The events a press or a focus change posted, handled, and the windows it
// closed gone.
inline void settle()
{
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Brings the tabs holding `w` to the front.
inline void bringForward(QWidget& w)
{
    for (QWidget* at = &w; at; at = at->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(at->parentWidget() ? at->parentWidget()->parentWidget() : nullptr))
            tabs->setCurrentWidget(at);
}

// Each test of the menu's windows starts from the registry as the program fills it.
inline void registerTheProgramsWindows()
{
    ui::ProcedureRegistry::instance().clear();
    main::registerProcedures(ui::ProcedureRegistry::instance());
}

}  // namespace vlk::test
