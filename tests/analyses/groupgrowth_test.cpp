// The group growth analyses: the months of age a measurement falls in, the
// statistics of a month against the standard, the daily gains by calendar
// month, and the graphs' titles and points.
#include <gtest/gtest.h>

#include "analyses/groupgrowth.h"
#include "breedingfixture.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW02A.h"
#include "dictionary/generated/HDATA01F.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;

const Date kBorn = Date::fromYmd(2019, 1, 1);
const Date kGroupGrowthToday = Date::fromYmd(2021, 6, 30);

TEST(GroupGrowthAges, MonthsOfAgeHalvesUp)
{
    struct Case {
        int days;
        std::int64_t months;
    } cases[] = {{0, 0}, {15, 0}, {16, 1}, {745, 24}, {746, 25}, {-20, -1}};
    for (const Case& c : cases) EXPECT_EQ(monthsOld(kBorn, kBorn.addDays(c.days)), c.months) << c.days;
    EXPECT_GT(monthsOld(Date(), kGroupGrowthToday), 2000);   // no birth date: thousands of months
}

class GroupGrowthCompile : public BreedingTest {
protected:
    void SetUp() override
    {
        BreedingTest::SetUp();
        addFlock(1, "Home", "DOR");
        o.block.flock = o.block.breed = o.block.gender = true;
        o.block.flockNumber = 1;
        o.block.breedCode = "DOR";
        o.block.breedNumber = 1;
        o.block.genderCode = {"001", codeNumber("GENC", "001"), "Ewes"};
        o.minContributing = 1;
    }
    void weigh(std::uint32_t animal, int days, int tenths, std::int16_t adg = 0)
    {
        add<dict::ADGRW01A>([&](auto& r) {
            r.ANIMNUMB = animal;
            r.MEASDATE = kBorn.addDays(days);
            r.WEIGHT = Decimal::fromUnits(tenths, 1);
            r.ADG = adg;
        });
    }
    void standard(std::uint8_t age, int minTenths, int maxTenths, std::uint16_t minHeight = 0,
                  std::uint16_t maxHeight = 0)
    {
        add<dict::HDATA01F>([&](auto& r) {
            r.BRDNUMB = 1;
            r.GENDER = codeNumber("GENC", "001");
            r.AGE = age;
            r.MINMASS = Decimal::fromUnits(minTenths, 1);
            r.MAXMASS = Decimal::fromUnits(maxTenths, 1);
            r.MINHEIGHT = minHeight;
            r.MAXHEIGHT = maxHeight;
        });
    }
    std::vector<dict::WRK2::Record> byNumber() { return rowsOf<dict::WRKTAB02>(dict::WRK2::INTNUMBK); }
    GroupGrowthOptions o;
};

TEST_F(GroupGrowthCompile, MassByMonthOfAgeBesideTheStandard)
{
    addAnimal(1, "EWE-1", "001", kBorn);
    addAnimal(2, "EWE-2", "001", kBorn);
    addAnimal(3, "RAM-1", "002", kBorn);   // another gender: not counted
    weigh(1, 15, 50);                      // month 0: passed over
    weigh(1, 16, 300);
    weigh(2, 20, 325);
    weigh(2, 40, 310);
    weigh(1, 745, 700);
    weigh(2, 746, 800);                    // month 25: passed over
    weigh(3, 30, 999);
    standard(1, 280, 340);
    standard(5, 400, 500);

    ASSERT_EQ(compileGroupGrowth(ctx(), o, kGroupGrowthToday, progress).rows, 24u);
    auto rows = byNumber();
    ASSERT_EQ(rows.size(), 24u);
    const dict::WRK2::Record& m1 = rows[0];
    EXPECT_EQ(std::string(clip(m1.STRSORT)), "01");
    EXPECT_EQ(m1.CNTMASS, 3);
    EXPECT_EQ(m1.PREVMASS.toString(), "30.0");
    EXPECT_EQ(m1.WEIGHT.toString(), "31.2");
    EXPECT_EQ(m1.LASTMASS.toString(), "32.5");
    EXPECT_EQ(m1.MINMASSSTD.toString(), "28.0");
    EXPECT_EQ(m1.MAXMASSSTD.toString(), "34.0");
    EXPECT_EQ(rows[23].CNTMASS, 1);
    EXPECT_EQ(rows[23].WEIGHT.toString(), "70.0");
    EXPECT_EQ(rows[4].CNTMASS, 0);   // the standard alone
    EXPECT_EQ(rows[4].MAXMASSSTD.toString(), "50.0");

    o.minContributing = 4;   // too few: only the standards stand
    compileGroupGrowth(ctx(), o, kGroupGrowthToday, progress);
    rows = byNumber();
    EXPECT_EQ(rows[0].CNTMASS, 0);
    EXPECT_EQ(rows[0].WEIGHT.toString(), "0.0");
    EXPECT_EQ(rows[0].MINMASSSTD.toString(), "28.0");

    // The age filter today: the ewes are 30 months old (911 days).
    o.minContributing = 1;
    o.age = true;
    o.minAge = 0;
    o.maxAge = 29;
    compileGroupGrowth(ctx(), o, kGroupGrowthToday, progress);
    EXPECT_EQ(byNumber()[0].CNTMASS, 0);
    o.maxAge = 30;
    compileGroupGrowth(ctx(), o, kGroupGrowthToday, progress);
    EXPECT_EQ(byNumber()[0].CNTMASS, 3);

    // The weigh dates: an animal whose newest weighing up to the end lies
    // before the start is left out; one weighed in the period counts with
    // its older weighings.
    o.age = false;
    o.weighDate = true;
    o.start = kBorn.addDays(30);
    o.end = kBorn.addDays(100);
    compileGroupGrowth(ctx(), o, kGroupGrowthToday, progress);
    rows = byNumber();
    EXPECT_EQ(rows[0].CNTMASS, 2);   // EWE-2's of days 20 and 40 (EWE-1 was last weighed on day 16)
    EXPECT_EQ(rows[0].WEIGHT.toString(), "31.8");
    EXPECT_EQ(rows[23].CNTMASS, 0);  // after the end
}

TEST_F(GroupGrowthCompile, DailyGainsByCalendarMonth)
{
    addAnimal(1, "EWE-1", "001", Date::fromYmd(2019, 10, 1));
    add<dict::ADGRW01A>([](auto& r) {
        r.ANIMNUMB = 1;
        r.MEASDATE = Date::fromYmd(2019, 11, 10);
        r.ADG = 100;
    });
    add<dict::ADGRW01A>([](auto& r) {
        r.ANIMNUMB = 1;
        r.MEASDATE = Date::fromYmd(2019, 11, 20);
        r.ADG = 150;
    });
    add<dict::ADGRW01A>([](auto& r) {
        r.ANIMNUMB = 1;
        r.MEASDATE = Date::fromYmd(2019, 11, 30);
        r.ADG = -20;
    });
    add<dict::ADGRW01A>([](auto& r) {
        r.ANIMNUMB = 1;
        r.MEASDATE = Date::fromYmd(2019, 12, 10);
        r.ADG = 0;   // no gain recorded: passed over
    });
    add<dict::ADGRW01A>([](auto& r) {
        r.ANIMNUMB = 1;
        r.MEASDATE = Date::fromYmd(2020, 1, 5);
        r.ADG = -7;
    });
    o.measure = GroupMeasure::Adg;
    ASSERT_EQ(compileGroupGrowth(ctx(), o, kGroupGrowthToday, progress).rows, 2u);
    auto rows = work2();
    EXPECT_EQ(std::string(clip(rows[0].IDENNUMB)), "11/19");
    EXPECT_EQ(rows[0].ADG, 76);   // 230 / 3 = 76.67, its fraction dropped
    EXPECT_EQ(rows[0].MINADG, -20);
    EXPECT_EQ(rows[0].MAXADG, 150);
    EXPECT_EQ(rows[0].INTNUMB, 1u);
    EXPECT_EQ(std::string(clip(rows[1].IDENNUMB)), "01/20");
    EXPECT_EQ(rows[1].ADG, -7);

    o.minContributing = 2;   // January is too thin; no row, and nothing after it shifts
    ASSERT_EQ(compileGroupGrowth(ctx(), o, kGroupGrowthToday, progress).rows, 1u);

    // The graph: a place per row, labelled every second place, and one or two empty places after.
    o.minContributing = 1;
    compileGroupGrowth(ctx(), o, kGroupGrowthToday, progress);
    std::array<std::uint8_t, 10> flags{};
    const LineGraphPoints g = groupGrowthGraph(ctx(), GroupMeasure::Adg, groupFilter(o, flags), 0);
    EXPECT_EQ(g.labels, (std::vector<std::string>{"11/19", "", "", ""}));
    ASSERT_EQ(g.lines.size(), 1u);
    EXPECT_EQ(g.lines[0].points, (std::vector<std::pair<std::size_t, double>>{{0, 76}, {1, -7}}));
    EXPECT_EQ(g.scale.minimum, -1000);
    EXPECT_EQ(g.scale.maximum, 2000);
}

TEST_F(GroupGrowthCompile, HeightsAndTheirGraph)
{
    addAnimal(1, "EWE-1", "001", kBorn);
    add<dict::ADGRW02A>([](auto& r) {
        r.ANIMNUMB = 1;
        r.MEASDATE = kBorn.addDays(20);
        r.HEIGHT = 41;
    });
    add<dict::ADGRW02A>([](auto& r) {
        r.ANIMNUMB = 1;
        r.MEASDATE = kBorn.addDays(25);
        r.HEIGHT = 42;
    });
    standard(1, 0, 0, 38, 0);   // a standard height of 0 draws no point
    o.measure = GroupMeasure::Height;
    ASSERT_EQ(compileGroupGrowth(ctx(), o, kGroupGrowthToday, progress).rows, 24u);
    const auto rows = byNumber();
    EXPECT_EQ(rows[0].FLDNUMB, 2u);
    EXPECT_EQ(rows[0].HEIGHT, 42);   // 41.5, half up
    EXPECT_EQ(rows[0].MINHEIGHT, 38);

    std::array<std::uint8_t, 10> flags{};
    const LineGraphPoints g =
        groupGrowthGraph(ctx(), GroupMeasure::Height, groupFilter(o, flags), codeNumber("GENC", "001"));
    EXPECT_EQ(g.title, "Height Group Curve for: Flock (1); Breed (DOR); Gender (Ewes)");
    EXPECT_EQ(g.labels.size(), 24u);
    EXPECT_EQ(g.labels[0], "1");
    ASSERT_EQ(g.lines.size(), 3u);
    EXPECT_EQ(g.lines[0].name, "Maximum Height");
    EXPECT_TRUE(g.lines[0].points.empty());
    EXPECT_EQ(g.lines[1].points, (std::vector<std::pair<std::size_t, double>>{{0, 42}}));
    EXPECT_EQ(g.lines[2].points, (std::vector<std::pair<std::size_t, double>>{{0, 38}}));

    // Without the flock breed's record the graph keeps its titles and draws nothing.
    o.block.breedCode = "XYZ";
    const LineGraphPoints none = groupGrowthGraph(ctx(), GroupMeasure::Mass, groupFilter(o, flags), 1);
    EXPECT_EQ(none.lines.size(), 3u);
    EXPECT_TRUE(none.labels.empty());
    for (const GraphLine& line : none.lines) EXPECT_TRUE(line.points.empty());
}

TEST_F(GroupGrowthCompile, GraphTitles)
{
    std::array<std::uint8_t, 10> flags{};
    reports::GroupGrowthFilter f = groupFilter(o, flags);
    f.flock = 12;
    f.breed = "XYZ";
    EXPECT_EQ(groupGraphTitle(ctx(), GroupMeasure::Mass, f),
              "Mass Group Curve for: Flock (12); Breed (XYZ); Gender (Ewes)");
    flags = {};
    EXPECT_EQ(groupGraphTitle(ctx(), GroupMeasure::Adg, f), "Filter Options: None");
    flags[8] = 1;
    EXPECT_EQ(groupGraphTitle(ctx(), GroupMeasure::Mass, f), "Mass Group Curve for: W-Date");
    flags[1] = 1;   // the breed first takes its first form
    EXPECT_EQ(groupGraphTitle(ctx(), GroupMeasure::Mass, f), "Mass Group Curve for: Breed (XYZ); W-Date");
    f.gender = std::string(200, 'G');
    flags[3] = 1;
    EXPECT_EQ(groupGraphTitle(ctx(), GroupMeasure::Mass, f).size(), 128u);
}

}  // namespace
}  // namespace vlk::test
