/*
 * Drives the backup and restore launch windows through their buttons and checks what they start,
 * what they tell the user and whether the program is asked to end. Each test builds its own
 * Installation, logs a user in, opens a window from a BackupLaunch and clicks. A shell script
 * takes the place of the real backup program and leaves its working folder and arguments in a
 * trace file, which the test compares with the expected switches. Refusals are read from the
 * scripted port, and GBL.TERMINATE tells whether the program goes on.
 */
#include "main/ui/backuplaunchwindows.h"

#include "dictionary/globals.h"
#include "runtime/accesscontrol.h"
#include "runtime/database.h"
#include "runtime/scripteduserport.h"
#include "support/qtransactionguard.h"
#include "support/tempdir.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <utility>

namespace fs = std::filesystem;
using vlk::AccessControl;
using vlk::AccessResult;
using vlk::dict::GBL;
using vlk::main::BackupLaunch;
using vlk::main::CreateVLKSBackup;
using vlk::main::RestoreVLKSTables;
using vlk::session::UserType;

namespace {

// Machine and process tell one session from another: the demotion test opens a second
// AccessControl with a different pair on the same database.
vlk::AccessOptions options(const char* machine, std::int64_t process)
{
    vlk::AccessOptions o;
    o.opsLimit = 1;     // the cheapest hashing, so the tests stay quick
    o.memLimit = 8192;
    o.machine = machine;
    o.processId = process;
    return o;
}

// A program folder with its access tables (BOSS the super user, ADMIN at
// level 3, CLERK at level 2) and a stand-in backup program that writes its
// folder and arguments, one a line, to a trace file.
struct Installation {
    // Stands first because the paths below are initialised from it in order of declaration. Being
    // destroyed last, it also outlives the database opened inside it.
    vlk::test::TempDir dir{"backupwin"};
    fs::path programFolder = dir.path() / "prog";
    fs::path program = dir.path() / "bin" / "vlk99";
    fs::path trace = dir.path() / "trace";
    std::unique_ptr<vlk::Database> db;
    std::unique_ptr<AccessControl> access;
    vlk::ScriptedUserPort port;

    Installation()
    {
        // The globals are shared by the whole process, so a TERMINATE of 1 left by one test would
        // otherwise fail the next one that expects 0.
        vlk::dict::resetGlobals();
        fs::create_directories(programFolder);
        fs::create_directories(program.parent_path());
        // The script writes to a .tmp file and then renames it, so a test polling for the trace
        // never reads half of it. printf repeats its format for each argument, giving one line
        // apiece.
        vlk::test::writeFile(program, "#!/bin/sh\n{ pwd; printf '%s\\n' \"$@\"; } > '" + trace.string() +
                                          ".tmp' && mv '" + trace.string() + ".tmp' '" + trace.string() + "'\n");
        fs::permissions(program, fs::perms::owner_all);
        vlk::DatabasePaths paths;
        paths.data = programFolder / "program.db";
        std::string error;
        db = vlk::Database::open(paths, vlk::OpenMode::CreateData, &error);
        if (!db) qFatal("database: %s", error.c_str());
        access = std::make_unique<AccessControl>(*db, "BOSS", options("pc1", 1));
        // The order matters: BOSS has to exist and be logged in before the others are created, and
        // || stops at the first step that fails.
        if (access->createFirstUser("BOSS", "Owner", "password") != AccessResult::Ok ||
            access->logIn("BOSS", "password") != AccessResult::Ok ||
            access->createUser("ADMIN", "Admin", 3, "password") != AccessResult::Ok ||
            access->createUser("CLERK", "Clerk", 2, "password") != AccessResult::Ok)
            qFatal("users");
        // Leaves nobody logged in, so that each test picks its own level.
        access->logOut();
    }

    void logIn(const char* login)
    {
        if (access->logIn(login, "password") != AccessResult::Ok) qFatal("log-in");
    }
    BackupLaunch launch(UserType type = UserType::SingleUser)
    {
        return BackupLaunch(*access, programFolder, type, program, port);
    }
    // Gives an empty string while there is no trace yet, so that it can be polled.
    QString traced() const { return QString::fromStdString(fs::exists(trace) ? vlk::test::readFile(trace) : ""); }
    // The first line is the folder the script was started in, so a match also proves that the
    // program runs in the program folder.
    QString expected(const char* switches) const
    {
        return QString::fromStdString(programFolder.string()) + "\n" + QString::fromLatin1(switches);
    }
};

}  // namespace

class BackupLaunchWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this after every test function.
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }
    void backupTakesTheChosenMethodAndSize()
    {
        Installation inst;
        inst.logIn("CLERK");   // any level may back up
        std::unique_ptr<CreateVLKSBackup> window(CreateVLKSBackup::open(inst.launch()));
        QVERIFY(window);
        window->show();
        QCOMPARE(window->windowTitle(), QStringLiteral("Create a Backup of the Sheep Flock Data Tables..."));
        QVERIFY(window->singleFileButton()->isChecked());
        QVERIFY(window->oneMegabyteButton()->isChecked());
        QVERIFY(!window->volumeSizeBox()->isEnabled());
        // The disabled box is painted cyan; once enabled it no longer fills its background, as
        // checked below.
        QCOMPARE(window->volumeSizeBox()->palette().color(QPalette::Window), QColor(0, 255, 255));

        window->multipleVolumesButton()->click();
        QVERIFY(window->volumeSizeBox()->isEnabled());
        QVERIFY(!window->volumeSizeBox()->autoFillBackground());
        window->twoMegabyteButton()->click();
        // Back to a single file: the size stays chosen and is passed on.
        window->singleFileButton()->click();
        QVERIFY(!window->volumeSizeBox()->isEnabled());
        QVERIFY(window->twoMegabyteButton()->isChecked());

        window->backupButton()->click();
        QVERIFY(!window->isVisible());
        QCOMPARE(GBL.TERMINATE, 1);
        // The program runs as a process of its own, so the trace appears some time after the click
        // and the comparison is retried.
        QTRY_COMPARE(inst.traced(), inst.expected("/S\n/S2\n/RUGSTEUN\n"));
        QVERIFY(inst.port.messages().empty());
    }

    void restoreFromVolumesForABuroUser()
    {
        Installation inst;
        inst.logIn("ADMIN");
        std::unique_ptr<RestoreVLKSTables> window(RestoreVLKSTables::open(inst.launch(UserType::BuroUser)));
        QVERIFY(window);
        window->show();
        QCOMPARE(window->windowTitle(), QStringLiteral("Restore Sheep Flock Data Tables from a Backup File..."));
        window->multipleVolumesButton()->click();
        window->restoreButton()->click();
        QVERIFY(!window->isVisible());
        QCOMPARE(GBL.TERMINATE, 1);
        QTRY_COMPARE(inst.traced(), inst.expected("/B\n/M\n/RESTORE\n"));
    }

    void cancelRunsNothing()
    {
        Installation inst;
        inst.logIn("ADMIN");
        std::unique_ptr<RestoreVLKSTables> window(RestoreVLKSTables::open(inst.launch()));
        QVERIFY(window);
        window->show();
        window->cancelButton()->click();
        QVERIFY(!window->isVisible());
        QCOMPARE(GBL.TERMINATE, 0);
        // That something did not happen cannot be polled for; the wait gives a wrongly started
        // program time to leave its trace.
        QTest::qWait(200);
        QVERIFY(!fs::exists(inst.trace));
    }

    // Escape, wherever the focus stands, leaves either window as its Cancel
    // does: nothing is run and the program goes on.
    void escapeLeavesLikeCancel()
    {
        Installation inst;
        inst.logIn("ADMIN");
        std::unique_ptr<CreateVLKSBackup> backup(CreateVLKSBackup::open(inst.launch()));
        std::unique_ptr<RestoreVLKSTables> restore(RestoreVLKSTables::open(inst.launch()));
        QVERIFY(backup && restore);
        const std::pair<QWidget*, QRadioButton*> windows[] = {{backup.get(), backup->multipleVolumesButton()},
                                                              {restore.get(), restore->multipleVolumesButton()}};
        for (const auto& [window, focus] : windows) {
            window->show();
            window->activateWindow();
            // A widget gets the keyboard focus only in an active window, so setFocus has to wait
            // for this.
            QVERIFY(QTest::qWaitForWindowActive(window));
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_Escape);
            QVERIFY(!window->isVisible());
        }
        QCOMPARE(GBL.TERMINATE, 0);
        QTest::qWait(200);
        QVERIFY(!fs::exists(inst.trace));
    }

    void restoreRefusedBelowTheSupervisorLevel()
    {
        // Compared character for character, with the two leading spaces and the carriage return
        // that parts the lines.
        const std::string refusal = "  Only users with Supervisor Status can\rExecuted the TORVAN Restore Operation.";
        Installation inst;
        inst.logIn("CLERK");
        QVERIFY(!RestoreVLKSTables::open(inst.launch()));
        QCOMPARE(inst.port.lastMessage().text, refusal);
        QCOMPARE(inst.port.lastMessage().caption, std::string("Warning"));

        // A supervisor demoted while the window is open is refused at the button.
        inst.access->logOut();
        inst.logIn("ADMIN");
        std::unique_ptr<RestoreVLKSTables> window(RestoreVLKSTables::open(inst.launch()));
        QVERIFY(window);
        window->show();
        {
            // Another session lowers ADMIN from 3 to 2 while the first stays logged in, so the
            // refusal below comes only if the button checks the level again.
            AccessControl other(*inst.db, "BOSS", options("pc2", 2));
            QCOMPARE(other.logIn("BOSS", "password"), AccessResult::Ok);
            QCOMPARE(other.changeUser("ADMIN", "Admin", 2), AccessResult::Ok);
            other.logOut();
        }
        // CLERK's refusal had the same text; without clearing it, the check after the click could
        // pass on the old message.
        inst.port.clear();
        window->restoreButton()->click();
        QVERIFY(!window->isVisible());
        QCOMPARE(inst.port.lastMessage().text, refusal);
        QCOMPARE(GBL.TERMINATE, 0);
        QTest::qWait(200);
        QVERIFY(!fs::exists(inst.trace));
    }

    void aWorkStationGetsNoWindow()
    {
        Installation inst;
        inst.logIn("ADMIN");
        BackupLaunch launch = inst.launch();
        // Replaces the work station test with one that says yes for any folder. ADMIN may restore,
        // so the level cannot be what refuses the window.
        launch.setWorkStationTest([](const fs::path&) { return true; });
        QVERIFY(!CreateVLKSBackup::open(launch));
        QCOMPARE(inst.port.lastMessage().text, std::string("The Backup Function cannot be Executed from a Work Station!"));
        QVERIFY(!RestoreVLKSTables::open(launch));
        QCOMPARE(inst.port.lastMessage().text, std::string("The Restore Function cannot be Executed from a Work Station!"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after
// it.
VLK_QTEST_MAIN(BackupLaunchWindowsTest)
#include "backuplaunchwindows_test.moc"
