// The hoof-trimming summary on paper: laid out with the kit's fonts, written
// to PDF and read back.
#include <QtTest>

#include <cstdlib>
#include <filesystem>

#include "dictionary/generated/WRKTAB08.h"
#include "reportengine/headlesshost.h"
#include "reports/summaries/hooftrimming.h"
#include "runtime/tablemanager.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/tempdir.h"
#include "ui/reportfixture.h"
#include "ui/reportfonts.h"
#include "ui/reportpainter.h"

using namespace vlk;
using namespace vlk::dict;

class HoofTrimmingTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void summaryRendersItsSharesUnderTheClaws()
    {
        test::QtDataSet set("hooftrimming");
        auto rows = set.ctx->access<WRKTAB08>();
        rows->clear();
        rows.rec().STRSORT = "DD";
        rows.rec().DIAGCODE = "DD";
        rows.rec().DIAGDESC = "Digital dermatitis";
        rows.rec().DIAGCNTR = 3;
        rows.rec().LFOUTER = 3;
        rows.rec().SEVERITY2 = 3;
        QCOMPARE(rows->insert(), 0);
        rows->clear();
        rows.rec().STRSORT = "WLD";
        rows.rec().DIAGCODE = "WLD";
        rows.rec().DIAGDESC = "White line disease";
        rows.rec().DIAGCNTR = 1;
        rows.rec().RRINNER = 1;
        rows.rec().SEVERITY1 = 1;
        QCOMPARE(rows->insert(), 0);
        reports::HeadlessReportHost host(ui::reportMeasure());
        reports::HoofTrimmingFilter filter;
        filter.animals = 3;
        filter.flags[8] = 1;
        filter.trimDates = {Date::fromYmd(2026, 1, 5), Date::fromYmd(2026, 6, 30)};
        QCOMPARE(reports::PrintHoofTrimmingSummary(*set.ctx, host, filter, Date::fromYmd(2026, 12, 19)),
                 Response::Completed);
        QVERIFY(host.previewed().has_value());
        const std::filesystem::path pdf = set.dir.path() / "hoof.pdf";
        QCOMPARE(ui::writePdf(*host.previewed(), pdf), QString());
        QCOMPARE(test::pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        const QString page = test::pdfPageText(pdf, 1);
        for (const char* expected : {"Hoof Trimming Statistics - Diagnosis Summary",
                                     "Filter Options: T-Dates (05/01/26 - 30/06/26)", "Digital dermatitis",
                                     "White line disease", "Percentages .:", "75.00", "25.00", "Severity"})
            QVERIFY2(page.contains(QString::fromUtf8(expected)), qPrintable(QString::fromUtf8(expected) + "\n" + page));
        if (const char* folder = std::getenv("VLK_SCREENSHOTS"); folder && *folder)
            QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                           QString::fromStdString(pdf.string()),
                                                           QString::fromUtf8(folder) + QStringLiteral("/hooftrimming")});
    }
};

VLK_QTEST_MAIN(HoofTrimmingTest)
#include "hooftrimming_test.moc"
