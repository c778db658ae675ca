// The flock's reproduction statistics for a period, printed by the report's
// own loop from what the compile counted (no work table): by heat/mating
// date the heat observers, the service operators and the service sires, each
// with their heats or services by lactation group and the outcome of the
// pregnancy diagnoses; by PD date the diagnoses of each service operator by
// outcome and by first, second or third PD, and the ewes found pregnant at
// their first PD by service number. The shares are worked out as the rows
// print.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk::reports {

// Lactation groups: theaves, 1st, 2nd, 3rd and later lactation, the total.
inline constexpr std::size_t kLactationGroups = 5;
// Outcomes: pregnant, not pregnant, PD re-check, not PD'd.
inline constexpr std::size_t kOutcomes = 4;

// One heat observer, service operator or service sire, or the totals of a
// section. Counts are whole numbers of any size the rows can reach.
struct StatisticsRow {
    std::uint32_t number = 0;
    std::string identity;
    std::string name;
    std::array<std::uint32_t, kLactationGroups> heats{};
    // Served heats or services by lactation group; by PD date the ewes
    // pregnant at their first PD by service number (1, 2, 3 or more).
    std::array<std::uint32_t, kLactationGroups> services{};
    std::array<std::uint32_t, kOutcomes> outcomes{};
    // By PD date: outcome (pregnant, not pregnant, re-check) by PD number.
    std::array<std::array<std::uint32_t, 3>, 3> pdResults{};
    std::uint32_t pds = 0;
};

// The rows of a section; the totals are their sum.
struct StatisticsSection {
    std::vector<StatisticsRow> rows;
    StatisticsRow totals;
};

struct ReproductionStatistics {
    std::string flockName;
    std::string breedName;
    Date start, end;
    StatisticsSection heatOperators;
    StatisticsSection serviceOperators;
    StatisticsSection sires;
};

// The share of `count` in `services`, in per cent to the nearest tenth; 0
// when there were no services.
Decimal outcomeShare(std::uint32_t count, std::uint32_t services);

// The rows of each section print in identity order (the "not available"
// rows, identity "zzzz", last).
Response PrintMatingStatistics(DataContext& ctx, ReportHost& host, const ReproductionStatistics& statistics,
                               Date today = Date::today());
Response PrintPDStatistics(DataContext& ctx, ReportHost& host, const ReproductionStatistics& statistics,
                           Date today = Date::today());

const ReportLayout& reproductionStatisticsLayout();

}  // namespace vlk::reports
