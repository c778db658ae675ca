// Restoring a data set from a backup archive, without the window.
//
// The restore brings back the data set's tables row by row inside one
// transaction over the data set's and the program folder's databases; it
// never replaces a database file, because a Single User program folder's
// database also holds the system tables, which belong to no data set and are
// never touched. Only after the tables are committed are the backup's VL*.INI
// files put into the data folder.
//
// Restoring is a supervisor's job: the window asks for a supervisor's log-in
// before it calls restoreFromArchive(), which refuses, changing nothing,
// unless the request's access control has a supervisor logged in.
// The two confirmation questions are the window's as well; the texts come
// from here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "maintenance/serverdataset.h"
#include "session/startupsettings.h"
#include "runtime/archive.h"

namespace vlk {
class AccessControl;
}

namespace vlk::maintenance {

// The file-dialog filters, by backup method.
inline constexpr std::string_view RestoreVolumeFilter = "Volume 001 of Multi-Volume Backup Files|MV-VLK-*.001";
inline constexpr std::string_view RestoreZipFilter = "Zip Files|SF-VLK-*.ZIP";
// The filter for backup method "M" (volumes) or anything else (one zip file).
std::string_view restoreFileFilter(bool multiVolume);

// Whether the file name of `path` contains "-VLK-", in any case.
bool isVelkoraBackupName(const std::filesystem::path& path);
// "\tThe Selected Import File: ... Is not a Velkora (VLK) Backup!", caption
// "Warning...", for a name isVelkoraBackupName() refuses.
std::string notVelkoraBackupText(const std::filesystem::path& path);
inline constexpr std::string_view NotVelkoraBackupCaption = "Warning...";

// Whether the data folder's last component ("/" separated, trailing
// separators ignored) is not empty and occurs in the archive path, both
// compared without regard to case.
bool backupMatchesDataFolder(const std::filesystem::path& archivePath, const std::filesystem::path& dataFolder);
// The confirmation asked before a restore; `matching` from
// backupMatchesDataFolder(). Caption and icon follow with restoreQuestionCaption().
std::string restoreQuestionText(const std::filesystem::path& archivePath, const std::filesystem::path& dataFolder,
                                bool matching);
// "Information/Question..." (question icon) when matching, else
// "Warning/Question..." (exclamation icon).
std::string_view restoreQuestionCaption(bool matching);

inline constexpr std::string_view ProgramTablesRestoredText = "The Program Folder Tables was Successfully Restored...";
inline constexpr std::string_view DataTablesRestoredText = "The Data Folder Tables was Successfully Restored...";
// "Restore Operation was NOT Successful:\r" followed by `reason`.
std::string restoreFailureText(std::string_view reason);

// The most bytes each entry of a backup may hold. An entry whose header
// states more, or whose data runs past that, is refused at that point,
// before anything is written.
struct RestoreLimits {
    std::uint64_t manifest = 64 * 1024;             // a few lines of text
    std::uint64_t settingsFile = 4 * 1024 * 1024;   // far beyond any settings file the program writes
    // 0: a third of the space free in the data folder, as the entry is
    // unpacked there and its rows are then copied into the data set's
    // database beside a rollback journal of the rows they replace; never
    // more than MaxDatabaseEntry, far beyond any flock.
    std::uint64_t database = 0;
};
inline constexpr std::uint64_t MaxDatabaseEntry = std::uint64_t{64} << 30;

struct RestoreRequest {
    std::filesystem::path archive;         // a zip, or the first volume (".001") of a set
    std::filesystem::path dataFolder;      // the current data set's folder
    std::filesystem::path programFolder;   // holds the system tables (and Single User's user tables)
    session::UserType userType = session::UserType::SingleUser;   // a blank user type is Single User
    RestoreLimits limits = {};
    AccessControl* access = nullptr;       // who restores: the super user or a level-3 user
    // For a data set kept on a database server whose login the user's
    // password file does not answer for.
    ServerPasswordAsk askPassword;
};

inline constexpr std::string_view SupervisorOnlyText = "Only a supervisor (level 3) may restore the data.";

// Checking the archive, extracting its entries, restoring the tables, then
// checking every restored row.
enum class RestoreStage { Checking, Extracting, Restoring, CheckingRows };

struct RestoreProgress {
    RestoreStage stage;
    std::string_view item;    // the archive entry or the table at hand
    std::uint64_t done = 0;   // bytes (checking, extracting), tables (restoring) or rows (checking rows)
    std::uint64_t total = 0;
};
// Answering false stops the restore; nothing is changed when it stops.
using RestoreProgressFn = std::function<bool(const RestoreProgress&)>;

struct RestoreMessage {
    std::string text;
    std::string caption;   // "Information" or "Warning"
};

struct RestoreResult {
    bool ok = false;                        // everything restored
    bool userTablesRestored = false;        // the user master tables ("Program Folder Tables")
    bool dataTablesRestored = false;        // the data set's own tables
    bool settingsRestored = false;          // the VL*.INI files
    ArchiveFailure failure = ArchiveFailure::None;
    std::string reason;                     // what went wrong, empty on success
    // What the window shows, in order: the success texts of the parts
    // restored, then the failure text when something failed.
    std::vector<RestoreMessage> messages;
};

// Restores the data set of `request.dataFolder` from the archive:
//  1. the archive must hold only what a backup writes (its manifest, the
//     databases, settings files isBackupSettingsName() accepts), each within
//     `request.limits`, and a database entry whose first bytes are not a
//     database header counting the entry's length in pages is refused there,
//     before more of it is read or written; the whole archive is read and
//     checked, and its
//     manifest must mark it a Velkora backup, before anything changes; the
//     entries are extracted into a temporary folder inside the data folder
//     (removed again whatever happens) and every database is
//     integrity-checked;
//  2. in one transaction, each data table and user table the backup holds is
//     emptied and filled with the backup's rows (the columns both sides
//     have); the user tables go where the user type keeps them. Every row
//     restored must pass the checks a typed one does (checkRestoredRows);
//     one that fails refuses the whole restore, naming it. System and work
//     tables are never touched, and tables the backup lacks are kept as they
//     are. Any failure rolls every table back;
//  3. after the commit, the backup's settings files replace those of the
//     data folder, each renamed into place; VLK-DATA.INI keeps the folder's
//     own [Store] section, since where the data set is kept is the
//     installation's, not the backup's.
// A data set kept on a database server (its VLK-DATA.INI says so) is
// restored alike: the backup's tables are brought into a database file of
// their own inside the temporary folder (beside copies of the server's
// tables the backup lacks, which stay as they are) and checked there, then
// written table by table into the data set's schema in one transaction on
// the server, each table's count and checksum compared before it commits.
// Single User's user tables stay in the program folder's database, committed
// right after the server: should that alone fail, the result says the data
// tables were restored and the user tables were not.
// Nothing is written outside the data and program folders and the server's
// data set.
RestoreResult restoreFromArchive(const RestoreRequest& request, const RestoreProgressFn& progress = {});

}  // namespace vlk::maintenance
