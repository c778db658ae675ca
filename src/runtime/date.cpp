/*
 * Converts calendar dates and clock times to and from the stored counts. Calendar work passes
 * through days since 1970: daysFromCivil and civilFromDays are inverses, and kEpochOffset shifts
 * between that count and the stored one. Parts or results out of range come back as a null value
 * rather than an error, so callers have to test for it.
 */
#include "runtime/date.h"

#include <chrono>
#include <ctime>

namespace vlk {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years start in March here, so the leap day is the last day of a year and January and
    // February belong to the year before.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to get the floor; yoe
    // then stays in 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr YearMonthDay civilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: doe 146096 gives 145999 / 365 = 399, where without it the result would be 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp + (mp < 10 ? 3 : -9);
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// 1 January 1801 is day -61726 from 1970, so the offset is -61730 and that day gets count 4.
constexpr std::int64_t kEpochOffset = daysFromCivil(1801, 1, 1) - Date::kFirstDay;
static_assert(daysFromCivil(9999, 12, 31) - kEpochOffset == Date::kLastDay);

Date fromCivilDays(std::int64_t civil)
{
    const std::int64_t count = civil - kEpochOffset;
    if (count < Date::kFirstDay || count > Date::kLastDay) return Date();
    return Date(static_cast<std::int32_t>(count));
}

}  // namespace

bool Date::isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int Date::daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

Date Date::fromYmd(int year, int month, int day)
{
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1
        || day > daysInMonth(year, month))
        return Date();
    return fromCivilDays(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)));
}

Date Date::normalised(int year, int month, int day)
{
    std::int64_t months = static_cast<std::int64_t>(year) * 12 + (month - 1);
    const std::int64_t y = months >= 0 ? months / 12 : (months - 11) / 12;
    const int m = static_cast<int>(months - y * 12) + 1;
    // One year of slack on each side lets the day carry back into range: year 1800, month 12, day
    // 32 is 1 January 1801. fromCivilDays refuses whatever still falls outside.
    if (y < kFirstYear - 1 || y > kLastYear + 1) return Date();
    return fromCivilDays(daysFromCivil(y, static_cast<unsigned>(m), 1) + (day - 1));
}

Date Date::today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return fromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

YearMonthDay Date::ymd() const
{
    if (!isValid()) return {};
    return civilFromDays(count_ + kEpochOffset);
}

Date Date::addMonths(int months) const
{
    if (!isValid()) return *this;
    const YearMonthDay p = ymd();
    // Months are counted from year 0. A negative total gives y of 0 or less, which is refused
    // before m is used. 31 March 2023 less one month is 24277, so y = 2023 and m = 2, and the day
    // is cut to 28.
    const int total = p.year * 12 + (p.month - 1) + months;
    const int y = total / 12;
    const int m = total % 12 + 1;
    if (y < kFirstYear || y > kLastYear) return Date();
    const int dim = daysInMonth(y, m);
    return fromYmd(y, m, p.day > dim ? dim : p.day);
}

Time Time::fromHms(int hours, int minutes, int seconds, int hundredths)
{
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59
        || hundredths < 0 || hundredths > 99)
        return Time();
    // The added 1 keeps midnight apart from the null time: 00:00:00.00 is 1 and 00:00:01.00 is
    // 101.
    return Time(((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths + 1);
}

Time Time::now()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    const auto cs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count()
                    % 1000 / 10;
    // A leap second can be reported as 60, which fromHms would turn into a null time, so it is
    // held at 59.
    return fromHms(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec, static_cast<int>(cs));
}

}  // namespace vlk
