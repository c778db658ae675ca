/*
 * Checks when a data folder is upgraded, which of two outside programs run for it, and what the
 * folder holds after a success or a failure. The fixture puts shell scripts in place of both
 * programs; they append their name, switch and working folder to a trace file, from which the
 * tests learn what ran. upgradeDataFolder is expected to compare versions, run the structure
 * program, then the version program, and stamp the folder only after success. Because the trace
 * and the data folder's settings outlast a run, tests with several runs reset what the next one
 * depends on.
 */
#include "session/upgradelaunch.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "session/startupsettings.h"
#include "runtime/inifile.h"
#include "support/tempdir.h"

namespace vlk::session {
namespace {

namespace fs = std::filesystem;

TEST(StartupUpgrade, VersionsCompareAsTwentyCharacterTexts)
{
    struct Case {
        const char* program;
        const char* data;
        bool differ;
    };
    // Trailing blanks do not count but case does, and an empty version differs, which makes a
    // folder without one due for an upgrade. In the last pair "V" and 19 digits fill the 20
    // characters, so X and Y fall outside.
    const Case cases[] = {
        {"V5.12", "V5.12", false},
        {"V5.12", "V5.12   ", false},
        {"V5.12", "V5.13", true},
        {"V5.12", "", true},
        {"V5.12", "V0.0", true},
        {"V5.12", "v5.12", true},
        {"V1234567890123456789X", "V1234567890123456789Y", false},   // only 20 characters count
    };
    for (const Case& c : cases) EXPECT_EQ(versionsDiffer(c.program, c.data), c.differ) << c.program << " / " << c.data;
}

TEST(StartupUpgrade, SwitchFollowsCallerAndUserType)
{
    EXPECT_EQ(upgradeSwitch(UpgradeCaller::StartUp, UserType::SingleUser), "/N");
    EXPECT_EQ(upgradeSwitch(UpgradeCaller::DataSetSwitch, UserType::SingleUser), "/S");
    // A Buro user gets /B from either caller; the caller decides only for a single user.
    EXPECT_EQ(upgradeSwitch(UpgradeCaller::StartUp, UserType::BuroUser), "/B");
    EXPECT_EQ(upgradeSwitch(UpgradeCaller::DataSetSwitch, UserType::BuroUser), "/B");
}

// GoogleTest builds a new fixture object for each test, so the folders, scripts and trace are
// never shared between tests.
class StartupUpgradeRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(programFolder());
        fs::create_directories(dataFolder());
        // The scripts lie outside the program folder, so a traced working folder of "prog" shows
        // that the upgrade set it and did not take the folder of the script.
        fs::create_directories(dir_.path() / "bin");
    }
    fs::path programFolder() const { return dir_.path() / "prog"; }
    fs::path dataFolder() const { return dir_.path() / "prog" / "DATA001"; }
    fs::path trace() const { return dir_.path() / "trace"; }

    // A stand-in that notes its name, switch and current folder, then exits.
    fs::path standIn(const std::string& name, int status)
    {
        const fs::path path = dir_.path() / "bin" / name;
        // The shell fills in $* and $(pwd) when the script runs, while the name, trace path and
        // exit status are fixed as it is written. Appending keeps the order of the runs.
        test::writeFile(path, "#!/bin/sh\necho \"" + name + " $* $(pwd)\" >> '" + trace().string() + "'\nexit " +
                                  std::to_string(status) + "\n");
        // Without execute permission the script could not be started as a program.
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }
    // Each call writes both scripts anew, undoing an earlier removal or replacement. A test must
    // therefore call this first and change the scripts afterwards.
    UpgradeRequest request(UpgradeCaller caller, int structureStatus, int versionStatus)
    {
        UpgradeRequest r;
        r.caller = caller;
        r.programFolder = programFolder();
        r.dataFolder = dataFolder();
        r.programVersion = "V5.12";
        r.programs = {standIn("vlk00", structureStatus), standIn("krn", versionStatus)};
        // A fixed time, not that of a real file, lets the tests work out the expected stamp.
        r.executableTime = 1'700'000'000;
        return r;
    }
    // EqualVersionsRunNothingAndTouchNothing relies on a trace that was never written reading as
    // empty text.
    std::string traced() const { return test::readFile(trace()); }

    test::TempDir dir_{"upgrade"};
};

TEST_F(StartupUpgradeRun, EqualVersionsRunNothingAndTouchNothing)
{
    test::writeFile(dataSettingsPath(dataFolder()), "[SYSTEM]\nVersion=V5.12\n");
    const UpgradeResult result = upgradeDataFolder(request(UpgradeCaller::StartUp, 0, 0));
    EXPECT_TRUE(result.ok());
    EXPECT_FALSE(result.upgraded);
    EXPECT_EQ(traced(), "");
    // Comparing the whole text also shows that no stamp was added.
    EXPECT_EQ(test::readFile(dataSettingsPath(dataFolder())), "[SYSTEM]\nVersion=V5.12\n");
}

TEST_F(StartupUpgradeRun, NewFolderRunsBothProgramsInTheProgramFolderThenIsStamped)
{
    struct Case {
        UpgradeCaller caller;
        DataFolderOrigin origin;
        UserType user;
        const char* expectedSwitch;
    };
    const Case cases[] = {
        {UpgradeCaller::StartUp, DataFolderOrigin::StartUp, UserType::SingleUser, "/N"},
        {UpgradeCaller::DataSetSwitch, DataFolderOrigin::DataSetSwitch, UserType::SingleUser, "/S"},
        {UpgradeCaller::StartUp, DataFolderOrigin::StartUp, UserType::BuroUser, "/B"},
    };
    for (const Case& c : cases) {
        fs::remove(trace());
        // The previous case left V5.12 here, and with equal versions nothing would run. The new
        // file has no version or V0.0, and both differ from V5.12.
        fs::remove(dataSettingsPath(dataFolder()));
        ASSERT_TRUE(createDataSettings(dataFolder(), programFolder(), "North", c.origin));
        UpgradeRequest r = request(c.caller, 0, 0);
        r.userType = c.user;
        const UpgradeResult result = upgradeDataFolder(r);
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_TRUE(result.upgraded);
        const std::string where = " " + programFolder().string() + "\n";
        // The exact match fixes order, switch and working folder together: the first case gives a
        // "vlk00 /N" line followed by a "krn /N" line.
        EXPECT_EQ(traced(), "vlk00 " + std::string(c.expectedSwitch) + where + "krn " + c.expectedSwitch + where);
        EXPECT_EQ(readDataVersion(dataFolder()), "V5.12");
        EXPECT_EQ(readUpgradeStamp(dataFolder()), upgradeStampText(r.executableTime, "V5.12"));
    }
}

TEST_F(StartupUpgradeRun, VersionUpgradeRunsOncePerExecutableAtStartUpOnly)
{
    UpgradeRequest r = request(UpgradeCaller::StartUp, 0, 0);
    stampUpgraded(dataFolder(), r.executableTime, "V5.12");
    // This must follow stampUpgraded, which also writes the version. Now V5.11 makes an upgrade
    // due while the stamp still matches this executable.
    writeIniEntry(dataSettingsPath(dataFolder()), "SYSTEM", "Version", "V5.11");
    ASSERT_TRUE(upgradeDataFolder(r).upgraded);
    // The matching stamp leaves out krn, but the structure program runs all the same.
    EXPECT_EQ(traced(), "vlk00 /N " + programFolder().string() + "\n");

    // A switch runs both whatever the stamp says.
    fs::remove(trace());
    writeIniEntry(dataSettingsPath(dataFolder()), "SYSTEM", "Version", "V5.11");
    r.caller = UpgradeCaller::DataSetSwitch;
    ASSERT_TRUE(upgradeDataFolder(r).upgraded);
    EXPECT_NE(traced().find("krn /S"), std::string::npos);

    // Another executable's stamp at start-up: the version upgrade runs again.
    fs::remove(trace());
    writeIniEntry(dataSettingsPath(dataFolder()), "SYSTEM", "Version", "V5.11");
    r.caller = UpgradeCaller::StartUp;
    // One day is added because the stamp text shows nothing finer than minutes; a shift of a few
    // seconds could leave it unchanged.
    r.executableTime = *r.executableTime + 86'400;
    ASSERT_TRUE(upgradeDataFolder(r).upgraded);
    EXPECT_NE(traced().find("krn /N"), std::string::npos);
}

TEST_F(StartupUpgradeRun, FailuresNameTheProgramAndLeaveTheFolderUnstamped)
{
    struct Case {
        const char* name;
        int structureStatus;
        int versionStatus;
        bool removeStructure;
        const char* error;
        const char* ran;
    };
    // A failure ends the run: when vlk00 exits with 1, krn is not started. The last column joins
    // the names of the programs that ran.
    const Case cases[] = {
        {"structure fails", 1, 0, false, "The program vlk00 failed with exit status 1", "vlk00"},
        {"version fails", 0, 3, false, "The program krn failed with exit status 3", "vlk00krn"},
        {"structure missing at switch", 0, 0, true, "The program vlk00 could not be started", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(trace());
        fs::remove(dataSettingsPath(dataFolder()));
        UpgradeRequest r = request(UpgradeCaller::DataSetSwitch, c.structureStatus, c.versionStatus);
        if (c.removeStructure) fs::remove(r.programs.structure);
        const UpgradeResult result = upgradeDataFolder(r);
        EXPECT_FALSE(result.upgraded);
        // rfind from position 0 is a test for a prefix, since the program's own output may follow
        // the message.
        EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << result.error;
        std::string ran;
        for (const char* name : {"vlk00", "krn"})
            if (traced().find(std::string(name) + " ") != std::string::npos) ran += name;
        EXPECT_EQ(ran, c.ran);
        // Even when vlk00 succeeded and only krn failed, the version stays empty, so a later call
        // finds the upgrade still due.
        EXPECT_EQ(readDataVersion(dataFolder()), "");
        EXPECT_EQ(readUpgradeStamp(dataFolder()), "");
    }
}

TEST_F(StartupUpgradeRun, TheStructureUpgradesOwnReasonIsToldAndTheCallerKeepsItsWindowsPainted)
{
    // A structure upgrade that writes much before it fails, as one that
    // reports every table does: its last lines say why.
    UpgradeRequest r = request(UpgradeCaller::StartUp, 0, 0);
    // This overwrites the script that request() has already made executable. The sleep gives the
    // caller time to wait more than once, and the 1200 lines come to about 80 KB, more than a
    // Linux pipe holds by default, so output taken through a pipe has to be read while the program
    // runs.
    test::writeFile(r.programs.structure,
                    "#!/bin/sh\nsleep 0.3\ni=0; while [ $i -lt 1200 ]; do echo \"main.T$i: 1 row(s) longer than 8 "
                    "characters, a line of some length\" >&2; i=$((i+1)); done\n"
                    "echo 'error: main: database or disk is full' >&2\n"
                    "echo 'vlk00: the table structures were not upgraded' >&2\nexit 1\n");
    int waits = 0;
    r.whileWaiting = [&] { ++waits; };
    UpgradeResult result = upgradeDataFolder(r);
    EXPECT_FALSE(result.upgraded);
    EXPECT_EQ(result.error.rfind("The program vlk00 failed with exit status 1\r", 0), 0u) << result.error;
    EXPECT_NE(result.error.find("\rerror: main: database or disk is full\rvlk00: the table structures were not "
                                "upgraded"),
              std::string::npos)
        << result.error;
    // A carriage return precedes each quoted line, so at most eight lines of output may follow the
    // status message.
    EXPECT_LE(std::count(result.error.begin(), result.error.end(), '\r'), 8) << "only its last lines";
    EXPECT_GE(waits, 2);
    EXPECT_EQ(readDataVersion(dataFolder()), "");

    // A version upgrade tells its failures in its own windows: only its status here.
    r = request(UpgradeCaller::StartUp, 0, 0);
    // request() has just restored a vlk00 that succeeds, so the run gets as far as this failing
    // krn.
    test::writeFile(r.programs.version, "#!/bin/sh\necho 'a window showed this' >&2\nexit 2\n");
    result = upgradeDataFolder(r);
    // The whole text is compared, so the line krn wrote to its error output must not appear in it.
    EXPECT_EQ(result.error, "The program krn failed with exit status 2");
}

TEST_F(StartupUpgradeRun, MissingProgramsAtStartUp)
{
    // Without the version upgrade program the run still counts as a success.
    UpgradeRequest r = request(UpgradeCaller::StartUp, 0, 0);
    fs::remove(r.programs.version);
    UpgradeResult result = upgradeDataFolder(r);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_TRUE(result.upgraded);
    EXPECT_EQ(readDataVersion(dataFolder()), "V5.12");

    // The successful run stored V5.12; unless that is cleared, the versions match and the missing
    // structure program goes unnoticed.
    writeIniEntry(dataSettingsPath(dataFolder()), "SYSTEM", "Version", std::nullopt);
    fs::remove(r.programs.structure);
    result = upgradeDataFolder(r);
    EXPECT_FALSE(result.upgraded);
    // At start-up a missing structure program has its own message, unlike the "could not be
    // started" of a switch. The folder named is the one from the program's path, here "bin", not
    // programFolder.
    EXPECT_EQ(result.error, "The Program (VLK00.EXE) to Upgrade the Data Tables\rdoes not exists in the program Folder:\r" +
                                (dir_.path() / "bin").string());
    EXPECT_EQ(readDataVersion(dataFolder()), "");
}

}  // namespace
}  // namespace vlk::session
