/*
 * Checks the helpers that find, create, read and write the INI files of the program folder, a data
 * folder and the window settings. Each test that touches the disk works in a temporary folder of
 * its own, so no test relies on what another has written. Values written by the session functions
 * are mostly read back twice, through the matching reader and as raw text with readIniEntry. A
 * changed section, key or wording on disk therefore fails here even when writer and reader still
 * agree with each other.
 */
#include "session/startupsettings.h"

#include <gtest/gtest.h>

#include "runtime/inifile.h"
#include "runtime/windowsettings.h"
#include "support/tempdir.h"

namespace vlk::session {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(StartupSettings, FilesLieInTheirFoldersWithOneSeparator)
{
    EXPECT_EQ(programSettingsPath("/opt/prog"), fs::path("/opt/prog/VLK_PRG.INI"));
    EXPECT_EQ(programSettingsPath("/opt/prog/"), fs::path("/opt/prog/VLK_PRG.INI"));
    EXPECT_EQ(dataSettingsPath("/d/DATA001"), fs::path("/d/DATA001/VLK-DATA.INI"));
    EXPECT_EQ(dataSettingsPath("/d/DATA001/"), fs::path("/d/DATA001/VLK-DATA.INI"));
    EXPECT_EQ(windowSettingsPath("/opt/config/velkora"), fs::path("/opt/config/velkora/TWB_VLK_001.INI"));
    // The optional second argument replaces the file name alone; the folder is joined in the same
    // way.
    EXPECT_EQ(windowSettingsPath("/opt/config/velkora", BackupWindowSettingsName),
              fs::path("/opt/config/velkora/TWB_VLK_099.INI"));
}

TEST(StartupSettings, FirstStartCreatesProgramSettingsOnce)
{
    TempDir dir("settings");
    ASSERT_TRUE(ensureProgramSettings(dir.path()));
    const fs::path file = programSettingsPath(dir.path());
    EXPECT_EQ(readIniEntry(file, "DATASET", "Flock"), "Not Defined");
    EXPECT_EQ(readIniEntry(file, "DATASET", "DataPath"), (dir.path() / "DATA001").string());
    EXPECT_EQ(readIniEntry(file, "DATASET", "LastUsed"), "1");

    const CurrentDataSet current = readCurrentDataSet(dir.path());
    EXPECT_EQ(current.dataFolder, dir.path() / "DATA001");
    EXPECT_EQ(current.flock, "Not Defined");

    // An existing file is left as the user's last switch made it.
    ASSERT_TRUE(recordCurrentDataSet(dir.path(), "Hill Farm   ", dir.path() / "DATA007", 7));
    // The call must succeed although there is nothing to create. Had it written the defaults
    // again, DATA007 and 7 would have gone back to DATA001 and 1.
    ASSERT_TRUE(ensureProgramSettings(dir.path()));
    // The three blanks passed after the name are not stored.
    EXPECT_EQ(readIniEntry(file, "DATASET", "Flock"), "Hill Farm");
    EXPECT_EQ(readIniEntry(file, "DATASET", "DataPath"), (dir.path() / "DATA007").string());
    EXPECT_EQ(readIniEntry(file, "DATASET", "LastUsed"), "7");
}

TEST(StartupSettings, MissingEntriesReadAsTheirDefaults)
{
    TempDir dir("settings");
    test::writeFile(programSettingsPath(dir.path()), "[DATASET]\nFlock=North\n");
    CurrentDataSet current = readCurrentDataSet(dir.path());
    EXPECT_EQ(current.dataFolder, dir.path());   // no DataPath: the program folder
    EXPECT_EQ(current.flock, "North");

    fs::remove(programSettingsPath(dir.path()));
    current = readCurrentDataSet(dir.path());
    EXPECT_EQ(current.dataFolder, dir.path());
    // Without a file the name is empty, not "Not Defined": that text is a value stored by
    // ensureProgramSettings, not a default of the reader.
    EXPECT_EQ(current.flock, "");
    EXPECT_EQ(readDataVersion(dir.path()), "");
    EXPECT_EQ(readUpgradeStamp(dir.path()), "");
}

TEST(StartupSettings, UserTypeAndSuperUserLiveInTheProgramSettings)
{
    TempDir dir("settings");
    EXPECT_EQ(readUserType(dir.path()), UserType::SingleUser);
    EXPECT_EQ(readSuperUserName(dir.path()), "");
    // No settings file exists at this point, so the writer has to create it as well as the entry.
    ASSERT_TRUE(writeUserType(dir.path(), UserType::BuroUser));
    ASSERT_TRUE(writeSuperUserName(dir.path(), "BOSS  "));
    EXPECT_EQ(readUserType(dir.path()), UserType::BuroUser);
    EXPECT_EQ(readSuperUserName(dir.path()), "BOSS");
    EXPECT_EQ(readIniEntry(programSettingsPath(dir.path()), "SYSTEM", "UserType"), "Buro User");
    // Written by hand in another case, or nonsense: only "Buro User" counts as such.
    writeIniEntry(programSettingsPath(dir.path()), "SYSTEM", "UserType", "buro user");
    EXPECT_EQ(readUserType(dir.path()), UserType::BuroUser);
    writeIniEntry(programSettingsPath(dir.path()), "SYSTEM", "UserType", "Network");
    EXPECT_EQ(readUserType(dir.path()), UserType::SingleUser);
}

TEST(StartupSettings, WindowPlacementRoundTripsBesideOtherSections)
{
    TempDir dir("settings");
    const fs::path file = windowSettingsPath(dir.path());
    test::writeFile(file, "[SelectFlockDataset]\nSortHeader_1=2\n");
    // A file without the section gives no placement, which a caller can tell apart from a window
    // placed at 0, 0.
    EXPECT_EQ(readWindowPlacement(file, "Main"), std::nullopt);

    // The values are maximized, minimized, x, y, width and height. The negative x is deliberate: a
    // position may lie left of the origin, while a negative size is refused below.
    const WindowPlacement saved{true, false, -20, 35, 1024, 700};
    ASSERT_TRUE(writeWindowPlacement(file, "Main", saved));
    const auto read = readWindowPlacement(file, "Main");
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->maximized);
    EXPECT_FALSE(read->minimized);
    EXPECT_EQ(read->x, -20);
    EXPECT_EQ(read->y, 35);
    EXPECT_EQ(read->width, 1024);
    EXPECT_EQ(read->height, 700);
    EXPECT_EQ(readIniEntry(file, "Main", "Maximize"), "Yes");
    EXPECT_EQ(readIniEntry(file, "SelectFlockDataset", "SortHeader_1"), "2");

    // A size edited into nonsense is no placement at all.
    for (const char* width : {"0", "wide", "-5", ""}) {
        // Only Width changes, so the other entries stay valid from the round trip and the width
        // alone causes the refusal.
        writeIniEntry(file, "Main", "Width", width);
        EXPECT_EQ(readWindowPlacement(file, "Main"), std::nullopt) << width;
    }
}

TEST(StartupSettings, NewDataFolderVersionDependsOnWhoCreatedIt)
{
    struct Case {
        DataFolderOrigin origin;
        const char* version;
    };
    for (const Case& c : {Case{DataFolderOrigin::StartUp, ""}, Case{DataFolderOrigin::DataSetSwitch, "V0.0"}}) {
        TempDir dir("settings");
        const fs::path data = dir.path() / "DATA002";
        fs::create_directory(data);
        // A version left in the file is removed at start-up, not kept.
        test::writeFile(dataSettingsPath(data), "[SYSTEM]\nVersion=V9.9\n");
        ASSERT_TRUE(createDataSettings(data, dir.path(), "South  ", c.origin));
        const fs::path file = dataSettingsPath(data);
        EXPECT_EQ(readIniEntry(file, "PROGRAM", "ProgPath"), dir.path().string());
        EXPECT_EQ(readIniEntry(file, "PROGRAM", "Flock"), "South");
        // The default "missing" tells an absent entry from an empty one, which readDataVersion
        // cannot do. For StartUp the expected version is empty, so the entry itself must be gone;
        // for DataSetSwitch it must read V0.0.
        EXPECT_EQ(readIniEntry(file, "SYSTEM", "Version", "missing"), *c.version ? c.version : "missing");
        EXPECT_EQ(readDataVersion(data), c.version);
    }
}

TEST(StartupSettings, StampNamesExecutableTimeAndVersion)
{
    TempDir dir("settings");
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from 0, so month 2 is March and the stamp, day first,
    // reads 04/03/2026.
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 4;
    tm.tm_hour = 7;
    tm.tm_min = 5;
    // A negative value lets mktime work out daylight saving itself, so the local time stays 07:05
    // in the time zone of the test machine.
    tm.tm_isdst = -1;
    const std::time_t when = std::mktime(&tm);
    EXPECT_EQ(upgradeStampText(when, "V5.12  "), "04/03/2026 07:05 - V5.12");
    // With no time known, blanks as wide as the date and time keep the version in its column.
    EXPECT_EQ(upgradeStampText(std::nullopt, "V5.12"), "                 - V5.12");

    // One call records both the stamp and the version.
    ASSERT_TRUE(stampUpgraded(dir.path(), when, "V5.12"));
    EXPECT_EQ(readUpgradeStamp(dir.path()), "04/03/2026 07:05 - V5.12");
    EXPECT_EQ(readDataVersion(dir.path()), "V5.12");
}

TEST(StartupSettings, WritesToAMissingFolderFailQuietly)
{
    TempDir dir("settings");
    const fs::path missing = dir.path() / "gone";
    // Failure is told by the return value; an exception would fail the test.
    EXPECT_FALSE(createProgramSettings(missing));
    EXPECT_FALSE(stampUpgraded(missing, std::nullopt, "V1"));
    EXPECT_EQ(readCurrentDataSet(missing).dataFolder, missing);
}

}  // namespace
}  // namespace vlk::session
