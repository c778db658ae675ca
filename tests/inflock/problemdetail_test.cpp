// The attention-list detail rows of the potential-problem lists.
#include "inflock/problemdetail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB09.h"
#include "inflock/potentialproblems.h"
#include "inflockfixture.h"
#include "runtime/picture.h"

namespace vlk::test {
namespace {

using namespace vlk::inflock;

// Writes a problem list to WRKTAB09, compiles its detail into WRKTAB01 and reads that back in sort
// order. compileProblemDetail takes the list, its option number counted from 1 and the day, and
// returns the number of rows it made.
class ProblemDetail : public InFlockTest {
protected:
    // The list's rows written to WRKTAB09 as a build writes them.
    ProblemList listOf(char group, const std::vector<ProblemAnimal>& animals)
    {
        auto t = ctx().access<dict::WRKTAB09>();
        for (const ProblemAnimal& animal : animals) {
            // This record carries just a number and an identity and is not stored, so a list can
            // name an animal that is not on file.
            dict::ADAMD::Record a{};
            a.ANIMNUMB = animal.animal;
            a.IDENNUMB = animal.identity;
            fillProblemRow(t.rec(), a, {group, animal.due, 0});
            EXPECT_EQ(t->insert(), 0);
        }
        // The text members stay empty; the count is the number of animals given.
        return {"", group, "", "", static_cast<std::int64_t>(animals.size())};
    }
    std::vector<dict::WRK1::Record> rows()
    {
        std::vector<dict::WRK1::Record> out;
        auto t = ctx().access<dict::WRKTAB01>();
        t->clear();
        // Indexes in the tests follow this key, not the order in which the rows were written.
        t->setOrder(dict::WRK1::STRSORTK);
        while (t->next() == 0) out.push_back(t.rec());
        return out;
    }
    void addLambing(std::uint32_t ewe, Date on, const std::string& dystocia)
    {
        auto l = ctx().access<dict::ADREP01A>();
        l->clear();
        l.rec().BNOTNUMB = ewe;
        l.rec().ANIMNUMB = ewe;
        l.rec().CALFDATE = on;
        l.rec().LACTNUMB = 1;
        l.rec().STRUCTIDNO = "F";
        // Stored as the code's number; the detail row gives the text back, such as 010.
        l.rec().DYSTOKIA = codeNumber("DYSC", dystocia);
        ASSERT_EQ(l->insert(), 0);
    }
};

TEST_F(ProblemDetail, LambingOverdueTakesTheLatestPositiveDiagnosisAndAnEmbryosDam)
{
    // Ram and donor dam need records of their own, because the service holds their numbers and the
    // detail shows their identities.
    addRam(50, "R50", daysAgo(900));
    addEwe(51, "D51", daysAgo(2000), daysAgo(800));
    addEwe(1, "E01", daysAgo(1200), daysAgo(400), [&](auto& r) {
        r.PREGSTATUS = 1;
        r.EXPCALFDATE = daysAgo(3);
    });
    addLambing(1, daysAgo(400), "010");
    addCycle(1, 1, daysAgo(160), "001", [&](dict::ADOES::Record& r) {
        mated(daysAgo(160), codeNumber("IMPC", "004"))(r);
        r.SIRENUMB = 50;
        r.GDAMNUMB = 51;
        r.NOSERVICES = 2;
        // This diagnosis is older than the empty one of 100 days ago added below, yet it is the
        // one to use. Taking the latest whatever its result would lose R50, D51 and code 004.
        r.PDDATE = daysAgo(120);
        r.PDRESULT = 1;
    });
    addCycle(1, 1, daysAgo(200), "001", [&](dict::ADOES::Record& r) {
        mated(daysAgo(200), codeNumber("IMPC", "001"))(r);
        r.PDDATE = daysAgo(100);   // a later diagnosis that found her empty
    });
    EXPECT_EQ(compileProblemDetail(ctx(), listOf('A', {{"E01", daysAgo(3), 1}}), 1, today), 1);
    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].STRSORT, formatPicture(daysAgo(3), "@d12") + "-E01");
    EXPECT_EQ(r[0].INTNUMB, 1u);
    // Expected date minus today, so three days overdue is negative.
    EXPECT_EQ(r[0].DAYSTOLAMB, -3);
    EXPECT_EQ(r[0].NOSERVICES, 2);
    EXPECT_EQ(r[0].BULLIDEN, "R50");
    EXPECT_EQ(r[0].SYSCODE02, "004");
    EXPECT_EQ(r[0].BDAMIDEN, "D51");
    EXPECT_EQ(r[0].SYSCODE01, "010");
    EXPECT_EQ(r[0].FERTSTATUS, "F");
}

TEST_F(ProblemDetail, WeanOverdueCountsTheMastitisIncidentsOfEachHalf)
{
    addEwe(1, "E01", daysAgo(1200), daysAgo(200), [&](auto& r) {
        r.LACTSTATUS = 1;
        r.PROJDRYDATE = daysAgo(5);
        // The A on both halves must give way to what the mastitis records say, M and H.
        r.RFQSTATUS = "A";
        r.LFQSTATUS = "A";
    });
    addAilment(1, 1, daysAgo(60), "MAS", "M", "H");
    addAilment(1, 1, daysAgo(20), "MAS", "M", "H");
    // The newest ailment is not mastitis and must change neither the halves nor the count.
    addAilment(1, 1, daysAgo(10), "GEN");
    compileProblemDetail(ctx(), listOf('B', {{"E01", daysAgo(5), 1}}), 2, today);
    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].RFQSTATUS, "M");
    EXPECT_EQ(r[0].LFQSTATUS, "H");
    // Two incidents with M on this half give the count. H shows none, although it was recorded
    // twice as well.
    EXPECT_EQ(r[0].RWFIELD01, "M (2)");
    EXPECT_EQ(r[0].RWFIELD03, "H");
    EXPECT_EQ(r[0].LACTSTATUS, "W");
    EXPECT_EQ(r[0].DAYSLACTAT, 200);
    EXPECT_EQ(r[0].DAYSTOWEAN, -5);
}

TEST_F(ProblemDetail, BreedingListsShowAgeByLactationTheRecommendedSiresAndTheServices)
{
    addRam(50, "R50", daysAgo(900));
    addRam(52, "R52", daysAgo(900));
    addEwe(1, "T01", daysAgo(365));                                                   // a theave: age today
    addEwe(2, "E02", daysAgo(730), daysAgo(100));                                     // first lactation
    addEwe(3, "E03", daysAgo(2000), daysAgo(100), [](auto& r) { r.LACTNUMB = 3; });   // later: no age
    addCycle(2, 1, daysAgo(30), "001", mated(daysAgo(30), codeNumber("IMPC", "003")));
    auto rec = ctx().access<dict::ADREP03A>();
    // The recommendation of 40 days ago wins over the one of 90 days ago, hence R50 below.
    for (auto [date, sire] : {std::pair{daysAgo(90), 52u}, std::pair{daysAgo(40), 50u}}) {
        rec->clear();
        rec.rec().ANIMNUMB = 2;
        rec.rec().RECOTYPE = "N";
        rec.rec().RECODATE = date;
        rec.rec().SIRENUMB1 = sire;
        ASSERT_EQ(rec->insert(), 0);
    }
    addWeighing(2, daysAgo(8), 512);
    addConditionScore(2, daysAgo(9), 30);
    // T01 is passed first but sorts last: these rows order by identity, giving E02, E03, T01.
    compileProblemDetail(ctx(), listOf('D', {{"T01", today, 1}, {"E02", today, 2}, {"E03", today, 3}}), 4, today);
    const auto r = rows();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[1].STRSORT, "E03");
    EXPECT_EQ(r[2].AGEATLAMB, 12);   // 365 days
    EXPECT_EQ(r[0].AGEATLAMB, 21);   // 630 days at lambing: 20.7 months
    EXPECT_EQ(r[1].AGEATLAMB, 0);
    EXPECT_EQ(r[0].SIREIDEN1, "R50");
    EXPECT_EQ(r[0].NOSERVICES, 1);
    EXPECT_EQ(r[0].MATDATE, daysAgo(30));
    // Counted from the service 30 days ago to today, not the 70 days between lambing and service.
    EXPECT_EQ(r[0].DAYSOPEN, 30);
    // Weighings are entered in tenths, so 512 reads 51.2.
    EXPECT_EQ(r[0].WEIGHT, Decimal::fromUnits(512, 1));
    EXPECT_EQ(r[0].MATDATE2, daysAgo(9));
}

TEST_F(ProblemDetail, AnAnimalNoLongerOnFileIsLeftOut)
{
    addEwe(1, "E01", daysAgo(900), daysAgo(300));
    // Animal 77 is on the list but not on file: it adds no row and is not counted in the result.
    EXPECT_EQ(compileProblemDetail(ctx(), listOf('F', {{"GONE", today, 77}, {"E01", today, 1}}), 6, today), 1);
    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].IDENNUMB, "E01");
    EXPECT_EQ(r[0].INTNUMB, 1u);
    // Months round to the nearest whole number, so the step from 1 to 2 falls between 45 and 46
    // days.
    EXPECT_EQ(monthsBetween(daysAgo(45), today), 1);   // 1.48 months
    EXPECT_EQ(monthsBetween(daysAgo(46), today), 2);   // 1.51
    // A count of zero adds no brackets to the letter.
    EXPECT_EQ(mastitisText("M", 0), "M");
}

}  // namespace
}  // namespace vlk::test
