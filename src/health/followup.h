// The rules that fill in a new health record: when the next application of a
// health activity or a dispensary item falls due, where an animal stands in
// its course of applications, which udder half a treatment defaults to, and
// what a dose costs at the item's latest price.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk {
class DataContext;
}

namespace vlk::health {

// One hour in the runtime's time count.
inline constexpr std::int32_t OneHour = 360000;

// The follow-up of an ailment from its date: the activity's interval in days
// ("D"), weeks ("W"), months of 30.4375 days ("M") or years of 365.25 days
// ("Y"), rounded to the nearest day; no date for any other unit.
Date activityFollowUp(Date ailment, std::string_view units, std::uint16_t interval);

// The follow-up of a treatment given on `date` at `time`: the item's interval
// in hours ("H"), days, weeks or months of 30.4375 days, the time kept for the
// whole-day units. Hours run on across midnight: a day is exactly 24 hours,
// so 22:00 and 4 hours is 02:00 the next day. A treatment without a time
// counts from midnight. Any other unit gives neither date nor time.
struct FollowUp {
    Date date;
    Time time;
    friend bool operator==(const FollowUp&, const FollowUp&) = default;
};
FollowUp treatmentFollowUp(Date date, Time time, std::string_view units, std::uint16_t interval);

// Where an application stands in its course of `repeats`, by the
// applications the animal already received.
enum class Course { Continues, LastApplication, Completed };
Course courseOf(std::uint32_t received, std::uint16_t repeats);

// The udder half ("UQTC" code) a new treatment of the health-activity form
// starts with: for mastitis "001" when only the right half has mastitis,
// "003" when the left has, none without; "003" for every other category.
std::string_view defaultUdderHalf(std::string_view category, std::string_view right, std::string_view left);

// The dose at the unit price of the item's latest purchase dated on or
// before `treated`, to the cent; 0 without such a purchase.
Decimal treatmentCost(DataContext& ctx, std::uint32_t item, Date treated, const Decimal& dosage);
// Why a dose's cost cannot stand as its treatment's cost: more than the
// treatment's cost holds (99,999.99), which its write would refuse.
std::optional<std::string> treatmentCostRefusal(const Decimal& cost);

}  // namespace vlk::health
