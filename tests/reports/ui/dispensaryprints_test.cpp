// The dispensary prints as the user gets them on paper: laid out with the
// kit's fonts, written to PDF and read back page by page.
#include <QtTest>

#include <cstdlib>
#include <filesystem>

#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02C.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB09.h"
#include "reportengine/headlesshost.h"
#include "reports/reference/dispensaryprints.h"
#include "runtime/tablemanager.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/tempdir.h"
#include "ui/reportfixture.h"
#include "ui/reportfonts.h"
#include "ui/reportpainter.h"

using namespace vlk;
using namespace vlk::dict;

// The texts the program shows, word for word.
const std::string kNoPurchasesText = "No Purchases were made for the Filtered Selection";

// The two tests feed their prints differently: the stock print gets its rows ready-made in the
// work table, while the purchases print starts from the item and purchase tables and a filter.
// Both check that a preview exists before dereferencing it, because a print with nothing to show
// leaves the host empty.
class DispensaryPrintsTest : public QObject {
    Q_OBJECT

    // The pages as pictures, where VLK_SCREENSHOTS points.
    static void keepPages(const std::filesystem::path& pdf, const QString& name)
    {
        // Unset and empty both mean that no pictures are wanted, and the test goes on without
        // them.
        const char* folder = std::getenv("VLK_SCREENSHOTS");
        if (!folder || !*folder) return;
        // execute waits for the tool to finish, so the PDF is still in the test's folder while it
        // is read. The result is not looked at: pictures are an extra, and a machine without
        // pdftoppm still passes.
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                           QString::fromStdString(pdf.string()), QString::fromUtf8(folder) + QLatin1Char('/') + name});
    }

private slots:
    // Runs after each test function, so neither test has to make this check itself.
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void stockPrintRendersWithItsTotal()
    {
        test::QtDataSet set("dispensaryprints");
        auto rows = set.ctx->access<WRKTAB09>();
        // The amounts are whole numbers in the smallest unit, with the scale added at fromUnits:
        // -30 tenths prints as -3.0, 125 as 12.5, and 1010 hundredths as 10.10. The first row is
        // negative so that stock below zero is printed too.
        const struct {
            const char* code;
            std::int64_t units, value;   // tenths, hundredths
        } stock[] = {{"AAA", -30, 0}, {"BBB", 125, 0}, {"CCC", 400, 1010}, {"IVOMEC", 10, 250}};
        for (const auto& s : stock) {
            rows->clear();
            rows.rec().STRSORT = s.code;
            rows.rec().DPENCODE = s.code;
            // The code is a plain char pointer; wrapping it in a string compares the letters and
            // not the addresses.
            rows.rec().DPENDESC = std::string(s.code) == "IVOMEC" ? std::string("Ivermectin") : "Item " + std::string(s.code);
            rows.rec().DPENUNITS = Decimal::fromUnits(s.units, 1);
            rows.rec().TOTVALUE = Decimal::fromUnits(s.value, 2);
            rows.rec().MEATWDRAW = 14;
            QCOMPARE(rows->insert(), 0);
        }
        reports::HeadlessReportHost host(ui::reportMeasure());
        QCOMPARE(reports::PrintDispensaryStock(*set.ctx, host, Date::fromYmd(2026, 12, 17), Date::fromYmd(2026, 12, 17)),
                 Response::Completed);
        // QVERIFY leaves the test when it fails, so the dereference two lines on is reached only
        // with a document present.
        QVERIFY(host.previewed().has_value());
        const std::filesystem::path pdf = set.dir.path() / "stock.pdf";
        // An empty string is success. Comparing with it, and not just testing for it, puts the
        // error text in the failure message.
        QCOMPARE(ui::writePdf(*host.previewed(), pdf), QString());
        QCOMPARE(test::pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        const QString page = test::pdfPageText(pdf, 1);
        for (const char* expected : {"Dispensary Stock", "Dispansary Item Stock as on: 17/12/2026", "Withdrawal",
                                     "Item AAA", "-3.0", "12.5", "40.0", "10.10", "IVOMEC", "Ivermectin"})
            QVERIFY2(page.contains(QString::fromUtf8(expected)), qPrintable(QString::fromUtf8(expected) + "\n" + page));
        // The code and its description stand apart on paper.
        QVERIFY2(!page.contains(QStringLiteral("IVOMECIvermectin")), qPrintable(page));
        keepPages(pdf, QStringLiteral("dispensarystock"));
    }

    // One purchase lies outside the dates and two share a day, so the test covers both the date
    // filter and the order of the lines.
    void purchasesPrintRendersOneRuleBetweenDates()
    {
        test::QtDataSet set("dispensarypurchases");
        auto items = set.ctx->access<GUSER02B>();
        for (std::uint32_t n : {1u, 2u}) {
            items->clear();
            items.rec().DPENNUMB = n;
            items.rec().DPENCODE = n == 1 ? "OXY" : "VAC";
            items.rec().DPENDESC = n == 1 ? "Oxytetracycline" : "Pulpy kidney vaccine";
            items.rec().REPUNITS = "N";
            QCOMPARE(items->insert(), 0);
        }
        auto purchases = set.ctx->access<GUSER02C>();
        const struct {
            std::uint32_t item;
            // Item 2 is bought first in the table and on the same day as item 1. If the lines came
            // out in the order of insertion, VAC would stand before OXY. The purchase of 9 March
            // falls after the filter's last day.
            int day;
        } bought[] = {{2, 3}, {1, 3}, {1, 9}};
        for (const auto& b : bought) {
            purchases->clear();
            purchases.rec().DPENNUMB = b.item;
            purchases.rec().PURDATE = Date::fromYmd(2026, 3, b.day);
            purchases.rec().NUMBPACK = 2;
            purchases.rec().PACKUNITS = 10;
            purchases.rec().UNITSIZE = 50;
            QCOMPARE(purchases->insert(), 0);
        }
        reports::HeadlessReportHost host(ui::reportMeasure());
        reports::PurchaseFilterTexts filter;
        // Position 0 in the three arrays belongs to the dates and position 1 to the item code.
        // Here only the dates are switched on, from 01/03/2026 to 05/03/2026, and the code texts
        // stay empty.
        filter.filters = {1, 0};
        filter.first = {"01/03/2026", ""};
        filter.second = {"05/03/2026", ""};
        QCOMPARE(reports::PrintDispensaryPurchases(*set.ctx, host, filter, Date::fromYmd(2026, 12, 17)),
                 Response::Completed);
        QVERIFY(host.previewed().has_value());
        const std::filesystem::path pdf = set.dir.path() / "purchases.pdf";
        QCOMPARE(ui::writePdf(*host.previewed(), pdf), QString());
        const QString page = test::pdfPageText(pdf, 1);
        QVERIFY2(page.contains(QStringLiteral("Dispensary Purchases from 01/03/2026 to 05/03/2026")), qPrintable(page));
        // Both items were bought on 3 March, so the date cannot decide the order; OXY must come
        // first although its purchase was inserted second.
        QVERIFY(page.indexOf(QStringLiteral("OXY")) < page.indexOf(QStringLiteral("VAC")));
        // 9 March is the only purchase past the upper date, so its date must not appear anywhere
        // on the page.
        QVERIFY(!page.contains(QStringLiteral("09/03/2026")));
        keepPages(pdf, QStringLiteral("dispensarypurchases"));

        // An item code nobody has: nothing to print, and it says so.
        filter.filters = {0, 1};
        // Only the code is filtered now. The second array still holds 05/03/2026 from the first
        // run, under a date filter that is switched off.
        filter.first = {"", "NONE"};
        // The first host still holds the purchases document, so a new one is needed to show that
        // this run previewed nothing.
        reports::HeadlessReportHost none(ui::reportMeasure());
        QCOMPARE(reports::PrintDispensaryPurchases(*set.ctx, none, filter), Response::Cancelled);
        QVERIFY(!none.previewed().has_value());
        // The data set's port keeps the last message shown, which lets the test read it without a
        // dialog.
        QCOMPARE(QString::fromStdString(set.port.lastMessage().text),
                 QString::fromStdString(kNoPurchasesText));
        // Either way the work table is left empty.
        QCOMPARE(set.ctx->access<WRK02TAB>()->recordCount(), std::int64_t{0});
    }
};

VLK_QTEST_MAIN(DispensaryPrintsTest)
#include "dispensaryprints_test.moc"
