// PrtSireRecommendations without its window: the live ewes of the filter
// block whose latest recommendation of the chosen type names a first-choice
// sire, each a row of the window's WRKTAB01 with her four recommended sires,
// sorted by the ewe, a choice of sire or the HPR ranking.
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "analyses/reportoptionwindow.h"
#include "common/selection/filterblock.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::dict::WRK1 {
struct Record;
}

namespace vlk::analyses {

inline constexpr std::string_view kSireRecommendations = "PrtSireRecommendations";

struct SireRecommendationOptions {
    common::FilterBlock block;
    char type = 'N';   // N normal service or AI, F embryo flushing
    char sort = 'I';   // I the ewe, 1 to 4 that choice of sire, R the HPR ranking (highest first)
};

// The row's sort key and group-break text for the sort option.
std::pair<std::string, std::string> sireRecommendationKey(char sort, const dict::WRK1::Record& row);

// Empties the window's WRKTAB01 and fills it; a recommended sire that is not
// on file is left blank and told once.
CompileOutcome compileSireRecommendations(DataContext& ctx, const SireRecommendationOptions& options,
                                          WorkerProgress& progress);

}  // namespace vlk::analyses
