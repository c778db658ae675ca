// The tests and lookups more than one rule of the compile needs. They read
// the compile's choices and the tables, never write, and warn only through
// the run.
#pragma once

#include <cstdint>
#include <string_view>

#include "attention/compile.h"
#include "runtime/date.h"

namespace vlk::attention {

// 1 when the animal's flock is in the compile's scope and its in-flock
// status is alive in the flock ("000" or "001").
std::uint8_t CheckAttentionAnimal(DataContext& ctx, const CompileChoices& choices, std::uint16_t status,
                                  std::uint16_t flock);

// The same during a run, each status looked up once.
std::uint8_t CheckAttentionAnimal(RuleRun& run, std::uint16_t status, std::uint16_t flock);

// 1 when the group is one of the steam-up groups chosen for "DTS"; never for
// group 0 or when none was chosen.
std::uint8_t CheckProductionGroupSelected(const CompileChoices& choices, std::uint32_t group);

// 0 when a heat after the mating, without a mating of its own, was seen with
// a heat-observation code other than "001", "002" and "006"; else 1. A heat
// whose code is missing is warned about (naming `identity`) and passed over.
std::uint8_t NoHeatAfterMating(RuleRun& run, std::uint32_t mating, std::uint32_t animal, std::uint16_t lactation,
                               Date matingDate, std::string_view identity);

// The mating date of the lactation's newest mating when it has a sire, else
// 0: an older mating with a sire does not count.
Date GetLastSiredMatingDate(DataContext& ctx, std::uint32_t animal, std::uint16_t lactation);
// The same from the run's newest mating of the lactation.
Date GetLastSiredMatingDate(RuleRun& run, std::uint32_t animal, std::uint16_t lactation);

// The sire's semen-availability code as a number ("001" gives 1), 0 when it
// has none.
std::uint8_t GetSemenAvailabilityCode(DataContext& ctx, std::uint32_t sire);

}  // namespace vlk::attention
