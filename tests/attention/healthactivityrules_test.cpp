/*
 * Checks when a health activity is due for an animal. The first tests call the month and age
 * helpers directly with tables of windows and expected results; the helpers return a flag and hand
 * back dates through their last two arguments. The later tests store activities and health records
 * and run the FER category through compile(), where month limits and earlier treatments together
 * decide the entries. All dates are fixed, so the results do not depend on the day of the run.
 */
#include <gtest/gtest.h>

#include "attention/attentionfixture.h"
#include "attention/healthactivityrules.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/GUSER02A.h"

namespace vlk::test {
namespace {

using namespace vlk::attention;

Date d(int year, int month, int day) { return Date::fromYmd(year, month, day); }

TEST(MonthPeriods, ExcludedMonthsCutTheWindow)
{
    struct Case {
        int first, last;
        Date start, end;
        bool covered;
        Date dueStart, dueEnd;
    };
    // True means that the excluded months cover the whole window and nothing is left to be due.
    // Otherwise the rest of the window comes back: with April and May excluded, 15 March to 15
    // April shrinks to 15 to 31 March. The empty dates of a covered case are placeholders and are
    // not compared.
    const Case cases[] = {
        {3, 4, d(2024, 3, 1), d(2024, 3, 31), true, {}, {}},
        {4, 5, d(2024, 3, 15), d(2024, 4, 15), false, d(2024, 3, 15), d(2024, 3, 31)},
        {2, 3, d(2024, 3, 15), d(2024, 4, 15), false, d(2024, 4, 1), d(2024, 4, 15)},
        {2, 3, d(2024, 2, 1), d(2024, 3, 31), true, {}, {}},
        {6, 7, d(2024, 3, 1), d(2024, 3, 31), false, d(2024, 3, 1), d(2024, 3, 31)},
        // A period over the new year, anchored in the year before the window.
        {11, 2, d(2024, 1, 10), d(2024, 3, 31), false, d(2024, 3, 1), d(2024, 3, 31)},
    };
    for (const auto& c : cases) {
        Date s, e;
        EXPECT_EQ(ApplyExcludedMonths(c.first, c.last, c.start, c.end, s, e), c.covered) << c.first << "-" << c.last;
        if (!c.covered) {
            EXPECT_EQ(s, c.dueStart) << c.first << "-" << c.last;
            EXPECT_EQ(e, c.dueEnd) << c.first << "-" << c.last;
        }
    }
}

TEST(MonthPeriods, IncludedMonthsAreMetInEveryYearTheWindowTouches)
{
    struct Case {
        int first, last;
        Date start, end;
        bool touches;
        Date from, to;
    };
    // Here true means that the window and the months overlap, and the overlap is returned.
    // November to February must be found from its start in December and from its tail in January,
    // and January to February in the second year of a window that begins in December.
    const Case cases[] = {
        {11, 2, d(2024, 12, 1), d(2024, 12, 31), true, d(2024, 12, 1), d(2024, 12, 31)},
        {11, 2, d(2024, 1, 5), d(2024, 1, 25), true, d(2024, 1, 5), d(2024, 1, 25)},
        {1, 2, d(2024, 12, 20), d(2025, 1, 10), true, d(2025, 1, 1), d(2025, 1, 10)},
        {4, 5, d(2024, 3, 1), d(2024, 3, 31), false, {}, {}},
        {4, 5, d(2024, 3, 1), d(2024, 6, 30), true, d(2024, 4, 1), d(2024, 5, 31)},
    };
    for (const auto& c : cases) {
        Date from, to;
        EXPECT_EQ(ApplyIncludedMonths(c.first, c.last, c.start, c.end, from, to), c.touches) << c.start.count();
        if (c.touches) {
            EXPECT_EQ(from, c.from) << c.start.count();
            EXPECT_EQ(to, c.to) << c.start.count();
        }
    }
}

// With 999 as the upper limit, only the day the lower limit is reached counts. Day 91 lies within
// days 85 to 95, but days 92 to 120 come too late. With a real upper limit of 6 months, about 182
// days, a window of days 120 to 130 is accepted because it lies between the two.
TEST(ActivityAge, ASingleLimitListsTheAnimalOnlyAroundTheDayItIsReached)
{
    const Date born = d(2024, 1, 1);
    // 3 months is 91.3125 days, so 91 days after birth.
    Date s = born.addDays(85), e = born.addDays(95);
    EXPECT_TRUE(CheckActivityAge(3, 999, born, "M", s, e));
    EXPECT_EQ(s, born.addDays(91));
    // The call moves the start to the day the age is reached, so both dates are set again before
    // each call.
    s = born.addDays(92), e = born.addDays(120);
    EXPECT_FALSE(CheckActivityAge(3, 999, born, "M", s, e));
    s = born.addDays(120), e = born.addDays(130);
    EXPECT_TRUE(CheckActivityAge(3, 6, born, "M", s, e)) << "between both limits";
    s = born.addDays(120), e = born.addDays(130);
    EXPECT_FALSE(CheckActivityAge(3, 6, born, "N", s, e));
}

class HealthActivityRulesTest : public AttentionTest {
protected:
    // The upper limits start so high that they exclude no animal in these tests. The change runs
    // after the defaults, so a test overrides just the fields it is about.
    void addActivity(std::uint32_t number, const std::function<void(dict::GUAHA::Record&)>& change = {})
    {
        auto a = ctx().access<dict::GUSER02A>();
        a->clear();
        auto& r = a.rec();
        r.AHNUMBER = number;
        r.AHACODE = codeNumber("AHAC", "FER");
        r.ACTCODE = "A" + std::to_string(number);
        r.TREATGROUP = codeNumber("TRGC", "050");
        r.REPUNITS = "S";
        r.REPCATEG = "R";
        r.AGEUNIT = "N";
        r.MAXHEIFAGE = 999;
        r.MAXLACTLEN = 999;
        r.MAXCICDAYS = 999;
        r.MAXLACTNUMB = 99;
        r.MAXCONDSCORE = Decimal::fromUnits(99, 1);
        if (change) change(r);
        ASSERT_EQ(a->insert(), 0);
    }
    void given(std::uint32_t record, std::uint32_t animal, std::uint32_t activity, std::uint16_t lactation)
    {
        auto m = ctx().access<dict::ADMED01A>();
        m->clear();
        m.rec().AILNUMB = record;
        m.rec().ANIMNUMB = animal;
        m.rec().AHNUMBER = activity;
        m.rec().LACTNUMB = lactation;
        m.rec().AILDATE = d(2023, 6, 1);
        ASSERT_EQ(m->insert(), 0);
    }
};

TEST_F(HealthActivityRulesTest, TheExcludedMonthsNarrowEveryAnimalsDuePeriod)
{
    choices_.start = d(2024, 3, 15);
    choices_.end = d(2024, 4, 15);
    addActivity(1, [](auto& r) {
        r.MINMONTHEXC = 4;
        r.MAXMONTHEXC = 5;
    });
    // This activity is chosen as well but must yield nothing for either ewe, since the single
    // entry expected belongs to activity 1.
    addActivity(2, [](auto& r) { r.REPUNITS = "N"; });
    addEwe(10);
    addEwe(11);
    given(1, 11, 1, 1);   // had it in this lactation
    choices_.fertility = {1, 2};
    compile({"FER"});
    const auto found = entries("FER");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].ANIMNUMB, 10u);
    EXPECT_EQ(found[0].AHNUMBER, 1u);
    EXPECT_EQ(found[0].STRDUEDATE, d(2024, 3, 15));
    // April and May are excluded, so the due period ends on 31 March although the window runs to
    // 15 April.
    EXPECT_EQ(found[0].ENDDUEDATE, d(2024, 3, 31));
}

TEST_F(HealthActivityRulesTest, ALifetimeActivityIsNeverRepeatedALactationOneIsAfterLambing)
{
    addActivity(1, [](auto& r) { r.REPCATEG = "L"; });
    addActivity(2);
    addEwe(10);
    // The ewe is now in lactation 2 and had both activities in lactation 1. Activity 2 keeps the
    // default REPCATEG and is due again, while the "L" of activity 1 rules out a second time.
    animal(10, [](auto& r) { r.LACTNUMB = 2; });
    given(1, 10, 1, 1);
    given(2, 10, 2, 1);
    choices_.fertility = {1, 2};
    compile({"FER"});
    const auto found = entries("FER");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].AHNUMBER, 2u);
}

}  // namespace
}  // namespace vlk::test
