// The inter-lambing period statistics and the progeny weaned per ewe: the
// ewes they list, their rows, the ILP of a ewe, the lambs counted as weaned
// and the checks of their windows.
#include "analyses/interlambingoptions.h"
#include "analyses/progenyweanedoptions.h"

#include "analyses/breedingfixture.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "reportengine/headlesshost.h"
#include "reports/analyses/lambingstatistics.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;
using namespace vlk::dict;

class LambingStatisticsOptionsTest : public BreedingTest {
protected:
    void SetUp() override
    {
        BreedingTest::SetUp();
        addFlock(1, "Seven Hills");
        addAnimal(1, "EWE-A", "001");
        addAnimal(2, "EWE-B", "001");
        addAnimal(3, "RAM", "002");
        addAnimal(4, "EWE-C", "001");
        for (std::uint32_t ewe : {1u, 2u, 3u}) changeAnimal(ewe, [](ADAMD::Record& a) { a.LACTNUMB = 3; });
        changeAnimal(4, [](ADAMD::Record& a) { a.LACTNUMB = 1; });
    }
    void interval(std::uint32_t lambing, std::uint16_t days)
    {
        changeLambing(lambing, [days](ADREP::Record& l) { l.DAMICP = days; });
    }
    const Date today = Date::fromYmd(2024, 6, 30);
};

// The ILP of a ewe over her second lactation on, twins counting once; a ewe
// of lactation 2 without lambing records is listed with 0 over 0; rams and
// ewes of one lactation are not listed.
TEST_F(LambingStatisticsOptionsTest, TheIlpAveragesTheFirstLambingOfEachLaterLactation)
{
    addLambing(1, 1, Date::fromYmd(2022, 3, 1), 0, "001", 0, 1);
    addLambing(2, 1, Date::fromYmd(2023, 3, 1), 0, "001", 0, 2);
    interval(2, 365);
    addLambing(3, 1, Date::fromYmd(2023, 3, 1), 0, "002", 0, 2);
    interval(3, 999);   // the twin
    addLambing(4, 1, Date::fromYmd(2024, 3, 15), 0, "001", 0, 3);
    interval(4, 380);
    const InterLambingPeriod ilp = AverageInterLambingPeriod(ctx(), 1);
    EXPECT_EQ(ilp.average, 373);
    EXPECT_EQ(ilp.lactations, 2);

    EXPECT_EQ(compileInterLambingStatistics(ctx(), {}, today, progress).rows, 2u);
    const std::vector<WRK1::Record> rows = work1();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(clip(rows[0].IDENNUMB), "EWE-A");
    EXPECT_EQ(rows[0].INTLAMBPER, 373);
    EXPECT_EQ(rows[0].ILPLACTATIONS, 2);
    EXPECT_EQ(rows[0].INTNUMB, 1u);
    EXPECT_EQ(rows[0].AGE, "4:02");
    EXPECT_EQ(rows[1].INTLAMBPER, 0);
    EXPECT_EQ(rows[1].ILPLACTATIONS, 0);

    common::FilterBlock lactation;
    lactation.lactation = true;
    lactation.minLactation = 1;
    EXPECT_EQ(interLambingRefusal(lactation), std::string(UnrealisticMinimumText));
    lactation.minLactation = 2;
    EXPECT_EQ(interLambingRefusal(lactation), std::string(common::LactationRangeWarning));
    lactation.maxLactation = 3;
    EXPECT_FALSE(interLambingRefusal(lactation));
    lactation.minLactation = 3;
    EXPECT_EQ(compileInterLambingStatistics(ctx(), lactation, today, progress).rows, 2u);
}

// The report's flock figure weighs each ewe's ILP by her lactations:
// (373, 2) and (400, 1) give 382.
TEST_F(LambingStatisticsOptionsTest, TheFlocksIlpWeighsEachEwesLactations)
{
    addLambing(1, 1, Date::fromYmd(2023, 3, 1), 0, "001", 0, 2);
    interval(1, 365);
    addLambing(2, 1, Date::fromYmd(2024, 3, 15), 0, "001", 0, 3);
    interval(2, 380);
    addLambing(3, 2, Date::fromYmd(2024, 3, 1), 0, "001", 0, 2);
    interval(3, 400);
    compileInterLambingStatistics(ctx(), {}, today, progress);
    reports::HeadlessReportHost host;
    reports::PrintInterLambingStatistics(ctx(), host, 0, today);
    ASSERT_TRUE(host.previewed());
    bool found = false;
    for (const auto& page : host.previewed()->pages)
        for (const auto& item : page.items)
            if (const auto* t = std::get_if<reports::TextItem>(&item)) found = found || t->text == "382";
    EXPECT_TRUE(found);
}

// The lambs of the period that count as weaned: weighed at weaning, or old
// enough by the flock and breed's lactation length while in the flock.
TEST_F(LambingStatisticsOptionsTest, LambsCountAsWeanedByTheirWeighingOrTheirAge)
{
    {
        auto p = ctx().access<HDATA01B>();
        p->clear();
        p.rec().HRDNUMB = 1;
        p.rec().BRDCODE = "DOR";
        ASSERT_EQ(p->fetch(HDHBT::FLKNUMBBRDCODEK), 0);
        p.rec().LACTLEN_1ST = 90;
        p.rec().LACTLEN_MAT = 100;
        ASSERT_EQ(p->update(), 0);
    }
    const WeaningPeriod period = defaultWeaningPeriod(today);
    EXPECT_EQ(period.first, today.addDays(-730));
    // Weighed at weaning, then gone the day after.
    addAnimal(10, "L-10", "001", today.addDays(-40));
    changeAnimal(10, [&](ADAMD::Record& a) { a.OUTDATE = today.addDays(-39); });
    {
        auto w = ctx().access<ADGRW01A>();
        w->clear();
        w.rec().ANIMNUMB = 10;
        w.rec().MEASDATE = today.addDays(-40);
        w.rec().WGHTYPE = 3;
        ASSERT_EQ(w->insert(), 0);
    }
    addLambing(1, 1, today.addDays(-40), 10, "001", 0, 1);
    addAnimal(11, "L-11", "001", period.first);       // 730 days old: weaned
    addLambing(2, 1, period.first, 11, "001", 0, 2);
    addAnimal(12, "L-12", "001", today.addDays(-95));  // a later lactation's 100 days not reached
    addLambing(3, 1, today.addDays(-95), 12, "001", 0, 3);
    addAnimal(13, "L-13", "001", today.addDays(-95));  // a first lactation's 90 days reached
    addLambing(4, 2, today.addDays(-95), 13, "001", 0, 1);
    addLambing(5, 2, today.addDays(-95));              // no lamb on file
    addAnimal(14, "L-14", "001", today.addDays(-800));
    addLambing(6, 2, today.addDays(-800), 14, "001", 0, 1);   // before the period
    EXPECT_EQ(CountProgenyWeaned(ctx(), 1, period), 2);
    EXPECT_EQ(CountProgenyWeaned(ctx(), 2, period), 1);

    EXPECT_EQ(compileProgenyWeaned(ctx(), {}, period, today, progress).rows, 3u);   // EWE-C of lactation 1 too
    const std::vector<WRK1::Record> rows = work1();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].PROGWEANED, 2);
    EXPECT_EQ(rows[1].PROGWEANED, 1);
    EXPECT_EQ(clip(rows[2].IDENNUMB), "EWE-C");
    EXPECT_EQ(rows[2].PROGWEANED, 0);
}

TEST_F(LambingStatisticsOptionsTest, TheWeaningPeriodIsCheckedAsTheDatesAreLeftAndAtCompile)
{
    using Focus = WeaningRefusal::Focus;
    EXPECT_EQ(weaningStartLeft(today.addDays(1), today)->warning, "The Period Start Date Cannot be a Date in the Future?");
    EXPECT_EQ(weaningEndLeft(today, today.addDays(1), today)->focus, Focus::End);
    const auto before = weaningEndLeft(today, today.addDays(-1), today);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->warning, "The Period End Date Cannot be Before the Start Date?");
    EXPECT_TRUE(before->clearEnd);
    EXPECT_EQ(before->focus, Focus::Start);
    EXPECT_FALSE(weaningEndLeft(today, Date(), today));   // an empty end compiles
    EXPECT_EQ(weaningCompileRefusal({}, today.addDays(1), Date(), today)->warning,
              "The Lambing Period Start Date cannot be a Date in the Future");
    common::FilterBlock range;
    range.lactation = true;
    range.minLactation = 2;
    const auto refused = weaningCompileRefusal(range, today, today, today);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->caption, "Warning");
    EXPECT_EQ(refused->focus, Focus::MinLactation);
}

}  // namespace
}  // namespace vlk::test
