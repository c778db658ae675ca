/*
 * Checks how the separate backup program is given its arguments and started, and when that is
 * refused. A table covers the arguments; the fixture then logs on to a real access database and
 * starts a small shell script that records its folder and arguments in a trace file. mayOpen
 * guards the window and launch guards the button, and launch repeats the checks by itself. A
 * successful start sets GBL.TERMINATE to 1 so that this program closes, while a refusal shows a
 * message and leaves it at 0. The tests therefore read three things: the messages, TERMINATE and
 * the trace.
 */
#include "main/backuplaunch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "dictionary/globals.h"
#include "runtime/accesscontrol.h"
#include "runtime/database.h"
#include "runtime/scripteduserport.h"
#include "support/tempdir.h"

namespace vlk::main {

using namespace vlk::session;

namespace {

namespace fs = std::filesystem;
using vlk::dict::GBL;

using Args = std::vector<std::string>;

TEST(BackupProgramArguments, EveryUserTypeMethodAndSize)
{
    constexpr auto S = UserType::SingleUser;
    constexpr auto B = UserType::BuroUser;
    constexpr auto File = BackupMethod::SingleFile;
    constexpr auto Volumes = BackupMethod::MultipleVolumes;
    constexpr auto One = VolumeSize::OneMegabyte;
    constexpr auto Two = VolumeSize::TwoMegabyte;
    struct Case {
        BackupAction action;
        UserType type;
        BackupMethod method;
        VolumeSize size;
        Args expected;
    };
    // The order is fixed: user type, method, action. The method joins its letter with the size, so
    // several volumes of two megabytes give /M2. On a restore the digit falls away, and a single
    // user restoring a single file passes /S twice, first for the user type and then for the
    // method.
    const Case cases[] = {
        {BackupAction::Backup, S, File, One, {"/S", "/S1", "/RUGSTEUN"}},
        {BackupAction::Backup, S, File, Two, {"/S", "/S2", "/RUGSTEUN"}},
        {BackupAction::Backup, S, Volumes, One, {"/S", "/M1", "/RUGSTEUN"}},
        {BackupAction::Backup, S, Volumes, Two, {"/S", "/M2", "/RUGSTEUN"}},
        {BackupAction::Backup, B, File, One, {"/B", "/S1", "/RUGSTEUN"}},
        {BackupAction::Backup, B, File, Two, {"/B", "/S2", "/RUGSTEUN"}},
        {BackupAction::Backup, B, Volumes, One, {"/B", "/M1", "/RUGSTEUN"}},
        {BackupAction::Backup, B, Volumes, Two, {"/B", "/M2", "/RUGSTEUN"}},
        // A restore has no volume size, whatever is chosen.
        {BackupAction::Restore, S, File, Two, {"/S", "/S", "/RESTORE"}},
        {BackupAction::Restore, S, Volumes, One, {"/S", "/M", "/RESTORE"}},
        {BackupAction::Restore, B, File, One, {"/B", "/S", "/RESTORE"}},
        {BackupAction::Restore, B, Volumes, Two, {"/B", "/M", "/RESTORE"}},
    };
    // Prints the expected arguments on a failure, which name the row.
    for (const Case& c : cases)
        EXPECT_EQ(backupProgramArguments(c.action, c.type, c.method, c.size), c.expected)
            << ::testing::PrintToString(c.expected);
}

// Keeps the program folder prog apart from bin, where the started program lies, so that a test can
// tell in which of the two it runs and which one a message names.
class BackupLaunchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Puts TERMINATE back first, as the globals outlive a test and the refusals are checked by
        // its staying 0.
        vlk::dict::resetGlobals();
        programFolder_ = dir_.path() / "prog";
        fs::create_directories(programFolder_);
        fs::create_directories(dir_.path() / "bin");
        DatabasePaths paths;
        paths.data = programFolder_ / "program.db";
        std::string error;
        db_ = Database::open(paths, OpenMode::CreateData, &error);
        ASSERT_TRUE(db_) << error;
        access_ = std::make_unique<AccessControl>(*db_, "BOSS", options("pc1", 1));
        // The order matters: BOSS must exist before it can log in, and CLERK is created by BOSS as
        // the logged-in user. CLERK gets level 2, one below a supervisor.
        ASSERT_EQ(access_->createFirstUser("BOSS", "Owner", "password"), AccessResult::Ok);
        ASSERT_EQ(access_->logIn("BOSS", "password"), AccessResult::Ok);
        ASSERT_EQ(access_->createUser("CLERK", "Clerk", 2, "password"), AccessResult::Ok);
    }

    // The machine and process differ between the programs of a test, so that each one counts as a
    // session of its own. The low limits keep the password hashing quick.
    AccessOptions options(const std::string& machine, std::int64_t process) const
    {
        AccessOptions o;
        o.opsLimit = 1;
        o.memLimit = 8192;
        o.machine = machine;
        o.processId = process;
        return o;
    }

    // A stand-in backup program that writes its folder and arguments, one a
    // line, to the trace file in one step.
    fs::path standIn()
    {
        const fs::path path = dir_.path() / "bin" / "vlk99";
        const std::string trace = this->trace().string();
        // The shell repeats the printf format for each argument, which gives one line apiece after
        // the folder from pwd. The text goes to a temporary file that is then renamed, because the
        // waiting test looks only for the trace's existence and could otherwise read it half
        // written.
        test::writeFile(path, "#!/bin/sh\n{ pwd; printf '%s\\n' \"$@\"; } > '" + trace + ".tmp' && mv '" + trace +
                                  ".tmp' '" + trace + "'\n");
        // Without the execute permission the script could not be started.
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }
    fs::path trace() const { return dir_.path() / "trace"; }
    std::string waitForTrace() const
    {
        // Waits for at most 200 times 25 milliseconds, so five seconds. If no trace appears the
        // result is empty, and the comparison in the test fails instead of hanging.
        for (int i = 0; i < 200 && !fs::exists(trace()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        return fs::exists(trace()) ? test::readFile(trace()) : std::string();
    }

    // Passes the path of the program whether or not the file is there; a test that leaves out
    // standIn() gets a launcher whose program does not exist.
    BackupLaunch launcher(UserType type = UserType::SingleUser)
    {
        return BackupLaunch(*access_, programFolder_, type, dir_.path() / "bin" / "vlk99", port_);
    }

    // Members are destroyed from the last to the first, so the access control goes before the
    // database it uses, and both go before the folder.
    test::TempDir dir_{"backup"};
    fs::path programFolder_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<AccessControl> access_;
    ScriptedUserPort port_;
};

TEST_F(BackupLaunchTest, StartsTheProgramInTheProgramFolderAndClosesThisOne)
{
    standIn();
    auto launch = launcher(UserType::BuroUser);
    ASSERT_TRUE(launch.mayOpen(BackupAction::Restore));
    EXPECT_TRUE(launch.launch(BackupAction::Restore, BackupMethod::MultipleVolumes));
    EXPECT_EQ(GBL.TERMINATE, 1);
    // The first line is the folder the program runs in: prog, although the program itself lies in
    // bin.
    EXPECT_EQ(waitForTrace(), programFolder_.string() + "\n/B\n/M\n/RESTORE\n");
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(BackupLaunchTest, AWorkStationMayNeitherOpenNorLaunch)
{
    standIn();
    auto launch = launcher();
    fs::path asked;
    // Replaces the test for a work station with one that always says yes, and notes which folder
    // it was asked about.
    launch.setWorkStationTest([&](const fs::path& folder) {
        asked = folder;
        return true;
    });
    for (auto [action, text] : {std::pair{BackupAction::Backup, "The Backup Function cannot be Executed from a Work Station!"},
                                std::pair{BackupAction::Restore, "The Restore Function cannot be Executed from a Work Station!"}}) {
        port_.clear();
        EXPECT_FALSE(launch.mayOpen(action));
        EXPECT_FALSE(launch.launch(action, BackupMethod::SingleFile));
        // Two messages for each action, one from mayOpen and one from launch, with the same text.
        const auto messages = port_.messages();
        ASSERT_EQ(messages.size(), 2u);
        for (const auto& m : messages) {
            EXPECT_EQ(m.text, text);
            EXPECT_EQ(m.caption, "Warning...");
        }
    }
    EXPECT_EQ(asked, programFolder_);
    EXPECT_EQ(GBL.TERMINATE, 0);
    EXPECT_FALSE(fs::exists(trace()));
}

TEST_F(BackupLaunchTest, RestoreOnlyForSupervisorsBackupForAnyLevel)
{
    standIn();
    // CLERK logs in on the same AccessControl that the launcher is given, so the checks see level
    // 2.
    access_->logOut();
    ASSERT_EQ(access_->logIn("CLERK", "password"), AccessResult::Ok);
    auto launch = launcher();
    EXPECT_TRUE(launch.mayOpen(BackupAction::Backup));
    EXPECT_FALSE(launch.mayOpen(BackupAction::Restore));
    // The button checks again: a restore is refused even without the window.
    EXPECT_FALSE(launch.launch(BackupAction::Restore, BackupMethod::SingleFile));
    for (const auto& m : port_.messages()) {
        EXPECT_EQ(m.caption, "Warning");
        EXPECT_EQ(m.text, "  Only users with Supervisor Status can\rExecuted the TORVAN Restore Operation.");
    }
    // Both messages come from the refused restore; mayOpen for the backup added none.
    EXPECT_EQ(port_.messages().size(), 2u);
    EXPECT_EQ(GBL.TERMINATE, 0);

    // No size is passed, and the /S1 in the trace shows that one megabyte is then used.
    EXPECT_TRUE(launch.launch(BackupAction::Backup, BackupMethod::SingleFile));
    EXPECT_EQ(waitForTrace(), programFolder_.string() + "\n/S\n/S1\n/RUGSTEUN\n");
}

TEST_F(BackupLaunchTest, MissingProgramNamesItsFolder)
{
    // standIn() is left out on purpose: the bin folder exists but the program does not.
    auto launch = launcher();
    EXPECT_FALSE(launch.launch(BackupAction::Backup, BackupMethod::SingleFile));
    EXPECT_FALSE(launch.launch(BackupAction::Restore, BackupMethod::SingleFile));
    const auto messages = port_.messages();
    ASSERT_EQ(messages.size(), 2u);
    // The messages name the folder where the program was looked for, not the program folder with
    // the data.
    const std::string folder = (dir_.path() / "bin").string();
    EXPECT_EQ(messages[0].caption, "Warning");
    EXPECT_EQ(messages[0].text, "The Program \"vlk99\" to Backup the Data Tables\rdoes not exists in the Program Folder:\r" +
                                    folder + "\r\rThe Program \"vlk99\" is Required to Backup the Data.");
    EXPECT_EQ(messages[1].text, "The Program \"vlk99\" to Restore the Data Tables\rdoes not exists in the Program Folder:\r" +
                                    folder + "\r\rThe Program \"vlk99\" is Required to Restore the Data.");
    EXPECT_EQ(GBL.TERMINATE, 0);
}

TEST_F(BackupLaunchTest, AnyOtherLoggedOnProgramRefusesIt)
{
    standIn();
    // A second AccessControl on the same database, with another machine and process, acts as a
    // second running program. Its log-in adds the session that launch must find.
    AccessControl elsewhere(*db_, "BOSS", options("pc2", 2));
    ASSERT_EQ(elsewhere.logIn("CLERK", "password"), AccessResult::Ok);
    auto launch = launcher();
    EXPECT_FALSE(launch.launch(BackupAction::Backup, BackupMethod::SingleFile));
    EXPECT_FALSE(launch.launch(BackupAction::Restore, BackupMethod::SingleFile));
    const auto messages = port_.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].caption, "Warning");
    EXPECT_EQ(messages[0].text, "There is Other Network Users using the Program.\r\r"
                                "   They must First Exit the Program before the\r"
                                "Backup function can be Executed successfully.");
    EXPECT_EQ(messages[1].text, "There is Other Network Users using the Program.\r\r"
                                "  They must First Exit the Program before the\r"
                                "Restore function can be Executed successfully.");
    EXPECT_EQ(GBL.TERMINATE, 0);
    EXPECT_FALSE(fs::exists(trace()));

    // Once the other program has gone the backup goes ahead.
    elsewhere.logOut();
    // The same launcher now succeeds, so the sessions are read at each launch and not kept from
    // the time it was made.
    EXPECT_TRUE(launch.launch(BackupAction::Backup, BackupMethod::SingleFile));
    EXPECT_EQ(GBL.TERMINATE, 1);
}

// Sessions that cannot be read may hide another station at work: the
// backup is refused with why, not started as if this one were alone.
TEST_F(BackupLaunchTest, SessionsThatCannotBeReadRefuseIt)
{
    standIn();
    // Takes the session table away, so that reading the sessions fails while the database itself
    // stays open.
    ASSERT_EQ(db_->exec("DROP TABLE ac_sessions"), 0);
    auto launch = launcher();
    EXPECT_FALSE(launch.launch(BackupAction::Backup, BackupMethod::SingleFile));
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.lastMessage().text, access_->storageFailureText());
    // The database's own reason must reach the user, not just the news that something failed.
    EXPECT_NE(port_.lastMessage().text.find("no such table"), std::string::npos) << port_.lastMessage().text;
    EXPECT_EQ(port_.lastMessage().icon, Icon::Exclamation);
    EXPECT_EQ(GBL.TERMINATE, 0);
    EXPECT_FALSE(fs::exists(trace()));
}

TEST_F(BackupLaunchTest, AProgramThatCannotStartLeavesThisOneRunning)
{
    const fs::path program = standIn();
    // The file is still there, so the check for its existence passes, but without the execute
    // permission the start itself fails. TERMINATE must stay 0, or this program would close with
    // no backup running.
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_write);
    auto launch = launcher();
    EXPECT_FALSE(launch.launch(BackupAction::Backup, BackupMethod::SingleFile));
    EXPECT_EQ(port_.lastMessage().text, "The Program \"vlk99\" could not be started.");
    EXPECT_EQ(GBL.TERMINATE, 0);
}

}  // namespace
}  // namespace vlk::main
