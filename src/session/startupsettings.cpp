/*
 * Reads and writes the settings kept in two INI files, one in the program folder and one in each
 * data folder. The program's file names the data set in use, the user type and the super user; the
 * data folder's file holds the way back to the program, the data version, the upgrade stamp and
 * the store choice. Nothing is cached here, so a reader goes to the file on each call. Writers
 * return false when any of their entries fails.
 */
#include "session/startupsettings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "runtime/fixedstring.h"
#include "runtime/folders.h"
#include "runtime/inifile.h"
#include "runtime/storechoice.h"

namespace vlk::session {

namespace fs = std::filesystem;

namespace {

std::string clipped(std::string_view text)
{
    return std::string(clip(text));
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    // The size test comes first because std::equal is given no end for b. The casts are needed
    // since tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

fs::path programSettingsPath(const fs::path& programFolder)
{
    return Folders::joinFolderFile(programFolder, ProgramSettingsName);
}

fs::path dataSettingsPath(const fs::path& dataFolder)
{
    return Folders::joinFolderFile(dataFolder, DataSettingsName);
}

// An empty result means the data set is on the SQLite store and can be opened; otherwise the text
// is the reason to show. Store settings that cannot be accepted give the reason from
// readStoreChoice.
std::string dataFileRefusal(const fs::path& dataFolder)
{
    std::string why;
    const auto choice = readStoreChoice(dataSettingsPath(dataFolder), &why);
    if (!choice) return why;
    if (choice->kind == StoreKind::SQLite) return {};
    const ServerAddress& a = choice->server;
    return "The data set in " + dataFolder.string() + " is kept on the database server " + a.host + " (database "
           + a.database + ", schema " + a.schema
           + "), which this program does not open. Move it back into the data folder with vlkstore /FILE.";
}

// A short label for display, given even when the store settings are refused; the detailed reason
// is dropped here. A server reads like "Server alpha:5000, farm.data1", that is host, port,
// database and schema.
std::string dataSetStoreText(const fs::path& dataFolder)
{
    std::string why;
    const auto choice = readStoreChoice(dataSettingsPath(dataFolder), &why);
    if (!choice) return "Store settings refused";
    if (choice->kind == StoreKind::SQLite) return "Data folder file";
    const ServerAddress& a = choice->server;
    return "Server " + a.host + ":" + std::to_string(a.port) + ", " + a.database + "." + a.schema;
}

fs::path windowSettingsPath(const fs::path& machineFolder, std::string_view fileName)
{
    return Folders::joinFolderFile(machineFolder, fileName);
}

bool createProgramSettings(const fs::path& programFolder)
{
    const fs::path file = programSettingsPath(programFolder);
    const std::string dataPath = Folders::joinFolderFile(programFolder, "DATA001").string();
    bool ok = writeIniEntry(file, "DATASET", "Flock", "Not Defined");
    // The write stands to the left of "&& ok" so that it is still tried after an earlier one
    // failed; the other way round, short-circuiting would skip it. The other writers here use the
    // same order.
    ok = writeIniEntry(file, "DATASET", "DataPath", dataPath) && ok;
    return writeIniEntry(file, "DATASET", "LastUsed", "1") && ok;
}

bool ensureProgramSettings(const fs::path& programFolder)
{
    std::error_code ec;
    // A file that exists is left as it is, even if entries are missing. The error_code overload
    // returns false instead of throwing when the check itself fails.
    if (fs::exists(programSettingsPath(programFolder), ec)) return true;
    return createProgramSettings(programFolder);
}

CurrentDataSet readCurrentDataSet(const fs::path& programFolder)
{
    const fs::path file = programSettingsPath(programFolder);
    CurrentDataSet current;
    const std::string dataPath = readIniEntry(file, "DATASET", "DataPath");
    // Without a DataPath entry the program folder itself serves as the data folder, not the
    // DATA001 folder that createProgramSettings records.
    current.dataFolder = dataPath.empty() ? programFolder : fs::path(dataPath);
    current.flock = readIniEntry(file, "DATASET", "Flock");
    const std::string number = clipped(readIniEntry(file, "DATASET", "LastUsed"));
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The whole text must be a number that fits 32 bits. "12" is taken, while "12a" stops early
    // and "-1" or an empty text fails to parse, leaving the number at its default.
    if (ec == std::errc() && end == number.data() + number.size()) current.number = value;
    return current;
}

bool recordCurrentDataSet(const fs::path& programFolder, std::string_view flock, const fs::path& dataFolder,
                          std::uint32_t dataSetNumber)
{
    const fs::path file = programSettingsPath(programFolder);
    bool ok = writeIniEntry(file, "DATASET", "Flock", clipped(flock));
    ok = writeIniEntry(file, "DATASET", "DataPath", clipped(dataFolder.string())) && ok;
    return writeIniEntry(file, "DATASET", "LastUsed", std::to_string(dataSetNumber)) && ok;
}

bool createDataSettings(const fs::path& dataFolder, const fs::path& programFolder, std::string_view flock,
                        DataFolderOrigin origin)
{
    const fs::path file = dataSettingsPath(dataFolder);
    bool ok = writeIniEntry(file, "PROGRAM", "ProgPath", clipped(programFolder.string()));
    ok = writeIniEntry(file, "PROGRAM", "Flock", clipped(flock)) && ok;
    // Only the StartUp origin passes no value for Version; any other origin records V0.0, which
    // readDataVersion then returns.
    if (origin == DataFolderOrigin::StartUp) return writeIniEntry(file, "SYSTEM", "Version", std::nullopt) && ok;
    return writeIniEntry(file, "SYSTEM", "Version", "V0.0") && ok;
}

UserType readUserType(const fs::path& programFolder)
{
    const std::string value = readIniEntry(programSettingsPath(programFolder), "SYSTEM", "UserType");
    // Case does not matter, so "buro user" matches too. Any other text, an empty one included,
    // counts as a single user.
    return equalsNoCase(clipped(value), "Buro User") ? UserType::BuroUser : UserType::SingleUser;
}

bool writeUserType(const fs::path& programFolder, UserType type)
{
    return writeIniEntry(programSettingsPath(programFolder), "SYSTEM", "UserType",
                         type == UserType::BuroUser ? "Buro User" : "Single User");
}

std::string readSuperUserName(const fs::path& programFolder)
{
    return clipped(readIniEntry(programSettingsPath(programFolder), "SYSTEM", "SuperUserName"));
}

bool writeSuperUserName(const fs::path& programFolder, std::string_view login)
{
    return writeIniEntry(programSettingsPath(programFolder), "SYSTEM", "SuperUserName", clipped(login));
}

std::string readDataVersion(const fs::path& dataFolder)
{
    return readIniEntry(dataSettingsPath(dataFolder), "SYSTEM", "Version");
}

std::string readUpgradeStamp(const fs::path& dataFolder)
{
    return readIniEntry(dataSettingsPath(dataFolder), "PROGRAM", "Date");
}

// Builds the text that stampUpgraded stores: 7 March 2024, 09:05, with version V2.1 gives
// "07/03/2024 09:05 - V2.1". The time is local, so the same executable gives another text under
// another time zone.
std::string upgradeStampText(std::optional<std::time_t> executableTime, std::string_view programVersion)
{
    // The 16 blanks are as wide as the date and time, so the version starts in the same column
    // when the time is unknown or cannot be converted.
    char when[96] = "                ";   // dd/mm/yyyy hh:mm left blank
    std::tm tm{};
    if (executableTime && ::localtime_r(&*executableTime, &tm)) {
        // tm_mon counts from 0 and tm_year from 1900, so March 2024 arrives as 2 and 124.
        std::snprintf(when, sizeof when, "%02d/%02d/%04d %02d:%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900,
                      tm.tm_hour, tm.tm_min);
    }
    return std::string(when) + " - " + clipped(programVersion);
}

std::optional<std::time_t> fileModificationTime(const fs::path& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    return st.st_mtime;
}

bool stampUpgraded(const fs::path& dataFolder, std::optional<std::time_t> executableTime,
                   std::string_view programVersion)
{
    const fs::path file = dataSettingsPath(dataFolder);
    bool ok = writeIniEntry(file, "PROGRAM", "Date", upgradeStampText(executableTime, programVersion));
    // Version is written even if the Date entry failed, so a false result can still leave one of
    // the two updated.
    return writeIniEntry(file, "SYSTEM", "Version", clipped(programVersion)) && ok;
}

}  // namespace vlk::session
