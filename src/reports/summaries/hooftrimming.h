// The hoof trimming prints of what the statistics window compiled: each
// trimming with the diagnoses and zones of its eight claws (WRKTAB02), and
// each diagnosis counted by claw and severity with each claw's share
// (WRKTAB08). Both open with the line of the filters the user chose.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// Flags 1 flock, 2 breed, 3 lactation, 4 gender, 5 breeding, 6 production,
// 7 feeding groups, 8 where-is codes, 9 trim dates, 10 diagnoses; the
// groups and diagnoses come from the global selection queues.
struct HoofTrimmingFilter {
    std::uint16_t flock = 0;
    std::uint32_t animals = 0;   // distinct animals in the compiled rows
    std::string gender;
    std::string breed;
    std::array<std::uint8_t, 10> flags{};
    std::array<std::uint16_t, 2> lactations{};
    std::array<Date, 2> trimDates{};
};

std::string hoofTrimmingFilterLine(DataContext& ctx, const HoofTrimmingFilter& filter);

Response PrintHoofTrimmingDetail(DataContext& ctx, ReportHost& host, const HoofTrimmingFilter& filter,
                                 Date today = Date::today());
Response PrintHoofTrimmingSummary(DataContext& ctx, ReportHost& host, const HoofTrimmingFilter& filter,
                                  Date today = Date::today());

const ReportLayout& hoofTrimmingDetailLayout();
const ReportLayout& hoofTrimmingSummaryLayout();

}  // namespace vlk::reports
