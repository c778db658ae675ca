// The window of a report that waits for Print: its dates and choice, a
// refusal of the report's check told with the focus back on its date and
// the window kept as typed, the printing in the window with its progress,
// Cancel that prints nothing, and the work Print asks for on the window's
// worker.
#include "ui/reportoptionswindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "dictionary/generated/WRKTAB02.h"
#include "runtime/datacontext.h"
#include "runtime/procedurehalted.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"
#include "support/qtdataset.h"
#include "runtime/scripteduserport.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/tempdir.h"
#include "ui/procedurewindow.h"
#include "ui/qtreporthost.h"

using namespace vlk;

namespace {

// Two tests start from this period, 28/11/2026 to 03/01/2027, which passes its own check. Choice
// "B" is preselected, and as the second of the three values it shows up in the window as index 1.
reports::ReportOptions periodAndFilter()
{
    reports::ReportOptions o;
    o.dates = {{"Action Plan Start Date .:", Date::fromYmd(2026, 11, 28)},
               {"End Date .:", Date::fromYmd(2027, 1, 3)}};
    o.choice = reports::ChoiceOption{"Report Filter", {{"A", " Without"}, {"B", " All"}, {"S", " Only"}}, "B"};
    // Refuses only when the end date lies strictly before the start date: 27/11 against 28/11 is
    // refused, while 28/11 against 28/11 passes. It reads the dates handed to it, so it judges
    // what is typed at that moment and not the values the options began with.
    o.check = [](const reports::ReportOptions& typed) -> std::optional<reports::OptionRefusal> {
        if (!(typed.date(1) < typed.date(0))) return std::nullopt;
        // The closing 0 is the index of the date the focus goes back to, here the start date, even
        // though the end date may be the one just typed.
        return reports::OptionRefusal{"The End Date cannot be Before the Start Date?", "Warning...", 0};
    };
    return o;
}

}  // namespace

// Each test installs a modal driver that plays the user while waitForPrint holds the calling code,
// then checks what waitForPrint returned and what the driver left in the test's locals. A QVERIFY
// or QCOMPARE that fails inside a driver returns from that lambda only; the test function goes on
// after it, with the failure recorded.
class ReportOptionsWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function, also one that failed halfway. The drivers capture locals of
    // their test by reference, so one left installed would reach into a stack frame that is gone.
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }

    // Goes through one dialog twice: a first press that the check refuses, then a second that
    // prints. Both have to happen inside the same waitForPrint call, since a refusal must not
    // close the window.
    void printWaitsForAPeriodTheCheckPasses()
    {
        const test::TempDir dir("reportoptions");
        ScriptedUserPort port;
        ui::QtReportHost host(port, dir.path() / "VLK.INI");
        reports::ReportOptions options = periodAndFilter();
        int printed = 0;
        int barDuringPrint = -1;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* w = dynamic_cast<ui::ReportOptionsWindow*>(&dialog);
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QStringLiteral("Print Something..."));
            QCOMPARE(w->tabs()->count(), 1);
            QCOMPARE(w->entry(0)->text(), QStringLiteral("28/11/2026"));
            QCOMPARE(w->entry(1)->text(), QStringLiteral("03/01/2027"));
            QCOMPARE(w->choice(w->choiceControl()), 1);
            QCOMPARE(w->runButton()->toolTip(), QStringLiteral("Print the Project Plan Report"));
            QVERIFY(w->progressBar());
            QVERIFY(w->sizeHint().width() <= 1366 && w->sizeHint().height() <= 740);
            QVERIFY(test::screenshot(*w, "report-options.png"));

            // One day before the start date, so the check refuses the first press. The choice
            // moves to index 2, "S", at the same time, to show later that it outlived the refusal.
            w->setDate(1, Date::fromYmd(2026, 11, 27));
            w->setChoice(w->choiceControl(), 2);
            // The focus is put on the end date on purpose: finding it on the start date after the
            // press then proves that the refusal moved it.
            w->focus(1);
            QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->entry(1)));
            QVERIFY(!w->runPressed());
            QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->entry(0)));
            QVERIFY(w->isVisible());
            QCOMPARE(printed, 0);
            const auto told = port.messages();
            QVERIFY(!told.empty());
            QCOMPARE(QString::fromStdString(told.back().text), QStringLiteral("The End Date cannot be Before the Start Date?"));
            QCOMPARE(QString::fromStdString(told.back().caption), QStringLiteral("Warning..."));
            QCOMPARE(w->entry(1)->text(), QStringLiteral("27/11/2026"));   // kept as typed

            // The same day as the start is the edge the check lets through, because 28/11 is not
            // less than 28/11.
            w->setDate(1, Date::fromYmd(2026, 11, 28));
            QVERIFY(w->runPressed());
        });
        const bool done = host.waitForPrint("PrintSomething", {"Print Something...", "Print the Project Plan Report"},
                                            options, [&] {
                                                ++printed;
                                                host.openProgress(reports::ProgressKind::ReportProgress, "PrintSomething");
                                                QCOMPARE(host.progressWindow(), nullptr);   // it prints in the window
                                                QVERIFY(host.progress(50));
                                                // The bar has to be read during the print: the host
                                                // has no options window any more once waitForPrint
                                                // returns, as the last check of this test shows.
                                                barDuringPrint = host.optionsWindow()->progressBar()->value();
                                                host.closeProgress();
                                            });
        QVERIFY(done);
        QCOMPARE(printed, 1);
        QCOMPARE(barDuringPrint, 50);
        // The options were handed over by reference, and the typed end date and the choice at
        // index 2 have to be found in them afterwards, because that is where the caller reads what
        // the user settled on.
        QCOMPARE(options.date(1), Date::fromYmd(2026, 11, 28));
        QCOMPARE(QString::fromStdString(options.chosen()), QStringLiteral("S"));
        QCOMPARE(host.optionsWindow(), nullptr);
    }

    // A report halted by a failed read while it prints ends the caller's
    // procedure too, once its window closed.
    void aHaltWhilePrintingReachesTheCaller()
    {
        ScriptedUserPort port;
        ui::QtReportHost host(port, {});
        reports::ReportOptions none;
        // The result of the press is left alone here; what matters is that the exception thrown by
        // the print callback comes out of waitForPrint and not that the driver sees a value.
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* w = dynamic_cast<ui::ReportOptionsWindow*>(&dialog)) w->runPressed();
        });
        bool halted = false;
        try {
            host.waitForPrint("PrintFrame", {}, none, [] { throw ProcedureHalted(1, "Unable to read"); });
        } catch (const ProcedureHalted&) {
            halted = true;
        }
        QVERIFY(halted);
        // The host must forget its window on the way out by exception as well, or it would go on
        // pointing at a dialog that has closed.
        QCOMPARE(host.optionsWindow(), nullptr);
    }

    // A date left for another date is checked as the window shows it; left
    // for Cancel it is not, and Cancel leaves.
    void aDateLeftIsCheckedButNotOnTheWayOut()
    {
        ScriptedUserPort port;
        ui::QtReportHost host(port, {});
        reports::ReportOptions options = periodAndFilter();
        std::vector<std::size_t> left;
        // Records each call before deciding, so the vector shows how often and for which date the
        // window asked. Only date 0 can be refused, and only past 19/12/2026; the starting
        // 28/11/2026 would pass.
        options.leave = [&left](const reports::ReportOptions& typed,
                                std::size_t date) -> std::optional<reports::OptionRefusal> {
            left.push_back(date);
            if (date == 0 && typed.date(0) > Date::fromYmd(2026, 12, 19))
                return reports::OptionRefusal{"The Start Date Cannot be a Date in the Future", "Warning...", 0};
            return std::nullopt;
        };
        ui::setModalDriver([&](QDialog& dialog) {
            auto* w = dynamic_cast<ui::ReportOptionsWindow*>(&dialog);
            QVERIFY(w);
            // Qt gives a widget the keyboard focus only in an active window, and the leave check
            // hangs on focus changes. The processEvents calls after each move let queued events be
            // handled before anything is compared.
            w->activateWindow();
            w->entry(0)->setFocus();
            QCoreApplication::processEvents();
            // One day past the limit in the leave callback, so moving to the other date draws the
            // refusal.
            w->entry(0)->setText(QStringLiteral("20/12/2026"));
            w->entry(1)->setFocus();
            QCoreApplication::processEvents();
            // Exactly one entry: the refusal takes the focus from the end date back to the start
            // date, and that forced move must not count as leaving the end date.
            QCOMPARE(left, std::vector<std::size_t>{0});
            QCOMPARE(QString::fromStdString(port.lastMessage().text),
                     QStringLiteral("The Start Date Cannot be a Date in the Future"));
            QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->entry(0)));
            // The start date still holds the refused 20/12/2026, so a check on the way to Cancel
            // would add another message. An unchanged count, and a single entry in `left` at the
            // end, show that none ran.
            const std::size_t told = port.messages().size();
            w->cancelButton()->setFocus();
            QCoreApplication::processEvents();
            QCOMPARE(port.messages().size(), told);
            w->cancelButton()->click();
        });
        QVERIFY(!host.waitForPrint("PrintSomething", {"Print Something...", {}}, options, [] {}));
        QCOMPARE(left.size(), 1u);
    }

    // Work asked on Print runs on the window's worker, its count going round
    // the bar at the length it sets, before the report prints; a refusal it
    // gives is told and may empty its date; a Cancel while it runs takes its
    // rows back and closes the window with nothing printed.
    void printsWorkRunsOnTheWorkerUnderTheBar()
    {
        test::QtDataSet ds("optionswork");
        ui::QtReportHost host(ds.port, ds.dir.path() / "VLK.INI");
        reports::ReportOptions options;
        options.dates = {{"Start Date .:", Date::fromYmd(2026, 6, 1)}};
        options.workOn = ds.ctx.get();
        // Also picks the path the work takes: 0 runs until cancelled, 5 ends in a refusal, 300 is
        // committed. It is changed only before a press of Print, never while the worker is reading
        // it.
        std::uint32_t rowsToWrite = 0;   // 0: without end, until cancelled
        std::vector<int> bar;             // the bar's top and value as the work runs
        bool onOtherThread = false;
        const auto windowThread = std::this_thread::get_id();
        options.work = [&](const reports::ReportOptions&, DataContext& worker,
                           WorkerProgress& progress) -> std::optional<reports::OptionRefusal> {
            onOtherThread = std::this_thread::get_id() != windowThread;
            // The work can't say how many rows are coming, so the bar gets a fixed length to go
            // round: with 300 rows the count passes 128 twice and ends 44 into the third round.
            progress.cycleAt(128);
            // Rows last only if commit is reached. The refusal and an exception both leave the
            // scope before that, which is what lets the test find an empty table afterwards.
            WriteScope scope(worker, Writes::WorkOnly);
            auto row = worker.access<dict::WRKTAB02>();
            for (std::uint32_t n = 1; rowsToWrite == 0 || n <= rowsToWrite; ++n) {
                row->clear();
                row.rec().INTNUMB = n;
                if (row->insert() != 0) throw std::runtime_error("row not added");
                progress.step();
                // The endless run sleeps at least 2 ms a row, so it stays at about 100 rows when
                // Cancel comes after 200 ms. The counted runs use a tenth of that to stay short.
                std::this_thread::sleep_for(std::chrono::microseconds(rowsToWrite == 0 ? 2000 : 200));
            }
            // Refused: what it wrote is not kept.
            if (rowsToWrite == 5) return reports::OptionRefusal{"Nothing for that Date", "Warning...", 0, {0}};
            // Has to come before the work returns without a refusal, since the report prints next
            // and reads these rows through the other context.
            if (scope.commit() != 0) throw std::runtime_error("rows not kept");
            return std::nullopt;
        };
        int printed = 0;
        bool closedByCancel = false;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* w = dynamic_cast<ui::ReportOptionsWindow*>(&dialog);
            QVERIFY(w);
            QTimer watch;
            // The timer fires in the window's thread, so it can only sample the bar if events are
            // still handled while the worker runs. It samples only during the work, because the
            // bar has the report's range of 100 outside it.
            QObject::connect(&watch, &QTimer::timeout, w, [&] {
                if (w->working()) bar = {w->progressBar()->maximum(), w->progressBar()->value()};
            });
            watch.start(5);
            rowsToWrite = 5;
            QVERIFY(!w->runPressed());
            QVERIFY(onOtherThread);
            QCOMPARE(QString::fromStdString(ds.port.messages().back().text), QStringLiteral("Nothing for that Date"));
            QCOMPARE(w->entry(0)->text(), QString());   // emptied for another
            QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->entry(0)));
            QCOMPARE(w->progressBar()->maximum(), 100);   // the report's own range again
            w->setDate(0, Date::fromYmd(2026, 6, 1));

            rowsToWrite = 0;
            // Armed before the press, because runPressed comes back only when the work has ended;
            // the click has to arrive from the event loop that runs meanwhile.
            QTimer::singleShot(200, w, [w] { w->cancelButton()->click(); });
            QVERIFY(!w->runPressed());
            // Covers both presses: neither the five refused rows nor those written up to the
            // cancel may remain.
            QCOMPARE(ds.ctx->access<dict::WRKTAB02>()->recordCount(), std::int64_t{0});
            QTRY_VERIFY(!w->isVisible());
            // Reached only if every check above held, since a failing one returns from the driver
            // early. The test verifies the flag after waitForPrint for that reason.
            closedByCancel = true;
        });
        QVERIFY(!host.waitForPrint("PrintSomething", {"Print Something...", {}}, options, [&] { ++printed; }));
        QVERIFY(closedByCancel);
        QCOMPARE(printed, 0);
        // Stays empty if the timer never caught the work running; this check then ends the test
        // before bar[0] is read.
        QCOMPARE(bar.size(), 2u);
        QCOMPARE(bar[0], 128);
        QVERIFY(bar[1] >= 0 && bar[1] < 128);

        // Run to its end, the report prints over the rows the work wrote.
        rowsToWrite = 300;
        // Starts at a value no count can have, and is filled inside the print callback, so 300
        // means the rows were already there when printing began.
        std::int64_t rowsSeen = -1;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* w = dynamic_cast<ui::ReportOptionsWindow*>(&dialog);
            QVERIFY(w);
            QVERIFY(w->runPressed());
        });
        QVERIFY(host.waitForPrint("PrintSomething", {"Print Something...", {}}, options, [&] {
            ++printed;
            rowsSeen = ds.ctx->access<dict::WRKTAB02>()->recordCount();
        }));
        QCOMPARE(printed, 1);
        QCOMPARE(rowsSeen, std::int64_t{300});
    }

    // No window texts are given, which also shows the title used in that case.
    void cancelPrintsNothing()
    {
        ScriptedUserPort port;
        ui::QtReportHost host(port, {});
        reports::ReportOptions none;
        bool printed = false;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* w = dynamic_cast<ui::ReportOptionsWindow*>(&dialog);
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QStringLiteral("Report Progress..."));
            w->cancelButton()->click();
        });
        QVERIFY(!host.waitForPrint("PrintFrame", {}, none, [&] { printed = true; }));
        QVERIFY(!printed);
    }
};

VLK_QTEST_MAIN(ReportOptionsWindowTest)
#include "reportoptionswindow_test.moc"
