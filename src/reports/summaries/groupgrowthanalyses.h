// The group growth analyses from the statistics a group analysis window put
// in WRKTAB02: mass and height by age group against the growth standard,
// and the average daily gain by weighing month.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// What the caller filtered on: its flags (flock, breed, lactations, gender,
// breeding, production and feeding groups, where-is-animal, weigh date, age;
// a flag past the span counts as not set) and their values; the groups are
// those of the selection queues.
struct GroupGrowthFilter {
    std::span<const std::uint8_t> flags;
    std::uint16_t flock = 0;
    std::array<std::uint16_t, 2> lactations{};
    std::array<std::uint16_t, 2> ages{};   // months
    std::string gender;                    // the gender's description
    std::string breed;
};

// The part of each flag, whether set or not (" Flock (12)", " W-Date"); the
// groups' texts are read only for their set flags.
std::vector<std::string> groupGrowthFilterParts(DataContext& ctx, const GroupGrowthFilter& filter);
// "Filter Options:" and the parts of the set flags, whole: the print wraps it.
std::string groupGrowthFilterLine(DataContext& ctx, const GroupGrowthFilter& filter);

Response PrintGroupMassAnalysis(DataContext& ctx, ReportHost& host, const GroupGrowthFilter& filter,
                                Date today = Date::today());
Response PrintGroupHeightAnalysis(DataContext& ctx, ReportHost& host, const GroupGrowthFilter& filter,
                                  Date today = Date::today());
Response PrintGroupADGAnalysis(DataContext& ctx, ReportHost& host, const GroupGrowthFilter& filter,
                               Date today = Date::today());

const ReportLayout& groupMassAnalysisLayout();
const ReportLayout& groupHeightAnalysisLayout();
const ReportLayout& groupADGAnalysisLayout();

}  // namespace vlk::reports
