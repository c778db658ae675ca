// The growth analyses of mass from the rows a growth window put in
// WRKTAB02: a line per animal (or per progeny, with its dam) and, after
// each group on its own pages, the minimum, maximum and average of every
// column and the number of animals.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// What the caller filtered on: its flags (flock, breed, lactations, gender,
// breeding, production and feeding groups, where-is-animal, weigh date,
// weigh type; a flag past the span counts as not set) and their values.
struct GrowthAnalysisFilter {
    std::span<const std::uint8_t> flags;
    std::uint16_t flock = 0;
    std::uint16_t lowestLactation = 0, highestLactation = 0;
    std::string gender, breed;
};

// "Filter Options:" and the parts of the set flags, at most 128 characters.
std::string growthAnalysisFilterLine(const GrowthAnalysisFilter& filter);

Response PrintGrowthAnalysisMass(DataContext& ctx, ReportHost& host, const GrowthAnalysisFilter& filter,
                                 Date today = Date::today());
Response PrintGrowthAnalysisProgeny(DataContext& ctx, ReportHost& host, const GrowthAnalysisFilter& filter,
                                    Date today = Date::today());

const ReportLayout& growthAnalysisMassLayout();
const ReportLayout& growthAnalysisProgenyLayout();

}  // namespace vlk::reports
