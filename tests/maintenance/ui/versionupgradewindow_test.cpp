// The version upgrade program with its windows on a small data set: the frame
// "VLK Utility - [...]" and the progress window "Upgrade Statistics..." over
// the seventeen steps, its place kept in a settings file of its own.
#include "maintenance/ui/versionupgrademain.h"

#include "dictionary/datasetdb.h"
#include "session/programrun.h"
#include "session/startupsettings.h"
#include "runtime/windowsettings.h"
#include "ui/statusprogress.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/tempdir.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QtTest>

#include <cstdlib>

namespace fs = std::filesystem;
using namespace vlk;
using namespace vlk::maintenance;

class VersionUpgradeWindowTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void theProgressWindowShowsEachStepUnderTheRunsHeading()
    {
        const test::TempDir dir("krnwindow");
        const fs::path prog = dir.path() / "prog";
        const fs::path data = prog / "DATA001";
        fs::create_directories(data);
        QVERIFY(session::recordCurrentDataSet(prog, "North", data, 1));
        QVERIFY(dict::openDataSet({data / session::DataSetDatabaseName, prog / session::ProgramDatabaseName, {}, false},
                                  OpenMode::CreateData));

        // A message standing on its own shows the program's icon too.
        QApplication::setWindowIcon(QIcon());
        bool iconed = false;
        QStringList texts;
        bool shot = false;
        QString frameTitle, heading, caption;
        VersionUpgradeOptions options;
        options.programFolder = prog;
        options.machineFolder = dir.path() / "machine";
        options.tail = "/N";
        options.progressHook = [&](ui::StatusProgressWindow& window) {
            texts << window.text()->text();
            iconed = !QApplication::windowIcon().isNull();
            heading = window.heading()->text();
            caption = window.windowTitle();
            if (auto* frame = qobject_cast<QMainWindow*>(window.parentWidget())) frameTitle = frame->windowTitle();
            QVERIFY(window.isVisible());
            if (texts.size() == 13 && !shot) {   // the progeny counts of the first run
                shot = true;
                QVERIFY(test::screenshot(window, "krn-progress.png"));
                // Under a real display, the whole screen as the user sees it.
                if (test::screenshotsWanted() && qgetenv("QT_QPA_PLATFORM") == "xcb")
                    (void)!std::system(("import -window root " + std::string(std::getenv("VLK_SCREENSHOTS")) +
                                        "/krn-screen.png").c_str());
            }
        };
        QCOMPARE(runVersionUpgradeProgram(*qApp, options), 0);
        QVERIFY(iconed);
        QCOMPARE(caption, QStringLiteral("Upgrade Statistics..."));
        QCOMPARE(heading, QStringLiteral("Upgrade to VLK Version 10.0r"));
        QCOMPARE(frameTitle, QStringLiteral("VLK Utility - [North - ") + QString::fromStdString(data.string()) +
                                 QStringLiteral("]"));
        QCOMPARE(texts.value(0), QStringLiteral("Create Circulatory System Mortality User Codes"));
        QVERIFY2(texts.contains(QStringLiteral("Count the Number of Progeny for Each Animal...")),
                 qPrintable(texts.join('|')));
        QCOMPARE(texts.last(), QStringLiteral("Update Master Animal Records with the Number of Birth Siblings..."));
        QVERIFY(readWindowPlacement(session::windowSettingsPath(options.machineFolder, UpgradeWindowSettingsName),
                                    "Main")
                    .has_value());
        // The main program's own file is left alone.
        QVERIFY(!fs::exists(session::windowSettingsPath(options.machineFolder)));

        // A second run shows the same steps, except the mortality codes that
        // are there now.
        texts.clear();
        QCOMPARE(runVersionUpgradeProgram(*qApp, options), 0);
        QCOMPARE(texts.value(0), QStringLiteral("Remove Redundant TPS Tables"));
    }
};

VLK_QTEST_MAIN(VersionUpgradeWindowTest)
#include "versionupgradewindow_test.moc"
