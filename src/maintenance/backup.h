// Backing up every data set of the installation into zip archives.
//
// One archive (or one set of volumes) per data set, all of one run sharing the
// day's sequence number. An archive holds consistent copies of the data set's
// database and, where the user tables live in the program folder, of those
// tables alone; the data folder's VL*.INI files; and a small manifest by which
// the restore knows a Velkora backup. The system tables are never part of a
// data set's backup. A data set kept on a database server is read in one
// snapshot into a database file of the same layout, so that its archive
// restores into either store.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "maintenance/serverdataset.h"
#include "runtime/archive.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::maintenance {

inline constexpr std::string_view CreateVLKSBackupProcedure = "CreateVLKSBackup";

// Entry names inside a backup archive.
inline constexpr std::string_view BackupDataEntry = "velkora-data.db";
inline constexpr std::string_view BackupUserEntry = "velkora-user.db";
inline constexpr std::string_view BackupManifestEntry = "VELKORA-BACKUP.INI";

// Whether a file of the data folder called `name` is a settings file a
// backup carries: VL*.INI (any case) of letters, digits, "-" and "_", but
// never the program settings VLK_PRG.INI, which holds the super user and
// belongs to the installation, even where the data folder is the program
// folder. The restore brings back these and no other files.
bool isBackupSettingsName(std::string_view name);

// "SF-VLK-DATA001-2024-03-05-02.ZIP" for method 'S'; "MV-VLK-..." for 'M'
// (its volumes add .001, .002, ...).
std::string backupArchiveName(char method, std::string_view folderName, Date today, int sequence);

// The day's next sequence number: one more than the last on the same day,
// back to 1 after 99; 1 on any other day.
int nextBackupSequence(Date lastBackup, int lastSequence, Date today);

// The last path component of a data folder, trailing separators ignored.
std::string dataFolderName(std::string_view dataFolder);

struct BackupRequest {
    std::filesystem::path programFolder;
    std::filesystem::path destination;
    char method = 'S';        // 'S' one archive, 'M' volumes
    char volumeSize = '1';    // '1' or '2' megabytes
    char userType = ' ';      // 'S' or blank: user tables in the program folder; 'B': in the data folder
    Date today = Date::today();
    std::uint64_t volumeBytes = 0;   // 0: by volumeSize
    // For a data set kept on a database server whose login the user's
    // password file does not answer for.
    ServerPasswordAsk askPassword;
};

struct BackupOutcome {
    int saved = 0;           // data sets saved
    int sequence = 0;        // the run's sequence number; 0 when nothing was tried
    bool cancelled = false;  // the progress callback stopped the run
    std::vector<std::filesystem::path> archives;   // the archives, or every volume, written
};

// Backs up every data set of GDATA00A in folder order, telling the user about
// each one, and stamps GDATA03A after each one saved. ctx is on the program
// folder's database. Table errors go to GLOBALERRORHANDLER (which throws
// common::ProcedureHalted). A cancel through `progress` ends the run.
BackupOutcome backupAllDataSets(DataContext& ctx, UserPort& port, const BackupRequest& request,
                                const ArchiveProgressFn& progress = {});

// The destination folder, as accepted in the window: true when it exists or
// the user had it created; false when empty, declined or not creatable (the
// window then empties its entry).
bool ensureBackupFolder(UserPort& port, const std::filesystem::path& folder);

}  // namespace vlk::maintenance
