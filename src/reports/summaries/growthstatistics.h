// What the growth analyses work out over a group of WRKTAB02's animals: the
// minimum, maximum and average of the age and the masses, and the daily
// gains weighted by their days, each over the values its column takes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/reportvalues.h"
#include "reports/analyses/analysisstats.h"

namespace vlk::reports {

// What the caller filtered on: its flags (flock, breed, lactations, gender,
// and the groups, codes and dates each analysis names; a flag past the
// span counts as not set) and the values of the first four.
struct GrowthAnalysisFilter {
    std::span<const std::uint8_t> flags;
    std::uint16_t flock = 0;
    std::uint16_t lowestLactation = 0, highestLactation = 0;
    std::string gender, breed;
    // Set, only the rows whose flag holds 1 print (a reader's rows whose
    // weight was posted); else every row.
    std::uint8_t dict::WRK2::Record::*onlyFlagged = nullptr;
};

// The parts of the first four flags: " Flock Number (12)", " Breed Code
// (DOR)", " Lact Number (1-3)", " Gender (002)".
std::vector<std::string> growthFilterParts(const GrowthAnalysisFilter& filter);

// "LAR:BM_MMA_2": element 2 (the maximum) of a statistics array.
std::string statistic(const char* array, int element);

struct MassStatistics {
    GroupStatistics age{0}, birth{1}, previous{1}, latest{1}, variation{1}, adg{0}, ada{0};
    WeightedGain adgGain, adaGain;

    void take(const dict::WRK2::Record& r);
    // LAR:AGE_MMA (texts), LAR:BM_MMA, LAR:PM_MMA, LAR:LM_MMA, LAR:MG_MMA,
    // LAR:ADG_MMA and LAR:ADA_MMA, elements 1 to 3.
    void set(ReportVariables& v) const;
};

// The three elements of `array`: the column's minimum, maximum and `average`.
void setStatistics(ReportVariables& v, const char* array, const GroupStatistics& s, const Decimal& average);

}  // namespace vlk::reports
