// The rules that fill in a new health record: the follow-up of an activity
// and of a dispensary item across month and year ends, the course of
// applications, the default udder half and the price of a dose.
#include "health/followup.h"

#include "dictionary/generated/GUSER02C.h"
#include "healthfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::health;

// Months and years count as average lengths, and the whole interval is rounded once: two months
// are 61 days, not twice 30, and two years 731, not twice 365. Units "N" and "S" give no date.
TEST(ActivityFollowUp, EachUnitCountsFromTheAilmentAcrossMonthAndYearEnds)
{
    struct Case {
        const char* units;
        std::uint16_t interval;
        Date ailment;
        Date due;
    };
    const Case cases[] = {
        {"D", 5, day(2024, 1, 29), day(2024, 2, 3)},
        {"W", 2, day(2023, 12, 25), day(2024, 1, 8)},
        {"M", 1, day(2024, 1, 31), day(2024, 3, 1)},     // 30.4375 days: 30
        {"M", 2, day(2024, 11, 15), day(2025, 1, 15)},   // 60.875 days: 61
        {"Y", 1, day(2023, 3, 1), day(2024, 2, 29)},     // 365.25 days: 365
        {"Y", 2, day(2023, 6, 30), day(2025, 6, 30)},    // 730.5 days: 731
        {"N", 3, day(2024, 1, 1), Date()},
        {"S", 1, day(2024, 1, 1), Date()},
    };
    for (const Case& c : cases) EXPECT_EQ(activityFollowUp(c.ailment, c.units, c.interval), c.due) << c.units << c.interval;
    // Without an ailment date there is nothing to count from, so even a valid unit gives an empty
    // date.
    EXPECT_EQ(activityFollowUp(Date(), "D", 3), Date());
}

// Hours add to the time of day and whole days carry into the date: 23:30 plus 49 hours is 72:30,
// so three days on at 00:30. A sum of exactly 24:00 is already the next day at 0:00. Days, weeks
// and months move the date and keep the time. An empty time counts as midnight for hours but stays
// empty for months. Unlike an activity, "Y" gives no follow-up here.
TEST(TreatmentFollowUp, HoursRunOnAcrossMidnightAtExactlyADay)
{
    struct Case {
        const char* units;
        std::uint16_t interval;
        Date date;
        Time time;
        FollowUp due;
    };
    // The last day of the year, so that one carried day crosses the month and the year at once.
    const Date d = day(2024, 12, 31);
    const Case cases[] = {
        {"H", 4, d, Time::fromHms(22, 0), {day(2025, 1, 1), Time::fromHms(2, 0)}},
        {"H", 4, d, Time::fromHms(10, 0), {d, Time::fromHms(14, 0)}},
        {"H", 2, d, Time::fromHms(22, 0), {day(2025, 1, 1), Time::fromHms(0, 0)}},
        {"H", 24, d, Time::fromHms(8, 0), {day(2025, 1, 1), Time::fromHms(8, 0)}},
        {"H", 30, d, Time::fromHms(20, 0), {day(2025, 1, 2), Time::fromHms(2, 0)}},
        {"H", 30, d, Time::fromHms(22, 0), {day(2025, 1, 2), Time::fromHms(4, 0)}},
        {"H", 49, d, Time::fromHms(23, 30), {day(2025, 1, 3), Time::fromHms(0, 30)}},
        {"H", 6, d, Time(), {d, Time::fromHms(6, 0)}},
        {"D", 3, day(2024, 2, 27), Time::fromHms(9, 15), {day(2024, 3, 1), Time::fromHms(9, 15)}},
        {"W", 1, d, Time::fromHms(9, 15), {day(2025, 1, 7), Time::fromHms(9, 15)}},
        {"M", 1, day(2024, 12, 15), Time::fromHms(7, 0), {day(2025, 1, 14), Time::fromHms(7, 0)}},
        {"M", 2, d, Time(), {day(2025, 3, 2), Time()}},
        {"Y", 1, d, Time::fromHms(7, 0), {}},
        {"N", 1, d, Time::fromHms(7, 0), {}},
    };
    // The time is printed too, since rows such as the two of "H" 4 differ in nothing else that the
    // message shows.
    for (const Case& c : cases)
        EXPECT_EQ(treatmentFollowUp(c.date, c.time, c.units, c.interval), c.due)
            << c.units << c.interval << " " << c.time.count();
}

// Fewer applications than repeats continue the course, an equal number makes this the last, and
// more means it is over.
TEST(Course, TheReceivedApplicationsAgainstTheRepeats)
{
    EXPECT_EQ(courseOf(2, 3), Course::Continues);
    EXPECT_EQ(courseOf(3, 3), Course::LastApplication);
    EXPECT_EQ(courseOf(4, 3), Course::Completed);
    EXPECT_EQ(courseOf(0, 0), Course::LastApplication);  // no repeats: the first is the last
    EXPECT_EQ(courseOf(1, 0), Course::Completed);
}

// For "MAS" the two halves' states decide: "M" in the first alone gives "001", "M" in the second
// gives "003" whatever the first here, and no "M" gives an empty half. Other categories ignore the
// states, even empty ones.
TEST(UdderHalf, MastitisFollowsTheHalvesAndEveryOtherCategoryTakesBoth)
{
    EXPECT_EQ(defaultUdderHalf("MAS", "M", "H"), "001");
    EXPECT_EQ(defaultUdderHalf("MAS", "H", "M"), "003");
    EXPECT_EQ(defaultUdderHalf("MAS", "M", "M"), "003");
    EXPECT_EQ(defaultUdderHalf("MAS", "H", "D"), "");
    EXPECT_EQ(defaultUdderHalf("UDD", "", ""), "003");
    EXPECT_EQ(defaultUdderHalf("OVA", "M", ""), "003");
}

class CostTest : public HealthTest {};

// The price is that of the newest purchase not after the treatment day, and only the product is
// rounded to cents. Rounding 2.3333 to 2.33 first would give 8.155, so 8.16 instead of the
// expected 8.17.
TEST_F(CostTest, TheDoseAtTheLatestPriceOnOrBeforeTheTreatment)
{
    addItem(1, "OXY", Decimal::fromInt(10));
    addPurchase(1, day(2024, 1, 10), Decimal::fromUnits(12500, 4));   // 1.25
    addPurchase(1, day(2024, 3, 1), Decimal::fromUnits(23333, 4));    // 2.3333
    const Decimal dose = Decimal::fromUnits(35, 1);                  // 3.5
    // The day before the first purchase has no price yet, so the cost is 0.00 and not a later
    // price.
    EXPECT_EQ(treatmentCost(ctx(), 1, day(2024, 1, 9), dose), Decimal::fromUnits(0, 2));
    EXPECT_EQ(treatmentCost(ctx(), 1, day(2024, 1, 10), dose), Decimal::fromUnits(438, 2));   // 4.375
    // One day before the second purchase, the January price still holds.
    EXPECT_EQ(treatmentCost(ctx(), 1, day(2024, 2, 29), dose), Decimal::fromUnits(438, 2));
    EXPECT_EQ(treatmentCost(ctx(), 1, day(2024, 3, 1), dose), Decimal::fromUnits(817, 2));    // 8.16655
    EXPECT_EQ(treatmentCost(ctx(), 2, day(2024, 3, 1), dose), Decimal::fromUnits(0, 2));      // no purchase of it
}

}  // namespace
}  // namespace vlk::test
