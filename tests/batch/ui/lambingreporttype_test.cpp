// The lambing batch's report-type window: the logs with rows offered ticked,
// the others disabled, Next handing back what stays ticked and any other way
// out leaving the offer as it came.
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

#include "batch/ui/lambingwindows.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/tempdir.h"
#include "ui/filterwindow.h"

namespace vlk {

// Drives the report-type window through its real modal call and checks what comes back in the
// caller's LambingReportTypes. Each test registers a driver first, because
// SelectBatchLambingReportType opens the window itself; the driver then acts on it and ends it
// with runPressed or reject. The struct is both the offer and the answer, so the checks after the
// call read the same variable that was passed in.
class LambingReportTypeWindowTest : public QObject {
    Q_OBJECT

    static QCheckBox* box(ui::FilterWindow& w, const QString& text)
    {
        // The match is on the exact caption, including its leading space; a caption not found
        // gives null.
        for (QCheckBox* b : w.findChildren<QCheckBox*>())
            if (b->text() == text) return b;
        return nullptr;
    }

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void nextHandsBackWhatStaysTicked()
    {
        test::TempDir dir{"lambreporttype"};
        batch::LambingReportTypes types{false, true, true};
        // Set inside the driver, so the test fails if the window never opened and the checks in
        // the lambda never ran.
        bool seen = false;
        test::driveModal<ui::FilterWindow>([&](ui::FilterWindow& w) {
            seen = true;
            QCOMPARE(w.windowTitle(), QStringLiteral("Select a Batch Lambing Report Type..."));
            QCheckBox* posted = box(w, QStringLiteral(" Posted Lambings"));
            QCheckBox* errors = box(w, QStringLiteral(" Error Log"));
            QVERIFY(posted && errors && box(w, QStringLiteral(" Warning Log")));
            QVERIFY(!posted->isChecked());
            QVERIFY(!posted->isEnabled());
            QVERIFY(errors->isChecked());
            QVERIFY(errors->isEnabled());
            QCOMPARE(w.runButton()->text(), QStringLiteral("  Ne&xt"));
            QVERIFY(!w.cancelButton()->isVisible());
            QVERIFY(test::screenshot(w, "lambingreporttype.png"));
            // Errors starts ticked, so one click clears it: the offer {false, true, true} comes
            // back as {false, false, true}.
            errors->click();
            w.runPressed();
        });
        batch::SelectBatchLambingReportType(types, dir.path() / "settings.ini");
        QVERIFY(seen);
        QVERIFY(!types.posted);
        QVERIFY(!types.errors);
        QVERIFY(types.warnings);
    }

    void closingOtherwiseKeepsTheOffer()
    {
        test::TempDir dir{"lambreporttype"};
        batch::LambingReportTypes types{true, true, false};
        test::driveModal<ui::FilterWindow>([&](ui::FilterWindow& w) {
            // Unticks a box that was offered ticked, so posted still being true afterwards shows
            // that reject discarded the change.
            box(w, QStringLiteral(" Posted Lambings"))->click();
            w.reject();
        });
        batch::SelectBatchLambingReportType(types, dir.path() / "settings.ini");
        QVERIFY(types.posted);
        QVERIFY(types.errors);
        QVERIFY(!types.warnings);
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::LambingReportTypeWindowTest)
#include "lambingreporttype_test.moc"
