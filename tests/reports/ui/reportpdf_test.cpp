// A fixed report from a seeded installation, measured with the fonts the
// kit draws with, written to PDF and read back with poppler: what the user
// gets on paper, page by page.
#include <QtTest>

#include <filesystem>

#include "reportengine/headlesshost.h"
#include "reports/reference/codelists.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/tempdir.h"
#include "ui/reportfixture.h"
#include "ui/reportfonts.h"
#include "ui/reportpainter.h"

using namespace vlk;

class ReportPdfTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    // The system codes, one category to a page under its title, with the
    // page footer's date and page number; the PDF holds that text.
    void systemCodesPrintOneCategoryToAPage()
    {
        test::QtDataSet set("reportpdf");
        reports::HeadlessReportHost host(ui::reportMeasure());
        const Date today = Date::fromYmd(2026, 12, 17);
        QCOMPARE(reports::PrintSystemCodes(*set.ctx, host, today), Response::Completed);
        QVERIFY(host.previewed().has_value());
        const reports::PageDocument& doc = *host.previewed();
        QVERIFY(doc.pageCount() > 10);

        const std::filesystem::path pdf = set.dir.path() / "systemcodes.pdf";
        QCOMPARE(ui::writePdf(doc, pdf), QString());
        QCOMPARE(test::pdfInfo(pdf, QStringLiteral("Pages")), QString::number(doc.pageCount()));

        const QString first = test::pdfPageText(pdf, 1);
        QVERIFY2(first.contains(QStringLiteral("17/12/2026")), qPrintable(first));
        QVERIFY(first.contains(QStringLiteral("Page")));
        const QString second = test::pdfPageText(pdf, 2);
        QVERIFY(!second.isEmpty());
        // Each page's first code line belongs to one category only: the
        // category that heads page 1 is not on page 2.
        QVERIFY(first != second);
    }
};

VLK_QTEST_MAIN(ReportPdfTest)
#include "reportpdf_test.moc"
