// The dispensary usage print on paper: laid out with the kit's fonts,
// written to PDF and read back page by page.
#include <QtTest>

#include <cstdlib>
#include <filesystem>

#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02C.h"
#include "dictionary/generated/WRKTAB01.h"
#include "reportengine/headlesshost.h"
#include "reports/summaries/dispensaryusage.h"
#include "runtime/tablemanager.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/tempdir.h"
#include "ui/reportfixture.h"
#include "ui/reportfonts.h"
#include "ui/reportpainter.h"

using namespace vlk;
using namespace vlk::dict;

// One test follows the usage print through its three pages: detail, summary and filter settings.
// The treatments go straight into the work table, while stock and price come from the item and
// purchase tables, and the summary needs both sides to work out its costs. All of these rows must
// be in before the print runs. Its document is then written to PDF and read back one page at a
// time, so a text that lands on the wrong page is noticed.
class DispensaryUsageTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this after the test function, also when a check in it failed and it returned
    // early.
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void usageRendersDetailSummaryAndFilters()
    {
        test::QtDataSet set("dispensaryusage");
        auto rows = set.ctx->access<WRKTAB01>();
        // The dosages are in tenths. The two IVOMEC rows add up to 25 + 25 = 50, printed as 5.0,
        // and the single PENSTR row gives 10.0; these are the totals looked for on the detail
        // page.
        const struct {
            const char* code;
            const char* animal;
            int day;
            std::int64_t dosage;   // tenths
        } treatments[] = {{"IVOMEC", "ZA-001", 2, 25}, {"IVOMEC", "ZA-002", 3, 25}, {"PENSTR", "ZA-001", 4, 100}};
        for (const auto& t : treatments) {
            rows->clear();
            rows.rec().DPENCODE = t.code;
            rows.rec().PRODGROUP = t.code;
            // The string around the code makes this a comparison of text; two char pointers would
            // be compared by address.
            rows.rec().DPENDESC = std::string(t.code) == "IVOMEC" ? "Ivermectin drench" : "Penicillin-streptomycin";
            rows.rec().TREATDATE = Date::fromYmd(2026, 11, t.day);
            // The hour is expected on paper without a leading zero, as 9:30.
            rows.rec().TREATTIME = Time::fromHms(9, 30, 0);
            rows.rec().HOPRIDEN = "OP1";
            rows.rec().HOPRNAME = "Thandi Mokoena";
            rows.rec().IDENNUMB = t.animal;
            rows.rec().DOSAGE = Decimal::fromUnits(t.dosage, 1);
            QCOMPARE(rows->insert(), 0);
        }
        auto items = set.ctx->access<GUSER02B>();
        // The table is emptied first so that the item inserted below is the only one, whatever the
        // data set came with. PENSTR therefore has treatments but no item row.
        QCOMPARE(items->removeAll(), 0);
        items->clear();
        items.rec().DPENNUMB = 1;
        items.rec().DPENCODE = "IVOMEC";
        items.rec().DPENDESC = "Ivermectin drench";
        // 400 tenths is a stock of 40.0, the quantity behind the stock value on the summary.
        items.rec().DPENUNITS = Decimal::fromUnits(400, 1);
        QCOMPARE(items->insert(), 0);
        auto bought = set.ctx->access<GUSER02C>();
        bought->clear();
        bought.rec().DPENNUMB = 1;
        // The purchase dates from October, before the November period of the print, yet its price
        // is the one the summary is expected to use.
        bought.rec().PURDATE = Date::fromYmd(2026, 10, 1);
        // With four decimals 12350 is 1.2350. The 5.0 used then costs 6.175, shown rounded up as
        // 6.18.
        bought.rec().UNITPRICE = Decimal::fromUnits(12350, 4);
        QCOMPARE(bought->insert(), 0);

        reports::HeadlessReportHost host(ui::reportMeasure());
        reports::DispensaryUsageFilters filters;
        // Index 5 must be the same in all three arrays: the flag switches the filter on, and the
        // code and description are what page 3 shows beside Dispensary Item. The detail page is
        // still expected to show the 10.0 of PENSTR, so the filter given here is printed and does
        // not thin out rows already in the work table.
        filters.flags[5] = 1;
        filters.codes[5] = "IVOMEC";
        filters.descriptions[5] = "Ivermectin drench";
        QCOMPARE(reports::PrintDispensaryUsage(*set.ctx, host, Date::fromYmd(2026, 11, 1), Date::fromYmd(2026, 11, 30),
                                               "B", "C", filters, Date::fromYmd(2026, 12, 19)),
                 Response::Completed);
        // The document is dereferenced below, so an empty host has to stop the test here.
        QVERIFY(host.previewed().has_value());
        const std::filesystem::path pdf = set.dir.path() / "usage.pdf";
        QCOMPARE(ui::writePdf(*host.previewed(), pdf), QString());
        // Exactly three pages: if a part ran over, the page numbers used below would point at the
        // wrong part.
        QCOMPARE(test::pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("3"));
        const QString detail = test::pdfPageText(pdf, 1);
        for (const char* expected : {"Dispensary Item Usage", "Dispensary Usage - Detail", "Animal Id", "9:30",
                                     "Thandi Mokoena", "Totals:", "5.0", "10.0"})
            QVERIFY2(detail.contains(QString::fromUtf8(expected)), qPrintable(QString::fromUtf8(expected) + "\n" + detail));
        const QString summary = test::pdfPageText(pdf, 2);
        // 5.0 used at 1.2350 is 6.18; 40.0 left is worth 49.40.
        for (const char* expected : {"Dispensary Usage - Summary", "Current Stock", "6.18", "49.40",
                                     "Individual Animals Treated .:", "Total Cost .:"})
            QVERIFY2(summary.contains(QString::fromUtf8(expected)), qPrintable(QString::fromUtf8(expected) + "\n" + summary));
        // This column heading belongs to the detail. Finding it here would mean that the detail's
        // header was carried over to the summary page.
        QVERIFY2(!summary.contains(QStringLiteral("Animal Id")), qPrintable(summary));
        const QString page3 = test::pdfPageText(pdf, 3);
        for (const char* expected : {"Dispensary Usage - Filter Settings", "Report Filters Selected",
                                     "Dispensary Item .:", "IVOMEC", "Ivermectin drench"})
            QVERIFY2(page3.contains(QString::fromUtf8(expected)), qPrintable(QString::fromUtf8(expected) + "\n" + page3));
        // Pictures are made only when the variable names a folder. The tool's result is ignored,
        // so they cannot fail the test.
        if (const char* folder = std::getenv("VLK_SCREENSHOTS"); folder && *folder)
            QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                           QString::fromStdString(pdf.string()),
                                                           QString::fromUtf8(folder) + QStringLiteral("/dispensaryusage")});
    }
};

VLK_QTEST_MAIN(DispensaryUsageTest)
#include "dispensaryusage_test.moc"
