// The group growth analyses (PrtGroupMassAnalysis, PrtGroupHeightAnalysis)
// without their windows: the animals of one flock, breed and gender the
// filter block, a weigh-date range and an age range let through, their
// measurements put into the month of age they were taken at (1 to 24) or,
// for the daily gains, the calendar month, with the count, minimum, average
// and maximum of each and the flock breed's growth standard beside them, as
// rows of the window's own WRKTAB02; and the graphs of those rows
// (ViewGroupMassGrowthGraph, ViewGroupADGGrowthGraph,
// ViewGroupHeightGrowthGraph).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "analyses/reportoptionwindow.h"
#include "analyses/serviceregisteroptions.h"   // AgeRangeWarning
#include "common/selection/filterblock.h"
#include "reports/summaries/groupgrowthanalyses.h"
#include "runtime/date.h"
#include "runtime/graphpoints.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::analyses {

inline constexpr std::string_view kGroupMassAnalysis = "PrtGroupMassAnalysis";
inline constexpr std::string_view kGroupHeightAnalysis = "PrtGroupHeightAnalysis";
inline constexpr std::string_view kGroupMassGraph = "ViewGroupMassGrowthGraph";
inline constexpr std::string_view kGroupADGGraph = "ViewGroupADGGrowthGraph";
inline constexpr std::string_view kGroupHeightGraph = "ViewGroupHeightGrowthGraph";

enum class GroupMeasure : std::uint8_t { Mass, Adg, Height };

struct GroupGrowthOptions {
    GroupGrowthOptions() { block.rules.compulsory = true; }
    common::FilterBlock block;
    bool weighDate = false;
    Date start, end;                   // the end blank while ticked: no animal qualifies
    bool age = false;
    std::uint16_t minAge = 0, maxAge = 0;   // months
    GroupMeasure measure = GroupMeasure::Mass;
    std::uint32_t minContributing = 10;
    bool ageRangeRefused() const { return age && maxAge < minAge; }
};

// Whole months from `birth` to `at`: the days over 30.4375, halves up (15
// days are month 0, 16 month 1, 745 month 24, 746 month 25); a blank birth
// date gives thousands of months, a date before birth less than 0.
std::int64_t monthsOld(Date birth, Date at);

// The compile of the measure: for mass and height always 24 rows (the
// statistics only where the month has at least one and at least
// `minContributing` measurements), for the daily gains a row per weighing
// month that reaches the minimum, in calendar order.
CompileOutcome compileGroupGrowth(DataContext& ctx, const GroupGrowthOptions& options, Date today,
                                  WorkerProgress& progress);

// The filter as the prints and the graphs' titles read it, its flags (flock,
// breed, lactation, gender, the four groups, weigh date, age) in `flags`.
reports::GroupGrowthFilter groupFilter(const GroupGrowthOptions& o, std::array<std::uint8_t, 10>& flags);

// "Mass Group Curve for:" ("Height Group Curve for:") and a part per flag
// set, the later ones after a semicolon; "Filter Options: None" with none
// set; at most 128 characters.
std::string groupGraphTitle(DataContext& ctx, GroupMeasure measure, const reports::GroupGrowthFilter& filter);

// The graph of the compiled rows. Mass and height: by month of age, the
// standard's maximum, the group's average and the standard's minimum, a
// point only where its value is above 0 (no standards without the flock
// breed's record); the daily gains: a point per month row, labelled on every
// second place, the axis from -1000 to 2000 and one or two empty places at
// its end.
LineGraphPoints groupGrowthGraph(DataContext& ctx, GroupMeasure measure, const reports::GroupGrowthFilter& filter,
                                 std::uint16_t gender);

}  // namespace vlk::analyses
