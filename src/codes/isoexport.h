// The comma-separated files that tell other parties what an ISO data
// dictionary holds: the dictionary file "DD_<code>_<version>.CSV" and the
// rows of 200 columns every such file is made of.
//
// A file is written beside its target and put in place only once every row
// is written, so an older file of the same name stays whole until the new
// one is complete, and a failed export leaves it as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/csvfile.h"
#include "runtime/datacontext.h"
#include "runtime/userport.h"

namespace vlk::codes {

// A file of rows of 200 columns, each value without leading and trailing
// blanks, the columns a row does not use empty, in the other parties' CSV.
class IsoExportFile {
public:
    static constexpr std::size_t Columns = 200;

    // The file `name` in `folder`. No folder at all is refused: the file
    // would land wherever the program happens to run.
    bool open(const std::filesystem::path& folder, std::string_view name);
    // Writes one row: its values, then empty columns up to the 200th.
    bool row(const std::vector<std::string_view>& values);
    // Puts the file in place; until then the old file stands.
    bool commit();
    const std::string& error() const { return error_.empty() ? writer_.error() : error_; }

private:
    CsvWriter writer_;
    std::string error_;
};

// The window an export runs in: its caption, the message line (the
// dictionary's heading and what is being written) and the progress, which
// rises by one a row and starts again at 0 once it reached 128.
class ExportProgress {
public:
    ExportProgress(UserPort& port, std::string_view caption, std::string heading);
    // The heading and `section` on the message line, the progress at 0.
    void section(std::string_view section);
    void advance();

private:
    ProgressScope scope_;
    std::string heading_;
    std::string text_;
    std::int64_t value_ = 0;
};

// "Export ISO Data Dictionary: <code> Version: <version>", each without trailing blanks.
std::string exportHeading(std::string_view code, std::string_view version);

// Tells, under "Warning", that the export file could not be written and why.
void tellExportFailure(UserPort& port, std::string_view error);

// The folder the exports for other parties go to: the general export
// folder of the folder paths without surrounding blanks, or `dataFolder`
// when that is blank.
std::filesystem::path generalExportFolder(DataContext& ctx, const std::filesystem::path& dataFolder);
// The same beside the run's data folder (the second of GAR:FOLDERS).
std::filesystem::path generalExportFolder(DataContext& ctx);

// `prefix` + code + "_" + version + ".CSV", code and version without
// trailing blanks, each separator of folders in them ("/", "\\") written as
// "_": the file stays in its folder, where a version "1/2" named a folder
// "..._1" that is not there and the export could not be written.
std::string exportFileName(std::string_view prefix, std::string_view code, std::string_view version);

// "DD_" + code + "_" + version + ".CSV" (exportFileName()).
std::string isoDictionaryFileName(std::string_view code, std::string_view version);

// The rows written of each kind.
struct IsoExportCounts {
    std::uint16_t tableGroups = 0;
    std::uint16_t units = 0;
    std::uint16_t fieldTypes = 0;
    std::uint16_t items = 0;
};

struct IsoExportResult {
    std::filesystem::path file;    // empty when there was no dictionary to export
    bool written = false;          // the file is in place
    IsoExportCounts counts;
    std::string error;             // why the file could not be written
};

// Exports dictionary `dictionary` into `folder`: the HEAD row, then its table
// groups, units, field types and items, each in the order of its name, code
// or item number. Dictionary 0 exports nothing. A failed read ends the
// procedure through the error handler; a file that cannot be written is
// told under "Warning" and the old file stays.
IsoExportResult ExportISODataDictionary(DataContext& ctx, std::uint32_t dictionary, const std::filesystem::path& folder);

// What the browse tells after the export, under "Information...".
std::string isoExportMessage(std::string_view code, const std::filesystem::path& file, const IsoExportCounts& counts);

inline constexpr std::string_view IsoExportProcedure = "ExportISODataDictionary";
inline constexpr std::string_view IsoExportCaption = "Information...";
inline constexpr std::string_view IsoExportWriteFailure = "Unable to Add Export Table record";

}  // namespace vlk::codes
