// The flock analyses' comma-separated files for a consultant or a
// spreadsheet: the composition snapshots of a period as a summary file (a
// line per flock/breed row, counts and percentages side by side) and a sire
// statistics file (a line per sire row), and the monthly flock/breed analyses
// of a period as one file. Every line has 200 quoted fields and ends with CR
// LF; a file is put in place only once whole, and only when it has a data
// line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/date.h"

namespace vlk {
class DataContext;
class UserPort;
class WorkerProgress;
}  // namespace vlk

namespace vlk::analyses {

inline constexpr std::string_view CompositionExportProcedure = "ExpFlockCompositionSummary";
inline constexpr std::string_view BreedExportProcedure = "ExpFlockBreedAnalysisSummary";
inline constexpr std::size_t LongestExportFileName = 128;

// "<prefix><start> - <end>.CSV" in `folder`, the dates as yyyy-mm-dd.
std::filesystem::path compositionSummaryFile(const std::filesystem::path& folder, Date start, Date end);
std::filesystem::path compositionSireFile(const std::filesystem::path& folder, Date start, Date end);
std::filesystem::path breedSummaryFile(const std::filesystem::path& folder, Date start, Date end);

// Which composition rows of the period go out: with `byFlock` only those of
// `flock` (0: the all-flocks rows), with `byBreed` only those of `breed`.
struct CompositionExportChoice {
    Date start, end;
    bool byFlock = false, byBreed = false;
    std::uint16_t flock = 0;
    std::string breed;
};

// Writes both files, the rows newest date first (each date's all-flocks row
// first), each row's sires after its line in the order of their numbers. The
// summary lines written (0: neither file is put in place); nullopt when a
// file could not be written (`error` says why).
std::optional<std::uint32_t> ExportFlockCompositionSummary(DataContext& ctx, const CompositionExportChoice& choice,
                                                           const std::filesystem::path& summary,
                                                           const std::filesystem::path& sires,
                                                           WorkerProgress& progress, std::string* error = nullptr);
// The analyses from `end` back to `start`, newest first, then by flock and
// breed; likewise.
std::optional<std::uint32_t> ExportFlockBreedAnalysisSummary(DataContext& ctx, Date start, Date end,
                                                             const std::filesystem::path& file,
                                                             WorkerProgress& progress, std::string* error = nullptr);

// The export folder ready for writing: true when it is there or the user had
// it created; otherwise the user is told that it is compulsory. The program's
// current folder is never changed.
bool exportFolderReady(UserPort& port, const std::filesystem::path& folder);
// Whether a file there may be replaced: true when there is none or the user
// agrees. The old file stays until a whole new one replaces it.
bool replaceAgreed(UserPort& port, const std::filesystem::path& file);
// The same for the two files of the flock composition summary, whose
// question reads "Must it be Removed?".
bool replaceCompositionFileAgreed(UserPort& port, const std::filesystem::path& file);
// The warning for a file name longer than the 128 characters an export name
// takes; empty when it fits.
std::string exportNameTooLong(const std::string& name);

// What an export wrote, told; a period with nothing to export also removes
// the files the user agreed to replace.
void tellCompositionExport(UserPort& port, const std::filesystem::path& summary, const std::filesystem::path& sires,
                           std::optional<std::uint32_t> rows, const std::string& error);
void tellBreedExport(UserPort& port, const std::filesystem::path& file, std::optional<std::uint32_t> rows,
                     const std::string& error);

}  // namespace vlk::analyses
