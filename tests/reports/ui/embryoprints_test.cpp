// The embryo prints on paper: the transfer register and the flushing
// statistics with their footer sums, laid out with the kit's fonts, written
// to PDF and read back.
#include <QtTest>

#include <array>

#include "dictionary/generated/ADREP04B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB10.h"
#include "reportengine/headlesshost.h"
#include "reports/plans/embryoprints.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "pdfreadback.h"
#include "ui/reportfonts.h"

using namespace vlk;
using namespace vlk::dict;

namespace {

// Both tests fill a work table, run an embryo print into a headless host and match whole lines of
// the PDF's first page against patterns. The patterns list the values in column order with one or
// more spaces between them, so a swapped or missing column fails even if its value stands
// elsewhere on the page. The print date is fixed, which keeps the output independent of the day of
// the run.
const Date kEmbryoToday = Date::fromYmd(2026, 12, 19);

}  // namespace

class EmbryoPrintsTest : public QObject {
    Q_OBJECT

private slots:
    // Called by QtTest after each of the tests, so the check needs no line in the tests
    // themselves.
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    // Embryo 101 is filled in completely and 102 leaves the surrogate dam, the pregnancy status
    // and the remark blank. Both must be counted, while the line patterns follow 101.
    void theTransferRegisterReachesThePaper()
    {
        test::QtDataSet set("embryostockpdf");
        auto w = set.ctx->access<WRKTAB10>();
        for (std::uint32_t n : {101u, 102u}) {
            w->clear();
            w.rec().EMBNUMB = n;
            w.rec().BDAMIDEN = "ZA-DAM-" + std::to_string(n);
            w.rec().SIREIDEN1 = "ZA-SIRE-01";
            w.rec().SDAMIDEN = n == 101 ? "ZA-SUR-9" : "";
            w.rec().FLASK = "FLASK-1";
            w.rec().CANISTER = "C2";
            w.rec().CANE = "CANE-7";
            w.rec().EMBCATEGORY = "A1";
            w.rec().EMBQUALITY = "EXGR1";
            w.rec().FLUSHDATE = Date::fromYmd(2026, 3, 4);
            w.rec().EMBRYOAGE = 7;
            w.rec().PREGSTAT = n == 101 ? "Positive PD" : "";
            w.rec().Remark = n == 101 ? "Transferred in the morning" : "";
            QCOMPARE(w->insert(), 0);
        }
        // The plug and straw colours, the price, the transfer date and the CL status are not in
        // the work row; the register finds them here by EMBNUMB. Only 101 has such a record, and
        // 102 must still be printed without one.
        auto e = set.ctx->access<ADREP04B>();
        e->clear();
        e.rec().EMBNUMB = 101;
        e.rec().PLUGCOLOUR = "Yellow";
        e.rec().STRAWCOLOUR = "Green";
        // 45000 in hundredths is the 450.00 at the end of the line's pattern.
        e.rec().PRICE = Decimal::fromUnits(45000, 2);
        e.rec().TRPDATE = Date::fromYmd(2026, 4, 1);
        e.rec().CLSTATUS = "Two good CL";
        QCOMPARE(e->insert(), 0);
        reports::HeadlessReportHost host(ui::reportMeasure());
        // The empty braces set all eleven flags to 0; without them the array would start with
        // undefined values. Flags 1 and 10 are the ones the footer must name, as Surrogate Dam and
        // Transfer Date.
        std::array<std::uint8_t, 11> flags{};
        flags[1] = flags[10] = 1;
        QCOMPARE(reports::PrintEmbryoStockTransfered(*set.ctx, host, 1, 2, flags, kEmbryoToday), Response::Completed);
        QVERIFY(host.previewed().has_value());
        const auto pdf = test::writtenPdf(*host.previewed(), set.dir.path(), "embryostocktransfered.pdf");
        // An empty path means that no PDF was written, so it is ruled out before the page is read.
        QVERIFY(!pdf.empty());
        const QString text = test::pdfPageText(pdf, 1);
        VLK_VERIFY_SHOWS(text, QStringLiteral("Embryo Stock Register"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("101 +CANE-7 +ZA-DAM-101 +ZA-SIRE-01 +A1 +EXGR1 +04/03/2026 +7 +FLASK-1 +C2 +Yellow +Green .*450.00"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("ZA-SUR-9 +01/04/2026 +Two good CL +Positive PD +Transferred in the morning"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Embryo Records Printed .: +2 +\\(Filtered Report; Surrogate Dam; Transfer Date\\)"));
    }

    // Two rows with the same counts make each sum twice the value in the row, which keeps the
    // footer easy to check by hand.
    void theFlushingSumsStandOnTwoLines()
    {
        test::QtDataSet set("embryoflushingpdf");
        auto w = set.ctx->access<WRKTAB02>();
        for (int i = 1; i <= 2; ++i) {
            w->clear();
            w.rec().STRSORT = std::to_string(i);
            w.rec().BDAMIDENNUMB = "DAM-" + std::to_string(i);
            w.rec().SIREIDENNUMB = "SIRE-1";
            // The flushing dates, 1 and 2 May, differ along with the sort key and the dam, so the
            // two lines can be told apart on paper.
            w.rec().FLUSHDATE = Date::fromYmd(2026, 5, i);
            w.rec().NODEGEMB = 1;
            w.rec().NOUFOVUMS = 2;
            w.rec().NOUSEEMB = 6;
            w.rec().NOEMBRYOS = 9;
            w.rec().NOGRADE1 = 4;
            w.rec().NOGRADE1M = 2;
            w.rec().NOCLLEFT = 5;
            w.rec().NOCLRIGHT = 6;
            w.rec().NOFEMALES = 1;
            w.rec().EMBSTOCK = 3;
            w.rec().BNOTFLAG = "R";
            QCOMPARE(w->insert(), 0);
        }
        reports::HeadlessReportHost host(ui::reportMeasure());
        const std::array<std::uint8_t, 4> flags{1, 1, 1, 1};
        // Completion is checked first because the document is dereferenced right after it.
        QCOMPARE(reports::PrintEmbryoFlushing(*set.ctx, host, 1, flags, kEmbryoToday), Response::Completed);
        const auto pdf = test::writtenPdf(*host.previewed(), set.dir.path(), "embryoflushing.pdf");
        QVERIFY(!pdf.empty());
        const QString text = test::pdfPageText(pdf, 1);
        VLK_VERIFY_SHOWS(text, QStringLiteral("Embryo Flushing Statistics"));
        // The eight counts stand in the order in which they are filled above, from NODEGEMB 1 to
        // NOCLRIGHT 6, and the line closes with NOFEMALES 1, EMBSTOCK 3 and the flag R.
        VLK_VERIFY_SHOWS(text, QStringLiteral("DAM-1 +SIRE-1 .*01/05/26 .*1 +2 +6 +9 +4 +2 +5 +6 .*1 +3 +R"));
        // The sums alternate between two lines. After the record count 2, this one holds the
        // doubled values of NODEGEMB, NOUSEEMB, NOGRADE1, NOCLRIGHT and NOFEMALES: 2, 12, 8, 12
        // and 2.
        VLK_VERIFY_SHOWS(text, QStringLiteral("Flushing Records Printed .: +2 +2 +12 +8 +12 +2"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("\\(Filtered Report; Biological Dam; Biological Sire; Embryo Category Rating;"));
        // The second line has the columns between those: NOUFOVUMS 2 x 2 = 4, NOEMBRYOS 2 x 9 =
        // 18, NOGRADE1M 2 x 2 = 4 and NOCLLEFT 2 x 5 = 10.
        VLK_VERIFY_SHOWS(text, QStringLiteral("4 +18 +4 +10"));
    }
};

VLK_QTEST_MAIN(EmbryoPrintsTest)
#include "embryoprints_test.moc"
