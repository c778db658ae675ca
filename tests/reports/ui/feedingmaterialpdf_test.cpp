// The feeding-material information on paper: written to PDF and read back,
// its columns and a material's sums on one landscape page.
#include <QRegularExpression>
#include <QtTest>

#include <cstdlib>
#include <filesystem>

#include "dictionary/generated/GUSER15A.h"
#include "dictionary/generated/GUSER16A.h"
#include "dictionary/generated/GUSER16B.h"
#include "dictionary/generated/GUSER16C.h"
#include "dictionary/generated/GUSER16D.h"
#include "dictionary/generated/GUSER16E.h"
#include "reportengine/headlesshost.h"
#include "reports/reference/feedingmaterialinformation.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "ui/reportfixture.h"
#include "ui/reportfonts.h"
#include "ui/reportpainter.h"

using namespace vlk;
using namespace vlk::dict;

// A single test builds one feeding material with its supplier, purchase, consumption, sale and
// price, prints it for June 2024 and reads the PDF back. The records hang together by MATNUMB 1
// and SUPNUMB 1, and the print gathers them into one line of the report. The amounts are chosen so
// that the sums can be followed by hand. The print runs only after all the rows are in, and its
// document is dereferenced only after the preview is known to exist.
class FeedingMaterialPdfTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this after the test function, whether it passed or failed.
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void theColumnsAndSumsReachThePaper()
    {
        test::QtDataSet set("feedingpdf");
        DataContext& ctx = *set.ctx;
        // The parse result is dereferenced unchecked, so only valid number texts may be passed in.
        // Rounding to four places gives the tonnages their scale: 12 is printed as 12.0000.
        const auto tons = [](const char* t) { return Decimal::parse(t)->rounded(4); };
        auto supplier = ctx.access<GUSER15A>();
        supplier->clear();
        supplier.rec().SUPNUMB = 1;
        supplier.rec().SUPCODE = "VOER";
        QCOMPARE(supplier->insert(), 0);
        auto material = ctx.access<GUSER16A>();
        material->clear();
        material.rec().MATNUMB = 1;
        material.rec().MATCODE = "LUC";
        material.rec().MATDESC = "Lucerne bales";
        // Links the material to supplier 1, whose code VOER is expected in the Suppliers column.
        material.rec().PRISUPP = 1;
        // The stock is stored, not worked out from the movements: 12 bought less 4.75 used would
        // be 7.25, but the line must show -2.5000. The minus sign also covers a stock below zero.
        material.rec().TONNAGE = tons("-2.5");
        material.rec().ESCALFLAG = 1;
        material.rec().ESCALPERC = *Decimal::parse("7.50");
        QCOMPARE(material->insert(), 0);
        auto purchase = ctx.access<GUSER16C>();
        purchase->clear();
        purchase.rec().MATNUMB = 1;
        purchase.rec().SUPNUMB = 1;
        // This date, like those of the consumption and the sale, lies inside the printed period,
        // so all three movements count.
        purchase.rec().PURDATE = Date::fromYmd(2024, 6, 1);
        purchase.rec().TONNAGE = tons("12");
        QCOMPARE(purchase->insert(), 0);
        auto used = ctx.access<GUSER16D>();
        used->clear();
        used.rec().MATNUMB = 1;
        used.rec().STRDATE = Date::fromYmd(2024, 6, 3);
        // Consumption is recorded in thousandths of a ton, unlike the other amounts: 3500 appears
        // on the line as 3.5000.
        used.rec().CONSUMED = Decimal::parse("3500")->rounded(3);
        QCOMPARE(used->insert(), 0);
        auto sale = ctx.access<GUSER16E>();
        sale->clear();
        sale.rec().MATNUMB = 1;
        sale.rec().SALEDATE = Date::fromYmd(2024, 6, 20);
        // The sale counts as use as well: 3.5 consumed and 1.25 sold make the 4.7500 under Used.
        sale.rec().TONNAGE = tons("1.25");
        QCOMPARE(sale->insert(), 0);
        auto price = ctx.access<GUSER16B>();
        price->clear();
        // The record is filled by position: material number, date, price. A change in the order of
        // its fields would have to be followed here.
        price.rec() = {1, Date::fromYmd(2024, 6, 1), *Decimal::parse("333.33")};
        QCOMPARE(price->insert(), 0);

        reports::HeadlessReportHost host(ui::reportMeasure());
        // The first two dates bound the period shown in the heading; the third is the day of
        // printing, expected on the page as 02/07/2024.
        QCOMPARE(reports::PrintFeedingMaterialInformation(ctx, host, Date::fromYmd(2024, 6, 1),
                                                          Date::fromYmd(2024, 6, 30), Date::fromYmd(2024, 7, 2)),
                 Response::Completed);
        QVERIFY(host.previewed().has_value());
        const std::filesystem::path pdf = set.dir.path() / "feeding.pdf";
        QCOMPARE(ui::writePdf(*host.previewed(), pdf), QString());
        // The copy is made only when the variable names a folder, and it replaces one left by an
        // earlier run.
        if (const char* folder = std::getenv("VLK_SCREENSHOTS"); folder && *folder)
            std::filesystem::copy_file(pdf, std::filesystem::path(folder) / "feeding.pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        // The page count is checked first, since only page 1 is read below.
        QCOMPARE(test::pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        const QString page = test::pdfPageText(pdf, 1);
        for (const char* shown : {"Feeding Material Information",
                                  "Material Purchased/Consumed between 01/06/2024 and 30/06/2024", "Total Tonnage",
                                  "Purchased", "Consumed", "Sold", "Used", "Available", "Escalation", "Suppliers",
                                  "Latest Price", "Cost/Ton", "02/07/2024"})
            QVERIFY2(page.contains(QString::fromUtf8(shown)), qPrintable(page));
        // The material's line: 12 purchased, 3.5 consumed, 1.25 sold, 4.75 used, the stock below nothing.
        QVERIFY2(page.contains(QRegularExpression(QStringLiteral(
                     "LUC +Lucerne bales +12\\.0000 +3\\.5000 +1\\.2500 +4\\.7500 +-2\\.5000 +Yes +7\\.50 +VOER +"
                     "01/06/24 +333\\.33"))),
                 qPrintable(page));
        // The word boundary makes this page 1 exactly; page 10 or 12 would not match.
        QVERIFY(page.contains(QRegularExpression(QStringLiteral("Page: +1\\b"))));
    }
};

VLK_QTEST_MAIN(FeedingMaterialPdfTest)
#include "feedingmaterialpdf_test.moc"
