// The empty portrait frame on the kit: its window waits for Print, then the
// page goes through the preview, written to PDF and read back.
#include <QtTest>

#include "reports/common/reportframes.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "pdfreadback.h"
#include "ui/procedurewindow.h"
#include "ui/qtreporthost.h"
#include "ui/reportoptionswindow.h"
#include "ui/reportpreview.h"

using namespace vlk;

// Drives the portrait frame through its dialogs without a user and checks the page it prints. The
// print call opens the dialogs itself, so the work happens in the modal driver: it presses Print
// in the options window, then writes the preview to PDF, keeps its text and closes it. The checks
// after the call rely on what the driver left in the test's locals.
class ReportFramesTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        // The driver holds references to the finished test's locals, so it must not stay installed
        // for a later dialog.
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }

    void theFrameWaitsForPrintThenPrintsItsPage()
    {
        test::QtDataSet set("reportframes");
        ui::QtReportHost host(set.port, {});
        QString printed;
        int windows = 0;
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* w = dynamic_cast<ui::ReportOptionsWindow*>(&dialog)) {
                ++windows;
                QCOMPARE(w->windowTitle(), QStringLiteral("Report Progress..."));
                // No text has been captured yet, which proves that no preview came before Print
                // was pressed. A failed check here leaves only the driver, not the test.
                QVERIFY(printed.isEmpty());
                QVERIFY(w->runPressed());
            } else if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                const auto pdf = test::writtenPdf(preview->document(), set.dir.path(), "portraitframe.pdf");
                QCOMPARE(test::pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
                printed = test::pdfPageText(pdf, 1);
                preview->reject();
            }
        });
        QCOMPARE(reports::Print_HWReport_Portrait_Template(*set.ctx, host, Date::fromYmd(2026, 12, 19)),
                 Response::Completed);
        QCOMPARE(windows, 1);
        QCOMPARE(printed.count(QStringLiteral("Portrait Template Report")), 2);
        VLK_VERIFY_SHOWS(printed, QStringLiteral("19/12/2026 +Page: +1"));
    }
};

VLK_QTEST_MAIN(ReportFramesTest)
#include "reportframes_test.moc"
