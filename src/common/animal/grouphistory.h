// Which production or feeding group an animal was in, which sub-group of a
// breeding group lists a ewe or ram, and the recount of a breeding group's
// pregnancy totals. Everything is read through aliases, so the callers'
// buffers stay as they were.
#pragma once

#include <cstdint>

#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::common {

// The date of the animal's latest production-group move (0 when none); the
// move's group goes to `group` when given.
Date GetLastPGChangeDate(DataContext& ctx, std::uint32_t animal, std::uint32_t* group = nullptr);
// The production group the animal was in at the end of `date`; 0 when it had
// not been placed in one yet.
std::uint32_t GetPGasonDateSupplied(DataContext& ctx, std::uint32_t animal, Date date);
Date GetLastFGChangeDate(DataContext& ctx, std::uint32_t animal, std::uint32_t* group = nullptr);
std::uint32_t GetFGasonDateSupplied(DataContext& ctx, std::uint32_t animal, Date date);

// The first sub-group of the breeding group (in sub-group key order) that
// lists the ewe, respectively the ram; 0 when none does.
std::uint32_t GetIntSub_BreedingGroupEwes(DataContext& ctx, std::uint32_t ewe, std::uint32_t group);
std::uint32_t GetIntSub_BreedingGroupRams(DataContext& ctx, std::uint32_t ram, std::uint32_t group);

// Recounts the pregnant ewes and expected lambs of every sub-group of the
// breeding group and of the group, in one transaction. A failure ends the
// procedure through the global error handler with the work rolled back.
void UpdBreedingGroupRecords(DataContext& ctx, std::uint32_t group);

}  // namespace vlk::common
