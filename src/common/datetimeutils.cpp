/*
 * Measures the time between dates, turns dates into text, answers questions about months and
 * years, and waits out a pause. The functions keep no state between calls. Those that take a
 * UserPort warn the user of a month or year out of range and return 0, while the others return 0
 * or a blank silently.
 */
#include "common/datetimeutils.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <thread>

#include "runtime/fixedstring.h"
#include "runtime/textencoding.h"
#include "runtime/userport.h"

namespace vlk::common {

namespace {

constexpr std::int64_t kHundredthsPerHour = 360000;

constexpr std::array<std::string_view, 12> kMonthNames{"January", "February", "March",     "April",
                                                        "May",     "June",     "July",      "August",
                                                        "September", "October", "November", "December"};

bool yearInRange(UserPort& port, std::uint16_t year)
{
    if (year >= 1 && year <= 9999) return true;
    port.message("The Year Value (" + std::to_string(year) + ") must be in the Range 1-9999", "Warning...",
                 Icon::Exclamation, Button::Ok);
    return false;
}

}  // namespace

std::uint16_t dayDifference(Date from, Date to)
{
    if (from.isNull() || to.isNull() || to <= from) return 0;
    // Subtracted in 64 bits and capped before the narrowing: 70000 days give 65535, where a bare
    // cast would wrap to 4464.
    return static_cast<std::uint16_t>(std::min<std::int64_t>(std::int64_t{to.count()} - from.count(), 65535));
}

std::uint32_t CALCPERIOD(Date fromDate, Time fromTime, Date toDate, Time toTime)
{
    if (toDate < fromDate) return 0;
    std::int64_t elapsed = 0;
    // On one day an earlier end time counts as no time. Across days the time difference may be
    // negative, as the whole days added outweigh it.
    if (toDate == fromDate)
        elapsed = toTime >= fromTime ? std::int64_t{toTime.count()} - fromTime.count() : 0;
    else
        elapsed = std::int64_t{toDate - fromDate} * Time::kHundredthsPerDay + toTime.count() - fromTime.count();
    if (elapsed <= 0) return 0;
    // Half an hour added before the integer division rounds to the nearest hour. From 23:30 to
    // 00:15 the next day is 270000 hundredths, and 450000 / 360000 gives 1; 29 minutes give 354000
    // and so 0.
    return static_cast<std::uint32_t>((elapsed + kHundredthsPerHour / 2) / kHundredthsPerHour);
}

std::string CONVERTDATES_DDMMCCYY(Date date)
{
    if (!date.isValid()) return {};
    const YearMonthDay d = date.ymd();
    char text[16];
    // Zero padding keeps the text at eight characters: 5 March 2024 becomes 05032024.
    std::snprintf(text, sizeof text, "%02d%02d%04d", d.day, d.month, d.year);
    return text;
}

std::uint8_t GetDaysInMonth(UserPort& port, std::uint8_t month, std::uint16_t year)
{
    if (month < 1 || month > 12) {
        port.message("The Month Value (" + std::to_string(month) + ") must be in the Range 1-12", "Warning...",
                     Icon::Exclamation, Button::Ok);
        return 0;
    }
    if (!yearInRange(port, year)) return 0;
    switch (month) {
    // The year has passed its check above, so IsLeapYear cannot warn a second time.
    case 2: return IsLeapYear(port, year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    default: return 31;
    }
}

std::uint8_t IsLeapYear(UserPort& port, std::uint16_t year)
{
    if (!yearInRange(port, year)) return 0;
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0) ? 1 : 0;
}

std::string GetMonthAbbreviation(std::int32_t month, std::string* fullName)
{
    // Emptied first, so a month out of range does not leave an earlier name with the caller.
    if (fullName) fullName->clear();
    if (month < 1 || month > 12) return {};
    const std::string_view name = kMonthNames[static_cast<std::size_t>(month - 1)];
    if (fullName) *fullName = std::string(name);
    return std::string(name.substr(0, 3));
}

std::uint8_t GetMonthNumber(std::string_view name)
{
    const std::string wanted = upperAscii(clip(name));
    // The whole text must equal the three letters: "mar" gives 3, "March" gives 0.
    for (std::size_t i = 0; i < kMonthNames.size(); ++i)
        if (upperAscii(kMonthNames[i].substr(0, 3)) == wanted) return static_cast<std::uint8_t>(i + 1);
    return 0;
}

std::uint8_t GETDATEFORMAT(std::string_view dateText)
{
    std::string_view t = dateText;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    t = clip(utf8Prefix(t, 19));
    if (utf8Length(t) != 10) return 0;
    // Places counted in characters, as the text is read.
    const std::size_t slash = t.find('/');
    if (slash == std::string_view::npos) return 0;
    const std::size_t first = utf8Length(t.substr(0, slash));
    const std::size_t last = utf8Length(t.substr(0, t.rfind('/')));
    // Only the length and the first and last slash decide: 25/12/2024 has them after 2 and 5
    // characters, 2024/12/25 after 4 and 7. Digits and the ranges of day and month are not looked
    // at, so a result other than 0 does not prove a real date.
    if (first == 2 && last == 5) return 1;
    if (first == 4 && last == 7) return 2;
    return 0;
}

void PAUSETHEPROGRAM(std::uint32_t seconds, const std::function<bool()>& escapePressed)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
    // Sleeping rather than spinning: the wait needs no processor.
    constexpr auto kPoll = std::chrono::milliseconds(50);
    for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
        // The function is tested before the call because calling an empty std::function throws.
        // With 0 seconds the loop is not entered and Esc is not asked for.
        if (escapePressed && escapePressed()) return;
        // The last sleep is cut to the time left, so the pause does not run on for a full poll.
        std::this_thread::sleep_for(std::min<Clock::duration>(kPoll, end - now));
    }
}

}  // namespace vlk::common
