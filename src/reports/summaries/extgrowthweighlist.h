// The extended growth weigh list, from the work table the weigh-list print
// fills: a line per animal with its groups, age, gain and its last mass,
// condition and FAMACHA score, each with a rule for the new value, grouped
// by what the user filtered on with each group's count.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// The filters the caller applied: switches 1 flock, 2 breed, 3 lactation,
// 4 gender, 5 breeding, 6 production and 7 feeding group, 8 where-is-animal.
struct WeighListFilters {
    std::array<std::uint8_t, 8> switches{};
    std::uint16_t flock = 0;
    std::uint16_t lowestLactation = 0;
    std::uint16_t highestLactation = 0;
    std::string gender;
    std::string breed;
};

Response PrintExtGrowthWeighList(DataContext& ctx, ReportHost& host, const WeighListFilters& filters,
                                 Date today = Date::today());

std::string weighListFilterLine(const WeighListFilters& filters);

const ReportLayout& extGrowthWeighListLayout();

}  // namespace vlk::reports
