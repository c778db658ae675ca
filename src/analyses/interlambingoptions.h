// PrtInterLambingStatistics without its window: every living ewe of two
// lactations or more that passes the filters (a row of the window's
// WRKTAB01 each) with her average inter-lambing period, for the statistics
// of reports/analyses. The ewe's row shows what the progeny weaned per ewe
// (progenyweanedoptions.h) shows of her too.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "analyses/reportoptionwindow.h"
#include "common/selection/filterblock.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::dict {
namespace ADAMD {
struct Record;
}
namespace WRK1 {
struct Record;
}
}  // namespace vlk::dict

namespace vlk::analyses {

inline constexpr std::string_view kInterLambingStatistics = "PrtInterLambingStatistics";
inline constexpr std::string_view UnrealisticMinimumText =
    "A Minimum Lactation Number Smaller then \"2\" is not Realistic\r  An Animal with less then 2 Lactations cannot "
    "have an ILP.";

// A ewe's average interval between lambings: the first lambing record of
// each of her lactations from the second on, its days since the lambing
// before (DAMICP) summed and divided by their count, rounded half away from
// zero; 0 over 0 lactations.
struct InterLambingPeriod {
    std::uint16_t average = 0;
    std::uint16_t lactations = 0;
};
InterLambingPeriod AverageInterLambingPeriod(DataContext& ctx, std::uint32_t ewe);

// What Compile refuses of the lactation range: a lowest of 0 or 1, or a
// highest below it (the focus on the lowest either way).
std::optional<std::string> interLambingRefusal(const common::FilterBlock& block);

// Empties the window's WRKTAB01 and fills it with a row per living ewe in
// the block's flock, breed and groups whose lactation number `lactation`
// lets through: the ewe as the lambing statistics show her (identity, flock,
// last lambing, lactation, pregnancy letter and days in lamb as of `today`,
// her groups, her age and her parents), `fill` adding the report's own
// figures.
using EweLactation = std::function<bool(std::uint16_t lactation)>;
using EweFigures = std::function<void(const dict::ADAMD::Record& ewe, dict::WRK1::Record& row)>;
CompileOutcome compileEweRows(DataContext& ctx, std::string_view procedure, const common::FilterBlock& block,
                              Date today, WorkerProgress& progress, const EweLactation& lactation,
                              const EweFigures& fill);

// Empties the window's WRKTAB01 and fills it (the refusal is the caller's
// check first).
CompileOutcome compileInterLambingStatistics(DataContext& ctx, const common::FilterBlock& block, Date today,
                                             WorkerProgress& progress);

}  // namespace vlk::analyses
