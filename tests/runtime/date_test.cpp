/*
 * Checks the day count behind Date and the hundredths count behind Time against known calendar
 * values, in both directions. Weekdays and differences come straight from the count. Parts out of
 * range give a null value rather than an error, so the tests ask isNull() or isValid().
 */
#include "runtime/date.h"

#include <gtest/gtest.h>

namespace vlk {
namespace {

TEST(DateTest, EpochAndLimits)
{
    EXPECT_EQ(Date::fromYmd(1801, 1, 1).count(), 4);
    EXPECT_EQ(Date(4).ymd(), (YearMonthDay{1801, 1, 1}));
    EXPECT_EQ(Date::fromYmd(9999, 12, 31).count(), Date::kLastDay);
    EXPECT_TRUE(Date::fromYmd(1800, 12, 31).isNull());
    EXPECT_TRUE(Date::fromYmd(10000, 1, 1).isNull());
    EXPECT_EQ(Date().ymd(), YearMonthDay{});
    EXPECT_EQ(Date(3).ymd(), YearMonthDay{});   // before the first day: not a date
}

TEST(DateTest, RoundTripsEveryDayOfAFewCenturies)
{
    // The range reaches into 2074, so it crosses 1900, which has no leap day, and 2000, which has
    // one.
    for (std::int32_t c = Date::kFirstDay; c < 100000; ++c) {
        const Date d(c);
        const auto p = d.ymd();
        ASSERT_EQ(Date::fromYmd(p.year, p.month, p.day).count(), c);
    }
}

TEST(DateTest, WeekdayIsCountModuloSeven)
{
    struct Case {
        int y, m, d, weekday;
    };
    const Case cases[] = {
        {1801, 1, 1, 4},    // Thursday
        {1900, 1, 1, 1},    // Monday
        {2000, 1, 1, 6},    // Saturday
        {2000, 2, 29, 2},   // Tuesday
        {2024, 3, 5, 2},    // Tuesday
        {2026, 12, 17, 4},  // Thursday
    };
    // 1 January 1801 counts 4 and was a Thursday, so Sunday is 0. 1 January 1900 counts 36163,
    // which is 5166 weeks and 1 day: a Monday.
    for (const auto& c : cases) {
        const Date d = Date::fromYmd(c.y, c.m, c.d);
        EXPECT_EQ(d.dayOfWeek(), c.weekday) << c.y << '-' << c.m << '-' << c.d;
        EXPECT_EQ(d.count() % 7, c.weekday);
    }
}

TEST(DateTest, LeapYears)
{
    EXPECT_TRUE(Date::isLeapYear(2000));
    EXPECT_TRUE(Date::isLeapYear(2024));
    EXPECT_FALSE(Date::isLeapYear(1900));
    EXPECT_FALSE(Date::isLeapYear(2023));
    EXPECT_EQ(Date::daysInMonth(2024, 2), 29);
    EXPECT_EQ(Date::daysInMonth(1900, 2), 28);
    EXPECT_TRUE(Date::fromYmd(1900, 2, 29).isNull());
    EXPECT_FALSE(Date::fromYmd(2000, 2, 29).isNull());
    EXPECT_EQ(Date::fromYmd(2001, 1, 1) - Date::fromYmd(2000, 1, 1), 366);
}

TEST(DateTest, MonthArithmeticClampsToMonthEnd)
{
    const Date jan31 = Date::fromYmd(2024, 1, 31);
    // The day is cut to the length of the month reached, not carried into the next; a null date
    // stays null.
    EXPECT_EQ(jan31.addMonths(1).ymd(), (YearMonthDay{2024, 2, 29}));
    EXPECT_EQ(jan31.addMonths(13).ymd(), (YearMonthDay{2025, 2, 28}));
    EXPECT_EQ(jan31.addMonths(-2).ymd(), (YearMonthDay{2023, 11, 30}));
    EXPECT_EQ(Date::fromYmd(2024, 2, 29).addYears(1).ymd(), (YearMonthDay{2025, 2, 28}));
    EXPECT_TRUE(Date().addMonths(3).isNull());
    EXPECT_TRUE(Date().addDays(3).isNull());
}

TEST(DateTest, NormalisedCarriesOverflow)
{
    // Here the excess does carry: February 2024 has 29 days, so its 30th is 1 March. Day 0 is the
    // last day of the month before, which for January 1801 falls outside the range.
    EXPECT_EQ(Date::normalised(2024, 2, 30).ymd(), (YearMonthDay{2024, 3, 1}));
    EXPECT_EQ(Date::normalised(2024, 13, 1).ymd(), (YearMonthDay{2025, 1, 1}));
    EXPECT_EQ(Date::normalised(2024, 0, 15).ymd(), (YearMonthDay{2023, 12, 15}));
    EXPECT_EQ(Date::normalised(2024, 3, 0).ymd(), (YearMonthDay{2024, 2, 29}));
    EXPECT_TRUE(Date::normalised(1801, 1, 0).isNull());
}

TEST(DateTest, TodayIsValid)
{
    EXPECT_TRUE(Date::today().isValid());
    EXPECT_TRUE(Time::now().isValid());
}

TEST(TimeTest, CountsHundredthsPlusOne)
{
    EXPECT_EQ(Time::fromHms(0, 0).count(), 1);
    EXPECT_EQ(Time::fromHms(23, 59, 59, 99).count(), Time::kLast);
    // Ten hours are 3600000 hundredths and thirty minutes 180000; the one added makes 3780001.
    EXPECT_EQ(Time::fromHms(10, 30).count(), 3780001);
    const Time t = Time::fromHms(13, 5, 9, 42);
    EXPECT_EQ(t.hours(), 13);
    EXPECT_EQ(t.minutes(), 5);
    EXPECT_EQ(t.seconds(), 9);
    EXPECT_EQ(t.hundredths(), 42);
    EXPECT_TRUE(Time::fromHms(24, 0).isNull());
    EXPECT_TRUE(Time::fromHms(12, 60).isNull());
    EXPECT_FALSE(Time().isValid());
}

}  // namespace
}  // namespace vlk
