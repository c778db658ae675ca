// The frame's check for the monthly automatic compiles (the flock composition
// summary, the flock/breed analysis and the dispensary stock history), the
// reminder to update the feeding material consumed, and the current flock.
// It runs once at start-up and whenever the user chooses "Auto Flock
// Composition Summary".
//
// The check starts at most one compile, the first due one; that procedure
// carries the chain on through GBL.AUTOCOMPCOMP, GBL.AUTOCOMPANAL and
// GBL.AUTOCOMPDISP, each compile clearing its own flag when it has finished:
//   BrwFlockCompositionSummary "AutoComp": compiles, clears AUTOCOMPCOMP, then
//     starts BrwFlockBreedAnalysis with today as yyyymmdd when AUTOCOMPANAL is
//     1, or else compiles the dispensary stock history itself and clears
//     AUTOCOMPDISP when that is 1;
//   BrwFlockBreedAnalysis yyyymmdd: compiles for that date, clears
//     AUTOCOMPANAL, then compiles the dispensary stock history itself and
//     clears AUTOCOMPDISP when that is 1;
//   BrwDispensaryStockHistory "AutoComp": compiles the current month, clears
//     AUTOCOMPDISP.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/date.h"

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::main {

inline constexpr std::string_view FlockCompositionProcedure = "BrwFlockCompositionSummary";
inline constexpr std::string_view FlockBreedAnalysisProcedure = "BrwFlockBreedAnalysis";
inline constexpr std::string_view DispensaryStockHistoryProcedure = "BrwDispensaryStockHistory";
// The mode that makes the composition and dispensary browses compile and close.
inline constexpr std::string_view AutoCompMode = "AutoComp";

// How the frame starts a procedure with its STRING(8) mode. The mode's text
// lives only for the call: the frame copies it into its buffer for that
// procedure before the started thread reads it. It answers whether the
// window opened, or that this version of the program has no such procedure.
enum class CompileStart { Started, NotInThisVersion, NotOpened };
using StartProcedure = std::function<CompileStart(std::string_view procedure, std::string_view mode)>;

// The days since the feeding material consumed was last calculated, when more
// than `interval` days have passed; nullopt when it never was or the interval
// is 0.
std::optional<std::int32_t> feedingMaterialReminderDays(Date today, Date lastCalculation, std::uint16_t interval);
std::string feedingMaterialReminderText(Date lastCalculation, std::int32_t days);

// Whether two dates lie in the same calendar month of the same year; a null
// date lies in none.
bool sameCalendarMonth(Date a, Date b);

// The due tests. A null date stands for "no such record".
// `dayOfMonth` is the day from which the composition is compiled, 0 = never.
bool flockCompositionDue(Date today, std::uint8_t dayOfMonth, Date newestSnapshot);
// Due unless the latest analysis ends in the calendar month before today's.
bool flockBreedAnalysisDue(Date today, Date latestAnalysisEnd);
bool dispensaryStockHistoryDue(Date today, Date newestStockTake);

// The analysis's mode: the date as yyyymmdd.
std::string analysisMode(Date today);

// What one run of the check did: the due compiles it started, in order, each
// with how its start went (none: nothing was due).
struct AutoCompileOutcome {
    struct Tried {
        std::string_view procedure;
        CompileStart start = CompileStart::Started;
    };
    std::vector<Tried> tried;
};

// The check itself, on the frame's context and user port. Reads the system
// parameters afresh (the stored record, so that a change made since start-up
// counts), shows the feeding-material reminder, sets the three flags, starts
// the first due compile through `start` (the next due one when this version
// lacks it or its window did not open, as the missing compile would have
// carried the chain on), and sets GBL.FLKNUMB and GBL.CMPPREFIX when the
// parameters' current flock exists.
AutoCompileOutcome AutoCompileCheck(DataContext& ctx, UserPort& port, Date today, const StartProcedure& start);

// Chosen from the menu, the check ends with what it did, under "Information":
// the compile it started, that the due one is not in this version or its
// window did not open, or that nothing was due. At start-up it runs without that word.
inline constexpr std::string_view AutoCompileCaption = "Information";
inline constexpr std::string_view NothingDueText =
    "No automatic compile is due: the Flock Composition Summary, the Flock/Breed Analysis and the Dispensary Stock "
    "History are up to date.";
std::string autoCompileOutcomeText(const AutoCompileOutcome& outcome);
void tellAutoCompileOutcome(UserPort& port, const AutoCompileOutcome& outcome);

}  // namespace vlk::main
