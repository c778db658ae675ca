// What the window that imports the stick reader's tag numbers decides: the
// file type and update option it offers, and its Import: the file chosen in
// the hand-held equipment import folder, read, its statistics told, its error
// log printed on request and the file archived when most rows were taken.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "readerfiles/archivemove.h"
#include "readerfiles/readerimportsteps.h"
#include "readerfiles/readertags.h"

namespace vlk {
class DataContext;
class UserPort;
}

namespace vlk::reports {
class ReportHost;
}

namespace vlk::readerfiles {

inline constexpr std::string_view kTagNumberWindow = "ImpElectronicNumbersTruTest";

struct TagImportChoices {
    char fileType = 'S';   // S session, L lifetime
    char update = 'U';     // U update supplied, D remove all first
};

// A session file may only update; "Remove ALL" is offered for a lifetime file.
void chooseFileType(TagImportChoices& choices, char fileType);
bool removeOffered(const TagImportChoices& choices);

struct HandHeldFolders {
    std::filesystem::path import;   // the data folder when none is set
    std::string archive;            // blank: files stay where they are
};
// A folder-paths record that cannot be read ends the window.
HandHeldFolders handHeldFolders(DataContext& ctx, const std::filesystem::path& dataFolder,
                                std::string_view procedure);

struct TagImportRun {
    std::optional<std::filesystem::path> file;   // nullopt: the dialog was cancelled
    std::optional<ReaderTagImport> import;       // nullopt: no CSV file to read, or the reading cancelled
    bool cancelled = false;                      // every tag and the log as before, nothing told or moved
    ArchiveMove archive;
};

// The Import button. `print` runs the error-log print when the user asks;
// the file is read and written through `runner` (a window's worker).
TagImportRun runTagNumberImport(DataContext& ctx, UserPort& port, const TagImportChoices& choices,
                                const HandHeldFolders& folders,
                                const std::function<void(const std::filesystem::path&)>& print,
                                const ImportRunner& runner = {});

// The statistics message of an import.
std::string tagImportStatistics(const ReaderTagCounts& counts);

// Prints the log of refused rows (the caller's WRKTAB01) for a reader file.
void printReaderErrorLog(DataContext& ctx, reports::ReportHost& host, std::string_view title,
                         const std::filesystem::path& file);

}  // namespace vlk::readerfiles
