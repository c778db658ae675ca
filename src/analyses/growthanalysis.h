// PrtGrowthAnalysisMass' compile: a row per living animal the filter block
// and the weighing conditions let through, with its latest and previous
// weighing, the gain since birth and the sort text of the chosen order, in
// the window's own WRKTAB02.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "analyses/reportoptionwindow.h"
#include "common/selection/filterblock.h"
#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::analyses {

inline constexpr std::string_view kGrowthAnalysisMass = "PrtGrowthAnalysisMass";

// The mass window's sort options, by their values.
enum class GrowthSort : std::uint8_t {
    Identity = 1, SubGroup, ProductionGroup, FeedingGroup, WhereIs, Mass, MassVariance, Adg, Ada
};

struct GrowthOptions {
    common::FilterBlock block;
    bool weighDate = false;
    Date start, end;               // the end 0 while ticked: no animal qualifies
    bool weighType = false;
    std::uint8_t type = 0;         // 0 reweigh .. 5 mating
    GrowthSort sort = GrowthSort::Identity;
};

// The sort number of a mass or variance: 99999.9 minus it with leading
// zeros to seven characters; a negative variance sorts after every other,
// the most negative last.
std::string massSortText(const Decimal& value);
// 65535 minus an ADG or ADA, with leading zeros to eight characters.
std::string gainSortText(std::int16_t gain);

CompileOutcome compileGrowthAnalysisMass(DataContext& ctx, const GrowthOptions& options, Date today,
                                         WorkerProgress& progress);

}  // namespace vlk::analyses
