// The where-is-animal summary: for every where-is-animal code (user codes of
// "WIA", in code order) the live animals carrying it, their counts, sums and
// averages, a row each in the context's WRKTAB02 for its print.
#pragma once

#include <cstdint>
#include <string_view>

#include "analyses/reportoptionwindow.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::analyses {

inline constexpr std::string_view kWhereisSummary = "PrtWhereisAnimalSummary";
inline constexpr std::string_view NoWhereisStatisticsText = "There is not any Where-is-Animal Statistics";

// The rows written, and what was found missing.
CompileOutcome compileWhereisAnimalSummary(DataContext& ctx, Date today, WorkerProgress& progress);

}  // namespace vlk::analyses
