// The computed report fields: ages, days since or until reproduction events,
// averages and counts over an animal's history, and a few values looked up
// for it. A report column or condition of the catalogue's computed-field
// table (prefix ADCFF) names one of them in its CFFNAME; the engine finds the
// function by that name once, as it loads the definition, and calls it for
// the animal of each row.
//
// Each function reads the animal's master record and its history through
// aliases of their own (ZADATA01AZ, ADOEST99, ADCALF99...), so the report's
// walk keeps its records and positions; none keeps anything between calls
// or writes anything. Day counts are signed: a date already past gives a
// negative count where the field counts down to it. "Today" is passed in,
// so that one report run counts from one day.
//
// A master record that cannot be read ends the procedure through the global
// error handler (step 1, "Unable to Read Master Animal Table"), under the
// function's own name. A caller whose walk holds the animal's master record
// itself (the master animal report walks that table) passes it as `walked`:
// a function then copies it into its alias's buffer rather than read it
// again, so the buffer ends as a read would leave it.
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
namespace vlk::dict::ADAMD {
struct Record;
}

namespace vlk::udr {

std::int32_t CFFDAYSLACTATING(DataContext& ctx, std::uint32_t animal, Date today, const dict::ADAMD::Record* walked = nullptr);
std::int32_t CFFDAYSINLAMB(DataContext& ctx, std::uint32_t animal, Date today, const dict::ADAMD::Record* walked = nullptr);
std::int32_t CFFDAYSINCEHEAT(DataContext& ctx, std::uint32_t animal, Date today, const dict::ADAMD::Record* walked = nullptr);
std::int32_t CFFDAYSINCEMATING(DataContext& ctx, std::uint32_t animal, Date today, const dict::ADAMD::Record* walked = nullptr);
std::int32_t CFFAVGINTERLAMBING(DataContext& ctx, std::uint32_t animal, const dict::ADAMD::Record* walked = nullptr);
std::int32_t CFFNUMBERMATINGS(DataContext& ctx, std::uint32_t animal, const dict::ADAMD::Record* walked = nullptr);
std::int32_t CFFAVGGESTATIONPERIOD(DataContext& ctx, std::uint32_t animal, const dict::ADAMD::Record* walked = nullptr);
Date CFFVWPENDDATE(DataContext& ctx, std::uint32_t animal, const dict::ADAMD::Record* walked = nullptr);
std::int32_t CFFDAYSTOWEAN(DataContext& ctx, std::uint32_t animal, Date today, const dict::ADAMD::Record* walked = nullptr);
std::int32_t CFFDAYSTOLAMB(DataContext& ctx, std::uint32_t animal, Date today, const dict::ADAMD::Record* walked = nullptr);
std::int32_t CFFDAYSTOSTEAMUP(DataContext& ctx, std::uint32_t animal, Date today, const dict::ADAMD::Record* walked = nullptr);
std::int32_t CFFESTINTERLAMBING(DataContext& ctx, std::uint32_t animal, const dict::ADAMD::Record* walked = nullptr);
std::int32_t CFFNOMASTITISINCIDENTS(DataContext& ctx, std::uint32_t animal, const dict::ADAMD::Record* walked = nullptr);
// The price and mass come back with 4 places, 0 when nothing is found.
Decimal CFFSEMENPRICE(DataContext& ctx, std::uint32_t animal);
std::string CFFCONCEIVEDCODE(DataContext& ctx, std::uint32_t animal);
Decimal CFFBIRTHMASS(DataContext& ctx, std::uint32_t animal);
std::int32_t CFFANIMALSAGEDAYS(DataContext& ctx, std::uint32_t animal, Date today, const dict::ADAMD::Record* walked = nullptr);
std::int32_t CFFANIMALSAGEMONTHS(DataContext& ctx, std::uint32_t animal, Date today, const dict::ADAMD::Record* walked = nullptr);
std::string CFFANIMALSAGEYEARS(DataContext& ctx, std::uint32_t animal, Date today, const dict::ADAMD::Record* walked = nullptr);

// The functions by the names the catalogue gives them; Dummy is the
// placeholder name "CFFDummy", which names no function.
enum class ComputedField : std::uint8_t {
    DaysLactating,
    DaysInLamb,
    DaysSinceHeat,
    DaysSinceMating,
    AverageInterLambing,
    NumberOfMatings,
    AverageGestation,
    VoluntaryWaitingEnd,
    DaysToWean,
    DaysToLamb,
    DaysToSteamUp,
    EstimatedInterLambing,
    MastitisIncidents,
    SemenPrice,
    ConceivedCode,
    BirthMass,
    AgeInDays,
    AgeInMonths,
    AgeInYears,
    Dummy,
};

// What a function gives: a whole number, a decimal with 4 places, a date or a text.
enum class ComputedKind : std::uint8_t { Whole, Decimal, Date, Text, None };

// The function called `name` (trailing blanks aside, letter case counting),
// nullopt for a name that is none.
std::optional<ComputedField> computedFieldNamed(std::string_view name);
std::string_view computedFieldName(ComputedField field);
ComputedKind kindOf(ComputedField field);

struct ComputedValue {
    ComputedKind kind = ComputedKind::None;
    std::int64_t whole = 0;
    Decimal decimal = Decimal::fromUnits(0, 4);
    Date date{};
    std::string text{};
};

// Calls the function for the animal (Dummy gives a value of kind None).
ComputedValue computeField(DataContext& ctx, ComputedField field, std::uint32_t animal, Date today,
                           const dict::ADAMD::Record* walked = nullptr);

}  // namespace vlk::udr
