// The printed analyses on paper: a flock composition page and a group
// summary's totals, written to PDF and read back.
#include <QtTest>

#include "dictionary/generated/HDATA03A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/headlesshost.h"
#include "reports/flockcomposition.h"
#include "reports/groupsummaries.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "pdfreadback.h"
#include "ui/reportfonts.h"

using namespace vlk;
using namespace vlk::dict;

namespace {

const Date kToday = Date::fromYmd(2026, 12, 19);

}  // namespace

class AnalysesPdfTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void theFlockCompositionPageReachesThePaper()
    {
        test::QtDataSet set("flockcompositionpdf");
        DataContext& ctx = *set.ctx;
        auto s = ctx.access<HDATA03A>();
        s->clear();
        auto& r = s.rec();
        r.COMPNUMB = 1;
        r.BRDCODE = "000";
        r.COMPDATE = Date::fromYmd(2026, 10, 1);
        r.NOFEMALES = 400;
        r.NOMALES = 40;
        r.NORAMS = {30, 5, 10, 10, 3, 2};
        r.NOTHEAVES = {120, 100, 10, 5, 3, 2};
        r.NOPREGTHEAVES = {30, 10, 15, 5};
        r.NOOPENTHEAVES = {4, 3, 2, 1};
        r.NOBARRTHEAVES = 6;
        r.AVGDILTHEAVES = 88;
        r.NOEWES = {280, 80, 100, 100};
        r.NODRYEWES = {80, 20, 30, 30};
        r.NOLACTEWES = {200, 60, 70, 70};
        r.NOLACTPREGEWES = {120, 30, 45, 45};
        r.NOLACTSTAGE = {40, 40, 50, 50, 20};
        r.NO1LACTSTAGE = {10, 10, 20, 15, 5};
        r.AVGLACTEWEDL = {150, 140, 150, 160};
        r.AVGLACTNUMB = *Decimal::parse("2.4");
        r.AVGILP = {363, 370, 360, 358};
        r.AVGAGE1STLAMB = *Decimal::parse("14.5");
        QCOMPARE(s->insert(), 0);
        reports::HeadlessReportHost host(ui::reportMeasure());
        QCOMPARE(reports::PrintFlockCompositionSummary(ctx, host, 0, "000", Date::fromYmd(2026, 10, 1), kToday),
                 Response::Completed);
        const auto pdf = test::writtenPdf(*host.previewed(), set.dir.path(), "flockcomposition.pdf");
        QCOMPARE(test::pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        const QString text = test::pdfPageText(pdf, 1);
        VLK_VERIFY_SHOWS(text, QStringLiteral("Flock Composition Summary"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Flock Composition as on: +01/10/2026"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Number of Rams in the Flock +5 +17 +10 +33 +10 +33 +3 +10 +2 +7 +30 +75"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Number of Theaves in the Flock +100 +25 +10 +3 +5 +1 +3 +1 +2 +1 +120 +30"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Number of Lactating Ewes +60 +21 +70 +25 +70 +25 +200 +71"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Lactation Stage - First 50 Days +10 +5 +40 +20"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Average Interlambing Period +370 +360 +358 +363"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Age at 1st Lambing \\(Months\\) +14\\.5"));
    }

    void theWhereisSummaryTotalsReachThePaper()
    {
        test::QtDataSet set("whereissummarypdf");
        DataContext& ctx = *set.ctx;
        const std::pair<std::uint16_t, std::uint32_t> rows[] = {{10, 1000}, {30, 1500}};
        int n = 0;
        for (const auto& [lactating, days] : rows) {
            auto w = ctx.access<WRKTAB02>();
            w->clear();
            w.rec().STRSORT = w.rec().PRODGROUP = "W0" + std::to_string(++n);
            w.rec().PGDESC = "Camp " + std::to_string(n);
            w.rec().ANIMNUMB = lactating;
            w.rec().ANIMLACTAT = lactating;
            w.rec().SUMDL = days;
            w.rec().AVGDL = static_cast<std::uint16_t>(days / lactating);
            QCOMPARE(w->insert(), 0);
        }
        reports::HeadlessReportHost host(ui::reportMeasure());
        QCOMPARE(reports::PrintWhereisAnimalSummary(ctx, host, kToday), Response::Completed);
        const auto pdf = test::writtenPdf(*host.previewed(), set.dir.path(), "whereissummary.pdf");
        const QString text = test::pdfPageText(pdf, 1);
        VLK_VERIFY_SHOWS(text, QStringLiteral("W01 +Camp 1 +10 +10 +0 +100"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Totals & Averages \\.: +40 +40 +63"));
    }
};

VLK_QTEST_MAIN(AnalysesPdfTest)
#include "analysespdf_test.moc"
