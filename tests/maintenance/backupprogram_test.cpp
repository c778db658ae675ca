/*
 * Checks how the backup program reads its command tail, and how it starts, logs itself and ends.
 * The command tail test needs no files; the fixture's tests build a real data set in a temporary
 * folder, record it as the current one and let the program find it through start(). Messages and
 * answers go through a scripted port, so an answer has to be queued before the call that asks for
 * it.
 */
#include "maintenance/backupprogram.h"

#include <gtest/gtest.h>

#include "dictionary/datasetdb.h"
#include "dictionary/generated/GDATA00B.h"
#include "dictionary/globals.h"
#include "session/startupsettings.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/inifile.h"
#include "runtime/scripteduserport.h"
#include "support/tempdir.h"

namespace vlk::maintenance {
namespace {

namespace fs = std::filesystem;

// One row is one tail with the five values expected of it. The empty tail shows the defaults: user
// type blank, method 'S', volume size '1'. A bare /M gives size '2', while /M1 sets it to '1'.
TEST(BackupCommandTail, SwitchesAsTheMainProgramPassesThem)
{
    struct Case {
        const char* tail;
        char userType, method, volumeSize;
        bool backup, restore;
    };
    const Case cases[] = {
        {"", ' ', 'S', '1', false, false},
        {"/N /RUGSTEUN", 'S', 'S', '1', true, false},
        {"/b /rugsteun", 'B', 'S', '1', true, false},          // small letters count as capitals
        {"/S /M2 /RUGSTEUN", 'S', 'M', '2', true, false},
        {"/S /M1 /RUGSTEUN", 'S', 'M', '1', true, false},
        {"/S /S1 /RUGSTEUN", 'S', 'S', '1', true, false},
        {"/B /M /RESTORE", 'B', 'M', '2', false, true},
        {"/S /RUGSTEUN /RESTORE", 'S', 'S', '1', true, false},   // backup wins
        {"/S /B /RESTORE", 'S', 'S', '1', false, true},          // "/B" only at the very start
        {"/S                                    /RESTORE", 'S', 'S', '1', false, false},   // beyond 40 characters
    };
    for (const Case& c : cases) {
        const CommandTail t = parseCommandTail(c.tail);
        EXPECT_EQ(t.userType, c.userType) << c.tail;
        EXPECT_EQ(t.method, c.method) << c.tail;
        EXPECT_EQ(t.volumeSize, c.volumeSize) << c.tail;
        EXPECT_EQ(t.openBackup, c.backup) << c.tail;
        EXPECT_EQ(t.openRestore, c.restore) << c.tail;
    }
}

class BackupProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The globals outlive a test, and a run of the program leaves its login name in them, so
        // they are put back first.
        dict::resetGlobals();
        fs::create_directories(prog());
        DatabasePaths paths{data() / "velkora-data.db", prog() / "velkora-program.db", {}, false};
        fs::create_directories(data());
        // Only the files are wanted: the returned database is not kept, so its connection closes
        // here and the program opens its own. A fatal failure in SetUp keeps the test body from
        // running.
        ASSERT_TRUE(dict::openDataSet(paths, OpenMode::CreateData));
        ASSERT_TRUE(session::recordCurrentDataSet(prog(), "Hill", data(), 1));
    }
    fs::path prog() const { return dir_.path() / "prog"; }
    fs::path data() const { return dir_.path() / "farm" / "DATA001"; }
    // Counts through a connection of its own, so the result is what the program database holds.
    int logRecords()
    {
        auto db = Database::open({prog() / "velkora-program.db", {}, {}, false}, OpenMode::Existing);
        ErrorManager errors(port_);
        DataContext ctx(*db, errors);
        return static_cast<int>(ctx.access<dict::GDATA00B>()->recordCount());
    }

    test::TempDir dir_{"vlk99"};
    ScriptedUserPort port_;
};

TEST_F(BackupProgramTest, StartTakesTheCurrentDataSetAndEndsWithOnlyItsOwnLogRecordGone)
{
    // Another user's run is logged and must survive this program's end.
    {
        BackupProgram other(prog(), port_);
        ASSERT_TRUE(other.start(parseCommandTail("")));
        BackupProgram program(prog(), port_);
        ASSERT_TRUE(program.start(parseCommandTail("/B /M1 /RUGSTEUN")));
        EXPECT_EQ(program.run(), 2u);
        EXPECT_EQ(program.caption(), "Velkora Backup & Restore Utility - [Hill - " + data().string() + "]");
        EXPECT_EQ(program.dataFolder(), data());
        EXPECT_EQ(program.userType, 'B');
        EXPECT_EQ(program.method, 'M');
        EXPECT_EQ(program.volumeSize, '1');
        EXPECT_EQ(program.backupFolder(), prog() / "backups");   // the seeded system parameters
        EXPECT_EQ(std::string(dict::GBL.CURRENTLOGIN), "Backup");
        program.finish();
        // Taken while the other program is still running: one record left shows that finish()
        // removed one of the two and not both. The other is never finished by a call; its record
        // goes when it leaves the scope.
        EXPECT_EQ(logRecords(), 1);
    }
    EXPECT_EQ(logRecords(), 0);
}

TEST_F(BackupProgramTest, MissingDataFolderIsCreatedOnlyWithConsent)
{
    // Recording a data set does not create its folder, so start() meets a current data set whose
    // folder is absent. It takes the place of Hill from SetUp.
    ASSERT_TRUE(session::recordCurrentDataSet(prog(), "North", dir_.path() / "north", 2));
    {
        BackupProgram program(prog(), port_);
        port_.answer(Button::No);
        EXPECT_FALSE(program.start(parseCommandTail("")));
        EXPECT_EQ(port_.lastMessage().text, "You must Create and Select a Data Folder");
        EXPECT_FALSE(fs::exists(dir_.path() / "north"));
    }
    BackupProgram program(prog(), port_);
    port_.answer(Button::Yes);
    EXPECT_TRUE(program.start(parseCommandTail("")));
    // With consent the new folder also gets its settings file, naming the data set and the program
    // folder it belongs to.
    EXPECT_EQ(readIniEntry(dir_.path() / "north" / "VLK-DATA.INI", "PROGRAM", "Flock"), "North");
    EXPECT_EQ(readIniEntry(dir_.path() / "north" / "VLK-DATA.INI", "PROGRAM", "ProgPath"), prog().string());
}

}  // namespace
}  // namespace vlk::maintenance
