// The monthly flock/breed analysis: its dates from the argument, the catch-up
// of a year's months, and a compile of a small flock whose females, services,
// heats, lambings, culls and deaths are worked out by hand, replaced whole on
// a second compile of the month; several months compiled at once.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "analyses/breedanalysiscompile.h"
#include "analyses/breedingfixture.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/HDATA11A.h"
#include "runtime/recordio.h"

namespace vlk::analyses {
namespace {

using namespace vlk::dict;

Date d(int y, int m, int day) { return Date::fromYmd(y, m, day); }

TEST(BreedAnalysisDates, MonthBeforeTheArgument)
{
    struct Case {
        Date argument, first, last, year, previousFirst, previousLast;
        int days;
    };
    const Case cases[] = {
        {d(2024, 1, 15), d(2023, 12, 1), d(2023, 12, 31), d(2023, 1, 1), d(2023, 9, 1), d(2023, 9, 30), 31},
        {d(2024, 1, 31), d(2023, 12, 1), d(2023, 12, 31), d(2023, 1, 1), d(2023, 9, 1), d(2023, 9, 30), 31},
        {d(2024, 4, 1), d(2024, 3, 1), d(2024, 3, 31), d(2023, 4, 1), d(2023, 12, 1), d(2023, 12, 31), 31},
        {d(2024, 3, 10), d(2024, 2, 1), d(2024, 2, 29), d(2023, 3, 1), d(2023, 11, 1), d(2023, 11, 30), 29},
    };
    for (const Case& c : cases) {
        const BreedAnalysisDates got = breedAnalysisDates(c.argument);
        EXPECT_EQ(got.monthFirst, c.first) << c.argument.count();
        EXPECT_EQ(got.last, c.last) << c.argument.count();
        EXPECT_EQ(got.yearFirst, c.year) << c.argument.count();
        EXPECT_EQ(got.previousFirst, c.previousFirst) << c.argument.count();
        EXPECT_EQ(got.previousLast, c.previousLast) << c.argument.count();
        EXPECT_EQ(got.days, c.days) << c.argument.count();
    }
}

TEST(BreedAnalysisCatchUp, ThirteenMonthsDayCutToTheMonth)
{
    const std::vector<Date> want = {d(2023, 3, 31), d(2023, 4, 30), d(2023, 5, 31),  d(2023, 6, 30), d(2023, 7, 31),
                                    d(2023, 8, 31), d(2023, 9, 30), d(2023, 10, 31), d(2023, 11, 30), d(2023, 12, 31),
                                    d(2024, 1, 31), d(2024, 2, 29), d(2024, 3, 31)};
    EXPECT_EQ(breedAnalysisCatchUpDates(d(2024, 3, 31)), want);
    const std::vector<Date> analysed = [&] {
        std::vector<Date> out;
        for (const Date a : want) out.push_back(breedAnalysisDates(a).last);
        return out;
    }();
    EXPECT_EQ(analysed.front(), d(2023, 2, 28));
    EXPECT_EQ(analysed[11], d(2024, 1, 31));
    EXPECT_EQ(analysed.back(), d(2024, 2, 29));
}

class BreedAnalysisCompileTest : public test::BreedingTest {
protected:
    const Date argument = d(2024, 1, 15);   // December 2023

    void SetUp() override
    {
        BreedingTest::SetUp();
        addFlock(1, "Hill Flock");
        addFlock(2, "Low Flock");
        auto p = ctx().access<HDATA01B>();
        p->clear();
        p.rec().HRDNUMB = 1;
        p.rec().BRDCODE = "DOR";
        ASSERT_EQ(p->fetch(HDHBT::FLKNUMBBRDCODEK), 0);
        p.rec().DAYSPD1 = 35;   // the service period 26/09/2023 to 26/10/2023
        p.rec().MINVWP = 40;
        ASSERT_EQ(p->update(), 0);
    }
    void ewe(std::uint32_t n, std::uint16_t lactation, Date lambed, bool pregnant = false, Date expected = Date())
    {
        addAnimal(n, "EWE-" + std::to_string(n), "001", d(2019, 1, 1));
        changeAnimal(n, [&](ADAMD::Record& a) {
            a.LACTNUMB = lactation;
            a.LASTCALFDATE = lambed;
            a.LACTSTATUS = 1;
            a.PREGSTATUS = pregnant ? 1 : 0;
            a.EXPCALFDATE = expected;
        });
    }
    void leave(std::uint32_t n, const std::string& status, Date out)
    {
        changeAnimal(n, [&](ADAMD::Record& a) {
            a.INHRDSTATUS = codeNumber("CANC", status);
            a.OUTDATE = out;
        });
    }
    void mating(std::uint32_t n, std::uint16_t lactation, Date date, Date pd = Date(), bool positive = false)
    {
        addCycle(n, lactation, date, Time(), "001", [&](ADOES::Record& r) {
            r.MATDATE = date;
            r.PDDATE = pd;
            r.PDRESULT = positive ? 1 : 0;
        });
    }
    void weighing(std::uint32_t n, Date date, std::int64_t tenthsOfKg)
    {
        add<ADGRW01A>([&](ADAWS::Record& w) {
            w.ANIMNUMB = n;
            w.MEASDATE = date;
            w.WEIGHT = Decimal::fromUnits(tenthsOfKg, 1);
        });
    }
    std::vector<HDHBA::Record> records() { return rowsOf<HDATA11A>(HDHBA::ANANUMBK); }
};

TEST_F(BreedAnalysisCompileTest, SmallFlockWorkedByHand)
{
    // E1: 2nd lactation, lambed in the month, one lamb of two stillborn.
    ewe(1, 2, d(2023, 12, 10));
    addLambing(1, 1, d(2023, 12, 10), 0, "001", 0, 2);
    addLambing(2, 1, d(2023, 12, 10), 0, "001", 0, 2);
    changeLambing(1, [&](ADREP::Record& r) {
        r.DAMDRY = 60;
        r.DAMICP = 380;
        r.BRTSTATUS = codeNumber("BRSC", "001");
    });
    changeLambing(2, [&](ADREP::Record& r) {
        r.DAMDRY = 60;
        r.DAMICP = 380;
        r.BRTSTATUS = codeNumber("BRSC", "021");
    });
    add<ADGRW01A>([&](ADAWS::Record& w) {
        w.ANIMNUMB = 1;
        w.MEASDATE = d(2023, 12, 20);
        w.WEIGHT = Decimal::fromUnits(600, 1);
    });
    // E2: 3rd lactation, served in the service period and found in lamb on
    // the last vet visit.
    ewe(2, 3, d(2023, 6, 1), true, d(2024, 4, 1));
    mating(2, 3, d(2023, 10, 20), d(2023, 11, 30), true);
    // E3: a heat 42 days after her mating and a resorption, both in the
    // service period; E4: a heat 41 days after hers.
    ewe(3, 2, d(2023, 5, 1));
    mating(3, 2, d(2023, 8, 15));
    addCycle(3, 2, d(2023, 9, 26), Time(), "001");
    addCycle(3, 2, d(2023, 10, 5), Time(), "004");
    ewe(4, 2, d(2023, 5, 1));
    mating(4, 2, d(2023, 8, 16));
    addCycle(4, 2, d(2023, 9, 26), Time(), "001");
    // Theaves: 364 days old, and one reaching 487 days in the month unserved.
    addAnimal(5, "THEAVE-5", "001", d(2023, 1, 1));
    addAnimal(6, "THEAVE-6", "001", d(2022, 8, 28));
    // Not counted: born after the month, culled in it; counted: culled after it.
    addAnimal(7, "LATE-7", "001", d(2024, 1, 2));
    ewe(8, 4, d(2022, 3, 1));
    leave(8, "013", d(2023, 12, 15));
    ewe(9, 1, d(2023, 3, 1));
    changeAnimal(9, [](ADAMD::Record& a) { a.LACTSTATUS = 0; });
    leave(9, "013", d(2024, 1, 5));
    // A theave that died at 19 days.
    addAnimal(10, "DEAD-10", "001", d(2023, 12, 1));
    leave(10, "011", d(2023, 12, 20));
    // Flock 2: a theave only.
    addAnimal(11, "THEAVE-11", "001", d(2023, 6, 1));
    changeAnimal(11, [](ADAMD::Record& a) { a.HRDNUMB = 2; });
    // A ram counts nowhere.
    addAnimal(12, "RAM-12", "002", d(2020, 1, 1));

    progress.keepTexts();
    ASSERT_EQ(CmpFlockBreedAnalysisSummary(ctx(), argument, progress), 2u);
    EXPECT_EQ(progress.textsKept(),
              (std::vector<std::string>{"Compile the Analysis Dates...", "Gather Statistics of Active Animals...",
                                        "Gather Statistics of Culled Animals...",
                                        "Gather Statistics of Mortalities...",
                                        "Calculate Percentages & Averages..."}));
    auto rs = records();
    ASSERT_EQ(rs.size(), 2u);
    const HDHBA::Record& r = rs[0].HRDNUMB == 1 ? rs[0] : rs[1];
    const HDHBA::Record& t = rs[0].HRDNUMB == 1 ? rs[1] : rs[0];
    EXPECT_EQ(r.MFSTDATE, d(2023, 12, 1));
    EXPECT_EQ(r.LASTDATE, d(2023, 12, 31));
    EXPECT_EQ(r.VWP, 40u);
    EXPECT_EQ(r.LASTVETDATE, d(2023, 11, 30));
    EXPECT_EQ(r.PRVVETDATE, Date());
    EXPECT_EQ(r.SPENDDATE, d(2023, 10, 26));
    EXPECT_EQ(r.SPSTRDATE, d(2023, 9, 26));

    EXPECT_EQ(r.CNTFEMANIM, 7u);
    EXPECT_EQ(r.CNTEIHRD, 5u);
    EXPECT_EQ(r.CNTT, 2u);
    EXPECT_EQ(r.CNTEL, 4u);
    EXPECT_EQ(r.CNTPRGEL, 1u);
    EXPECT_EQ(r.CNTOPNEL, 3u);
    // E9, not lactating, is dry: the open and pregnant ewes add up to the ewes.
    EXPECT_EQ(r.CNTDE, 1u);
    EXPECT_EQ(r.CNTOPNDE, 1u);
    EXPECT_EQ(r.CNTPRGDE, 0u);
    EXPECT_EQ(r.CNTPRGEIHRD, 1u);
    EXPECT_EQ(r.CNTOPNEIHRD, 4u);
    EXPECT_EQ(r.CNTOPNEIHRD + r.CNTPRGEIHRD, r.CNTEIHRD);
    EXPECT_EQ(r.PERED.toString(), "14.29");
    EXPECT_EQ(r.CNT1LACE, 1u);
    EXPECT_EQ(r.CNT2LACE, 3u);
    EXPECT_EQ(r.CNT3LACE, 1u);
    EXPECT_EQ(r.SUMDLLSTDAY, 21u + 213u + 244u + 244u);
    EXPECT_EQ(r.AVGDLLASTD, 181u);   // 180.5

    // The theaves' ages.
    EXPECT_EQ(r.CNTT271T365, 1u);
    EXPECT_EQ(r.CNTT181T365, 1u);
    EXPECT_EQ(r.CNTT0T365, 1u);
    EXPECT_EQ(r.CNTT365P, 1u);
    EXPECT_EQ(r.CNTOPNT365P, 1u);
    EXPECT_EQ(r.CNTT16MTHAM, 1u);
    EXPECT_EQ(r.CNTTNSEV16MTH, 1u);

    // The service period: E2's service, in lamb; E3's two resorptions, not E4's heat.
    EXPECT_EQ(r.CNTE1SEVSP, 1u);
    EXPECT_EQ(r.CNTEPRG1SEVSP, 1u);
    EXPECT_EQ(r.SUMEL1SEVSP, 141u);
    EXPECT_EQ(r.AVGDL1SEVSP, 141u);
    EXPECT_EQ(r.CNTNUMBSEVSPE, 1u);
    EXPECT_EQ(r.CNTNUMBPRGPSE, 1u);
    EXPECT_EQ(r.CNTEPDLVV, 1u);
    EXPECT_EQ(r.CNTFEMPDLVV, 1u);
    EXPECT_EQ(r.CNTNUMBRPTSME, 2u);
    EXPECT_EQ(r.PERRPTE.toString(), "200.00");
    EXPECT_EQ(r.SEVCONE.toString(), "1.0");
    EXPECT_EQ(r.SUMILPEXPLAMPRGE, 305u);
    EXPECT_EQ(r.SUMOPNDAYECONFPRG, 141u);

    // The month's lambing.
    EXPECT_EQ(r.CNTLAMAM, 1u);
    EXPECT_EQ(r.CNT2LACLAMAM, 1u);
    EXPECT_EQ(r.CNTSBRSAM, 1u);
    EXPECT_EQ(r.PERSBRS.toString(), "100.00");
    EXPECT_EQ(r.AVGDC2LAC, 60u);
    EXPECT_EQ(r.AVGILP2PLAC, 380u);
    EXPECT_EQ(r.AVGMASS2LACE.toString(), "60.0");

    // Days of the month: ewes lactating 31 × 3 + 22 (E1 from the 10th)
    // = 115 / 31; dry E1's 9 days and E9's 31 = 40 / 31; E2 in lamb throughout.
    EXPECT_EQ(r.CALAVGELAM, 4u);
    EXPECT_EQ(r.CALAVG1LACELAM, 0u);
    EXPECT_EQ(r.CALAVGDEAM, 1u);
    EXPECT_EQ(r.CALAVGFEMILAMAM, 1u);
    EXPECT_EQ(r.PERPRGFEM.toString(), "25.00");
    EXPECT_EQ(r.PERT.toString(), "28.57");

    // Culls and deaths.
    EXPECT_EQ(r.CNTECULLAM, 1u);
    EXPECT_EQ(r.CNTECULLPRVY, 1u);
    EXPECT_EQ(r.SUMLACNUMBCULLEAM, 4u);
    EXPECT_EQ(r.PERECULL.toString(), "240.00");
    EXPECT_EQ(r.AVGNUMBLACCULLAM.toString(), "4.0");
    EXPECT_EQ(r.CNTTMORAM, 1u);
    EXPECT_EQ(r.CNTTMORAM11T20, 1u);

    // Flock 2's theave: counted, with no vet visit, percentages or averages.
    EXPECT_EQ(t.CNTFEMANIM, 1u);
    EXPECT_EQ(t.CNTT, 1u);
    EXPECT_EQ(t.LASTVETDATE, Date());
    EXPECT_EQ(t.SPENDDATE, Date());
    EXPECT_EQ(t.PERT.toString(), "0.00");

    // A second compile of the month leaves one set, newly numbered.
    ASSERT_EQ(CmpFlockBreedAnalysisSummary(ctx(), d(2024, 1, 31), progress), 2u);
    rs = records();
    ASSERT_EQ(rs.size(), 2u);
    EXPECT_EQ(rs[0].ANANUMB, 3u);
    EXPECT_EQ(rs[1].ANANUMB, 4u);
    // Another month stands beside it.
    ASSERT_EQ(CmpFlockBreedAnalysisSummary(ctx(), d(2023, 12, 1), progress), 2u);
    EXPECT_EQ(records().size(), 4u);
}

// A first-lactation ewe whose lambing lies after the month is a theave of
// it, in no age band, her services a ewe's; a lambing at 731 days of age is
// not over 24 months, one at 732 is.
TEST_F(BreedAnalysisCompileTest, LateFirstLambingAndTheTwentyFourMonths)
{
    const Date last = d(2023, 12, 31);
    ewe(1, 1, d(2024, 1, 10));
    changeAnimal(1, [&](ADAMD::Record& a) { a.BRTDATE = d(2022, 6, 1); });
    mating(1, 1, d(2023, 10, 1));
    ewe(2, 1, d(2023, 12, 5));
    changeAnimal(2, [&](ADAMD::Record& a) { a.BRTDATE = d(2023, 12, 5).addDays(-731); });
    ewe(3, 1, d(2023, 12, 6));
    changeAnimal(3, [&](ADAMD::Record& a) { a.BRTDATE = d(2023, 12, 6).addDays(-732); });
    addCycle(2, 1, d(2023, 11, 30), Time(), "001", [](ADOES::Record& r) {   // the vet visit of the flock
        r.PDDATE = d(2023, 11, 30);
    });
    ASSERT_EQ(CmpFlockBreedAnalysisSummary(ctx(), argument, progress), 1u);
    const HDHBA::Record r = records().front();
    EXPECT_EQ(r.LASTDATE, last);
    EXPECT_EQ(r.CNTT, 1u);
    EXPECT_EQ(r.CNTT365P, 1u);
    EXPECT_EQ(r.CNTPRGT365P, 1u);
    EXPECT_EQ(r.CNTT271T365 + r.CNTT181T365 + r.CNTT0T365, 0u);
    EXPECT_EQ(r.CNTEIHRD, 2u);
    EXPECT_EQ(r.CNTNUMBSEVSPE, 1u);   // her service, in the period 26/09 to 26/10
    EXPECT_EQ(r.CNTNUMBSEVSPT, 0u);
    EXPECT_EQ(r.CNT1LACLAMAM, 2u);
    EXPECT_EQ(r.CNT1LACLAM24PAM, 1u);
    EXPECT_EQ(r.PERTLAM24MTHP.toString(), "50.00");
}

// Several months compiled in one walk, asked out of order, each give what
// their own compile gives, though females come and go between them.
TEST_F(BreedAnalysisCompileTest, SeveralMonthsInOneWalkAsEachAlone)
{
    ewe(1, 2, d(2023, 10, 10));
    addLambing(1, 1, d(2023, 10, 10), 0, "001", 0, 2);
    weighing(1, d(2023, 10, 20), 610);
    ewe(2, 3, d(2023, 6, 1), true, d(2024, 4, 1));
    mating(2, 3, d(2023, 8, 20), d(2023, 9, 30), false);
    mating(2, 3, d(2023, 10, 20), d(2023, 11, 30), true);
    ewe(3, 2, d(2023, 5, 1));
    mating(3, 2, d(2023, 8, 15));
    addCycle(3, 2, d(2023, 9, 26), Time(), "001");
    addCycle(3, 2, d(2023, 11, 5), Time(), "005");
    leave(3, "013", d(2023, 11, 20));
    ewe(4, 1, d(2023, 7, 1));
    mating(4, 1, d(2023, 9, 1), d(2023, 10, 15), true);
    leave(4, "011", d(2023, 12, 5));
    addAnimal(5, "THEAVE-5", "001", d(2023, 9, 10));
    addAnimal(6, "THEAVE-6", "001", d(2022, 8, 1));
    changeAnimal(6, [](ADAMD::Record& a) { a.HRDNUMB = 2; });
    addAnimal(7, "THEAVE-7", "001", d(2023, 10, 1));
    leave(7, "011", d(2023, 10, 12));
    addAnimal(8, "RAM-8", "002", d(2020, 1, 1));

    const std::vector<Date> asked = {d(2024, 1, 15), d(2023, 9, 15), d(2023, 11, 15),
                                     d(2023, 10, 15), d(2023, 12, 15), d(2024, 2, 15)};
    const auto values = [](const HDHBA::Record& r) {
        std::vector<SqlValue> out;
        const TableDecl& decl = HDATA11A::decl();
        for (std::size_t f = 0; f < decl.fields.size(); ++f)
            for (int e = 0; e < decl.fields[f].elements(); ++e)
                out.push_back(elementSqlValue(decl, &r, static_cast<int>(f), e));
        return out;
    };
    const std::vector<std::vector<HDHBA::Record>> together = compileBreedAnalyses(ctx(), asked, progress);
    ASSERT_EQ(together.size(), asked.size());
    std::set<std::uint16_t> counted;
    for (std::size_t m = 0; m < asked.size(); ++m) {
        const std::vector<HDHBA::Record> alone = compileBreedAnalysis(ctx(), asked[m], progress);
        ASSERT_EQ(together[m].size(), alone.size()) << m;
        ASSERT_FALSE(alone.empty()) << m;
        for (std::size_t i = 0; i < alone.size(); ++i) {
            EXPECT_EQ(together[m][i].LASTDATE, breedAnalysisDates(asked[m]).last) << m;
            EXPECT_EQ(values(together[m][i]), values(alone[i])) << m << " " << i;
        }
        counted.insert(alone.front().CNTFEMANIM);
    }
    // The months differ in whom they count.
    EXPECT_GT(counted.size(), 2u);
}

}  // namespace
}  // namespace vlk::analyses
