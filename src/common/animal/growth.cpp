/*
 * Works out daily gains, average masses and single weighings from an animal's weighing records.
 * Most procedures position the shared alias ADWGHT99 for themselves, usually newest first, and
 * stop at the first record that is too old or belongs to another animal. AnimalWeighings instead
 * loads all of an animal's weighings once and answers the same questions from memory. Both forms
 * of the gain since birth, CalcADA and CalcADAOf, end in gainSinceBirth and differ only in where
 * the parameters and the birth weighing come from. Since the alias is shared, each procedure sets
 * its order or range again before it reads.
 */
#include "common/animal/growth.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>

#include "common/calcsupport.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"

namespace vlk::common {

using namespace vlk::dict;
using calcsupport::clearOut;
using calcsupport::setOut;
using calcsupport::toShort;

namespace {

// Used as a start position on a key with descending dates, so that the newest weighing comes
// first.
constexpr Date kHighestDate{std::numeric_limits<std::int32_t>::max()};

// Grams a day between two masses `days` apart.
std::int16_t dailyGain(const Decimal& from, const Decimal& to, std::int32_t days)
{
    // The factor 1000 turns kilograms into grams: from 40.0 to 43.0 in 12 days is 3000 / 12 = 250.
    // A loss gives a negative gain. `days` must not be 0; the callers make sure the earlier date
    // really is earlier.
    return toShort(Decimal::divide((to - from) * Decimal::fromInt(1000), Decimal::fromInt(days), 0));
}

// Positions the weighings alias newest first at (animal, date) and reads one.
bool latestOnOrBefore(Table<ADWGHT99>& w, std::uint32_t animal, Date date)
{
    w->clear();
    w.rec().ANIMNUMB = animal;
    w.rec().MEASDATE = date;
    w->setOrder(ADAWSZ::ANIMNUMBMEASDATEDK);   // no range another procedure left on the alias
    w->setPosition(ADAWSZ::ANIMNUMBMEASDATEDK);
    // A position is not a limit: when the animal has nothing on or before the date, the next
    // record may be another animal's, so the number is checked again. On success the weighing
    // stays in the alias's buffer and next() goes on to older ones.
    return w->next() == 0 && w.rec().ANIMNUMB == animal;
}

}  // namespace

std::int32_t growthPeriodDays()
{
    // 28 × 30.4375 is 852.25, which rounds to 852.
    return static_cast<std::int32_t>((Decimal::fromInt(28) * calcsupport::daysPerMonth()).rounded(0).units());
}

std::optional<Date> firstLactationLambing(DataContext& ctx, std::uint32_t animal)
{
    auto lambings = ctx.access<ADCALF99>();
    lambings->clear();
    lambings.rec().ANIMNUMB = animal;
    lambings->setOrder(ADREPZ::ANIMNUMBCALFDATEK);   // no range another procedure left on the alias
    lambings->setPosition(ADREPZ::ANIMNUMBCALFDATEK);
    // The key runs by ascending date, so the first record is the earliest lambing. Only that one
    // is looked at; a lactation-1 record further on is not searched for.
    if (lambings->next() == 0 && lambings.rec().ANIMNUMB == animal && lambings.rec().LACTNUMB == 1)
        return lambings.rec().CALFDATE;
    return std::nullopt;
}

std::int16_t CALCADG(DataContext& ctx, std::uint32_t animal, const Decimal& newMass, Date date)
{
    auto w = ctx.access<ADWGHT99>();
    // Starting a day early leaves out a weighing on the date itself, which newMass stands for. The
    // days between are therefore at least 1 and the division holds.
    if (!latestOnOrBefore(w, animal, Date(date.count() - 1)) || w.rec().MEASDATE >= date) return 0;
    return dailyGain(w.rec().WEIGHT, newMass, date - w.rec().MEASDATE);
}

namespace {

// CalcADA once the master record's flock/breed parameters and gender code are
// known; `birthWeight` is asked only when the date falls within the growth
// period.
std::int16_t gainSinceBirth(DataContext& ctx, std::uint32_t animal, std::uint16_t lactation, std::string_view sex,
                            Date birth, const HDHBT::Record& params, const Decimal& newMass, Date date,
                            const std::function<std::optional<Decimal>()>& birthWeight)
{
    // Codes 001 and 003 take the female rules and birth mass; any other code, a blank one
    // included, takes the male ones.
    const bool female = sex == "001" || sex == "003";
    // Stays empty for a female of lactation 0, whose gain since birth has no end date.
    std::optional<Date> limit;
    if (!female) {
        limit = birth.addDays(growthPeriodDays());
    } else if (lactation != 0) {
        limit = firstLactationLambing(ctx, animal).value_or(birth.addDays(growthPeriodDays()));
    }
    // The last day of the period still counts; the gain becomes 0 from the day after. Leaving here
    // also saves the read of the birth weighing.
    if (limit && *limit < date) return 0;

    // The flock/breed average is only the fallback; a weighing on the day of birth replaces it.
    Decimal reference = female ? params.AVGBMASSFEMALES : params.AVGBMASSMALES;
    if (const std::optional<Decimal> weighed = birthWeight()) reference = *weighed;

    // Without a reference mass the whole newMass would pass for gain, and without a birth date the
    // number of days would mean nothing.
    if (reference.isZero() || birth.isNull()) return 0;
    return dailyGain(reference, newMass, date - birth);
}

}  // namespace

std::int16_t CalcADA(DataContext& ctx, std::uint32_t animal, std::uint16_t lactation, std::uint16_t gender,
                     Date birth, const Decimal& newMass, Date date)
{
    // Checked before any read, so a date on or before birth gives 0 even when the master record is
    // missing. It also keeps the divisor in gainSinceBirth above 0.
    if (date <= birth) return 0;

    auto master = ctx.access<ZADATA01AZ>();
    master->clear();
    master.rec().ANIMNUMB = animal;
    fetchOrHalt(master.manager(), ADAMDZ::ANIMNUMBK, "CalcADA", 1, "Unable to Read Master Animal record");
    const std::string sex = GetExtSystemCodeData(ctx, gender);
    auto params = ctx.access<HDHBRB99>();
    params->clear();
    params.rec().HRDNUMB = master.rec().HRDNUMB;
    params.rec().BRDCODE = master.rec().BRDCODE;
    fetchOrHalt(params.manager(), HDHBBZ::FLKNUMBBRDCODEK, "CalcADA", 2, "Unable to Read Flock/Breed record");
    // The birth weighing is fetched through ADWGHT99, so params.rec(), passed by reference from
    // another alias, stays valid while the callback runs. A fetch that finds nothing gives nullopt
    // and the average birth mass stands.
    return gainSinceBirth(ctx, animal, lactation, sex, birth, params.rec(), newMass, date, [&]() -> std::optional<Decimal> {
        auto w = ctx.access<ADWGHT99>();
        w->clear();
        w.rec().ANIMNUMB = animal;
        w.rec().MEASDATE = birth;
        if (w->fetch(ADAWSZ::ANIMNUMBMEASDATEK) == 0) return w.rec().WEIGHT;
        return std::nullopt;
    });
}

AnimalWeighings::AnimalWeighings(DataContext& ctx, std::uint32_t animal)
{
    // Animal 0 leaves the list empty, and every question then answers as for an animal without
    // weighings.
    if (animal == 0) return;
    // Read apart from the alias's buffer and walk, which the procedures
    // above position for themselves.
    ADAWS::Record into;
    // Each record lands in `into` and is copied to the list at once, because the next one
    // overwrites it. The descending date key supplies the newest-first order that previous and
    // gainTo rely on.
    const int rc = ctx.access<ADWGHT99>()->readAllOfEach(ADAWSZ::ANIMNUMBMEASDATEDK.index, {std::int64_t{animal}}, &into,
                                                         [&](std::size_t) {
                                                             newestFirst_.push_back({into.MEASDATE, into.WEIGHT, into.ADG});
                                                         });
    if (rc != 0)
        haltOnFailedRead(ctx.access<ADWGHT99>().manager(), "AnimalWeighings", 1, rc, "Unable to Read Mass Records");
}

Date AnimalWeighings::previous(std::uint8_t n, Decimal& mass, std::int16_t* adg) const
{
    clearOut(mass);
    if (adg) *adg = 0;
    if (newestFirst_.empty()) return Date();
    const std::size_t wanted = n == 0 ? 1 : n;
    // With three weighings, n 2 takes index 1, while n 5 is held to 3 and takes index 2, the
    // oldest. n 0 was raised to 1 above, which keeps the subtraction from going below 0.
    const Weighing& taken = newestFirst_[std::min(wanted, newestFirst_.size()) - 1];
    setOut(mass, taken.weight);
    if (adg) *adg = taken.adg;
    return taken.date;
}

std::int16_t AnimalWeighings::gainTo(const Decimal& newMass, Date date) const
{
    // Newest first, so the first weighing dated before `date` is the latest such one; those on or
    // after it are passed over.
    for (const Weighing& w : newestFirst_)
        if (w.date < date) return dailyGain(w.weight, newMass, date - w.date);
    return 0;
}

const AnimalWeighings::Weighing* AnimalWeighings::on(Date date) const
{
    for (const Weighing& w : newestFirst_)
        if (w.date == date) return &w;
    return nullptr;
}

std::int16_t CalcADAOf(DataContext& ctx, const ADAMD::Record& animal, std::string_view sex, const HDHBT::Record& params,
                       const AnimalWeighings& weighings, const Decimal& newMass, Date date)
{
    // Same guard as in CalcADA, needed here too because gainSinceBirth divides by the days since
    // birth without checking them.
    if (date <= animal.BRTDATE) return 0;
    return gainSinceBirth(ctx, animal.ANIMNUMB, animal.LACTNUMB, sex, animal.BRTDATE, params, newMass, date,
                          [&]() -> std::optional<Decimal> {
                              if (const AnimalWeighings::Weighing* w = weighings.on(animal.BRTDATE)) return w->weight;
                              return std::nullopt;
                          });
}

Date GetMassAsonDateSupplied(DataContext& ctx, std::uint32_t animal, Date date, Decimal& mass,
                             std::optional<std::uint8_t> window)
{
    // Leaves before the clearing, so for animal 0 the caller's mass keeps its value.
    if (animal == 0) return Date();
    clearOut(mass);
    auto w = ctx.access<ADWGHT99>();
    if (!window) {
        if (!latestOnOrBefore(w, animal, date)) return Date();
        setOut(mass, w.rec().WEIGHT);
        return w.rec().MEASDATE;
    }

    // Walking forward, a weighing as far after the date as an earlier one is
    // before it does not replace it: the mass already reached counts.
    w->clear();
    w.rec().ANIMNUMB = animal;
    // Starts at the earliest day the window allows: for day 100 and a window of 5 the walk covers
    // days 95 to 105.
    w.rec().MEASDATE = Date(date.count() - *window);
    w->setOrder(ADAWSZ::ANIMNUMBMEASDATEK);   // no range another procedure left on the alias
    w->setPosition(ADAWSZ::ANIMNUMBMEASDATEK);
    const Date last(date.count() + *window);
    Date found;
    std::int32_t nearest = std::numeric_limits<std::int32_t>::max();
    while (w->next() == 0 && w.rec().ANIMNUMB == animal && w.rec().MEASDATE <= last) {
        const std::int32_t distance = std::abs(w.rec().MEASDATE - date);
        // Strictly less, so the earlier of two equally near weighings stays: for day 100 with
        // weighings on days 97 and 103, day 97 is returned.
        if (distance < nearest) {
            nearest = distance;
            found = w.rec().MEASDATE;
            setOut(mass, w.rec().WEIGHT);
        }
        // Nothing can be nearer than the day itself, so the rest of the window need not be read.
        if (distance == 0) break;
    }
    return found;
}

Date GetMassPrevious(DataContext& ctx, std::uint8_t n, std::uint32_t animal, Decimal& mass, std::int16_t* adg,
                     Date from, std::uint32_t* days)
{
    clearOut(mass);
    if (adg) *adg = 0;
    if (days) *days = 0;
    if (animal == 0) return Date();

    const int wanted = n == 0 ? 1 : n;
    auto w = ctx.access<ADWGHT99>();
    w->clear();
    w.rec().ANIMNUMB = animal;
    // The range holds the walk to this animal, so the loop needs no check of the animal number.
    w->setRange(ADAWSZ::ANIMNUMBMEASDATEDK, 1);
    int counted = 0;
    Date taken;
    while (counted < wanted && w->next() == 0) {
        // Newest first: once one is older than the from-date, all the rest are.
        if (!from.isNull() && w.rec().MEASDATE < from) break;
        ++counted;
        // Rewritten at each step, so the last gap remains: weighings on days 100, 90 and 75 with n
        // 3 give 10 first, then 15, and day 75 is returned.
        if (days && counted > 1 && w.rec().MEASDATE < taken)
            *days = static_cast<std::uint32_t>(taken - w.rec().MEASDATE);
        taken = w.rec().MEASDATE;
        setOut(mass, w.rec().WEIGHT);
        if (adg) *adg = w.rec().ADG;
    }
    return taken;
}

Date GetMassLastType(DataContext& ctx, std::uint8_t weighType, std::uint32_t animal, Decimal& mass,
                     std::int16_t* adg)
{
    clearOut(mass);
    if (adg) *adg = 0;
    auto w = ctx.access<ADWGHT99>();
    w->clear();
    w.rec().ANIMNUMB = animal;
    w.rec().WGHTYPE = weighType;
    w.rec().MEASDATE = kHighestDate;
    w->setOrder(ADAWSZ::ANIMNUMBWGHTYPEMEASDATEDK);   // no range another procedure left on the alias
    w->setPosition(ADAWSZ::ANIMNUMBWGHTYPEMEASDATEDK);
    // Past the last weighing of this type the key goes on to another type or animal, so both are
    // compared.
    if (w->next() != 0 || w.rec().ANIMNUMB != animal || w.rec().WGHTYPE != weighType) return Date();
    setOut(mass, w.rec().WEIGHT);
    if (adg) *adg = w.rec().ADG;
    return w.rec().MEASDATE;
}

void Get7DayMassAverages(DataContext& ctx, std::uint32_t animal, Date date, Decimal& average,
                         Decimal& previousAverage, std::optional<Decimal> massOfDay,
                         std::optional<std::int16_t> adgOfDay, std::int16_t* gain3, std::int16_t* gain4,
                         std::int16_t* gain5)
{
    clearOut(average);
    clearOut(previousAverage);
    if (gain3) *gain3 = 0;
    if (gain4) *gain4 = 0;
    if (gain5) *gain5 = 0;

    // A weighing being entered is day 0, so the windows close a day earlier.
    const int currentEnd = massOfDay ? 6 : 7;
    // Without an entered mass the windows are days 1-7 and 8-14; with one, days 1-6 and 7-13, the
    // entered mass filling the seventh place of the current window.
    const int previousEnd = currentEnd + 7;
    int currentCount = massOfDay ? 1 : 0;
    Decimal currentSum = massOfDay ? *massOfDay : Decimal();
    int previousCount = 0;
    Decimal previousSum;
    // So is a gain being entered: the gain windows close a day earlier too.
    const int shift = adgOfDay ? 1 : 0;
    const std::int64_t startGain = adgOfDay ? *adgOfDay : 0;
    std::int64_t sum3 = startGain, sum4 = startGain, sum5 = startGain;
    int count4 = 0, count5 = 0;
    if (animal == 0) return;

    // Weighings after the date are passed over (a weighing entered for an
    // earlier day still sees its own past). A weighing on the date is day 1.
    auto w = ctx.access<ADWGHT99>();
    // With no weighing on or before the date, every output stays as cleared above.
    if (!latestOnOrBefore(w, animal, date)) return;
    // Decided once, from the newest weighing. If that is on day 100, the date asked for, it counts
    // as day 1 and day 94 as day 7; if the newest is on day 99, that one is day 1 and day 93 is
    // day 7.
    const int offset = w.rec().MEASDATE == date ? 1 : 0;
    do {
        if (w.rec().ANIMNUMB != animal) break;
        const std::int64_t t = std::int64_t{date - w.rec().MEASDATE} + offset;
        // The walk goes back in time, so everything after this weighing is older still.
        if (t > previousEnd) break;
        if (t > currentEnd) {
            previousSum = previousSum + w.rec().WEIGHT;
            ++previousCount;
        } else if (t >= 1) {
            currentSum = currentSum + w.rec().WEIGHT;
            ++currentCount;
            const std::int64_t gain = w.rec().ADG;
            // An entered gain takes the first place, so a weighing at t 3 then counts as day 4 and
            // no longer goes into the three-day sum.
            const std::int64_t day = t + shift;
            if (day <= 3) {
                sum3 += gain;
                sum4 += gain;
                sum5 += gain;
            } else if (day == 4) {
                sum4 += gain;
                sum5 += gain;
                ++count4;
            } else if (day == 5) {
                sum5 += gain;
                ++count5;
            }
        }
    } while (w->next() == 0);

    if (currentCount > 0) setOut(average, Decimal::divide(currentSum, Decimal::fromInt(currentCount), 1));
    if (previousCount > 0)
        setOut(previousAverage, Decimal::divide(previousSum, Decimal::fromInt(previousCount), 1));

    const auto figure = [](std::int64_t sum) {
        // The sums are in grams and the figures in whole kilograms: gains of 900, 1100 and 1000
        // give 3000 / 1000 = 3.
        return toShort(Decimal::divide(Decimal::fromInt(sum), Decimal::fromInt(1000), 0));
    };
    if (gain3) *gain3 = figure(sum3);
    // Given only when a weighing fell on day 4 itself; otherwise it stays 0 instead of repeating
    // the three-day figure. The five-day figure asks the same of day 5.
    if (gain4 && count4 > 0) *gain4 = figure(sum4);
    if (gain5 && count5 > 0) *gain5 = figure(sum5);
}

std::string ReturnExtWeighType(std::uint8_t weighType)
{
    static constexpr const char* kCodes[] = {"RW", "BW", "LW", "WL", "WE", "MW"};
    // The stored weigh type is the index, so the order of the codes must not change. The bounds
    // check gives an empty string from 6 upwards.
    return weighType < std::size(kCodes) ? kCodes[weighType] : std::string();
}

}  // namespace vlk::common
