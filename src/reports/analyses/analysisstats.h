// What the printed analyses share: the filter line built from the caller's
// flags, an age in days as the analyses print it, the minimum, maximum and
// average of a column over a group's rows, the day-weighted average daily
// gain, and a share of a base in percent.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "runtime/decimal.h"

namespace vlk::reports {

// "Filter Options:" and the part of every flag that is set, in flag order
// (`parts[i]` belongs to `flags[i]`, each starting with its blank: " Flock
// (12)"), the first after the colon and the later ones after "; ". With no
// flag set the line reads "Filter Options: None" (just "Filter Options:"
// when `noneWord` is false); a set flag without a part adds nothing but
// still keeps "None" off the line.
// The line is whole: the print's filter field wraps it.
std::string analysisFilterLine(std::span<const std::uint8_t> flags, std::span<const std::string> parts,
                               bool noneWord = true);

// " Brd Grp (A,B,C)": a filter part with its value in brackets; `value` is
// given with its trailing blanks, which are cut.
std::string bracketedPart(std::string_view caption, std::string_view value);

// An age in days: under 12 whole months (days / 30.4375, half up) the months
// and "m" ("7m"), from there years and months ("1:00", "2:03").
std::string ageText(std::int64_t days);

// The minimum, maximum and average of the values a column takes in one
// group. Nothing taken: all three 0, which a blank-when-zero picture
// prints blank.
class GroupStatistics {
public:
    explicit GroupStatistics(int places = 0) : places_(places) {}

    void take(const Decimal& value);
    void take(std::int64_t value) { take(Decimal::fromInt(value)); }
    void reset() { *this = GroupStatistics(places_); }

    std::int64_t count() const { return count_; }
    Decimal minimum() const;
    Decimal maximum() const;
    // Sum / count, rounded half up to the column's places.
    Decimal average() const;

private:
    int places_;
    std::int64_t count_ = 0;
    Decimal sum_;
    std::optional<Decimal> min_, max_;
};

// The average daily gain of a group in grams a day: the mass gained (kg)
// over the days it took, summed over the animals, so an animal weighed over
// more days weighs more. No days counted: 0.
class WeightedGain {
public:
    void take(const Decimal& gainKg, std::int64_t days);
    void reset() { *this = WeightedGain(); }
    std::int64_t days() const { return days_; }
    Decimal average() const;

private:
    Decimal gain_;
    std::int64_t days_ = 0;
};

// count / base in percent, rounded half up to `places`; a base of 0 gives 0.
Decimal percentOf(std::int64_t count, std::int64_t base, int places = 0);

}  // namespace vlk::reports
