// The action plan's window on the kit: it opens on the period around today
// and the filter of all activities, refuses an end before the start, and
// prints through the preview, whose pages are written to PDF and read back.
#include <QLineEdit>
#include <QtTest>

#include "dictionary/generated/WRKTAB08.h"
#include "dictionary/generated/WRKTAB09.h"
#include "reports/plans/actionplanprints.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "pdfreadback.h"
#include "ui/procedurewindow.h"
#include "ui/qtreporthost.h"
#include "ui/reportoptionswindow.h"
#include "ui/reportpreview.h"

using namespace vlk;
using namespace vlk::dict;

namespace {

// Runs two print procedures from start to end with no user present. Each dialog they open goes to
// the callback given to ui::setModalDriver, which tells the options window from the preview by its
// type, fills in or cancels the first and saves the second as a PDF. What the callback saw is kept
// in local variables and checked once the print call has returned.
const Date kToday = Date::fromYmd(2026, 12, 19);

}  // namespace

class ActionPlanPrintsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test slot. The driver's lambda holds references to locals of
    // the slot that has just ended, so it must be replaced before another dialog can open.
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }

    void theActionPlanPrintsThePeriodTheUserGave()
    {
        test::QtDataSet set("actionplanwindow");
        auto plan = set.ctx->access<WRK09TAX>();
        // The 19th and 27th lie exactly on the ends of the period given below, which shows both
        // ends are included; the 10th lies before it and must not print.
        for (int day : {10, 19, 27}) {
            plan->clear();
            plan.rec().STRSORT = "202612" + std::to_string(day);
            plan.rec().ACTDATE = Date::fromYmd(2026, 12, day);
            plan.rec().BGRP_CODE = "SPRING";
            // Units are hundredths here: day 19 gives 1900 units with 2 decimals, printed as
            // 19.00.
            plan.rec().ACTNUMB = Decimal::fromUnits(day * 100, 2);
            plan.rec().ACTDESC = "Activity of the " + std::to_string(day) + "th";
            plan.rec().ActRemark = "Check the water points first.";
            plan.rec().NutRemark = "Maize meal, 300 g a head a day, for 21 days, starting two weeks before the "
                                   "rams go in and kept up until they come out again.";
            QCOMPARE(plan->insert(), 0);
        }
        ui::QtReportHost host(set.port, set.dir.path() / "VLK.INI");
        QString printed;
        bool refused = false;
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* w = dynamic_cast<ui::ReportOptionsWindow*>(&dialog)) {
                QCOMPARE(w->windowTitle(), QStringLiteral("Print Intensive Lambing System Action Plan..."));
                // The period offered runs from 21 days before today, 19/12 back to 28/11, to 7
                // days after it, 26/12.
                QCOMPARE(w->entry(0)->text(), QStringLiteral("28/11/2026"));
                QCOMPARE(w->entry(1)->text(), QStringLiteral("26/12/2026"));
                QCOMPARE(w->choice(w->choiceControl()), 1);   // " All Activties"
                QVERIFY(test::screenshot(*w, "action-plan-window.png"));
                // One day before the offered start of 28/11, the nearest end date that must be
                // refused. The window stays open after the refusal, so the same one can be
                // corrected and run again.
                w->setDate(1, Date::fromYmd(2026, 11, 27));
                QVERIFY(!w->runPressed());
                const auto told = set.port.messages();
                refused = !told.empty() && told.back().text == "The End Date cannot be Before the Start Date?";
                w->setDate(0, Date::fromYmd(2026, 12, 19));
                // The 27th is one day past the end date first offered, so its row prints only if
                // the dates typed in are the ones used.
                w->setDate(1, Date::fromYmd(2026, 12, 27));
                QVERIFY(w->runPressed());
            } else if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                const auto pdf = test::writtenPdf(preview->document(), set.dir.path(), "actionplan.pdf");
                printed = test::pdfPageText(pdf, 1);
                // Closes the preview so that the print call can return; the result is still
                // Completed.
                preview->reject();
            }
        });
        QCOMPARE(reports::Print_ILS_ActionPlan(*set.ctx, host, kToday), Response::Completed);
        QVERIFY(refused);
        VLK_VERIFY_SHOWS(printed, QStringLiteral("Intensive Lambing System Action Plan Information"));
        VLK_VERIFY_SHOWS(printed, QStringLiteral("Action Plan for the Period: 19/12/2026 to 27/12/2026"));
        VLK_VERIFY_SHOWS(printed, QStringLiteral("19/12/2026 +SPRING +19.00 +Activity of the 19th"));
        VLK_VERIFY_SHOWS(printed, QStringLiteral("Remark .: +Check the water points first."));
        VLK_VERIFY_SHOWS(printed, QStringLiteral("Nutrition .: +Maize meal, 300 g a head a day"));
        VLK_VERIFY_SHOWS(printed, QStringLiteral("27/12/2026 +SPRING +27.00 +Activity of the 27th"));
        QVERIFY2(!printed.contains(QStringLiteral("10th")), qPrintable(printed));
    }

    void theStockOrdersCancelledPrintNothing()
    {
        test::QtDataSet set("apordersindow");
        ui::QtReportHost host(set.port, {});
        bool previewed = false;
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* w = dynamic_cast<ui::ReportOptionsWindow*>(&dialog)) {
                QCOMPARE(w->windowTitle(), QStringLiteral("Print Intensive Lambing System Stock Requirements..."));
                // This window has no choice control, unlike the action plan's.
                QCOMPARE(w->control(w->choiceControl()), nullptr);
                w->cancelButton()->click();
            } else {
                // A dialog of some other type than the options window counts as a preview, so a
                // cancelled run must not open one.
                previewed = true;
            }
        });
        QCOMPARE(reports::Print_ILS_AP_Orders(*set.ctx, host, kToday), Response::Cancelled);
        QVERIFY(!previewed);
    }
};

// Q_OBJECT stands in a .cpp file here, so the moc output has to be included after the class.
VLK_QTEST_MAIN(ActionPlanPrintsTest)
#include "actionplanprints_test.moc"
