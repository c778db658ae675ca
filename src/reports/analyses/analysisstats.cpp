/*
 * Holds the arithmetic and wording that the analyses share. The accumulators keep exact running
 * sums through `take` and round only when a result is asked for, so rows can arrive in any order.
 * Empty groups and zero bases are caught before a division.
 */
#include "reports/analyses/analysisstats.h"

#include <vector>

#include "common/animal/animalages.h"
#include "reports/common/filteroptions.h"
#include "runtime/fixedstring.h"

namespace vlk::reports {

std::string analysisFilterLine(std::span<const std::uint8_t> flags, std::span<const std::string> parts,
                               bool noneWord)
{
    std::vector<std::string> set;
    bool anyFlag = false;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (flags[i] == 0) continue;
        // Noted before the test for a part: flags {0, 1} with one part give an empty list, yet "
        // None" stays off.
        anyFlag = true;
        if (i < parts.size()) set.push_back(parts[i]);
    }
    std::string line = filterOptionsLine(set);
    if (!anyFlag && noneWord) line += " None";
    return line;
}

std::string bracketedPart(std::string_view caption, std::string_view value)
{
    return std::string(caption) + " (" + std::string(clip(value)) + ")";
}

std::string ageText(std::int64_t days)
{
    // 304375 with 4 places is 30.4375. 350 days are 11.499 months, rounded to 11 and shown with
    // "m"; 351 are 11.53, rounded to 12 and shown as years and months.
    static const Decimal kDaysPerMonth = Decimal::fromUnits(304375, 4);
    const std::int64_t months = Decimal::divide(Decimal::fromInt(days), kDaysPerMonth, 0).units();
    // A negative age counts as 0 here, since the unsigned cast would make it a huge number of
    // days.
    const auto clamped = static_cast<std::uint32_t>(days < 0 ? 0 : days);
    if (months < 12) return std::string(trimmed(common::CONVERTDATES_CCYYMM(0, clamped))) + "m";
    return std::string(trimmed(common::CONVERTDATES_CCYYMM(1, clamped)));
}

void GroupStatistics::take(const Decimal& value)
{
    ++count_;
    sum_ = sum_ + value;
    // The first value sets both ends; starting from 0 would give an all-positive group a minimum
    // of 0.
    if (!min_ || value < *min_) min_ = value;
    if (!max_ || value > *max_) max_ = value;
}

Decimal GroupStatistics::minimum() const
{
    return min_.value_or(Decimal{}).rounded(places_);
}

Decimal GroupStatistics::maximum() const
{
    return max_.value_or(Decimal{}).rounded(places_);
}

Decimal GroupStatistics::average() const
{
    if (count_ == 0) return Decimal::fromUnits(0, places_);
    return Decimal::divide(sum_, Decimal::fromInt(count_), places_);
}

void WeightedGain::take(const Decimal& gainKg, std::int64_t days)
{
    gain_ = gain_ + gainKg;
    days_ += days;
}

Decimal WeightedGain::average() const
{
    if (days_ <= 0) return Decimal{};
    // Kilograms become grams before the division: 30 kg in 60 days and 10 kg in 40 give 40000 /
    // 100 = 400, not the 375 of averaging 500 and 250.
    return Decimal::divide(gain_ * Decimal::fromInt(1000), Decimal::fromInt(days_), 0);
}

Decimal percentOf(std::int64_t count, std::int64_t base, int places)
{
    if (base == 0) return Decimal::fromUnits(0, places);
    // Multiplied by 100 first, because the division rounds: 1 of 3 at no places gives 33.
    return Decimal::divide(Decimal::fromInt(count) * Decimal::fromInt(100), Decimal::fromInt(base), places);
}

}  // namespace vlk::reports
