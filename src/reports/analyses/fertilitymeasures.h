// What the fertility analyses measure alike: ratios and rates to 0.01 and day
// averages to whole days (halves away from zero, a divisor of 0 giving 0),
// the condition score nearest a service, the lactation groups' names, and
// the services and conceptions of one sire, heat spotter or inseminator
// with the measures worked out from them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk {
class DataContext;
}

namespace vlk::reports {

// x / y to 0.01.
Decimal fertilityRatio(const Decimal& x, const Decimal& y);
Decimal fertilityRatio(std::uint64_t x, std::uint64_t y);
// x / y x 100 to 0.01.
Decimal fertilityRate(std::uint64_t x, std::uint64_t y);
// sum / n to whole days.
std::uint32_t fertilityAverage(std::uint64_t sum, std::uint64_t n);

// The score of the evaluation nearest `date`, 30 days either side at most;
// of two equally near the earlier. 0 without one.
Decimal nearestConditionScore(DataContext& ctx, std::uint32_t animal, Date date);

// "Theaves", "1st Lactation" .. "6th Lactation", "7+ Lactations", and the
// character that orders them ('0' .. '7').
std::string lactationGroupName(std::uint16_t lactation);
char lactationGroupSort(std::uint16_t lactation);

// The lambing months' total row: its sort key, after every month's, and its
// name, which is longer than the stored month label holds.
inline constexpr std::string_view LambingMonthsTotalKey = "999999";
inline constexpr std::string_view LambingMonthsTotalName = "Tot Flock";

// The services of one sire, heat spotter or inseminator on theaves and on
// ewes, their conceptions, and (a sire's) straws.
struct ServiceDissection {
    std::string name;
    std::uint32_t theaveServices = 0, eweServices = 0, services = 0;
    std::uint32_t theaveConceptions = 0, eweConceptions = 0, conceptions = 0;
    Decimal theaveStraws, eweStraws, straws;

    // Worked out by complete(), each 0 while its divisor is.
    Decimal tspc, theaveTspc, eweTspc;
    Decimal stpc, theaveStpc, eweStpc;
    Decimal conRate, theaveConRate, eweConRate;
    Decimal theaveServiceShare, eweServiceShare, theaveConceptionShare, eweConceptionShare;

    void service(bool theave, const Decimal& strawsUsed);
    void conception(bool theave);
    void complete();
};

}  // namespace vlk::reports
