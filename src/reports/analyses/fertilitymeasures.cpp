/*
 * Works out the ratios, percentages, day averages and condition scores the fertility analyses
 * share, and names and orders the lactation groups. The helpers for counts turn them into Decimal
 * and end in the Decimal fertilityRatio, where a divisor of 0 is caught. A ServiceDissection is
 * filled one event at a time through service() and conception(); complete() then derives the
 * measures from the totals and has to run again after further events. Only nearestConditionScore
 * reads stored data.
 */
#include "reports/analyses/fertilitymeasures.h"

#include <cstdlib>
#include <optional>

#include "dictionary/generated/ADGRW03A.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

using namespace dict;

Decimal fertilityRatio(const Decimal& x, const Decimal& y)
{
    if (y == Decimal()) return Decimal::fromUnits(0, 2);
    return Decimal::divide(x, y, 2);
}

Decimal fertilityRatio(std::uint64_t x, std::uint64_t y)
{
    return fertilityRatio(Decimal::fromInt(static_cast<std::int64_t>(x)), Decimal::fromInt(static_cast<std::int64_t>(y)));
}

Decimal fertilityRate(std::uint64_t x, std::uint64_t y)
{
    // Multiplies before dividing, so the percentage itself is rounded to 0.01: 1 of 3 gives 100 /
    // 3 = 33.33, where rounding the quotient first would leave 33.00.
    return fertilityRatio(Decimal::fromInt(static_cast<std::int64_t>(x) * 100), Decimal::fromInt(static_cast<std::int64_t>(y)));
}

std::uint32_t fertilityAverage(std::uint64_t sum, std::uint64_t n)
{
    if (n == 0) return 0;
    // Rounds in whole numbers by adding half the divisor: sum 7 over n 2 gives (14 + 2) / 4 = 4.
    return static_cast<std::uint32_t>((sum * 2 + n) / (2 * n));
}

Decimal nearestConditionScore(DataContext& ctx, std::uint32_t animal, Date date)
{
    auto s = ctx.access<ADGRW03A>();
    s->clear();
    s.rec().ANIMNUMB = animal;
    s.rec().EVALDATE = date.addDays(-30);
    // Needs the animal and the earliest date set first; the loop then reads on until another
    // animal, or a date more than 30 days after the service, ends the window.
    s->setPosition(ADACS::ANIMNUMBEVALDATEK);
    std::optional<std::int64_t> nearest;
    Decimal score;
    while (s->next() == 0 && s.rec().ANIMNUMB == animal && s.rec().EVALDATE <= date.addDays(30)) {
        const std::int64_t distance = std::llabs(std::int64_t{s.rec().EVALDATE - date});
        // Ascending dates: an equally near later evaluation keeps the earlier.
        if (!nearest || distance < *nearest) {
            nearest = distance;
            score = s.rec().CONDSCORE;
        }
    }
    return nearest ? score : Decimal::fromUnits(0, 1);
}

std::string lactationGroupName(std::uint16_t lactation)
{
    static const char* const kNames[] = {"Theaves",       "1st Lactation", "2nd Lactation", "3rd Lactation",
                                         "4th Lactation", "5th Lactation", "6th Lactation", "7+ Lactations"};
    return kNames[lactation > 7 ? 7 : lactation];
}

char lactationGroupSort(std::uint16_t lactation)
{
    return static_cast<char>('0' + (lactation > 7 ? 7 : lactation));
}

void ServiceDissection::service(bool theave, const Decimal& strawsUsed)
{
    ++services;
    straws = straws + strawsUsed;
    if (theave) {
        ++theaveServices;
        theaveStraws = theaveStraws + strawsUsed;
    } else {
        ++eweServices;
        eweStraws = eweStraws + strawsUsed;
    }
}

void ServiceDissection::conception(bool theave)
{
    ++conceptions;
    ++(theave ? theaveConceptions : eweConceptions);
}

void ServiceDissection::complete()
{
    // 25 services and 10 conceptions give 2.50 services per conception and a conception rate of
    // 40.00.
    tspc = fertilityRatio(services, conceptions);
    stpc = fertilityRatio(straws, Decimal::fromInt(conceptions));
    conRate = conceptions ? fertilityRate(conceptions, services) : Decimal::fromUnits(0, 2);
    theaveServiceShare = fertilityRate(theaveServices, services);
    eweServiceShare = fertilityRate(eweServices, services);
    theaveConceptionShare = fertilityRate(theaveConceptions, conceptions);
    eweConceptionShare = fertilityRate(eweConceptions, conceptions);
    theaveTspc = fertilityRatio(theaveServices, theaveConceptions);
    eweTspc = fertilityRatio(eweServices, eweConceptions);
    theaveStpc = fertilityRatio(theaveStraws, Decimal::fromInt(theaveConceptions));
    eweStpc = fertilityRatio(eweStraws, Decimal::fromInt(eweConceptions));
    theaveConRate = theaveConceptions ? fertilityRate(theaveConceptions, theaveServices) : Decimal::fromUnits(0, 2);
    eweConRate = eweConceptions ? fertilityRate(eweConceptions, eweServices) : Decimal::fromUnits(0, 2);
}

}  // namespace vlk::reports
