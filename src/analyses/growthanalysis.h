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
inline constexpr std::string_view kGrowthAnalysisProgeny = "PrtGrowthAnalysisProgeny";
inline constexpr std::string_view NoParentsText = "There is not any Parents that Qualify";
inline constexpr std::string_view NoProgenyText = "There is not any Progeny that Qualify";

// The mass window's sort options, by their values.
enum class GrowthSort : std::uint8_t {
    Identity = 1, SubGroup, ProductionGroup, FeedingGroup, WhereIs, Mass, MassVariance, Adg, Ada,
    DamIdentity   // the progeny's: by the ewe's identity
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

// PrtGrowthAnalysisProgeny's two passes: the living ewes ("001") the block
// lets through into the window's WRKTAB01 (their lactation and age at their
// last lambing), then a row per lamb of each ewe's current lactation that
// meets the weighing conditions into its WRKTAB02, whatever the lamb's
// status. `parents` tells how many ewes the first pass found.
struct ProgenyCompiled {
    std::uint32_t parents = 0;
    CompileOutcome outcome;
};
ProgenyCompiled compileGrowthAnalysisProgeny(DataContext& ctx, const GrowthOptions& options, Date today,
                                             WorkerProgress& progress);

}  // namespace vlk::analyses
