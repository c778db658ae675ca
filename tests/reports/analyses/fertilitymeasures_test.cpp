// The fertility measures' arithmetic: ratios and rates to 0.01 and day
// averages to whole days, halves away from zero, a divisor of 0 giving 0;
// and the condition score nearest a day.
#include <gtest/gtest.h>

#include "dictionary/generated/ADGRW03A.h"
#include "reports/reportfixture.h"
#include "reports/analyses/fertilitymeasures.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

Decimal measureDecimal(const char* text)
{
    return *Decimal::parse(text);
}

TEST(FertilityMeasures, RatiosRatesAndAveragesRoundHalvesAwayAndADivisorOfZeroGivesZero)
{
    struct Case {
        std::uint64_t x, y;
        const char *ratio, *rate;
        std::uint32_t average;
    };
    // The rate comes from the raw counts, not the rounded ratio: 2/3 gives 66.67, where 0.67 times
    // 100 would give 67.00. The average rounds to whole days, so 47/2 = 23.5 becomes 24 and 1/8
    // becomes 0.
    const Case cases[] = {
        {2, 3, "0.67", "66.67", 1}, {1, 3, "0.33", "33.33", 0}, {47, 2, "23.50", "2350.00", 24},
        {1, 8, "0.13", "12.50", 0}, {5, 0, "0.00", "0.00", 0},   {0, 4, "0.00", "0.00", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fertilityRatio(c.x, c.y), measureDecimal(c.ratio)) << c.x << "/" << c.y;
        EXPECT_EQ(fertilityRate(c.x, c.y), measureDecimal(c.rate)) << c.x << "/" << c.y;
        EXPECT_EQ(fertilityAverage(c.x, c.y), c.average) << c.x << "/" << c.y;
    }
    EXPECT_EQ(fertilityRatio(measureDecimal("2.50"), Decimal::fromInt(0)), Decimal());
    EXPECT_EQ(lactationGroupName(0), "Theaves");
    // Lactations 9 and 12 both fall in the open-ended last group, whose sort key stays the single
    // character 7.
    EXPECT_EQ(lactationGroupName(9), "7+ Lactations");
    EXPECT_EQ(lactationGroupSort(12), '7');
}

// Stores condition scores for animal 1, the animal each lookup asks for.
class NearestScore : public ReportTest {
protected:
    void score(Date on, const char* cs)
    {
        auto s = ctx().access<dict::ADGRW03A>();
        s->clear();
        s.rec().ANIMNUMB = 1;
        s.rec().EVALDATE = on;
        s.rec().CONDSCORE = measureDecimal(cs);
        ASSERT_EQ(s->insert(), 0);
    }
};

TEST_F(NearestScore, TheNearestWithinThirtyDaysWinsAndOfTwoEquallyNearTheEarlier)
{
    const Date day = Date::fromYmd(2026, 5, 10);
    EXPECT_EQ(nearestConditionScore(ctx(), 1, day), Decimal());
    // Scores are added step by step, each changing or keeping the answer: 31 days away is out of
    // range, 30 days is still in, and at 4 days either side the earlier 3.0 beats the later 3.5.
    score(day.addDays(-31), "2.0");
    EXPECT_EQ(nearestConditionScore(ctx(), 1, day), Decimal());
    score(day.addDays(30), "4.0");
    EXPECT_EQ(nearestConditionScore(ctx(), 1, day), measureDecimal("4.0"));
    score(day.addDays(-4), "3.0");
    score(day.addDays(4), "3.5");
    EXPECT_EQ(nearestConditionScore(ctx(), 1, day), measureDecimal("3.0"));
}

}  // namespace
}  // namespace vlk::test
