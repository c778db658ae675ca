/*
 * Drives a report's progress window through its host, the way a running report would, and checks
 * what the user sees and what the report is told. Each test opens a window with openProgress,
 * feeds it percentages, captions or text, and closes it with closeProgress. The bool that progress
 * returns is the channel back: true lets the report go on, false tells it to stop. Widgets are
 * read through the pointer from progressWindow, which is valid to use only between opening and
 * closing.
 */
#include "ui/reportprogress.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include "runtime/windowsettings.h"
#include "support/qtransactionguard.h"
#include "support/tempdir.h"
#include "ui/qtreporthost.h"
#include "ui/qtuserport.h"

using namespace vlk;
using vlk::test::TempDir;

class ReportProgressTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot after each test function, so a failure here is reported against the
    // test that has just run.
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void progressShowsThePercentageAndCancelStopsTheReport()
    {
        const TempDir dir("progress");
        const auto settings = dir.path() / "VLK.INI";
        ui::QtUserPort port;
        // The host is declared after the port and the directory, so it is destroyed before both of
        // them.
        ui::QtReportHost host(port, settings);
        host.openProgress(reports::ProgressKind::Progress, "PrintAttentionsDTL");
        ui::ReportProgressDialog* window = host.progressWindow();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Progress..."));
        QCOMPARE(window->userText()->text(), QString());
        QCOMPARE(window->percentText()->text(), QStringLiteral("0% Complete"));
        QCOMPARE(window->cancelButton()->text(), QStringLiteral("Cancel"));
        QCOMPARE(window->bar()->maximum(), 100);

        QVERIFY(host.progress(30));
        QCOMPARE(window->bar()->value(), 30);
        QCOMPARE(window->percentText()->text(), QStringLiteral("30% Complete"));
        // A percentage above the bar's maximum of 100 is shown capped: 250 reads as 100%, and the
        // report still goes on.
        QVERIFY(host.progress(250));
        QCOMPARE(window->percentText()->text(), QStringLiteral("100% Complete"));

        // The user clicks while the report runs: the click arrives through the
        // events the next progress lets through.
        QTimer::singleShot(0, window->cancelButton(), &QPushButton::click);
        QVERIFY(!host.progress(40));
        // Cancelling sticks: the single click stops this call too, and even the one made after
        // closeProgress, when there is no window left.
        QVERIFY(!host.progress(41));
        host.closeProgress();
        QCOMPARE(host.progressWindow(), nullptr);
        QVERIFY(!host.progress(42));
        // The window's placement is stored in the settings file under the procedure name given to
        // openProgress.
        QVERIFY(readWindowPlacement(settings, "PrintAttentionsDTL").has_value());

        // The next report starts afresh; one that names its window gives
        // its title and the line above the thermometer.
        host.openProgress(reports::ProgressKind::Progress, "PrintAttentionsDTL");
        // Opening again clears the earlier cancel, so progress returns true once more.
        QVERIFY(host.progress(1));
        host.captionProgress({"Build & Print User Defined Report", {}, "Build and Print Master Animal Report"});
        // The window is fetched from the host again, since the earlier pointer belongs to the
        // window already closed.
        QCOMPARE(host.progressWindow()->windowTitle(), QStringLiteral("Build & Print User Defined Report"));
        QCOMPARE(host.progressWindow()->userText()->text(), QStringLiteral("Build and Print Master Animal Report"));
        host.closeProgress();
    }

    // A long title and the line naming the pass, set once the window shows,
    // are shown whole: the window widens for them.
    void theWindowWidensForItsTitleAndLine()
    {
        const TempDir dir("progresswide");
        ui::QtUserPort port;
        ui::QtReportHost host(port, dir.path() / "VLK.INI");
        host.openProgress(reports::ProgressKind::Progress, "PrtPDEBatchFertilityAnalysis");
        ui::ReportProgressDialog* window = host.progressWindow();
        QVERIFY(window);
        const QString title = QStringLiteral("Print the PD Batch Fertility Analysis");
        host.captionProgress({title.toStdString(), {}});
        host.progressText("Analyse PD Batch Fertility Statistics... and a line longer than the window stood");
        // Progress lets pending events through, so the sizes are measured after that.
        QVERIFY(host.progress(1));
        QLabel* line = window->userText();
        QVERIFY(line->width() >= line->sizeHint().width());
        // The title is measured in bold, which normally needs more room than the window's plain
        // font.
        QFont bold = window->font();
        bold.setBold(true);
        QVERIFY(window->width() > QFontMetrics(bold).horizontalAdvance(title));
        // Widening has a limit as well: the window may not grow past 1366 pixels.
        QVERIFY(window->width() <= 1366);
        host.closeProgress();
    }

    void reportProgressIsASheetWithPrintAndCancel()
    {
        ui::QtUserPort port;
        ui::QtReportHost host(port, {});
        host.openProgress(reports::ProgressKind::ReportProgress, "PrintStockmanList");
        ui::ReportProgressDialog* window = host.progressWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral("Report Progress..."));
        QCOMPARE(window->sheet()->count(), 1);
        // The bar must sit inside the tab sheet, at whatever depth, not beside it.
        QVERIFY(window->sheet()->isAncestorOf(window->bar()));
        QCOMPARE(window->printButton()->text(), QStringLiteral("Print"));
        QCOMPARE(window->cancelButton()->text(), QStringLiteral("Cancel"));
        QVERIFY(host.progress(50));
        QCOMPARE(window->bar()->value(), 50);
        // A report that names its window: the title and Print's tip are its own.
        host.captionProgress({"Print Intensive Lambing System Project Plan...", "Print the Project Plan Report"});
        QCOMPARE(window->windowTitle(), QStringLiteral("Print Intensive Lambing System Project Plan..."));
        QCOMPARE(window->printButton()->toolTip(), QStringLiteral("Print the Project Plan Report"));
        // Closing the window is cancelling it.
        window->close();
        // No button was clicked here; the close alone makes progress return false.
        QVERIFY(!host.progress(60));
        host.closeProgress();
    }
};

// Supplies the program's main; the .moc include after it is needed because the Q_OBJECT class is
// defined in a source file.
VLK_QTEST_MAIN(ReportProgressTest)
#include "reportprogress_test.moc"
