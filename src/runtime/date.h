// Dates and times as the system counts them.
//
// A date is a day count in which day 4 is 1 January 1801, so that the count
// modulo 7 is the weekday (0 = Sunday); 0 means "no date". A time is the
// number of hundredths of a second since midnight plus 1; 0 means "no time".
// Tables, pictures and date arithmetic all work on these counts.
#pragma once

#include <compare>
#include <cstdint>

namespace vlk {

struct YearMonthDay {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const YearMonthDay&, const YearMonthDay&) = default;
};

class Date {
public:
    static constexpr std::int32_t kFirstDay = 4;        // 1 January 1801
    static constexpr std::int32_t kLastDay = 2994626;   // 31 December 9999
    static constexpr int kFirstYear = 1801;
    static constexpr int kLastYear = 9999;

    constexpr Date() = default;
    constexpr explicit Date(std::int32_t count) : count_(count) {}

    // A date from its parts; a null date when the parts name no real day in
    // 1801..9999.
    static Date fromYmd(int year, int month, int day);
    // The runtime's DATE(month, day, year): months beyond 12 (or below 1)
    // carry into the year and days beyond the month carry into the next
    // months, so DATE(2, 30, 2024) is 1 March 2024 and DATE(13, 1, 2024) is
    // 1 January 2025. Day 0 is the last day of the month before.
    static Date normalised(int year, int month, int day);
    static Date today();

    constexpr std::int32_t count() const { return count_; }
    constexpr bool isNull() const { return count_ == 0; }
    // A count that names a day the system can show (1801..9999).
    constexpr bool isValid() const { return count_ >= kFirstDay && count_ <= kLastDay; }

    YearMonthDay ymd() const;   // {0,0,0} for an invalid date
    int year() const { return ymd().year; }
    int month() const { return ymd().month; }
    int day() const { return ymd().day; }
    // 0 = Sunday .. 6 = Saturday.
    constexpr int dayOfWeek() const { return ((count_ % 7) + 7) % 7; }

    Date addDays(std::int32_t days) const { return isNull() ? Date() : Date(count_ + days); }
    // Month arithmetic keeps the day of month where it can and otherwise
    // takes the last day of the target month (31 January + 1 month is the
    // 28th or 29th of February). A null date stays null.
    Date addMonths(int months) const;
    Date addYears(int years) const { return addMonths(years * 12); }

    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);

    friend constexpr auto operator<=>(Date, Date) = default;
    friend constexpr std::int32_t operator-(Date a, Date b) { return a.count_ - b.count_; }

private:
    std::int32_t count_ = 0;
};

class Time {
public:
    static constexpr std::int32_t kHundredthsPerDay = 8640000;
    static constexpr std::int32_t kLast = kHundredthsPerDay;   // 23:59:59.99

    constexpr Time() = default;
    constexpr explicit Time(std::int32_t count) : count_(count) {}

    // A time from its parts; a null time when a part is out of range.
    static Time fromHms(int hours, int minutes, int seconds = 0, int hundredths = 0);
    static Time now();

    constexpr std::int32_t count() const { return count_; }
    constexpr bool isNull() const { return count_ == 0; }
    constexpr bool isValid() const { return count_ >= 1 && count_ <= kLast; }

    // The parts of a valid time; 0 for a null or invalid one.
    int hours() const { return isValid() ? (count_ - 1) / 360000 : 0; }
    int minutes() const { return isValid() ? (count_ - 1) / 6000 % 60 : 0; }
    int seconds() const { return isValid() ? (count_ - 1) / 100 % 60 : 0; }
    int hundredths() const { return isValid() ? (count_ - 1) % 100 : 0; }

    friend constexpr auto operator<=>(Time, Time) = default;

private:
    std::int32_t count_ = 0;
};

}  // namespace vlk
