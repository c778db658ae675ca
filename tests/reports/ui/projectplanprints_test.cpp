// A project plan on paper: its activities, the stock rows of a stock-control
// activity and the costed summaries, laid out with the kit's fonts, written
// to PDF and read back.
#include <QtTest>

#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02C.h"
#include "dictionary/generated/GUSER16A.h"
#include "dictionary/generated/GUSER16B.h"
#include "dictionary/generated/GUSER20A.h"
#include "dictionary/generated/GUSER20B.h"
#include "dictionary/generated/GUSER20C.h"
#include "dictionary/generated/GUSER20F.h"
#include "dictionary/generated/GUSER20G.h"
#include "reportengine/headlesshost.h"
#include "reports/plans/projectplanprints.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "pdfreadback.h"
#include "ui/reportfonts.h"

using namespace vlk;
using namespace vlk::dict;

namespace {

Decimal dec(const char* text, int places)
{
    return Decimal::parse(text)->rounded(places);
}

template <class Table, class Fill>
void add(DataContext& ctx, Fill fill)
{
    auto t = ctx.access<Table>();
    t->clear();
    fill(t.rec());
    QCOMPARE(t->insert(), 0);
}

}  // namespace

class ProjectPlanPrintsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void aProjectPlanReachesThePaper()
    {
        test::QtDataSet set("projectplanpdf");
        DataContext& ctx = *set.ctx;
        add<GUSER16A>(ctx, [](auto& r) {
            r.MATNUMB = 901;
            r.MATCODE = "MAIZE";
            r.MATDESC = "Maize meal";
        });
        add<GUSER16B>(ctx, [](auto& r) {
            r.MATNUMB = 901;
            r.COSTDATE = Date::fromYmd(2026, 9, 1);
            r.COSTTON = dec("2400.00", 2);
        });
        add<GUSER02B>(ctx, [](auto& r) {
            r.DPENNUMB = 901;
            r.DPENCODE = "DRN1";
            r.DPENDESC = "Broad-spectrum drench";
        });
        add<GUSER02C>(ctx, [](auto& r) {
            r.DPENNUMB = 901;
            r.PURDATE = Date::fromYmd(2026, 9, 1);
            r.UNITPRICE = dec("1.2350", 4);
        });
        add<GUSER20A>(ctx, [](auto& r) {
            r.PROJNUMB = 7;
            r.PROJCODE = "ILS26";
            r.PROJNAME = "Autumn lambing";
            r.ANTLAMPERC = dec("150.00", 2);
            r.NUTORDDAYS = 14;
            r.HTHORDDAYS = 7;
            r.MATEPERIOD = 34;
            r.RESTPERIOD = 60;
            r.STRDATE = Date::fromYmd(2026, 12, 1);
        });
        add<GUSER20B>(ctx, [](auto& r) {
            r.PROJNUMB = 7;
            r.ACTNUMB = dec("1.00", 2);
            r.ACTDESC = "Flush the ewes";
            r.ACTDATE = Date::fromYmd(2027, 1, 10);
            r.ACTCOMP = 1;
            r.Remark = "Two weeks before the rams go in; weigh a sample of twenty ewes first and keep the "
                       "flushing ration up until the rams come out again.";
        });
        add<GUSER20C>(ctx, [](auto& r) {
            r.PROJNUMB = 7;
            r.ACTNUMB = dec("1.00", 2);
            r.MATNUMB = 901;
            r.GRANIMDAY = 300;
            r.DURATION = 21;
            r.GENDER = "1";
        });
        add<GUSER20B>(ctx, [](auto& r) {
            r.PROJNUMB = 7;
            r.ACTNUMB = dec("2.00", 2);
            r.ACTDESC = "Stock Control Activity";
            r.ACTDATE = Date::fromYmd(2026, 12, 20);
        });
        add<GUSER20F>(ctx, [](auto& r) {
            r.PROJNUMB = 7;
            r.ACTNUMB = dec("2.00", 2);
            r.MATNUMB = 901;
            r.STOCKREQ = dec("1250.000", 3);
        });
        add<GUSER20G>(ctx, [](auto& r) {
            r.PROJNUMB = 7;
            r.ACTNUMB = dec("2.00", 2);
            r.DPENNUMB = 901;
            r.STOCKREQ = dec("40.0", 1);
        });
        reports::HeadlessReportHost host(ui::reportMeasure());
        QCOMPARE(reports::Print_ILS_ProjectPlan(ctx, host, 7, Date::fromYmd(2026, 12, 19)), Response::Completed);
        QVERIFY(host.previewed().has_value());
        const auto pdf = test::writtenPdf(*host.previewed(), set.dir.path(), "projectplan.pdf");
        QVERIFY(!pdf.empty());
        QCOMPARE(test::pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
        const QString plan = test::pdfPageText(pdf, 1);
        VLK_VERIFY_SHOWS(plan, QStringLiteral("Intensive Lambing System Project Plan Information"));
        VLK_VERIFY_SHOWS(plan, QStringLiteral("ILS26 +Autumn lambing +150.00 +14 +7 +34 +60"));
        VLK_VERIFY_SHOWS(plan, QStringLiteral("1.00 +Flush the ewes +10/01/2027 +1"));
        VLK_VERIFY_SHOWS(plan, QStringLiteral("Remark .: +Two weeks before the rams go in"));
        VLK_VERIFY_SHOWS(plan, QStringLiteral("Maize meal +300 +21 +Ewes"));
        VLK_VERIFY_SHOWS(plan, QStringLiteral("MAIZE +Maize meal +1,250.000"));
        VLK_VERIFY_SHOWS(plan, QStringLiteral("DRN1 +Broad-spectrum drench +40.0"));
        const QString summary = test::pdfPageText(pdf, 2);
        VLK_VERIFY_SHOWS(summary, QStringLiteral("MAIZE +Maize meal +1,250.000 +3,000.00"));
        VLK_VERIFY_SHOWS(summary, QStringLiteral("DRN1 +Broad-spectrum drench +40.0 +49.40"));
    }
};

VLK_QTEST_MAIN(ProjectPlanPrintsTest)
#include "projectplanprints_test.moc"
