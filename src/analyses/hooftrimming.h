// PrtHoofTrimmingStatistics' compile: the hoof trimmings of the animals the
// filter block lets through (the latest or all of them, within a trim-date
// range), a detail row per trimming with a qualifying diagnosis in the
// window's own WRKTAB02 and a summary row per diagnosis code, counted by
// claw and severity, in its WRKTAB08.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "analyses/reportoptionwindow.h"
#include "common/selection/filterblock.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::analyses {

inline constexpr std::string_view kHoofTrimming = "PrtHoofTrimmingStatistics";

struct HoofOptions {
    common::FilterBlock block;
    bool trimDates = false;
    Date start, end;              // the end 0 while ticked: no trimming passes
    bool diagnoses = false;
    std::set<std::uint16_t> chosen;   // the diagnosis codes ticked; none: none qualifies
    bool latestOnly = true;       // "L": each animal's latest trimming; "A": all
};

// The zones a claw's finding flags: zone 13 as "0" first, then 1 to 12,
// joined by commas and held to 20 characters ("0,2,5").
std::string hoofZoneList(const std::array<std::uint8_t, 13>& zones);
// A diagnosis's text: its code, with "-" and the severity unless it is "N"
// ("XYZ-2").
std::string hoofDiagnosisText(std::string_view code, std::string_view severity);

// The rows, and the distinct animals they hold.
struct HoofCompiled {
    CompileOutcome outcome;
    std::uint32_t animals = 0;
};
HoofCompiled compileHoofTrimming(DataContext& ctx, const HoofOptions& options, WorkerProgress& progress);

}  // namespace vlk::analyses
