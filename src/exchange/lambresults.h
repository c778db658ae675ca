// ImportVozeLambNotificationResults without its window: the registry's answer
// to the flock's lamb notifications, one row per notified lamb, accepting
// each transmitted notification it names ("T" to "A") and giving a lamb to be
// registered or recorded its registration status, section and number, and
// logging every row it cannot apply, and every section it had to default,
// with its reason.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "exchange/resultimport.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}

namespace vlk::exchange {

inline constexpr std::string_view kLambResults = "ImportVozeLambNotificationResults";

// The word by which a batch identifier shows that the registry answers a
// file this program exported.
inline constexpr std::string_view kOwnExportMarker = "VELKORA";

// The section code of the registry's herd-book section for a lamb of the
// `required` registration status; `warning` set where it was defaulted.
std::string sectionCode(std::string_view breed, std::string_view required, std::string_view section,
                        std::string& warning);

// Fills the caller's WRKTAB02 with the result log rows ("BNR"); `progress`
// (a window's worker) follows the reading and takes the user's cancel.
ResultImportOutcome importLambResults(DataContext& ctx, const std::filesystem::path& file, Date today = Date::today(),
                                      WorkerProgress* progress = nullptr);

}  // namespace vlk::exchange
