// The printed analyses on paper: a flock composition page and a group
// summary's totals, written to PDF and read back.
#include <QtTest>

#include <array>

#include "dictionary/generated/HDATA02A.h"
#include "dictionary/generated/HDATA02B.h"
#include "dictionary/generated/HDATA02D.h"
#include "dictionary/generated/HDATA03A.h"
#include "dictionary/generated/HDATA11A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/headlesshost.h"
#include "reports/analyses/fertilityanalysis.h"
#include "reports/analyses/flockbreedanalysis.h"
#include "reports/analyses/flockcomposition.h"
#include "reports/summaries/groupsummaries.h"
#include "reports/summaries/growthanalysismass.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "pdfreadback.h"
#include "ui/reportfonts.h"

using namespace vlk;
using namespace vlk::dict;

namespace {

// Each test inserts ready-made figures into the tables a report reads, prints through a headless
// host, writes the kept pages to a PDF and matches the text read back from it. The patterns are
// regular expressions: " +" spans the gap between two columns, and brackets and points are
// escaped. The figures are chosen so that a wrong base, a wrong weighting or a swapped column
// would print a different number. Today is fixed to keep the output the same from run to run.
const Date kAnalysesToday = Date::fromYmd(2026, 12, 19);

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
        // The females are the 120 theaves and 280 ewes given below; this 400 is the base of the
        // theaves' percentages.
        r.NOFEMALES = 400;
        r.NOMALES = 40;
        // The total comes first and the five classes after it: 5 + 10 + 10 + 3 + 2 = 30. The page
        // turns this round and prints the total last.
        r.NORAMS = {30, 5, 10, 10, 3, 2};
        r.NOTHEAVES = {120, 100, 10, 5, 3, 2};
        r.NOPREGTHEAVES = {30, 10, 15, 5};
        r.NOOPENTHEAVES = {4, 3, 2, 1};
        r.NOBARRTHEAVES = 6;
        r.AVGDILTHEAVES = 88;
        // Total first again, then three groups: 80 + 100 + 100 = 280. The dry and lactating ewes
        // below split each of them, 20 + 60 = 80 in the first and 30 + 70 = 100 in the other two.
        r.NOEWES = {280, 80, 100, 100};
        r.NODRYEWES = {80, 20, 30, 30};
        r.NOLACTEWES = {200, 60, 70, 70};
        r.NOLACTPREGEWES = {120, 30, 45, 45};
        // The five stages add up to the 200 lactating ewes, and those in the next line to the 60
        // of the first group.
        r.NOLACTSTAGE = {40, 40, 50, 50, 20};
        r.NO1LACTSTAGE = {10, 10, 20, 15, 5};
        r.AVGLACTEWEDL = {150, 140, 150, 160};
        r.AVGLACTNUMB = *Decimal::parse("2.4");
        // The overall average leads in the record but prints last, so the page reads 370, 360,
        // 358, 363.
        r.AVGILP = {363, 370, 360, 358};
        r.AVGAGE1STLAMB = *Decimal::parse("14.5");
        QCOMPARE(s->insert(), 0);
        reports::HeadlessReportHost host(ui::reportMeasure());
        QCOMPARE(reports::PrintFlockCompositionSummary(ctx, host, 0, "000", Date::fromYmd(2026, 10, 1), kAnalysesToday),
                 Response::Completed);
        const auto pdf = test::writtenPdf(*host.previewed(), set.dir.path(), "flockcomposition.pdf");
        QCOMPARE(test::pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        const QString text = test::pdfPageText(pdf, 1);
        VLK_VERIFY_SHOWS(text, QStringLiteral("Flock Composition Summary"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Flock Composition as on: +01/10/2026"));
        // Each class is a share of the 30 rams, 5 / 30 = 17 %, but the total is a share of the 40
        // males, 30 / 40 = 75 %.
        VLK_VERIFY_SHOWS(text, QStringLiteral("Number of Rams in the Flock +5 +17 +10 +33 +10 +33 +3 +10 +2 +7 +30 +75"));
        // Here classes and total alike are shares of the 400 females: 100 / 400 = 25 % and 120 /
        // 400 = 30 %. Halves round up, so 10 / 400 = 2.5 prints as 3 and 2 / 400 = 0.5 as 1.
        VLK_VERIFY_SHOWS(text, QStringLiteral("Number of Theaves in the Flock +100 +25 +10 +3 +5 +1 +3 +1 +2 +1 +120 +30"));
        // Lactating ewes are measured within their own group, 60 / 80 being 75 % but 60 / 280
        // printing as 21, so the base is all 280 ewes; 200 / 280 gives 71.
        VLK_VERIFY_SHOWS(text, QStringLiteral("Number of Lactating Ewes +60 +21 +70 +25 +70 +25 +200 +71"));
        // The base is the 200 lactating ewes in both pairs: 10 / 200 = 5 % for the first group and
        // 40 / 200 = 20 % for all.
        VLK_VERIFY_SHOWS(text, QStringLiteral("Lactation Stage - First 50 Days +10 +5 +40 +20"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Average Interlambing Period +370 +360 +358 +363"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Age at 1st Lambing \\(Months\\) +14\\.5"));
    }

    void aFertilityAnalysisReachesThePaper()
    {
        test::QtDataSet set("fertilityanalysispdf");
        DataContext& ctx = *set.ctx;
        auto h = ctx.access<HDATA02A>();
        h->clear();
        // The analysis number ties the records together: the group and heat spotter rows below
        // carry the same 3, and the print is asked for by it.
        h.rec().FERTNUMB = 3;
        h.rec().BRDCODE = "000";
        h.rec().SRTDATE = Date::fromYmd(2025, 10, 1);
        h.rec().ENDDATE = Date::fromYmd(2026, 9, 30);
        QCOMPARE(h->insert(), 0);
        const char* groups[] = {"Theaves", "Ewes", "Total Flock"};
        const std::uint32_t animals[] = {40, 160, 200};
        for (int g = 0; g < 3; ++g) {
            auto t = ctx.access<HDATA02B>();
            t->clear();
            t.rec().FERTNUMB = 3;
            // Sort values 1, 2 and 3 keep the groups in the order of the array, which the page
            // shows as columns from left to right: 40, 160, 200.
            t.rec().SORTFIELD = std::to_string(g + 1);
            t.rec().ANIMGRP = groups[g];
            t.rec().ANIMALS = animals[g];
            t.rec().SERVICES = animals[g] * 2;
            t.rec().TSPC = *Decimal::parse("1.85");
            // Agrees with the services per conception above: 100 / 1.85 = 54.05. The heat spotter
            // rows follow the same rule, 100 / 1.90 = 52.63.
            t.rec().PERPOSCON = *Decimal::parse("54.05");
            t.rec().LTCD = static_cast<std::uint16_t>(90 + g);
            t.rec().SERVMASS = *Decimal::parse("58.5");
            t.rec().SERVCS = *Decimal::parse("3.25");
            QCOMPARE(t->insert(), 0);
        }
        for (const char* code : {"JS", "PK"}) {
            auto o = ctx.access<HDATA02D>();
            o->clear();
            o.rec().FERTNUMB = 3;
            o.rec().IDENCODE = code;
            o.rec().SERVICES = 120;
            o.rec().EWESERV = 100;
            // 100 ewes out of 120 services is 83.33 %.
            o.rec().PEREWESERV = *Decimal::parse("83.33");
            o.rec().TSPC = *Decimal::parse("1.90");
            o.rec().PERPOSCON = *Decimal::parse("52.63");
            QCOMPARE(o->insert(), 0);
        }
        reports::HeadlessReportHost host(ui::reportMeasure());
        QCOMPARE(reports::PrintFlockFertilityAnalysis(ctx, host, 3, kAnalysesToday), Response::Completed);
        const auto pdf = test::writtenPdf(*host.previewed(), set.dir.path(), "fertilityanalysis.pdf");
        // The group columns fill the first page and the heat spotters start the second.
        QCOMPARE(test::pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
        const QString first = test::pdfPageText(pdf, 1);
        VLK_VERIFY_SHOWS(first, QStringLiteral("Analysis Period is from 01/10/2025 to 30/09/2026"));
        VLK_VERIFY_SHOWS(first, QStringLiteral("Number of Animals Serviced +40 +160 +200"));
        VLK_VERIFY_SHOWS(first, QStringLiteral("Flock Conception Rate \\(%\\) +54\\.05 +54\\.05 +54\\.05"));
        VLK_VERIFY_SHOWS(first, QStringLiteral("Average 1st Service Condition Score +3\\.25 +3\\.25 +3\\.25"));
        const QString second = test::pdfPageText(pdf, 2);
        VLK_VERIFY_SHOWS(second, QStringLiteral("Heat Spotter Analysis"));
        VLK_VERIFY_SHOWS(second, QStringLiteral("JS +120 +100 +83\\.33 .*1\\.90 .*52\\.63"));
        // No sire rows were inserted, and the section's heading must then stay away too.
        QVERIFY(!second.contains(QStringLiteral("Sire Analysis")));

        // A second host keeps the stipulations apart from the analysis pages already held by the
        // first.
        reports::HeadlessReportHost stipulations(ui::reportMeasure());
        QCOMPARE(reports::PrintFlockFertilityAnalStipulations(ctx, stipulations, 3, kAnalysesToday), Response::Completed);
        const auto page = test::writtenPdf(*stipulations.previewed(), set.dir.path(), "fertilitystipulations.pdf");
        VLK_VERIFY_SHOWS(test::pdfPageText(page, 1), QStringLiteral("percentage of the Animals \\(Ewes\\) Servised"));
    }

    void aFlockBreedAnalysisReachesThePaper()
    {
        test::QtDataSet set("flockbreedanalysispdf");
        DataContext& ctx = *set.ctx;
        auto a = ctx.access<HDATA11A>();
        a->clear();
        a.rec().ANANUMB = 1;
        a.rec().BRDCODE = "000";
        a.rec().LASTDATE = Date::fromYmd(2026, 11, 30);
        // The last figure of the row comes from this field and isn't added up from the others: the
        // page shows 70, 0, 0, 0 and then 250.
        a.rec().CNTEIHRD = 250;
        a.rec().CNT1LACE = 70;
        a.rec().PEREL = *Decimal::parse("72.00");
        // Fills only the last of three columns; the two left unset print as 0.0, not as blanks.
        a.rec().SEVCONFEM = *Decimal::parse("1.8");
        QCOMPARE(a->insert(), 0);
        reports::HeadlessReportHost host(ui::reportMeasure());
        QCOMPARE(reports::PrintFlockBreedAnalysisSummary(ctx, host, 0, "000", Date::fromYmd(2026, 11, 30), kAnalysesToday),
                 Response::Completed);
        const auto pdf = test::writtenPdf(*host.previewed(), set.dir.path(), "flockbreedanalysis.pdf");
        VLK_VERIFY_SHOWS(test::pdfPageText(pdf, 1),
                         QStringLiteral("Number of Ewes in Flock \\(Lactating and Dry\\) +70 +0 +0 +0 +250"));
        VLK_VERIFY_SHOWS(test::pdfPageText(pdf, 2), QStringLiteral("Services per Conception +0\\.0 +0\\.0 +1\\.8"));
    }

    void aTwoGroupGrowthAnalysisReachesThePaper()
    {
        test::QtDataSet set("growthanalysispdf");
        DataContext& ctx = *set.ctx;
        // One weighed animal: adg is the daily gain in grams, and gain and days are the mass
        // gained since the previous weighing and the days it took.
        struct Animal {
            const char* group;
            const char* iden;
            const char* latest;
            std::int16_t adg;
            const char* gain;
            std::uint16_t days;
        };
        // Each daily gain fits its own row: 3.0 kg in 30 days is 100 g, 1.0 kg in 20 days is 50 g,
        // and -0.6 kg in 30 days is -20 g. The two animals of PG1 have different numbers of days
        // so that a weighted average differs from a plain one.
        const Animal animals[] = {{"PG1", "ZA-0001-26", "30.5", 100, "3.0", 30},
                                  {"PG1", "ZA-0002-26", "28.2", 50, "1.0", 20},
                                  {"PG2", "ZA-0003-26", "41.0", -20, "-0.6", 30}};
        for (const Animal& a : animals) {
            auto w = ctx.access<WRKTAB02>();
            w->clear();
            auto& r = w.rec();
            // Group before identity, so the animals of one group lie together and in order of
            // identity within it.
            r.STRSORT = std::string(a.group) + a.iden;
            // The break value changes from PG1 to PG2, which closes the first group's averages and
            // count and puts the second on a new page.
            r.GRPBREAK = r.PRODGROUP = a.group;
            r.IDENNUMB = a.iden;
            r.AGE = "5m";
            r.AGEDAYS = 150;
            r.BRTMASS = *Decimal::parse("4.2");
            r.LASTWMDATE = Date::fromYmd(2026, 12, 1);
            r.LSTWGHTYPE = "W1";
            r.LASTMASS = *Decimal::parse(a.latest);
            r.ADG = a.adg;
            r.DMGAINPRV = *Decimal::parse(a.gain);
            r.DMGDAYSPRV = a.days;
            QCOMPARE(w->insert(), 0);
        }
        // Only the flag at index 5 is set, and the filter line names it as Prod Group.
        const std::array<std::uint8_t, 7> flags{0, 0, 0, 0, 0, 1, 0};
        reports::GrowthAnalysisFilter filter;
        filter.flags = flags;
        reports::HeadlessReportHost host(ui::reportMeasure());
        QCOMPARE(reports::PrintGrowthAnalysisMass(ctx, host, filter, kAnalysesToday), Response::Completed);
        const auto pdf = test::writtenPdf(*host.previewed(), set.dir.path(), "growthanalysis.pdf");
        QCOMPARE(test::pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
        const QString first = test::pdfPageText(pdf, 1);
        VLK_VERIFY_SHOWS(first, QStringLiteral("Filter Options: Prod Group"));
        VLK_VERIFY_SHOWS(first, QStringLiteral("ZA-0001-26 .*PG1 .*5m +4\\.2 +01/12/26 +W1 +30\\.5 +100"));
        // The daily gain is total gain over total days, (3.0 + 1.0) / (30 + 20) = 80 g, where the
        // mean of 100 and 50 would be 75. The mass is a plain mean, (30.5 + 28.2) / 2 = 29.35,
        // printed as 29.4.
        VLK_VERIFY_SHOWS(first, QStringLiteral("Averages \\.: +5m +4\\.2 +29\\.4 +80"));
        VLK_VERIFY_SHOWS(first, QStringLiteral("Number of Animals \\.: +2"));
        const QString second = test::pdfPageText(pdf, 2);
        // With one animal the averages repeat its own figures, and the negative gain keeps its
        // sign. It also shows that the sums start afresh for each group.
        VLK_VERIFY_SHOWS(second, QStringLiteral("Averages \\.: +5m +4\\.2 +41\\.0 +-20"));
        VLK_VERIFY_SHOWS(second, QStringLiteral("Number of Animals \\.: +1"));
    }

    void theWhereisSummaryTotalsReachThePaper()
    {
        test::QtDataSet set("whereissummarypdf");
        DataContext& ctx = *set.ctx;
        // Lactating ewes and the sum of their days: averages of 1000 / 10 = 100 and 1500 / 30 =
        // 50.
        const std::pair<std::uint16_t, std::uint32_t> rows[] = {{10, 1000}, {30, 1500}};
        int n = 0;
        for (const auto& [lactating, days] : rows) {
            auto w = ctx.access<WRKTAB02>();
            w->clear();
            // The counter goes up before it is used, so the codes are W01 and W02, and the
            // description below takes the same number.
            w.rec().STRSORT = w.rec().PRODGROUP = "W0" + std::to_string(++n);
            w.rec().PGDESC = "Camp " + std::to_string(n);
            w.rec().ANIMNUMB = lactating;
            w.rec().ANIMLACTAT = lactating;
            w.rec().SUMDL = days;
            w.rec().AVGDL = static_cast<std::uint16_t>(days / lactating);
            QCOMPARE(w->insert(), 0);
        }
        reports::HeadlessReportHost host(ui::reportMeasure());
        QCOMPARE(reports::PrintWhereisAnimalSummary(ctx, host, kAnalysesToday), Response::Completed);
        const auto pdf = test::writtenPdf(*host.previewed(), set.dir.path(), "whereissummary.pdf");
        const QString text = test::pdfPageText(pdf, 1);
        VLK_VERIFY_SHOWS(text, QStringLiteral("W01 +Camp 1 +10 +10 +0 +100"));
        // The days are averaged over all the ewes, 2500 / 40 = 62.5, printed as 63; the mean of
        // the two rows' averages would be 75.
        VLK_VERIFY_SHOWS(text, QStringLiteral("Totals & Averages \\.: +40 +40 +63"));
    }

    // A code of a large flock: its lactating and pregnant counts past
    // 65,535 print whole on its row and on the flock's line, whose mass
    // average weighs each code by all its weighed ewes.
    void theWhereisSummaryPrintsCountsPast65535Whole()
    {
        test::QtDataSet set("whereissummarylargepdf");
        DataContext& ctx = *set.ctx;
        // In order: animals, lactating, pregnant, weighed and average mass. Four counts of the
        // first row are beyond 16 bits, and the second row is small so that its weight in the
        // average can be seen.
        const std::array<std::uint32_t, 5> rows[] = {{100000, 100000, 99000, 70000, 50}, {40, 40, 1000, 40, 30}};
        int n = 0;
        for (const auto& [animals, lactating, pregnant, weighed, mass] : rows) {
            auto w = ctx.access<WRKTAB02>();
            w->clear();
            w.rec().STRSORT = w.rec().PRODGROUP = "W0" + std::to_string(++n);
            w.rec().PGDESC = "Camp " + std::to_string(n);
            w.rec().ANIMNUMB = animals;
            w.rec().ANIMLACTAT = lactating;
            w.rec().ANIMPREG = pregnant;
            w.rec().CNTMASS = weighed;
            // Widened to 64 bits before multiplying, so the product isn't held to the 32 bits of
            // its factors: 70,000 x 50 = 3,500,000.
            w.rec().SUMMASS = Decimal::fromInt(std::int64_t{weighed} * mass);
            w.rec().AVGMASS = Decimal::fromInt(mass);
            QCOMPARE(w->insert(), 0);
        }
        reports::HeadlessReportHost host(ui::reportMeasure());
        QCOMPARE(reports::PrintWhereisAnimalSummary(ctx, host, kAnalysesToday), Response::Completed);
        const auto pdf = test::writtenPdf(*host.previewed(), set.dir.path(), "whereissummarylarge.pdf");
        const QString text = test::pdfPageText(pdf, 1);
        VLK_VERIFY_SHOWS(text, QStringLiteral("W01 +Camp 1 +100,000 +100,000 +99,000"));
        // The mass is (3,500,000 + 1,200) / 70,040 = 49.99, printed as 50.0; an unweighted mean of
        // 50 and 30 would be 40.0. The pregnant count is 99,000 + 1,000 = 100,000.
        VLK_VERIFY_SHOWS(text, QStringLiteral("Totals & Averages \\.: +100,040 +100,040 +100,000 +50\\.0"));
    }
};

// As the class is declared in this .cpp file, the moc include must follow it.
VLK_QTEST_MAIN(AnalysesPdfTest)
#include "analysespdf_test.moc"
