// The three settings files the program keeps outside its tables: the program
// settings (which data set is current), the data folder's settings (who made
// the folder, the version of its tables, the last upgrade stamp) and the
// per-machine window settings, one file per program: the main program and the
// backup program name their windows alike ("Main", "CreateVLKSBackup"), and
// neither may move the other's.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vlk::session {

inline constexpr std::string_view ProgramSettingsName = "VLK_PRG.INI";
inline constexpr std::string_view DataSettingsName = "VLK-DATA.INI";
inline constexpr std::string_view WindowSettingsName = "TWB_VLK_001.INI";
inline constexpr std::string_view BackupWindowSettingsName = "TWB_VLK_099.INI";

// Always in the program folder: there are no drive letters to tell a local
// installation from a shared one.
std::filesystem::path programSettingsPath(const std::filesystem::path& programFolder);
// Directly in the data folder however the folder name ends.
std::filesystem::path dataSettingsPath(const std::filesystem::path& dataFolder);
// Why the data set in `dataFolder` is not to be opened from the folder's
// database file: its settings file names a database server as the data
// set's store (vlkstore moved it there), or its [Store] section is not as it
// should be. Empty when the data set is kept in the folder's file.
std::string dataFileRefusal(const std::filesystem::path& dataFolder);
// Where the data set in `dataFolder` is kept, as the list of data sets shows
// it: "Data folder file", or "Server <host>:<port>, <database>.<schema>";
// "Store settings refused" when its [Store] section is not as it should be.
std::string dataSetStoreText(const std::filesystem::path& dataFolder);
// The main program's, or with BackupWindowSettingsName the backup program's.
std::filesystem::path windowSettingsPath(const std::filesystem::path& machineFolder,
                                         std::string_view fileName = WindowSettingsName);

// Writes the settings of a first start: flock "Not Defined", data folder
// DATA001 in the program folder, data set 1. False when the file cannot be
// written.
bool createProgramSettings(const std::filesystem::path& programFolder);
// Creates the program settings only when the file is missing; true when it
// exists afterwards.
bool ensureProgramSettings(const std::filesystem::path& programFolder);

struct CurrentDataSet {
    std::filesystem::path dataFolder;   // the program folder when none is recorded
    std::string flock;                  // empty when none is recorded
    std::uint32_t number = 0;           // LastUsed; 0 when none is recorded
};
CurrentDataSet readCurrentDataSet(const std::filesystem::path& programFolder);

// Writes flock, data folder and number, in that order (a data-set switch).
bool recordCurrentDataSet(const std::filesystem::path& programFolder, std::string_view flock,
                          const std::filesystem::path& dataFolder, std::uint32_t dataSetNumber);

enum class DataFolderOrigin {
    StartUp,         // the version is removed
    DataSetSwitch,   // the version is "V0.0"
};
// Both ways the folder's version differs from every program version, so the
// first run against it upgrades it.
bool createDataSettings(const std::filesystem::path& dataFolder, const std::filesystem::path& programFolder,
                        std::string_view flock, DataFolderOrigin origin);

// Where the user tables live: in the program folder, shared by every data set
// (Single User), or in each data set's own folder (Buro User).
enum class UserType { SingleUser, BuroUser };

// The two program settings kept in [SYSTEM] of VLK_PRG.INI: UserType ("Single
// User" or "Buro User"; anything else, or nothing, is Single User) and
// SuperUserName (the login that may do everything; no default).
UserType readUserType(const std::filesystem::path& programFolder);
bool writeUserType(const std::filesystem::path& programFolder, UserType type);
std::string readSuperUserName(const std::filesystem::path& programFolder);
bool writeSuperUserName(const std::filesystem::path& programFolder, std::string_view login);

// The version of the folder's tables; empty when none is recorded.
std::string readDataVersion(const std::filesystem::path& dataFolder);
// The stamp of the last upgrade; empty when none is recorded.
std::string readUpgradeStamp(const std::filesystem::path& dataFolder);

// "dd/mm/yyyy hh:mm - version" from the executable's modification time (local
// time); without a time the date and time parts are blank.
std::string upgradeStampText(std::optional<std::time_t> executableTime, std::string_view programVersion);
// The executable's modification time; nullopt when it cannot be read.
std::optional<std::time_t> fileModificationTime(const std::filesystem::path& file);

// Records that the folder's tables are now at programVersion.
bool stampUpgraded(const std::filesystem::path& dataFolder, std::optional<std::time_t> executableTime,
                   std::string_view programVersion);

}  // namespace vlk::session
