/*
 * Turns dates or day counts into age texts and works out an earliest breeding date. Years are
 * split off first and the remaining days are divided by the shared average month, so months are
 * rounded, not counted by calendar. Both ways into years and months end in the same formatter,
 * which settles the carry.
 */
#include "common/animal/animalages.h"

#include "common/calcsupport.h"
#include "common/errorhandler.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/decimal.h"
#include "runtime/fixedstring.h"

namespace vlk::common {

using namespace vlk::dict;
using calcsupport::daysPerMonth;

namespace {

constexpr std::size_t kAgeWidth = 6;

std::string yearsAndMonthsText(std::int64_t years, std::int64_t months)
{
    // Rounding the leftover days can give 12 months: 1 year and 12 months becomes "2:00", not
    // "1:12".
    if (months >= 12) {
        months = 0;
        ++years;
    }
    std::string text = std::to_string(years) + ":";
    if (months < 10) text += '0';
    text += std::to_string(months);
    return assignString(text, kAgeWidth);
}

// Months of `days`, rounded to `places`, left-justified.
std::string monthsText(std::int64_t days, int places)
{
    return assignString(Decimal::divide(Decimal::fromInt(days), daysPerMonth(), places).toString(), kAgeWidth);
}

}  // namespace

std::string CALCANIMALSAGE(std::uint8_t yearsAndMonths, Date birth, Date asOf, std::uint8_t decimals)
{
    // Without both dates there is no age; a count from day 0 would print
    // thousands of years.
    if (birth.isNull() || asOf.isNull() || birth > asOf) return {};

    if (yearsAndMonths != 0) {
        const int years = asOf.year() - birth.year();
        // The birthday in the as-of year; a 29 February birthday falls on
        // 28 February in other years, as month arithmetic takes it.
        const Date anniversary = birth.addYears(years);
        std::int64_t wholeYears = years;
        std::int64_t days = asOf - anniversary;
        // The birthday is still ahead, so days is negative and one year is taken back. Born 15
        // November 2020, as of 15 February 2022: -273 + 365 = 92 days, about 3 months, giving
        // "1:03".
        if (anniversary > asOf) {
            wholeYears = years - 1;
            days += 365;
        }
        const std::int64_t months = Decimal::divide(Decimal::fromInt(days), daysPerMonth(), 0).units();
        return yearsAndMonthsText(wholeYears, months);
    }

    if (decimals > 2) return {};
    return monthsText(asOf - birth, decimals);
}

std::string monthsAgeText(Date birth, Date asOf, std::uint8_t decimals, std::size_t width)
{
    std::string months = CALCANIMALSAGE(0, birth, asOf, decimals);
    if (months.empty()) return {};
    // The age is worked out again with no decimals rather than cut, so the whole months are
    // rounded.
    if (months.size() + 1 > width) months = CALCANIMALSAGE(0, birth, asOf, 0);
    return assignString(months + "m", width);
}

std::string CONVERTDATES_CCYYMM(std::uint8_t yearsAndMonths, std::uint32_t days)
{
    if (yearsAndMonths == 0) return monthsText(days, 0);

    // Whole years of 365.25 days, counted in quarter days to stay exact.
    const std::int64_t quarters = std::int64_t{days} * 4;
    const std::int64_t years = quarters / 1461;
    // One quarter day is 25 hundredths. For 1000 days, 4000 quarters give 2 years and leave 1078,
    // which is 269.50 days or about 9 months: "2:09".
    const Decimal rest = Decimal::fromUnits((quarters - years * 1461) * 25, 2);
    const std::int64_t months = Decimal::divide(rest, daysPerMonth(), 0).units();
    return yearsAndMonthsText(years, months);
}

Date CalcMinBreedingDate(DataContext& ctx, std::string_view breed, std::uint16_t flock, Date birth)
{
    auto params = ctx.access<HDHBRB99>();
    params->clear();
    params.rec().HRDNUMB = flock;
    params.rec().BRDCODE = assignString(breed, 3);
    fetchOrHalt(params.manager(), HDHBBZ::FLKNUMBBRDCODEK, "CalcMinBreedingDate", 14,
                "Unable to Read Flock/Breed Parameter record");
    // Multiplied first and rounded once to whole days, so the fraction of a month's length is not
    // lost month by month.
    const Decimal days = Decimal::fromInt(params.rec().MINBREDAGE) * daysPerMonth();
    return birth.addDays(static_cast<std::int32_t>(days.rounded(0).units()));
}

}  // namespace vlk::common
