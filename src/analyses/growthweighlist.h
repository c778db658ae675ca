// PrtGrowthWeighList's compile: a row per living animal that passes the
// filter block, in identity order, with its groups, age, sire and latest
// mass, condition and FAMACHA score, in the window's own WRKTAB02, grouped
// under the first group filter ticked.
#pragma once

#include <string_view>

#include "analyses/reportoptionwindow.h"
#include "common/selection/filterblock.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::analyses {

inline constexpr std::string_view kGrowthWeighList = "PrtGrowthWeighList";

// The age a weigh list shows: years and months once lambed; a ewe lamb's
// months with one place and "m"; any other animal by its flock breed's
// puberty age (none on file: noted, months).
CompileOutcome compileGrowthWeighList(DataContext& ctx, const common::FilterBlock& block, Date today,
                                      WorkerProgress& progress);

}  // namespace vlk::analyses
