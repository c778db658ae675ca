// PrtSemenStockStatisticsperSire without its window: the sires with a semen
// stock header whose semen was used in a period (BuildServiceSireSelection,
// the window's WRKTAB09, each selected to start with), their marks, and the
// statistics of the selected sires (CompileSemenUsageStatistics): a row per
// sire in WRKTAB08 with his straws, diagnoses and lambs, and a row per
// insemination in WRKTAB02.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analyses/reportoptionwindow.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::analyses {

inline constexpr std::string_view kSemenStockPerSire = "PrtSemenStockStatisticsperSire";
inline constexpr std::string_view NoInseminationsText = "There is not any Inseminations for the Supplied Period";
inline constexpr std::string_view NoSireSelectedText = "Please Select at Least one of the Sires";
inline constexpr std::string_view NoSemenUsageText = "There is not any Semen Usage Statistics for the Supplied Period";

// A date of the period as it is left: in the future it is cleared, past the
// other end it takes the other end's date, each told; otherwise nothing.
struct SemenPeriodRefusal {
    std::string warning;
    Date replacement;   // what the date becomes
};
std::optional<SemenPeriodRefusal> semenStartLeft(Date start, Date end, Date today);
std::optional<SemenPeriodRefusal> semenEndLeft(Date start, Date end, Date today);

// Why Print compiles nothing: no sire listed for the period, a date of the
// period left empty since the list was built (no insemination lies in a
// period without an end), or no sire selected; the focus goes to the empty
// date or to the list.
struct SemenPrintRefusal {
    enum class Focus { Start, End, List };
    std::string_view warning;
    std::string_view caption = "Warning...";
    Focus focus = Focus::Start;
};
std::optional<SemenPrintRefusal> semenPrintRefusal(Date start, Date end, std::uint32_t listed, std::uint16_t selected);

// Empties the window's WRKTAB09 and lists the sires; the rows listed. A
// header whose sire is not on file is left out and named in a warning.
CompileOutcome BuildServiceSireSelection(DataContext& ctx, Date start, Date end, WorkerProgress& progress);
std::uint16_t CountSelectedSires(DataContext& ctx);

// The marks of the list: every row, one row, or one row turned over. A mark
// that is not stored ends the window through the error handler.
void markAllSires(DataContext& ctx, bool selected);
void markSire(DataContext& ctx, std::int64_t rowid, bool selected);
void toggleSire(DataContext& ctx, std::int64_t rowid);

// Empties the window's WRKTAB02 and WRKTAB08 and fills them for the
// selected sires; the sire rows written.
CompileOutcome CompileSemenUsageStatistics(DataContext& ctx, Date start, Date end, WorkerProgress& progress);

}  // namespace vlk::analyses
