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

namespace vlk::codes {

// A file of rows of 200 columns, each value without leading and trailing
// blanks, the columns a row does not use empty, in the other parties' CSV.
class IsoExportFile {
public:
    static constexpr std::size_t Columns = 200;

    bool open(const std::filesystem::path& target);
    // Writes one row: its values, then empty columns up to the 200th.
    bool row(const std::vector<std::string_view>& values);
    // Puts the file in place; until then the old file stands.
    bool commit();
    const std::string& error() const { return writer_.error(); }

private:
    CsvWriter writer_;
};

// The folder the exports for other parties go to: the general export
// folder of the folder paths without surrounding blanks, or `dataFolder`
// when that is blank.
std::filesystem::path generalExportFolder(DataContext& ctx, const std::filesystem::path& dataFolder);

// "DD_" + code + "_" + version + ".CSV", code and version without trailing blanks.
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
