// The window of a report that waits for Print: its dates and choice, a
// refusal of the report's check told with the focus back on its date and
// the window kept as typed, the printing in the window with its progress,
// and Cancel that prints nothing.
#include "ui/reportoptionswindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <vector>

#include "runtime/procedurehalted.h"
#include "runtime/scripteduserport.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/tempdir.h"
#include "ui/procedurewindow.h"
#include "ui/qtreporthost.h"

using namespace vlk;

namespace {

reports::ReportOptions periodAndFilter()
{
    reports::ReportOptions o;
    o.dates = {{"Action Plan Start Date .:", Date::fromYmd(2026, 11, 28)},
               {"End Date .:", Date::fromYmd(2026, 12, 26)}};
    o.choice = reports::ChoiceOption{"Report Filter", {{"A", " Without"}, {"B", " All"}, {"S", " Only"}}, "B"};
    o.check = [](const reports::ReportOptions& typed) -> std::optional<reports::OptionRefusal> {
        if (!(typed.date(1) < typed.date(0))) return std::nullopt;
        return reports::OptionRefusal{"The End Date cannot be Before the Start Date?", "Warning...", 0};
    };
    return o;
}

}  // namespace

class ReportOptionsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }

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
            QCOMPARE(w->entry(1)->text(), QStringLiteral("26/12/2026"));
            QCOMPARE(w->choice(w->choiceControl()), 1);
            QCOMPARE(w->runButton()->toolTip(), QStringLiteral("Print the Project Plan Report"));
            QVERIFY(w->progressBar());
            QVERIFY(w->sizeHint().width() <= 1366 && w->sizeHint().height() <= 740);
            QVERIFY(test::screenshot(*w, "report-options.png"));

            w->setDate(1, Date::fromYmd(2026, 11, 27));
            w->setChoice(w->choiceControl(), 2);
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

            w->setDate(1, Date::fromYmd(2026, 11, 28));
            QVERIFY(w->runPressed());
        });
        const bool done = host.waitForPrint("PrintSomething", {"Print Something...", "Print the Project Plan Report"},
                                            options, [&] {
                                                ++printed;
                                                host.openProgress(reports::ProgressKind::ReportProgress, "PrintSomething");
                                                QCOMPARE(host.progressWindow(), nullptr);   // it prints in the window
                                                QVERIFY(host.progress(50));
                                                barDuringPrint = host.optionsWindow()->progressBar()->value();
                                                host.closeProgress();
                                            });
        QVERIFY(done);
        QCOMPARE(printed, 1);
        QCOMPARE(barDuringPrint, 50);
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
            w->activateWindow();
            w->entry(0)->setFocus();
            QCoreApplication::processEvents();
            w->entry(0)->setText(QStringLiteral("20/12/2026"));
            w->entry(1)->setFocus();
            QCoreApplication::processEvents();
            QCOMPARE(left, std::vector<std::size_t>{0});
            QCOMPARE(QString::fromStdString(port.lastMessage().text),
                     QStringLiteral("The Start Date Cannot be a Date in the Future"));
            QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->entry(0)));
            const std::size_t told = port.messages().size();
            w->cancelButton()->setFocus();
            QCoreApplication::processEvents();
            QCOMPARE(port.messages().size(), told);
            w->cancelButton()->click();
        });
        QVERIFY(!host.waitForPrint("PrintSomething", {"Print Something...", {}}, options, [] {}));
        QCOMPARE(left.size(), 1u);
    }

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
