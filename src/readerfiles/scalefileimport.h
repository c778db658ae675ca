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
#include "readerfiles/readerimportsteps.h"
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
    // The reading cancelled: the last import's rows and the log as they
    // were, nothing told, printed or moved.
    bool cancelled = false;
    ScaleImport import;
    bool archiveAsked = false;
    ArchiveMove archive;
};

// `dataFolder` is where the dialog starts when no import folder is set; the
// file is read and its rows written through `runner` (a window's worker).
ScaleFileRun runScaleFileImport(DataContext& ctx, UserPort& port, reports::ReportHost& host, Scale scale,
                                Date weighDate, Date today, const std::filesystem::path& dataFolder,
                                const ImportRunner& runner = {});

}  // namespace vlk::readerfiles
