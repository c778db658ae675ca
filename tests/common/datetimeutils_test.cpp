/*
 * Pins down the date, time and month helpers at their limits, mostly by running rows of inputs
 * against expected results. The helpers that check a month or year report a bad value to a user
 * port, so those tests compare both the returned number and the messages the scripted port
 * recorded.
 */
#include "common/datetimeutils.h"

#include <gtest/gtest.h>

#include "runtime/scripteduserport.h"

namespace vlk::test {
namespace {

using namespace vlk::common;

TEST(CalcPeriod, WholeHoursToTheNearestHalfUp)
{
    const Date day = Date::fromYmd(2024, 3, 5);
    struct Case {
        Date fromDate;
        Time fromTime;
        Date toDate;
        Time toTime;
        std::uint32_t hours;
    };
    // The result steps up at the half hour: 89 minutes give 1, 90 give 2, and 29 minutes 59
    // seconds give 0. An end before the start gives 0, as the unsigned result has no negatives.
    // The 600 days are 5,184,000,000 hundredths, beyond the 4,294,967,296 values of 32 bits.
    const Case cases[] = {
        {day, Time::fromHms(8, 0), day, Time::fromHms(9, 29), 1},
        {day, Time::fromHms(8, 0), day, Time::fromHms(9, 30), 2},
        {day, Time::fromHms(8, 0), day, Time::fromHms(8, 29, 59), 0},
        {day, Time::fromHms(23, 0), day.addDays(1), Time::fromHms(1, 0), 2},
        {day, Time::fromHms(9, 0), day, Time::fromHms(8, 0), 0},            // earlier the same day
        {day, Time::fromHms(9, 0), day.addDays(-1), Time::fromHms(10, 0), 0},   // an earlier day
        {day, Time(), day.addDays(2), Time(), 48},
        // Beyond what 32 bits of hundredths hold (497 days).
        {day, Time::fromHms(6, 0), day.addDays(600), Time::fromHms(6, 0), 600 * 24},
        {Date::fromYmd(1801, 1, 1), Time::fromHms(0, 0), Date::fromYmd(9999, 12, 31), Time::fromHms(0, 0),
         static_cast<std::uint32_t>((Date::fromYmd(9999, 12, 31) - Date::fromYmd(1801, 1, 1)) * 24)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CALCPERIOD(c.fromDate, c.fromTime, c.toDate, c.toTime), c.hours)
            << c.fromDate.count() << " " << c.fromTime.count() << " -> " << c.toDate.count() << " "
            << c.toTime.count();
}

TEST(DateText, DayMonthYearAndItsFormat)
{
    EXPECT_EQ(CONVERTDATES_DDMMCCYY(Date::fromYmd(2024, 3, 5)), "05032024");
    EXPECT_EQ(CONVERTDATES_DDMMCCYY(Date()), "");

    // 1 is the year last, 2 the year first, both with slashes and two-digit day and month; 0 is no
    // known format.
    const std::pair<const char*, int> formats[] = {
        {"05/03/2024", 1}, {"  05/03/2024  ", 1}, {"2024/03/05", 2}, {"5/3/2024", 0},
        {"05-03-2024", 0}, {"05/03/24/24", 0},   {"", 0},
    };
    for (const auto& [text, format] : formats) EXPECT_EQ(GETDATEFORMAT(text), format) << text;
}

TEST(Months, DaysInMonthAndLeapYears)
{
    ScriptedUserPort port;
    // 1900 divides by 100 but not by 400, so it is no leap year; 2000 divides by 400 and is one.
    EXPECT_EQ(GetDaysInMonth(port, 2, 1900), 28);
    EXPECT_EQ(GetDaysInMonth(port, 2, 2000), 29);
    EXPECT_EQ(GetDaysInMonth(port, 2, 2024), 29);
    EXPECT_EQ(GetDaysInMonth(port, 4, 2023), 30);
    EXPECT_EQ(GetDaysInMonth(port, 12, 2023), 31);
    EXPECT_EQ(IsLeapYear(port, 2100), 0);
    EXPECT_EQ(IsLeapYear(port, 2400), 1);
    // Checked before the refused values, so the three messages counted below belong to those
    // alone.
    EXPECT_TRUE(port.messages().empty());

    EXPECT_EQ(GetDaysInMonth(port, 13, 2024), 0);
    EXPECT_EQ(port.lastMessage().text, "The Month Value (13) must be in the Range 1-12");
    EXPECT_EQ(port.lastMessage().caption, "Warning...");
    EXPECT_EQ(GetDaysInMonth(port, 2, 0), 0);
    EXPECT_EQ(port.lastMessage().text, "The Year Value (0) must be in the Range 1-9999");
    EXPECT_EQ(IsLeapYear(port, 10000), 0);
    EXPECT_EQ(port.lastMessage().text, "The Year Value (10000) must be in the Range 1-9999");
    EXPECT_EQ(port.messages().size(), 3u);
}

TEST(Months, NamesAndNumbers)
{
    std::string full = "stale";
    EXPECT_EQ(GetMonthAbbreviation(9, &full), "Sep");
    EXPECT_EQ(full, "September");
    // A month out of range must also empty the caller's string, which holds September here.
    EXPECT_EQ(GetMonthAbbreviation(13, &full), "");
    EXPECT_EQ(full, "");
    EXPECT_EQ(GetMonthAbbreviation(0), "");

    const std::pair<const char*, int> numbers[] = {
        {"Jan", 1}, {"jan", 1}, {"JAN  ", 1}, {"dec", 12}, {"January", 0}, {"", 0}, {"Ja", 0},
    };
    for (const auto& [name, number] : numbers) EXPECT_EQ(GetMonthNumber(name), number) << name;
}

TEST(PauseTheProgram, EndsAtOnceForNoSecondsAndOnEscape)
{
    int asked = 0;
    PAUSETHEPROGRAM(0, [&] { return ++asked > 0; });
    EXPECT_EQ(asked, 0);
    // The counter still stands at 0, so the callback first answers true on its second call;
    // exactly two calls show the pause ended there.
    PAUSETHEPROGRAM(5, [&] { return ++asked == 2; });
    EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace vlk::test
