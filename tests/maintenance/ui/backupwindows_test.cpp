// The backup and restore program's windows on a small installation: a backup
// through the Backup window, its restore through the Restore window, and the
// removal of old archives.
#include "maintenance/ui/backupwindows.h"

#include "dictionary/datasetdb.h"
#include "dictionary/globals.h"
#include "session/datasets.h"
#include "session/startupsettings.h"
#include "maintenance/backupprogram.h"
#include "maintenance/ui/backupframe.h"
#include "maintenance/ui/backupmain.h"
#include "runtime/accesscontrol.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "runtime/windowsettings.h"
#include "ui/filterwindow.h"
#include "ui/heldrowlist.h"
#include "ui/procedurewindow.h"
#include "ui/windowplacement.h"
#include "ui/qtuserport.h"
#include "support/datasetrow.h"
#include "support/qtransactionguard.h"
#include "support/tempdir.h"

#include <QApplication>
#include <QDateEdit>
#include <QFontMetrics>
#include <QDialog>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QScrollBar>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>


#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;
using namespace vlk;
using namespace vlk::maintenance;

namespace {

// Gives the number of animals found before its own delete, or -1 when the database does not open
// or the query yields no row. Taking animal 2 away afterwards makes the data differ from the
// backup, so a later call can tell whether a restore took place.
int countAnimalsThenLoseOne(const fs::path& database)
{
    auto db = Database::open({database, {}, {}, false}, OpenMode::Existing);
    if (!db) return -1;
    const auto rows = db->query("SELECT COUNT(*) FROM ADATA01A");
    const int n = rows && !rows->empty() ? static_cast<int>(std::get<std::int64_t>(rows->front().front())) : -1;
    db->exec("DELETE FROM ADATA01A WHERE ANIMNUMB = 2");
    return n;
}

// An installation with data sets of three animals each (the first "Hill" in
// DATA001, the current one), BOSS the supervisor and CLERK at level 2, and
// vlk99 started on it with the given tail, talking through `programPort`
// (the scripted port when none).
struct Installation {
    // Members are initialised in the order they are declared, so the temporary folder has to stay
    // ahead of the paths built from it.
    test::TempDir dir{"vlk99ui"};
    fs::path prog = dir.path() / "prog";
    fs::path data = dir.path() / "farm" / "DATA001";
    fs::path backups = dir.path() / "backups";
    ScriptedUserPort port;
    // Destruction runs upwards from the frame to the program. The frame is built on the program
    // and the access control, and the access control on the program's database, so this order must
    // be kept.
    std::unique_ptr<BackupProgram> program;
    std::unique_ptr<AccessControl> access;
    std::unique_ptr<BackupFrame> frame;

    // The port given here only serves the program itself; listing the data sets below goes through
    // the scripted port either way. The folder name takes the number after "DATA00", which keeps
    // the three-digit form up to 9 data sets.
    explicit Installation(const char* tail, UserPort* programPort = nullptr, int dataSets = 1)
    {
        // Many installations follow one another in one process, so the dictionary's globals are
        // put back before anything is opened.
        dict::resetGlobals();
        fs::create_directories(prog);
        fs::create_directories(backups);
        for (int n = 1; n <= dataSets; ++n) {
            // For n = 1 this is the same folder as the data member, the one the tests look into.
            const fs::path folder = data.parent_path() / ("DATA00" + std::to_string(n));
            fs::create_directories(folder);
            auto db = dict::openDataSet({folder / "velkora-data.db", prog / "velkora-program.db", {}, false},
                                        OpenMode::CreateData);
            // The backup folder is written to the program database, which the data sets share, so
            // a second pass only repeats the same value. It is the folder the Backup window is
            // expected to show when it opens.
            const std::string sql =
                "INSERT INTO main.ADATA01A (ANIMNUMB, HRDNUMB, IDENNUMB, STRUCTIDNO, RFQSTATUS, LFQSTATUS) VALUES "
                "(1, 1, 'A1', 'F', 'N', 'N'), (2, 1, 'A2', 'F', 'N', 'N'), (3, 1, 'A3', 'F', 'N', 'N'); UPDATE prg.GDATA03A SET BUPFOLDER = '" + backups.string() + "'";
            db->exec(sql);
            ErrorManager errors(port);
            DataContext ctx(*db, errors);
            test::listedDataSet(ctx, n == 1 ? "Hill" : "Flock " + std::to_string(n), folder.string());
        }
        // Recorded before the start, so that the program finds DATA001 as its current data set.
        session::recordCurrentDataSet(prog, "Hill", data, 1);
        program = std::make_unique<BackupProgram>(prog, programPort ? *programPort : port);
        // A failed start ends the whole run, since the lines below need the program's database.
        if (!program->start(parseCommandTail(tail))) qFatal("vlk99 did not start");
        AccessOptions options;
        options.opsLimit = 1;
        options.memLimit = 8192;
        access = std::make_unique<AccessControl>(program->database(), "BOSS", options);
        // The order matters: the first user is made and logged in before a second is added, and
        // the log-out leaves a test to begin with nobody logged in.
        access->createFirstUser("BOSS", "Owner", "password");
        access->logIn("BOSS", "password");
        access->createUser("CLERK", "Clerk", 2, "password");
        access->logOut();
        frame = std::make_unique<BackupFrame>(*program, *access);
        frame->show();
    }
};

// Gives the first window open for the procedure, or null when there is none or it is of another
// kind, so callers check it before use. The window belongs to the frame, and the pointer is no
// good once it has closed.
ui::FilterWindow* openedWindow(BackupFrame& frame, const char* procedure)
{
    const auto children = frame.children(QString::fromLatin1(procedure));
    return children.isEmpty() ? nullptr : dynamic_cast<ui::FilterWindow*>(children.first()->widget());
}

// Looks for the start of a progress display in the port's record, which the tests take as the sign
// that work was begun.
bool progressShown(const ScriptedUserPort& port)
{
    const auto entries = port.entries();
    return std::any_of(entries.begin(), entries.end(),
                       [](const ScriptedUserPort::Entry& e) { return e.kind == ScriptedUserPort::Kind::ProgressStart; });
}

}  // namespace

// Drives the windows through their buttons and fields and then looks at the port's record and the
// disk. A test slot builds its own installation, so the slots share no data and can run singly or
// in any order.
class BackupWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test slot, so the check covers them all without being repeated
    // in them.
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }
    void backupThenRestoreBringsTheDataBack()
    {
        Installation inst("");
        // Nobody is logged in at this point, and the backup still runs through; the restore
        // further down is preceded by a log-in.
        inst.frame->openBackup();
        auto* backup = openedWindow(*inst.frame, "CreateVLKSBackup");
        QVERIFY(backup);
        QCOMPARE(backup->entry(BackupDestination)->text(), QString::fromStdString(inst.backups.string()));
        // The folder is shown whole, not its last few letters.
        QVERIFY(QTest::qWaitForWindowExposed(backup));
        // The width is only meaningful after layout, hence the wait for the window above. It must
        // be strictly more than the text needs, as the field also has its frame and margins.
        QVERIFY(backup->entry(BackupDestination)->width() >
                backup->entry(BackupDestination)->fontMetrics().horizontalAdvance(backup->entry(BackupDestination)->text()));
        QVERIFY(!backup->control(BackupVolumeSize)->isEnabled());   // single file chosen
        backup->runButton()->click();
        // Waits with the event loop running until the window has gone. The backup pointer must not
        // be used from here on.
        QTRY_VERIFY(inst.frame->children(QStringLiteral("CreateVLKSBackup")).isEmpty());
        QVERIFY(inst.program->endProgram);
        QString archive;
        // The folder started out empty, so the loop is left with the path of the one archive just
        // made.
        for (const auto& e : fs::directory_iterator(inst.backups)) archive = QString::fromStdString(e.path().string());
        QVERIFY2(archive.contains(QStringLiteral("SF-VLK-DATA001-")), qPrintable(archive));
        // The bar shows how far each file (or table) has gone, full once one
        // is done, where it stood busy with no end in sight.
        const auto barFills = [&inst](std::size_t from, const std::string& item) {
            // Reads the port's record from the given entry on. It holds when the last start had a
            // span of 1000, all steps lie from 0 to 1000, and some step reaches 1000 under the
            // wanted name; an empty name accepts any. Steps of 0, 400 and 1000 pass, while 0 and
            // 400 fail because the bar never fills.
            const auto entries = inst.port.entries();
            bool spanned = false, inside = true, filled = false;
            for (std::size_t i = from; i < entries.size(); ++i) {
                const ScriptedUserPort::Entry& e = entries[i];
                // Set afresh at each start, so the last one read decides, and a record with no
                // start fails.
                if (e.kind == ScriptedUserPort::Kind::ProgressStart) spanned = e.count == 1000;
                if (e.kind != ScriptedUserPort::Kind::ProgressStep) continue;
                inside = inside && e.count >= 0 && e.count <= 1000;
                filled = filled || (e.count == 1000 && (item.empty() || e.text == item));
            }
            return spanned && inside && filled;
        };
        QVERIFY(barFills(0, "velkora-data.db"));
        // Marks where the restore's entries will begin. Without it the full bars of the backup
        // would satisfy the check made for the restore.
        const std::size_t restoreFrom = inst.port.entries().size();

        // The data changes, then a supervisor restores the backup.
        QCOMPARE(countAnimalsThenLoseOne(inst.data / "velkora-data.db"), 3);
        // Put back so that the check after the restore shows the restore setting it, and not the
        // backup before it.
        inst.program->endProgram = false;
        QCOMPARE(inst.access->logIn("BOSS", "password"), AccessResult::Ok);
        // Both answers are queued before the window runs: first the archive for the file chooser,
        // then Yes to the restore's question.
        inst.port.answerFile(archive.toStdString());
        inst.port.answer(Button::Yes);
        inst.frame->openRestore();
        auto* restore = openedWindow(*inst.frame, "RestoreVLKSTables");
        QVERIFY(restore);
        restore->runButton()->click();
        QTRY_VERIFY(inst.frame->children(QStringLiteral("RestoreVLKSTables")).isEmpty());
        QVERIFY(inst.program->endProgram);
        // The call above left two animals, so a count of 3 can only come from the restored file.
        QCOMPARE(countAnimalsThenLoseOne(inst.data / "velkora-data.db"), 3);
        QCOMPARE(inst.port.lastMessage().text, std::string("The Data Folder Tables was Successfully Restored..."));
        QVERIFY(barFills(restoreFrom, {}));
        // The restore's messages show the exclamation icon, its outcome as the backup's does.
        QVERIFY(inst.port.lastMessage().icon == Icon::Exclamation);
        QTRY_VERIFY(!inst.frame->isVisible());   // the program ends after its work
    }

    // A progress window never covers a message: each data set's "was Saved"
    // message is answered with no progress window on show, and the backup
    // goes on to archive every data set.
    void aBackupOfThreeDataSetsAnswersEachMessageAndArchivesAllThree()
    {
        // Real dialogs are used here, as the scripted port has no windows that could cover one
        // another. The port is declared before the installation so that it outlives the program
        // that talks through it.
        ui::QtUserPort port;
        Installation inst("", &port, 3);
        // The progress window's show delay passes at once, as in a long backup.
        QPointer<QProgressDialog> quickened;
        // Counts the timer ticks at which the progress window was visible; the check at the end
        // needs at least one.
        int shown = 0;
        QTimer quicken;
        connect(&quicken, &QTimer::timeout, this, [&] {
            // A progress dialog is quickened once, when first seen. The guarded pointer turns null
            // when its dialog is deleted, so a later dialog is recognised as new even at the same
            // address.
            if (QProgressDialog* progress = port.progressDialog(); progress && progress != quickened) {
                quickened = progress;
                progress->setMinimumDuration(0);
            }
            if (quickened && quickened->isVisible()) ++shown;
        });
        // An interval of zero fires whenever the event loop has nothing else to do, which catches
        // a new dialog almost as soon as it exists.
        quicken.start(0);
        QStringList saved;
        bool covered = false;
        // Called for a modal dialog in place of a user: it looks at what is on screen, notes the
        // text and presses OK. A failed check inside it leaves only this function and not the
        // test, though the failure is still recorded.
        ui::setModalDriver([&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            QVERIFY(box);
            QTest::qWait(20);   // whatever would show the progress window has run
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QProgressDialog*>(w) && w->isVisible()) covered = true;
            // A progress window could also block the message without lying over it, by being the
            // modal window that takes the input. That counts as covered too.
            if (QGuiApplication::modalWindow() != box->windowHandle()) covered = true;
            saved << box->text();
            // Pressed last, since closing the message lets the backup go on and bring its progress
            // window back.
            box->button(QMessageBox::Ok)->click();
        });
        inst.frame->openBackup();
        auto* backup = openedWindow(*inst.frame, "CreateVLKSBackup");
        QVERIFY(backup);
        backup->runButton()->click();
        QTRY_VERIFY(inst.frame->children(QStringLiteral("CreateVLKSBackup")).isEmpty());
        // The driver refers to local variables of this test, so it is taken out before they go and
        // before another test shows a dialog.
        ui::setModalDriver({});

        // Without this the check below would prove nothing, as a progress window that was not
        // shown at all cannot cover a message.
        QVERIFY(shown > 0);   // the progress window was on show between the messages
        QVERIFY(!covered);
        QCOMPARE(saved.size(), 3);
        // The line break after the name makes the match whole: "Flock 2" is not found in a text
        // about "Flock 20". Exactly one message per name rules out a data set told twice while
        // another is left out.
        for (const char* name : {"Hill", "Flock 2", "Flock 3"})
            QVERIFY2(saved.filter(QStringLiteral("Data Set: %1\n").arg(QLatin1String(name))).size() == 1,
                     qPrintable(saved.join(u'|')));
        QStringList archives;
        for (const auto& e : fs::directory_iterator(inst.backups))
            archives << QString::fromStdString(e.path().filename().string());
        // A directory is read in no particular order, so the names are sorted to line up with
        // DATA001 to DATA003 in the loop.
        archives.sort();
        QCOMPARE(archives.size(), 3);
        for (int n = 1; n <= 3; ++n)
            QVERIFY2(archives[n - 1].startsWith(QStringLiteral("SF-VLK-DATA00%1-").arg(n)), qPrintable(archives.join(u'|')));
        QVERIFY(inst.program->endProgram);
    }

    // The main program names its frame and backup windows as this program
    // does; each keeps its places in a file of its own.
    void theBackupProgramKeepsItsWindowPlacesApartFromTheMainProgram()
    {
        Installation inst("");
        // Only the files on disk are wanted here. The objects are let go from the frame down to
        // the program, users before what they use, and the run below builds its own on the same
        // folders.
        inst.frame.reset();
        inst.access.reset();
        inst.program.reset();
        const fs::path machine = inst.dir.path() / "machine";
        const fs::path mainPlaces = session::windowSettingsPath(machine);
        fs::create_directories(machine);
        // The places differ from those set in the hook, so a mix-up shows either way: in this file
        // changing, or in 1000 or 7, 8 turning up where 640 and 30, 40 belong.
        test::writeFile(mainPlaces, "[Main]\nMaximize=No\nMinimize=No\nXPos=5\nYPos=6\nWidth=1000\nHeight=700\n"
                                    "[CreateVLKSBackup]\nMaximize=No\nMinimize=No\nXPos=7\nYPos=8\nWidth=500\n"
                                    "Height=400\n");
        const std::string before = test::readFile(mainPlaces);

        BackupProgramOptions options;
        options.programFolder = inst.prog;
        options.machineFolder = machine;
        // Plays the user's part while the program runs: sizes the frame, moves the Backup window
        // and closes it, then closes the frame. The close is what lets the run below return, so it
        // has to come last.
        options.frameHook = [](QMainWindow& frame) {
            frame.resize(640, 480);
            static_cast<BackupFrame&>(frame).openBackup();
            for (QMdiSubWindow* child : static_cast<BackupFrame&>(frame).children(QStringLiteral("CreateVLKSBackup"))) {
                child->move(30, 40);
                child->close();
            }
            frame.close();
        };
        QCOMPARE(runBackupProgram(*qApp, options), 0);

        QCOMPARE(test::readFile(mainPlaces), before);
        const fs::path ownPlaces = session::windowSettingsPath(machine, session::BackupWindowSettingsName);
        const auto frame = readWindowPlacement(ownPlaces, "Main");
        QVERIFY(frame);
        // 640 is the width set in the hook, where the main program's file says 1000 for a section
        // of the same name.
        QCOMPARE(frame->width, 640);
        const auto backup = readWindowPlacement(ownPlaces, "CreateVLKSBackup");
        QVERIFY(backup);
        QCOMPARE(QPoint(backup->x, backup->y), QPoint(30, 40));
    }

    // A message standing on its own, as those of the start and the restore's
    // questions do, shows the program's icon as the frame does.
    void aMessageWithoutAWindowUnderItShowsTheProgramsIcon()
    {
        Installation inst("");
        inst.frame.reset();
        inst.access.reset();
        inst.program.reset();
        // The icon belongs to the whole application, so one set by an earlier test in this process
        // would still be there and let the check pass by itself.
        QApplication::setWindowIcon(QIcon());
        bool iconed = false;
        BackupProgramOptions options;
        options.programFolder = inst.prog;
        options.machineFolder = inst.dir.path() / "machine";
        options.frameHook = [&iconed](QMainWindow& frame) {
            // Looked up while the program is running with its frame made, since what is wanted is
            // the icon the program itself sets.
            iconed = !QApplication::windowIcon().isNull();
            frame.close();
        };
        QCOMPARE(runBackupProgram(*qApp, options), 0);
        QVERIFY(iconed);
    }

    // Every window of the File menu opens with its caption whole, the
    // Restore window's two small option groups included.
    void everyWindowOpensWithItsCaptionWhole()
    {
        Installation inst("");
        QVERIFY(QTest::qWaitForWindowExposed(inst.frame.get()));
        // Takes the first menu found in the menu bar; with no menu at all this is null and the
        // next line fails the test.
        QMenu* file = inst.frame->menuBar()->findChildren<QMenu*>().value(0);
        QVERIFY(file);
        int opened = 0;
        for (QAction* action : file->actions()) {
            // Exit is left out because it would end the frame in the middle of the loop.
            if (action->isSeparator() || action->text() == QStringLiteral("E&xit")) continue;
            action->trigger();
            // In order of creation the window just opened sits at the index of those opened before
            // it: the first at 0, the second at 1. An action that opens nothing gives null here,
            // and its text is shown with the failure.
            QMdiSubWindow* child = inst.frame->mdiArea()->subWindowList(QMdiArea::CreationOrder).value(opened);
            QVERIFY2(child, qPrintable(action->text()));
            ++opened;
            QVERIFY(QTest::qWaitForWindowExposed(child));
            QVERIFY2(child->widget()->width() >= ui::captionWidth(*child->widget()),
                     qPrintable(child->widget()->windowTitle()));
        }
        // Guards the loop itself: a menu with its entries gone would otherwise pass without a
        // single window being measured.
        QCOMPARE(opened, 3);
    }

    void restoreIsRefusedBelowTheSupervisorLevel()
    {
        Installation inst("/S /S /RESTORE");
        // CLERK was made at level 2, one short of the level 3 that a restore asks for.
        QCOMPARE(inst.access->logIn("CLERK", "password"), AccessResult::Ok);
        // The log-in the window asks for is cancelled.
        QTimer::singleShot(200, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
        });
        inst.frame->openRestore();
        auto* restore = openedWindow(*inst.frame, "RestoreVLKSTables");
        QVERIFY(restore);
        // Waited for, as the refusal may only come after the log-in has been turned down by the
        // timer.
        QTRY_COMPARE(inst.port.messages().size(), std::size_t(1));
        QCOMPARE(inst.port.lastMessage().text, std::string("Only a supervisor (level 3) may restore the data."));
        QVERIFY(!inst.program->endProgram);
        // The clerk, logged in at the top, is logged out by the time the refusal stands, so a
        // cancelled log-in does not fall back to the earlier user.
        QVERIFY(!inst.access->loggedIn());
    }

    void anInaccessibleBackupFolderIsNamedWithItsCause()
    {
        Installation inst("");
        // Removed after the installation has written it to the program database, so the program
        // still knows the folder but cannot find it.
        fs::remove_all(inst.backups);
        QCOMPARE(inst.access->logIn("BOSS", "password"), AccessResult::Ok);
        // An empty answer stands for the file chooser being cancelled, which closes the window
        // without a restore.
        inst.port.answerFile(std::nullopt);
        inst.frame->openRestore();
        auto* restore = openedWindow(*inst.frame, "RestoreVLKSTables");
        QVERIFY(restore);
        restore->runButton()->click();
        QTRY_VERIFY(inst.frame->children(QStringLiteral("RestoreVLKSTables")).isEmpty());
        const auto messages = inst.port.messages();
        QVERIFY(!messages.empty());
        // The wording is taken from the standard library and not written out, as it depends on the
        // platform. Where ENOENT is 2 the message reads "Error Message: 2 - " followed by that
        // text.
        const std::string why = std::make_error_code(std::errc::no_such_file_or_directory).message();
        QCOMPARE(messages.front().caption, std::string("Warning"));
        // The comparison stops at the first double carriage return, where the part about the
        // folder and its cause ends.
        QCOMPARE(messages.front().text.substr(0, messages.front().text.find("\r\r")),
                 "The Default Backup Folder " + inst.backups.string() + " is not Accessible:\rError Message: " +
                     std::to_string(ENOENT) + " - " + why);
        // The search for the backup starts in the program folder instead.
        const auto chooser = inst.port.entries();
        const auto chose = std::find_if(chooser.begin(), chooser.end(), [](const ScriptedUserPort::Entry& e) {
            return e.kind == ScriptedUserPort::Kind::ChooseFile;
        });
        QVERIFY(chose != chooser.end());
        QCOMPARE(chose->startFolder, inst.prog);
    }

    void acceptingTheDateCompilesWithOneFieldHighlightedAtATime()
    {
        Installation inst("");
        test::writeFile(inst.backups / "SF-VLK-DATA001-2026-01-01-01.ZIP", "x");
        // The age is set on the file as 60 days, since a file just written carries the present
        // time whatever date its name bears.
        fs::last_write_time(inst.backups / "SF-VLK-DATA001-2026-01-01-01.ZIP",
                            fs::file_time_type::clock::now() - std::chrono::hours(24 * 60));
        inst.frame->openRemove();
        auto* remove = openedWindow(*inst.frame, "RemoveBackupFiles");
        QVERIFY(remove);
        // Keyboard focus needs an active window, and both the highlight and the focus checks below
        // depend on it.
        QApplication::setActiveWindow(inst.frame.get());
        const QColor highlighted(128, 255, 128);
        // A field counts as highlighted when the base colour of its palette is exactly this green.
        const auto painted = [&](const QWidget* w) { return w->palette().color(QPalette::Base) == highlighted; };
        const auto focus = [](QWidget* w) {
            // Focus is given as if by the Tab key, and pending events are handled at once so that
            // the colours are up to date when the next line looks at them.
            w->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
        };

        // The frame's highlight leaves the window's controls to the window's own.
        focus(remove->entry(RemoveFolder));
        QVERIFY(painted(remove->entry(RemoveFolder)));
        focus(remove->entry(RemoveDate));
        QVERIFY(painted(remove->entry(RemoveDate)));
        // The folder has to lose its colour when the date gains it; checking the date alone would
        // miss two fields lit together.
        QVERIFY(!painted(remove->entry(RemoveFolder)));

        // Accepting the date compiles the list and moves there.
        test::writeFile(inst.backups / "SF-VLK-DATA001-2026-01-02-01.ZIP", "x");
        // This second archive is made after the window was opened, so a count of 2 shows that the
        // list was read when the date was accepted and not at opening.
        fs::last_write_time(inst.backups / "SF-VLK-DATA001-2026-01-02-01.ZIP",
                            fs::file_time_type::clock::now() - std::chrono::hours(24 * 50));
        QTest::keyClick(remove->entry(RemoveDate), Qt::Key_Return);
        QCOMPARE(remove->heldRows(RemoveList)->rowCount(), 2);
        QCOMPARE(QApplication::focusWidget(), remove->heldRows(RemoveList)->table());
        QVERIFY(!painted(remove->entry(RemoveDate)));
        QVERIFY(!painted(remove->entry(RemoveFolder)));

        // With no folder, accepting the date goes back to the folder.
        remove->entry(RemoveFolder)->clear();
        // The date needs the focus again, since accepting it before moved the focus to the list.
        focus(remove->entry(RemoveDate));
        QTest::keyClick(remove->entry(RemoveDate), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), remove->entry(RemoveFolder));
        QCOMPARE(remove->heldRows(RemoveList)->rowCount(), 2);   // the list stays until the next compile
    }

    // The archives to be removed are named whole: the data set's own at
    // opening, and a longer name once it is listed.
    void theOldArchivesAreListedWithTheirWholeNames()
    {
        Installation inst("");
        const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 60);
        // The first name has 32 characters and the second 49, so a column sized for the first
        // alone cuts the second off.
        const char* names[] = {"SF-VLK-DATA001-2026-01-01-01.ZIP", "SF-VLK-BERGVLEI_STUD_NORTH_CAMP-2026-01-01-01.ZIP"};
        for (const char* name : names) {
            test::writeFile(inst.backups / name, "x");
            fs::last_write_time(inst.backups / name, old);
        }
        inst.frame->show();
        inst.frame->openRemove();
        auto* remove = openedWindow(*inst.frame, "RemoveBackupFiles");
        QVERIFY(remove);
        QVERIFY(QTest::qWaitForWindowExposed(inst.frame.get()));
        QTableView* list = remove->heldRows(RemoveList)->table();
        const QFontMetrics metrics = list->fontMetrics();
        // Checked before the list is compiled: at opening, the column already has room for the
        // name of the current data set's archive.
        QVERIFY2(list->columnWidth(0) > metrics.horizontalAdvance(QString::fromLatin1(names[0])),
                 qPrintable(QString::number(list->columnWidth(0))));

        // At the frame's right edge, the window widened for the list stays in sight.
        QMdiSubWindow* child = inst.frame->children(QStringLiteral("RemoveBackupFiles")).value(0);
        QVERIFY(child);
        const QWidget* area = inst.frame->mdiArea()->viewport();
        // Puts the right edge of the window exactly on that of the area, so any widening to the
        // right would run out of sight unless the window is also moved.
        child->move(area->width() - child->width(), 0);
        remove->runButton()->click();
        QCOMPARE(remove->heldRows(RemoveList)->rowCount(), 2);
        QCoreApplication::processEvents();
        // The right edge of a Qt rectangle is its last column inside: 400 wide at 600 gives 999,
        // which is still below an area of 1000.
        QVERIFY2(child->geometry().right() < area->width(), qPrintable(QString::number(child->geometry().right())));
        // The cast is needed because the table view declares this size hint as protected, while
        // its base class offers it publicly.
        for (int c = 0; c < list->model()->columnCount(); ++c)
            QVERIFY2(list->columnWidth(c) >= static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(c),
                     qPrintable(QString::number(c)));
        QVERIFY(list->columnWidth(0) > metrics.horizontalAdvance(QString::fromLatin1(names[1])));
        // The window widens to hold the list it widened.
        QVERIFY(list->mapTo(remove, QPoint(list->width(), 0)).x() <= remove->width());
        QVERIFY(!list->horizontalScrollBar()->isVisible());
    }

    void removalDeletesOnlyTheListedOldArchives()
    {
        Installation inst("");
        const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 60);
        // One file meets both conditions and the others fail one each: "notes.zip" is made old but
        // lacks the archive prefix, while "SF-VLK-NEW.ZIP" has the prefix but keeps its present
        // time.
        for (const char* name : {"SF-VLK-DATA001-2026-01-01-01.ZIP", "notes.zip", "SF-VLK-NEW.ZIP"})
            test::writeFile(inst.backups / name, "x");
        fs::last_write_time(inst.backups / "SF-VLK-DATA001-2026-01-01-01.ZIP", old);
        fs::last_write_time(inst.backups / "notes.zip", old);

        inst.frame->openRemove();
        auto* remove = openedWindow(*inst.frame, "RemoveBackupFiles");
        QVERIFY(remove);
        // The first button only compiles the list; deleting is left to the second button and its
        // question.
        remove->runButton()->click();
        QCOMPARE(remove->heldRows(RemoveList)->rowCount(), 1);
        QCOMPARE(remove->heldRows(RemoveList)->text(0, 0), QStringLiteral("SF-VLK-DATA001-2026-01-01-01.ZIP"));
        // Queued before the click, since the removal asks its question while the click is still
        // being handled.
        inst.port.answer(Button::Yes);
        remove->secondRunButton()->click();
        QVERIFY(!fs::exists(inst.backups / "SF-VLK-DATA001-2026-01-01-01.ZIP"));
        QVERIFY(fs::exists(inst.backups / "notes.zip"));
        QVERIFY(fs::exists(inst.backups / "SF-VLK-NEW.ZIP"));
    }

    // The date emptied after the list was compiled: the question names the
    // date the list was compiled for, and what it counts is what is deleted.
    void removalAsksAboutAndDeletesTheListAsCompiled()
    {
        Installation inst("");
        const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 60);
        const char* names[] = {"SF-VLK-DATA001-2026-01-01-01.ZIP", "SF-VLK-DATA001-2026-01-02-01.ZIP"};
        for (const char* name : names) {
            test::writeFile(inst.backups / name, "x");
            fs::last_write_time(inst.backups / name, old);
        }
        inst.frame->openRemove();
        auto* remove = openedWindow(*inst.frame, "RemoveBackupFiles");
        QVERIFY(remove);
        // Kept before the field is emptied, as the question has to name this date later on.
        const QString compiledFor = remove->entry(RemoveDate)->text();
        remove->runButton()->click();
        QCOMPARE(remove->heldRows(RemoveList)->rowCount(), 2);
        // From here the field and the compiled list disagree, so a removal that read the date
        // again would show it in its question.
        remove->entry(RemoveDate)->clear();
        inst.port.answer(Button::Yes);
        remove->secondRunButton()->click();
        const auto messages = inst.port.messages();
        // The question is picked out by its icon, which keeps the check free of its place among
        // the messages.
        const auto asked = std::find_if(messages.begin(), messages.end(),
                                        [](const auto& m) { return m.icon == Icon::Question; });
        QVERIFY(asked != messages.end());
        // A position of 0 means that the text starts this way; what follows the count and the date
        // is not compared.
        QVERIFY2(asked->text.find("There is 2 Backup Files Created Before " + compiledFor.toStdString() + ".") == 0,
                 asked->text.c_str());
        for (const char* name : names) QVERIFY2(!fs::exists(inst.backups / name), name);
        QVERIFY2(inst.port.lastMessage().text.find("2 Backup Files was Removed") == 0,
                 inst.port.lastMessage().text.c_str());
    }

    // Escape and Cancel leave each window at once: a folder typed and not
    // yet checked is neither asked about nor made, and nothing is started.
    void escapeAndCancelLeaveWithoutCheckingATypedFolder()
    {
        // A row gives the window's procedure, the frame's method that opens it and the index of
        // its folder field, so one body serves all three windows.
        struct Window {
            const char* procedure;
            QWidget* (BackupFrame::*open)();
            int folder;   // -1: the window has no folder
        };
        const Window windows[] = {{"CreateVLKSBackup", &BackupFrame::openBackup, BackupDestination},
                                  {"RemoveBackupFiles", &BackupFrame::openRemove, RemoveFolder},
                                  {"RestoreVLKSTables", &BackupFrame::openRestore, -1}};
        // Three windows with two ways out make six runs. Each has an installation of its own, so
        // nothing left by one run can hide a fault in the next, and the label tells which run
        // failed.
        for (const Window& window : windows)
            for (const bool escape : {true, false}) {
                const QString label = QStringLiteral("%1 %2").arg(QLatin1String(window.procedure),
                                                                  escape ? QStringLiteral("Escape") : QStringLiteral("Cancel"));
                Installation inst("");
                QVERIFY(QTest::qWaitForWindowActive(inst.frame.get()));
                // This folder is not created anywhere in the test, so finding it at the end would
                // mean the window had made it.
                const fs::path missing = inst.dir.path() / "no-such-folder";
                (inst.frame.get()->*window.open)();
                ui::FilterWindow* w = openedWindow(*inst.frame, window.procedure);
                QVERIFY2(w, qPrintable(label));
                if (window.folder >= 0) {
                    QLineEdit* folder = w->entry(window.folder);
                    folder->setFocus();
                    QTRY_VERIFY(folder->hasFocus());
                    // The text shown is selected so that typing replaces it; otherwise the path
                    // would be added to the one already there.
                    folder->selectAll();
                    QTest::keyClicks(folder, QString::fromStdString(missing.string()));
                }
                if (escape) {
                    // The key goes to the widget that really has the focus, which must lie inside
                    // the window, just as a key press by the user would.
                    QWidget* at = QApplication::focusWidget();
                    QVERIFY2(at && w->isAncestorOf(at), qPrintable(label));
                    QTest::keyClick(at, Qt::Key_Escape);
                } else {
                    // A mouse click is sent and not a plain call to the button, because it can
                    // take the focus out of the typed field as a user's click does, and leaving
                    // the field must not start the check.
                    QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
                }
                QTRY_VERIFY2(inst.frame->children(QString::fromLatin1(window.procedure)).isEmpty(), qPrintable(label));
                QVERIFY2(inst.port.messages().empty(), qPrintable(label));
                QVERIFY2(!fs::exists(missing), qPrintable(label));
                QVERIFY2(!progressShown(inst.port), qPrintable(label));
                // An empty folder shows that no archive was begun, even one given up later.
                QVERIFY(fs::is_empty(inst.backups));
                QVERIFY(!inst.program->endProgram);
            }
    }

    // Backup first checks its folder, typed or as the window showed it: a
    // folder that does not exist is offered to be made, and refused, nothing
    // is backed up; made, the backup goes into it.
    void backupChecksItsFolderBeforeItStarts()
    {
        // A case tells how the missing folder gets into the window and which button answers the
        // question about making it.
        struct Case {
            const char* name;
            bool typed;       // typed in, else the folder shown, gone since
            unsigned answer;  // to the question whether to make it
        };
        for (const Case& c : {Case{"typed, not made", true, Button::No}, Case{"shown, not made", false, Button::No},
                              Case{"typed, made", true, Button::Yes}}) {
            Installation inst("");
            QVERIFY(QTest::qWaitForWindowActive(inst.frame.get()));
            fs::path missing = inst.dir.path() / "new-backups";
            if (!c.typed) {
                // Deleted before the window is opened, so the window shows the folder it knows
                // although that folder is gone, and nobody has typed in the field.
                fs::remove_all(inst.backups);
                missing = inst.backups;
            }
            inst.frame->openBackup();
            ui::FilterWindow* backup = openedWindow(*inst.frame, "CreateVLKSBackup");
            QVERIFY(backup);
            QLineEdit* folder = backup->entry(BackupDestination);
            if (c.typed) {
                folder->setFocus();
                QTRY_VERIFY(folder->hasFocus());
                folder->selectAll();
                QTest::keyClicks(folder, QString::fromStdString(missing.string()));
            }
            // A single answer is enough in both outcomes: the message that follows No is there to
            // be read and is not given one.
            inst.port.answer(c.answer);
            QTest::mouseClick(backup->runButton(), Qt::LeftButton);
            QCoreApplication::processEvents();

            const auto messages = inst.port.messages();
            QVERIFY2(!messages.empty(), c.name);
            // The question names the folder in full, which shows that the typed path was checked
            // and not the default one.
            QVERIFY2(messages.front().text.starts_with("The Backup Folder: " + missing.string()), c.name);
            QVERIFY(messages.front().icon == Icon::Question);
            if (c.answer == Button::No) {
                // Exactly the question and the reminder: after No the backup neither goes on nor
                // asks again.
                QCOMPARE(messages.size(), std::size_t(2));
                QCOMPARE(messages.back().text, std::string("You must Create the Backup Folder"));
                QVERIFY2(!progressShown(inst.port), c.name);
                QVERIFY2(!fs::exists(missing), c.name);
                // The window stays, the folder emptied for another.
                QVERIFY(openedWindow(*inst.frame, "CreateVLKSBackup"));
                QVERIFY(folder->text().isEmpty());
                QVERIFY(!inst.program->endProgram);
                // The rest of the loop body is for the case in which the folder was made and the
                // backup ran.
                continue;
            }
            QTRY_VERIFY(inst.frame->children(QStringLiteral("CreateVLKSBackup")).isEmpty());
            QVERIFY(fs::is_directory(missing));
            // The existence of the folder alone would only prove that it was made; something
            // inside it shows that the backup went there.
            QVERIFY(!fs::is_empty(missing));
            QVERIFY(inst.program->endProgram);
        }
    }
};

// The test class is declared in this source file and not in a header, so the code Qt's moc
// generates for it is included right after; without that the class would not link.
VLK_QTEST_MAIN(BackupWindowsTest)
#include "backupwindows_test.moc"
