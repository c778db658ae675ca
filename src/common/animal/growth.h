// Growth figures from an animal's weighings: daily gains since the previous
// weighing and since birth, the latest and n-th latest weighings, the
// weighing nearest a date, the two-week mass averages of the status panel and
// the export code of a weigh type. Masses are kg with one decimal, gains whole
// grams a day.
//
// Every procedure reads the weighings through the alias ADWGHT99, so the
// caller's own buffer of ADGRW01A stays as it was. Decimal outputs keep the
// places the caller gave them; optional outputs are pointers (nullptr: left
// out) and are cleared on entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk {
class DataContext;
}
namespace vlk::dict::ADAMD {
struct Record;
}
namespace vlk::dict::HDHBT {
struct Record;
}

namespace vlk::common {

// Gain from the animal's latest weighing dated before `date` to newMass on
// `date`; 0 when there is none.
std::int16_t CALCADG(DataContext& ctx, std::uint32_t animal, const Decimal& newMass, Date date);

// The end of the growth period is counted from birth: 28 months of 30.4375
// days, 852 days.
std::int32_t growthPeriodDays();

// The date of the animal's earliest lambing record when that record is of
// lactation 1 (it may hold no date); nullopt when there is none or it is of
// another lactation.
std::optional<Date> firstLactationLambing(DataContext& ctx, std::uint32_t animal);

// Gain since birth, from the birth-date weighing or the flock/breed's default
// birth mass of the gender. Rams (and animals of another gender) count up to
// 28 months; ewes up to their first lambing, or 28 months when the first
// lambing record is not of lactation 1, and without limit before lactation
// 1. A missing animal or flock/breed record ends the procedure through the
// global error handler.
std::int16_t CalcADA(DataContext& ctx, std::uint32_t animal, std::uint16_t lactation, std::uint16_t gender,
                     Date birth, const Decimal& newMass, Date date);

// An animal's weighings read once, newest first, for a caller that works out
// several figures of one animal: each answers as the procedure it names
// would, without reading the weighings again.
class AnimalWeighings {
public:
    struct Weighing {
        Date date;
        Decimal weight;
        std::int16_t adg = 0;
    };
    AnimalWeighings(DataContext& ctx, std::uint32_t animal);
    const std::vector<Weighing>& newestFirst() const { return newestFirst_; }
    // GetMassPrevious without a from-date.
    Date previous(std::uint8_t n, Decimal& mass, std::int16_t* adg = nullptr) const;
    // CALCADG.
    std::int16_t gainTo(const Decimal& newMass, Date date) const;
    // The weighing of that day.
    const Weighing* on(Date date) const;

private:
    std::vector<Weighing> newestFirst_;
};

// CalcADA of an animal whose master record, gender code ("001"...), flock/breed
// parameters and weighings the caller holds.
std::int16_t CalcADAOf(DataContext& ctx, const dict::ADAMD::Record& animal, std::string_view sex,
                       const dict::HDHBT::Record& params, const AnimalWeighings& weighings, const Decimal& newMass,
                       Date date);

// The weighing used for the mass on `date`: without a window the latest on or
// before it, with one the nearest within `window` days either side. Returns
// its date, 0 when none. Animal 0 leaves `mass` alone.
Date GetMassAsonDateSupplied(DataContext& ctx, std::uint32_t animal, Date date, Decimal& mass,
                             std::optional<std::uint8_t> window = std::nullopt);

// The n-th latest weighing (n 0 counts as 1), or the oldest when there are
// fewer; with a from-date only weighings on or after it count. `days`
// receives the days between the last two weighings counted.
Date GetMassPrevious(DataContext& ctx, std::uint8_t n, std::uint32_t animal, Decimal& mass,
                     std::int16_t* adg = nullptr, Date from = Date(), std::uint32_t* days = nullptr);

// The latest weighing of a weigh type; its date, 0 when none.
Date GetMassLastType(DataContext& ctx, std::uint8_t weighType, std::uint32_t animal, Decimal& mass,
                     std::int16_t* adg = nullptr);

// Mass averages of days 1-7 and 8-14 before `date` and the 3-, 4- and 5-day
// gain figures of the status panel. A mass (and gain) of the day being
// entered counts as day 0.
void Get7DayMassAverages(DataContext& ctx, std::uint32_t animal, Date date, Decimal& average,
                         Decimal& previousAverage, std::optional<Decimal> massOfDay = std::nullopt,
                         std::optional<std::int16_t> adgOfDay = std::nullopt, std::int16_t* gain3 = nullptr,
                         std::int16_t* gain4 = nullptr, std::int16_t* gain5 = nullptr);

// "RW", "BW", "LW", "WL", "WE", "MW" for weigh types 0 to 5; blank otherwise.
std::string ReturnExtWeighType(std::uint8_t weighType);

}  // namespace vlk::common
