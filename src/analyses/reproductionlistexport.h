// ExportReproductionList and the flow of Compile && Export: the reproduction
// list's rows as a comma-separated file "Reproduction List - yyyy-mm-dd.CSV"
// in the general export folder, for a spreadsheet.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "runtime/date.h"

namespace vlk {
class DataContext;
class UserPort;
class WorkerProgress;
}  // namespace vlk

namespace vlk::analyses {

// "Reproduction List - yyyy-mm-dd.CSV" in `folder`.
std::filesystem::path reproductionListFile(const std::filesystem::path& folder, Date today);

// The heading line and a line per row of the window's WRKTAB01 in its sort
// order, 200 columns each, every value quoted (an inner quote doubled, a
// line break a blank); the file is put in place only once whole. The rows
// written; nullopt when the file could not be written (`error` says why).
std::optional<std::uint32_t> ExportReproductionList(DataContext& ctx, const std::filesystem::path& file,
                                                    WorkerProgress& progress, std::string* error = nullptr);

// Where Compile && Export writes: the export folder (created when the user
// agrees) and the file of the day, which the user agrees to replace. None
// when the export stops; `close` then says whether the window closes (a
// folder not created) or stays open (a file not to be replaced). Nothing
// changes the program's current folder, and nothing is removed here.
std::optional<std::filesystem::path> reproductionExportTarget(DataContext& ctx, UserPort& port,
                                                              const std::filesystem::path& dataFolder, Date today,
                                                              bool& close);
// What the export wrote, told: the file and where it is, or why nothing was.
void tellReproductionExport(UserPort& port, const std::filesystem::path& file, std::optional<std::uint32_t> rows,
                            const std::string& error);

}  // namespace vlk::analyses
