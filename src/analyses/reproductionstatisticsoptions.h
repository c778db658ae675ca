// PrtReproductionStatistics without its window: the heats, services and
// pregnancy diagnoses of a period counted for the ewes of a flock and breed
// (every in-flock status), by heat observer, service operator and service
// sire (CompileMatingStatistics) or by the service operator of the diagnosed
// mating (CompilePDStatistics), for the report of its own
// (reports/analyses/reproductionstatistics.h). Nothing is written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analyses/fertilitycompile.h"
#include "analyses/reportoptionwindow.h"
#include "reports/analyses/reproductionstatistics.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::analyses {

inline constexpr std::string_view kReproductionStatistics = "PrtReproductionStatistics";
inline constexpr std::string_view NoOperatorText = "Flock Operator not Available";
inline constexpr std::string_view NoSireText = "Service Sire Not Available";

// The flock (0 all), breed ("000" all) and period, and the analysis:
// 'M' by heat/mating date, 'P' by PD date.
struct ReproductionStatisticsOptions {
    FertilityChoice choice;
    char analysis = 'M';
};

// The statistics of the options over their period; the flock's and breed's
// texts are the caller's. A heat without an oestrus code and a mating without an
// impregnation code are left out, each told in the outcome's warnings; a
// flock operator or sire that is not on file counts in the "not available"
// row and is named once. Cancelled, what was counted so far.
struct CompiledStatistics {
    reports::ReproductionStatistics statistics;
    CompileOutcome outcome;
};
CompiledStatistics CompileMatingStatistics(DataContext& ctx, const ReproductionStatisticsOptions& options,
                                           WorkerProgress& progress);
CompiledStatistics CompilePDStatistics(DataContext& ctx, const ReproductionStatisticsOptions& options,
                                       WorkerProgress& progress);

}  // namespace vlk::analyses
