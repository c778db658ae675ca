// The main program from its first start on a new machine to its end, with the
// real structure upgrade program, its dialogs answered as a user would; and
// on a data set of the previous version, with the real version upgrade too.
#include "main/ui/program.h"

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/library.h"
#include "session/programrun.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablemanager.h"
#include "session/startupsettings.h"
#include "runtime/inifile.h"
#include "support/qtransactionguard.h"
#include "support/tempdir.h"
#include "main/ui/frame.h"
#include "main/ui/logindialog.h"
#include "ui/procedurewindow.h"
#include "ui/windowplacement.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <stdlib.h>

namespace fs = std::filesystem;
using vlk::main::ProgramOptions;

namespace {

// What a scripted user saw and did during one run of the program.
struct Session {
    QStringList dialogs;     // class name or caption of every dialog, in order
    QStringList captionsCut; // captions of dialogs too narrow for them
    QString frameTitle;
    QRect frameGeometry;
    QString password = QStringLiteral("secret pw");
    bool answerCreateFolder = true;
    bool cancelLogin = false;
    QRect moveFrameTo;
    bool frameMaximized = false;     // as it opened
    QString openChild;       // a window left open when the frame closes
    bool childOpened = false;
};

void fill(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
}

ProgramOptions scripted(const fs::path& root, Session& session, const fs::path& structureProgram)
{
    ProgramOptions options;
    options.environment.programFolder = root / "prog";
    options.environment.machineFolder = root / "machine";
    options.environment.programs.structure = structureProgram;
    options.environment.programs.version = root / "no-krn";
    options.environment.backupProgram = root / "no-vlk99";
    options.environment.access.opsLimit = 1;
    options.environment.access.memLimit = 8192;
    vlk::ui::setModalDriver([&session](QDialog& dialog) {
        // The caption stands whole in the dialog's title bar.
        const int width = dialog.testAttribute(Qt::WA_Resized) ? dialog.width() : dialog.sizeHint().width();
        if (width < vlk::ui::captionWidth(dialog)) session.captionsCut << dialog.windowTitle();
        if (auto* first = dynamic_cast<vlk::main::FirstUserDialog*>(&dialog)) {
            session.dialogs << QStringLiteral("FirstUserDialog");
            fill(first->loginEdit(), QStringLiteral("BOSS"));
            fill(first->nameEdit(), QStringLiteral("Owner"));
            fill(first->passwordEdit(), session.password);
            fill(first->repeatEdit(), session.password);
            first->buttons()->button(QDialogButtonBox::Ok)->click();
        } else if (auto* login = dynamic_cast<vlk::main::LoginDialog*>(&dialog)) {
            session.dialogs << QStringLiteral("LoginDialog");
            if (session.cancelLogin) {
                login->reject();
                return;
            }
            fill(login->loginEdit(), QStringLiteral("BOSS"));
            fill(login->passwordEdit(), session.password);
            login->buttons()->button(QDialogButtonBox::Ok)->click();
        } else if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            session.dialogs << box->windowTitle() + QStringLiteral(": ") + box->text();
            if (box->button(QMessageBox::Yes))
                box->button(session.answerCreateFolder ? QMessageBox::Yes : QMessageBox::No)->click();
            else
                box->accept();
        } else {
            session.dialogs << (dialog.windowTitle().isEmpty() ? QString::fromLatin1(dialog.metaObject()->className())
                                                                : dialog.windowTitle());
            dialog.reject();
        }
    });
    options.frameHook = [&session](QMainWindow& frame) {
        session.frameMaximized = frame.isMaximized();
        if (session.moveFrameTo.isValid()) {
            frame.showNormal();
            frame.setGeometry(session.moveFrameTo);
        }
        session.frameTitle = frame.windowTitle();
        session.frameGeometry = frame.geometry();
        if (!session.openChild.isEmpty())
            session.childOpened = static_cast<vlk::main::Frame&>(frame).startProcedure(session.openChild);
        // Once what the start-up started has had its turn.
        QTimer::singleShot(0, &frame, [&frame] { frame.close(); });
    };
    return options;
}

}  // namespace

class ProgramTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        vlk::dict::resetLibraryForTests();
        // vlk00 finds the program folder the way the main program does. Set
        // through Qt, which guards the environment against the test library's
        // watchdog thread reading it at the same moment.
        qputenv("VELKORA_PROGRAM_DIR", QByteArray((root_.path() / "prog").c_str()));
    }

    void firstStartSetsUpTheMachineAndTheNextLogsIn()
    {
        Session first;
        // Left whole on the screen, title bar and borders included.
        first.moveFrameTo = QRect(40, 50, 700, 500);
        int rc = vlk::main::runProgram(*qApp, scripted(root_.path(), first, VLK00_PROGRAM));
        QCOMPARE(rc, 0);
        QCOMPARE(first.dialogs.value(0), QStringLiteral("FirstUserDialog"));
        QCOMPARE(first.dialogs.value(1), QStringLiteral("LoginDialog"));
        QVERIFY2(first.captionsCut.isEmpty(), qPrintable(first.captionsCut.join('|')));
        QVERIFY2(first.dialogs.value(2).startsWith(QStringLiteral("Warning!: The Folder:")),
                 qPrintable(first.dialogs.join('|')));
        QCOMPARE(first.dialogs.size(), 4);
        // The composition, due on a new data set, compiles in its own window.
        QCOMPARE(first.dialogs.value(3), QStringLiteral("Compile the Flock Composition Summary"));
        // The first start fills the screen; the next comes back as it was left.
        QVERIFY(first.frameMaximized);

        const fs::path prog = root_.path() / "prog";
        const fs::path data = prog / "DATA001";
        QVERIFY(fs::exists(prog / "VLK_PRG.INI"));
        QVERIFY(fs::exists(prog / "velkora-program.db"));
        QVERIFY(fs::exists(data / "velkora-data.db"));
        QCOMPARE(vlk::session::readDataVersion(data), std::string(vlk::dict::FCVERSION()));
        QCOMPARE(first.frameTitle, QStringLiteral("VLK - ") + QString::fromLatin1(vlk::dict::FCVERSION().data(), int(vlk::dict::FCVERSION().size())) + QStringLiteral(" [Not Defined - ") + QString::fromStdString(data.string()) + QStringLiteral("]"));
        for (const auto& entry : fs::directory_iterator(prog))
            QVERIFY2(entry.path().filename().string().rfind("W0", 0) != 0, entry.path().c_str());
        QCOMPARE(vlk::readIniEntry(root_.path() / "machine" / "TWB_VLK_001.INI", "Main", "Width"),
                 std::string("700"));

        // A window still open when the frame closes goes before the run's
        // databases do.
        Session second;
        second.openChild = QStringLiteral("BrwFlockOperators");
        rc = vlk::main::runProgram(*qApp, scripted(root_.path(), second, VLK00_PROGRAM));
        QCOMPARE(rc, 0);
        QVERIFY(second.childOpened);
        // The composition was cancelled at the first start, so it is due again.
        QCOMPARE(second.dialogs, (QStringList{QStringLiteral("LoginDialog"),
                                              QStringLiteral("Compile the Flock Composition Summary")}));
        QCOMPARE(second.frameTitle, first.frameTitle);
        QCOMPARE(second.frameGeometry.size(), QSize(700, 500));
        QVERIFY(!second.frameMaximized);
        // The window left open closed with the frame and kept its place.
        QVERIFY(!vlk::readIniEntry(root_.path() / "machine" / "TWB_VLK_001.INI", "BrwFlockOperators", "Width").empty());
    }

    void cancelledLogInTouchesNoData()
    {
        Session session;
        session.cancelLogin = true;
        const int rc = vlk::main::runProgram(*qApp, scripted(root_.path(), session, VLK00_PROGRAM));
        QCOMPARE(rc, 0);
        QCOMPARE(session.dialogs, (QStringList{QStringLiteral("FirstUserDialog"), QStringLiteral("LoginDialog")}));
        QVERIFY(!fs::exists(root_.path() / "prog" / "DATA001"));
    }

    // Users that cannot be read are no new installation: the start says why
    // and ends, asking for no first user.
    void usersThatCannotBeReadAskForNoFirstUser()
    {
        Session first;
        first.cancelLogin = true;
        QCOMPARE(vlk::main::runProgram(*qApp, scripted(root_.path(), first, VLK00_PROGRAM)), 0);
        {
            auto program = vlk::Database::open({root_.path() / "prog" / "velkora-program.db", {}, {}, false},
                                               vlk::OpenMode::Existing);
            QVERIFY(program);
            QCOMPARE(program->exec("ALTER TABLE ac_users RENAME TO ac_users_aside; "
                                   "CREATE VIEW ac_users AS SELECT * FROM nothing_here"),
                     0);
        }
        Session again;
        QCOMPARE(vlk::main::runProgram(*qApp, scripted(root_.path(), again, VLK00_PROGRAM)), vlk::main::ExitFailure);
        QCOMPARE(again.dialogs.size(), 1);
        QVERIFY2(again.dialogs.front().startsWith(QStringLiteral("Velkora: The user database in the folder")),
                 qPrintable(again.dialogs.join('|')));
        QVERIFY2(again.dialogs.front().contains(QStringLiteral("no such table")), qPrintable(again.dialogs.front()));
    }

    void decliningTheDataFolderEndsNormally()
    {
        Session session;
        session.answerCreateFolder = false;
        const int rc = vlk::main::runProgram(*qApp, scripted(root_.path(), session, VLK00_PROGRAM));
        QCOMPARE(rc, 0);
        QVERIFY2(session.dialogs.last().contains(QStringLiteral("You must Create and Select a Data Folder")),
                 qPrintable(session.dialogs.join('|')));
        QVERIFY(!fs::exists(root_.path() / "prog" / "DATA001"));
        QVERIFY(session.frameTitle.isEmpty());
    }

    void failedStructureUpgradeStopsWithAFailureStatus()
    {
        const fs::path failing = root_.path() / "failing-vlk00";
        vlk::test::writeFile(failing, "#!/bin/sh\nexit 4\n");
        fs::permissions(failing, fs::perms::owner_all);
        Session session;
        const int rc = vlk::main::runProgram(*qApp, scripted(root_.path(), session, failing));
        QCOMPARE(rc, vlk::main::ExitFailure);
        QVERIFY2(session.dialogs.last().contains(QStringLiteral("failed with exit status 4")),
                 qPrintable(session.dialogs.join('|')));
        QCOMPARE(vlk::session::readDataVersion(root_.path() / "prog" / "DATA001"), std::string());
        QVERIFY(session.frameTitle.isEmpty());
    }

    // The data set a first start made, taken back to the previous version
    // with a twin of the old breed code DOH and, when `failing`, an animal
    // whose gender no code names.
    void makePreviousVersion(bool failing)
    {
        const fs::path prog = root_.path() / "prog";
        const fs::path data = prog / "DATA001";
        QVERIFY(vlk::writeIniEntry(data / "VLK-DATA.INI", "SYSTEM", "Version", "V9.0k"));
        QVERIFY(vlk::writeIniEntry(data / "VLK-DATA.INI", "PROGRAM", "Date", "01/02/2020 10:00 - V9.0k"));
        auto db = vlk::Database::open({data / "velkora-data.db", prog / "velkora-program.db", {}, false},
                                      vlk::OpenMode::Existing);
        QVERIFY(db);
        vlk::ScriptedUserPort port;
        vlk::ErrorManager errors(port);
        vlk::DataContext ctx(*db, errors);
        auto a = ctx.access<vlk::dict::ADATA01A>();
        auto l = ctx.access<vlk::dict::ADREP01A>();
        const std::uint32_t first = failing ? 10 : 1;
        for (std::uint32_t n = first; n < first + 2; ++n) {
            a->clear();
            a.rec().ANIMNUMB = n;
            a.rec().HRDNUMB = 1;
            a.rec().IDENNUMB = "TWIN" + std::to_string(n);
            a.rec().BRDCODE = "DOH";
            a.rec().GENDER = failing ? 9999 : 0;
            QCOMPARE(a->insert(), 0);
            l->clear();
            l.rec().BNOTNUMB = n;
            l.rec().PROGNUMB = n;
            l.rec().PROGBORN = 2;
            l.rec().BRDCODE = l.rec().DAMBRDCODE = l.rec().SIREBRDCODE = "DOH";
            QCOMPARE(l->insert(), 0);
        }
    }

    void previousVersionIsUpgradedByBothProgramsAndStamped()
    {
        Session first;
        QCOMPARE(vlk::main::runProgram(*qApp, scripted(root_.path(), first, VLK00_PROGRAM)), 0);
        makePreviousVersion(false);
        const fs::path prog = root_.path() / "prog";
        const fs::path data = prog / "DATA001";

        Session second;
        ProgramOptions options = scripted(root_.path(), second, VLK00_PROGRAM);
        options.environment.programs.version = KRN_PROGRAM;
        QCOMPARE(vlk::main::runProgram(*qApp, options), 0);
        // The month's flock composition is due on a data set that has none yet:
        // its compile is the one window besides the log-in.
        QStringList shown = second.dialogs;
        shown.removeAll(QStringLiteral("Compile the Flock Composition Summary"));
        QCOMPARE(shown, QStringList{QStringLiteral("LoginDialog")});
        QCOMPARE(vlk::session::readDataVersion(data), std::string(vlk::dict::FCVERSION()));
        {
            auto db = vlk::Database::open({data / "velkora-data.db", prog / "velkora-program.db", {}, false},
                                          vlk::OpenMode::Existing);
            vlk::ScriptedUserPort port;
            vlk::ErrorManager errors(port);
            vlk::DataContext ctx(*db, errors);
            auto a = ctx.access<vlk::dict::ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = 2;
            QCOMPARE(a->fetch(vlk::dict::ADAMD::ANIMNUMBK), 0);
            QCOMPARE(std::string(vlk::clip(a.rec().BRDCODE)), std::string("PRX"));
            QCOMPARE(int(a.rec().NUMBSIBL), 2);
        }

        // A version upgrade that stops leaves the folder unstamped, and the
        // program says so and ends.
        makePreviousVersion(true);
        Session third;
        options = scripted(root_.path(), third, VLK00_PROGRAM);
        options.environment.programs.version = KRN_PROGRAM;
        QCOMPARE(vlk::main::runProgram(*qApp, options), vlk::main::ExitFailure);
        QVERIFY2(third.dialogs.last().contains(QStringLiteral("The program krn failed with exit status 1")),
                 qPrintable(third.dialogs.join('|')));
        QCOMPARE(vlk::session::readDataVersion(data), std::string("V9.0k"));
        QVERIFY(third.frameTitle.isEmpty());
    }

    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        vlk::ui::setModalDriver({});
        std::error_code ec;
        fs::remove_all(root_.path() / "prog", ec);
        fs::remove_all(root_.path() / "machine", ec);
    }

private:
    vlk::test::TempDir root_{"program"};
};

VLK_QTEST_MAIN(ProgramTest)
#include "program_test.moc"
