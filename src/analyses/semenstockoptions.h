// PrtSemenStockStatistics without its window: the sires whose semen stock
// headers pass the chosen filter, a row each of the window's WRKTAB04 for
// the stock statistics print.
#pragma once

#include <cstdint>
#include <string_view>

#include "analyses/reportoptionwindow.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::analyses {

inline constexpr std::string_view kSemenStockStatistics = "PrtSemenStockStatistics";
inline constexpr std::string_view NoSemenStockText = "There is not any Semen Stock Statistics";

// 0 every header, 1 active breeding sires and those with stock, 2 only those
// with stock (more than 0 straws).
enum class SemenStockFilter : std::uint8_t { All = 0, ActiveOrStock = 1, Stock = 2 };

// Empties the window's WRKTAB04 and fills it. A header whose sire is not on
// file is left out and told once after the compile.
CompileOutcome compileSemenStockStatistics(DataContext& ctx, SemenStockFilter filter, WorkerProgress& progress);

}  // namespace vlk::analyses
