// The Import of the imported-mass browse: the scale's mass file chosen in the
// general import folder, read into the imported mass rows, its refused rows
// printed, the count told and the file offered for the general archive
// folder. The program's own folder never changes: the file dialog is only
// started in the import folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "readerfiles/archivemove.h"
#include "readerfiles/scalemassimport.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class UserPort;
}

namespace vlk::reports {
class ReportHost;
}

namespace vlk::readerfiles {

// The general import and archive folders of the folder paths, without
// trailing blanks; both blank when the record cannot be read.
struct GeneralFolders {
    std::string import;
    std::string archive;
};
GeneralFolders generalFolders(DataContext& ctx);

std::string_view scaleFileDialogTitle(Scale scale);
std::string_view scaleSender(Scale scale);   // the error log's sender line

struct ScaleFileRun {
    std::optional<std::filesystem::path> file;   // nullopt: the dialog was cancelled
    ScaleImport import;
    bool archiveAsked = false;
    ArchiveMove archive;
};

// `dataFolder` is where the dialog starts when no import folder is set.
ScaleFileRun runScaleFileImport(DataContext& ctx, UserPort& port, reports::ReportHost& host, Scale scale,
                                Date weighDate, Date today, const std::filesystem::path& dataFolder);

}  // namespace vlk::readerfiles
