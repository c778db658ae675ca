// A ewe's pregnancy and lactation status letters, derived from her master
// record and the heat, mating and diagnosis events of her current lactation.
//
// Pregnancy: "P" pregnant, "B" barren, "O" open, "M" served, "R" recheck due,
// "C" open and showing heats. Lactation: "L" lactating, "D" dry, "H" never
// lambed. Blank (empty) for ewe 0 and for any animal whose gender code is not
// "001". Nothing stored is changed.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::common {

// Every output given is cleared first and then set; day counts below 0 or
// beyond their type are held at its bounds, and a date that is not recorded
// gives 0 days.
std::string GetPregnancyStatus(DataContext& ctx, std::uint32_t ewe, Date asOf,
                               std::uint16_t* daysSinceService = nullptr, std::int16_t* daysToLambing = nullptr,
                               std::uint16_t* heats = nullptr, std::uint16_t* services = nullptr,
                               Date* serviceDate = nullptr, Date* heatDate = nullptr,
                               std::string* sireIdentity = nullptr);

// Counts from today.
std::string GetLactationStatus(DataContext& ctx, std::uint32_t ewe, std::uint16_t* daysSinceLambing = nullptr,
                               std::int16_t* daysToDryOff = nullptr);

}  // namespace vlk::common
