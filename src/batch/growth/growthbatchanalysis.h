// The growth batch's analysis print: when Print may run, the mass history
// each row of the window's WRKTAB02 is completed with (latest and previous
// weighings, their gain and days, the birth mass and the gain since it), and
// the mass analysis printed from those rows.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "batch/frame/batchframework.h"
#include "batch/growth/growthbatch.h"
#include "batch/growth/growthweighlist.h"
#include "reportengine/reporthost.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::batch {

inline constexpr std::string_view GrowthNoMassText = "The Batch Data Capturing Process did not Involve Mass Information";
inline constexpr std::string_view GrowthNotCapturedText =
    "New Mass Information was not Captured...\r\rUse the Edit Button to Capture the Mass\rInformation before a "
    "Growth Analysis\rReport can be Printed for the Animals";
inline constexpr std::string_view GrowthPostBeforePrintQuestion =
    "Growth Data were Captured but not Posted...\r\r      To Post the Data answer \"Yes\"...\rBefore the Growth "
    "Analysis Report is Printed";

// Print's refusal, when it is refused: mass not ticked, or nothing captured.
std::optional<std::string_view> analysisRefusal(const GrowthCapture& capture);

// Completes every row with an animal, in the natural order, in one walk of
// the rows and one write scope; a random entry also takes each animal's
// birth date and age. `step` is taken once a row walked: what it throws
// (the user's cancel on a worker) leaves every row as it was.
void fillGrowthAnalysis(DataContext& ctx, bool randomEntry, Date today = Date::today(),
                        const std::function<void()>& step = {});

// Fills the rows and prints "Growth Analysis - Mass" with the weigh list's
// filter (empty when none was compiled). The rows are filled by `fill` (the
// window's worker under its bar; unset: at once on `ctx`); a fill the user
// cancelled prints nothing.
Response printGrowthAnalysis(DataContext& ctx, reports::ReportHost& host, bool randomEntry,
                             const WeighListFilter& filter, Date today = Date::today(),
                             const PassRunner& fill = {});

}  // namespace vlk::batch
