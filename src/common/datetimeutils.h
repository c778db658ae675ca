// Date and time utilities: whole hours between two moments, the compact date
// text of the breed society's files, month and leap-year arithmetic, date
// text classification and a short pause.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/date.h"

namespace vlk {
class UserPort;
}

namespace vlk::common {

// Whole hours from one moment to a later one, to the nearest hour with a half
// counting up; 0 when the second moment is not after the first. Counted in 64
// bits, so periods of any length come out right.
std::uint32_t CALCPERIOD(Date fromDate, Time fromTime, Date toDate, Time toTime);

// The days from `from` to `to` as a list or print counts them (days
// lactating, in lamb, open): 0 when `to` is not after `from` or either date
// is blank, never a count that wraps; at most 65535.
std::uint16_t dayDifference(Date from, Date to);

// DDMMYYYY; blank for no date.
std::string CONVERTDATES_DDMMCCYY(Date date);

// Days of the month; 0 with a warning when month or year are out of range.
std::uint8_t GetDaysInMonth(UserPort& port, std::uint8_t month, std::uint16_t year);
// 1 for a Gregorian leap year; 0 with a warning when the year is not 1-9999.
std::uint8_t IsLeapYear(UserPort& port, std::uint16_t year);

// "Jan".."Dec" and, on request, the full name; blank for any other month.
std::string GetMonthAbbreviation(std::int32_t month, std::string* fullName = nullptr);
// 1-12 for a three-letter abbreviation in any case, else 0.
std::uint8_t GetMonthNumber(std::string_view name);
// 1 for dd/mm/yyyy, 2 for yyyy/mm/dd (judged by where the slashes are), else 0.
std::uint8_t GETDATEFORMAT(std::string_view dateText);

// Waits the given seconds, or until escapePressed (asked a few times a second)
// says the user pressed Esc. Measured on a steady clock, so midnight or a
// change of the wall clock does not stretch or cut the wait.
void PAUSETHEPROGRAM(std::uint32_t seconds, const std::function<bool()>& escapePressed = {});

}  // namespace vlk::common
