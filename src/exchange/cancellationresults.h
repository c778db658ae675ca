// ImportVozeCancellationResults without its window: the registry's answer
// to the flock's cancellation notifications, one row per cancelled animal,
// accepting each transmitted cancellation it names ("T" to "A") and logging
// every row it cannot apply with its reason.
#pragma once

#include <filesystem>
#include <string_view>

#include "exchange/resultimport.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}

namespace vlk::exchange {

inline constexpr std::string_view kCancellationResults = "ImportVozeCancellationResults";

// Fills the caller's WRKTAB02 with the result log rows ("CNR"); `progress`
// (a window's worker) follows the reading and takes the user's cancel.
ResultImportOutcome importCancellationResults(DataContext& ctx, const std::filesystem::path& file,
                                              Date today = Date::today(),
                                              WorkerProgress* progress = nullptr);

}  // namespace vlk::exchange
