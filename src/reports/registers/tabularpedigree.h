// The tabular pedigree lists of the caller's WRKTAB02: a landscape line per
// animal with its sire, dam, maternal grandsire and the sire of its
// maternal granddam, its group, flock, lactation and reproduction state,
// and the averages of days lactating and days in lamb; the grouped list
// adds each sire's or dam's count and averages. An average counts only the
// animals that have the value (days in lamb only for the pregnant).
#pragma once

#include <cstdint>
#include <span>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// The ten filter flags of the window, in its order.
using PedigreeFilterFlags = std::span<const std::uint8_t>;

Response PrintTabularPedigreeList(DataContext& ctx, ReportHost& host, std::uint16_t flock, PedigreeFilterFlags flags,
                                  Date today = Date::today());
// `grouping` 'S' groups by sire, any other by dam.
Response PrintTabularSirePedigreeList(DataContext& ctx, ReportHost& host, std::uint16_t flock, char grouping,
                                      PedigreeFilterFlags flags, Date today = Date::today());

// The maternal line of each animal over eleven generations: the animal, its
// dam and her dams up to the tenth, each with the sire she was bred from.
Response PrintTabular11GPedigreeList(DataContext& ctx, ReportHost& host, std::uint16_t flock,
                                     PedigreeFilterFlags flags, Date today = Date::today());

// The heading's line of the filters the window applied.
std::string pedigreeFilterText(PedigreeFilterFlags flags);

const ReportLayout& tabularPedigreeListLayout();
const ReportLayout& tabularSirePedigreeListLayout();
const ReportLayout& tabular11GPedigreeListLayout();

}  // namespace vlk::reports
