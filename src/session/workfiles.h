// The work-file log: every run of the program takes a run number of its own
// from the log in the program folder, so that runs sharing that folder keep
// their scratch tables in separate work databases named after the number.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::session {

inline constexpr std::uint32_t MaxRunNumber = 999'999;

// "W" and the run number as six digits: run 123 is W000123.db.
std::string workDatabaseName(std::uint32_t run);
std::filesystem::path workDatabasePath(const std::filesystem::path& programFolder, std::uint32_t run);

struct RunStart {
    std::uint32_t run = 0;                // 0 when the start failed
    std::filesystem::path workDatabase;
    std::string error;                    // the text the caller shows when the start failed
    std::string message;
    std::uint16_t step = 0;               // the failing step, as the error log records it
    int code = 0;                         // non-zero when the start failed
    bool ok() const { return run != 0; }
};

// Takes the highest logged number plus one (1 for an empty log) inside one
// write transaction, so runs sharing the log never take the same number; adds
// the run's record and deletes a work database an earlier run of the same
// number left behind. ctx must reach the program folder's tables.
RunStart startRun(DataContext& ctx, const std::filesystem::path& programFolder, std::string_view login,
                  Date today = Date::today(), Time now = Time::now());

// Deletes a run's work database and the files SQLite keeps beside it.
void removeWorkDatabase(const std::filesystem::path& database);

// Removes the work databases (W000123.db and the files beside it) of runs
// that have no record in the work-file log any more, so a run still going
// keeps its own.
void removeEndedRunsWorkFiles(DataContext& ctx, const std::filesystem::path& programFolder);

// What crashed runs left behind, for a start-up that found no other session
// active: every log record but run's own with its work database, and the
// data folder's stale super-journals (the "<database>-mj..." files SQLite
// writes while it commits across databases). Call it once the databases are
// open: opening them has played back whatever a crashed commit left, so a
// super-journal still there belongs to nobody. What cannot be removed stays.
void removeLeftoversOfCrashedRuns(DataContext& ctx, const std::filesystem::path& programFolder,
                                  const std::filesystem::path& dataFolder, std::uint32_t run);

// Removes the run's log record and its work database. False, with the reason
// in *error, when the record could not be removed; the files are removed
// either way.
bool endRun(DataContext& ctx, const std::filesystem::path& programFolder, std::uint32_t run,
            std::string* error = nullptr);

}  // namespace vlk::session
