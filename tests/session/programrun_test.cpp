/*
 * Runs the program from log-in to shutdown on real folders and SQLite files in a temporary
 * directory, with small shell scripts in place of the programs it launches. A test adjusts env_,
 * queues the user's answers on port_, takes a run from loggedIn(), then calls start() and perhaps
 * switchDataSet() or shutdown(). It judges the result by outcomes, messages, INI entries, files
 * and the process-wide globals GAR and GBL. Runs within one test share env_, port_ and the
 * folders, which is how a later run meets what an earlier one left. Two derived fixtures add a
 * data set kept on a PostgreSQL server, skipped when none is configured, and a run whose backup is
 * overdue.
 */
#include "session/programrun.h"

#include <sqlite3.h>

#include <fstream>
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "dictionary/generated/GDATA00B.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GDATA03B.h"
#include "dictionary/generated/GDERRLOG.h"
#include "dictionary/globals.h"
#include "dictionary/library.h"
#include "session/datasets.h"
#include "session/serverrun.h"
#include "session/workfiles.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/filesoundness.h"
#include "runtime/fixedstring.h"
#include "runtime/inifile.h"
#include "runtime/storechoice.h"
#include "runtime/scripteduserport.h"
#include "runtime/serverconnection.h"
#include "support/ordinaryuser.h"
#include "support/tempdir.h"

namespace vlk::session {
namespace {

// The texts the program shows, word for word.
const std::string kAccessRestrictedText = "Access Restricted!\r\rYou have no right to use this window.";
// Said when one operation is refused, here a switch of data set; the text above is for a window
// the user may not open, here the frame at the start.
const std::string kNoRightText = "Access Restricted!\r\rYou have no right to do this.";

namespace fs = std::filesystem;
using namespace vlk::dict;

// Pure date arithmetic, so it needs no folders and no run.
TEST(BackupReminder, DueOnlyWhenMoreDaysThanTheIntervalHavePassed)
{
    // A fixed day keeps the cases independent of the clock.
    const Date today = Date::fromYmd(2026, 3, 20);
    // No value in days means that no reminder is due; otherwise it is the number of days that the
    // question will quote.
    struct Case {
        Date last;
        std::uint16_t interval;
        std::optional<std::int32_t> days;
    };
    // With an interval of 6, six days passed is not more than 6 and gives nothing, while seven is
    // and gives 7. The last row shows that 0 is not compared as a number: 400 days is more than 0,
    // yet nothing is due.
    const Case cases[] = {
        {today.addDays(-6), 6, std::nullopt},
        {today.addDays(-7), 6, 7},
        {Date(), 6, std::nullopt},             // never backed up
        {today.addDays(-400), 0, std::nullopt},   // reminders switched off
    };
    // The day count of the last backup is printed on a failure, to tell which row it was.
    for (const Case& c : cases) EXPECT_EQ(backupReminderDays(today, c.last, c.interval), c.days) << c.last.count();
    // The days passed are handed in, not worked out from the date, and the date is written day
    // first: 6 March 2026 becomes 06/03/2026.
    EXPECT_EQ(backupReminderText(Date::fromYmd(2026, 3, 6), 7),
              "The Last Backup was done on the 06/03/2026 (7-Days Ago).\r\r"
              "               Do You want to Create a new Backup?");
}

// The result is the parent of the folder in use joined with the last name of the chosen folder;
// the chosen folder's own parent is dropped.
TEST(DataSetSwitch, ServerFolderPutsTheChosenNameBesideTheFolderInUse)
{
    EXPECT_EQ(serverFolderFor("server/farm/DATA001", "local/DATA002"), "server/farm/DATA002");
    // Both paths must have a parent. A bare name on either side, as here and in the next line,
    // gives no folder instead of a relative guess.
    EXPECT_EQ(serverFolderFor("server/farm/DATA001", "DATA7"), std::nullopt);
    EXPECT_EQ(serverFolderFor("DATA001", "/x/DATA7"), std::nullopt);
    // A folder given with a trailing separator names the folder itself, never
    // its parent (the program's folder, as a rule) nor a folder inside it.
    EXPECT_EQ(serverFolderFor("server/farm/DATA001", "local/DATA002/"), "server/farm/DATA002");
    // std::filesystem takes the last name of "server/farm/DATA001/" as empty and its parent as
    // "server/farm/DATA001", so without trimming the result would lie inside the folder in use.
    EXPECT_EQ(serverFolderFor("server/farm/DATA001/", "local/DATA002"), "server/farm/DATA002");
    EXPECT_EQ(serverFolderFor("server/farm/DATA001//", "local/DATA002//"), "server/farm/DATA002");
    // Trimming comes before the check for a parent: "DATA7/" becomes "DATA7", a bare name, and is
    // turned down like one.
    EXPECT_EQ(serverFolderFor("server/farm/DATA001", "DATA7/"), std::nullopt);
}

// Gives a test its own program folder, machine folder and bin folder below one temporary
// directory. Tests change env_ before they call loggedIn(), since that is where the run is built
// from it.
class ProgramRunTest : public ::testing::Test {
protected:
    // The globals and the library belong to the process, not to a run, so what an earlier test
    // left in them must go before a new run is made.
    void SetUp() override
    {
        resetGlobals();
        resetLibraryForTests();
        fs::create_directories(dir_.path() / "bin");
        env_.programFolder = dir_.path() / "prog";
        env_.machineFolder = dir_.path() / "machine";
        // Status 0 stands for an upgrade that worked. Tests of a failing upgrade put a script with
        // status 3 in its place.
        env_.programs.structure = standIn("vlk00", 0);
        env_.programs.version = dir_.path() / "bin" / "krn";   // not installed
        env_.backupProgram = dir_.path() / "bin" / "vlk99";    // not installed
        env_.executableTime = 1'700'000'000;
        env_.access.opsLimit = 1;
        env_.access.memLimit = 8192;
        // Machine and process number mark this station's session. The second stations in the tests
        // below use "pc2", so that both can be logged on at once.
        env_.access.machine = "pc1";
        env_.access.processId = 1;
    }
    void TearDown() override { resetLibraryForTests(); }

    // The folder a first start proposes when no other data set has been recorded in the program
    // settings.
    fs::path dataFolder() const { return env_.programFolder / "DATA001"; }
    fs::path trace() const { return dir_.path() / "trace"; }
    std::string traced() const { return fs::exists(trace()) ? test::readFile(trace()) : std::string(); }

    // A stand-in program that notes its name and arguments, then exits.
    fs::path standIn(const std::string& name, int status)
    {
        const fs::path path = dir_.path() / "bin" / name;
        // The script appends one line for a call, so repeated calls show up in order: vlk00
        // started with /N adds "vlk00 /N". The exit status is written into the script, which lets
        // one helper serve for success and failure.
        test::writeFile(path, "#!/bin/sh\necho \"" + name + " $*\" >> '" + trace().string() + "'\nexit " +
                                  std::to_string(status) + "\n");
        // The file has to be executable to be started as a program.
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }

    // Access ready and BOSS (the super user) logged in.
    std::unique_ptr<ProgramRun> loggedIn(const std::string& login = "BOSS", const std::string& password = "password")
    {
        // Checks in here are EXPECT, because an ASSERT returns without a value and this function
        // has to hand back a run. The caller gets the run even when a check failed.
        auto run = std::make_unique<ProgramRun>(env_, port_);
        EXPECT_TRUE(run->prepareAccess());
        // The first call in a test finds no users and makes BOSS. Later calls find the stored
        // users and go straight to the log-in, so a test can call this repeatedly and can log in
        // users it added itself.
        if (!run->access().hasUsers()) {
            EXPECT_EQ(run->access().createFirstUser("BOSS", "Owner", "password"), AccessResult::Ok);
            run->adoptSuperUser("BOSS");
        }
        EXPECT_EQ(run->access().logIn(login, password), AccessResult::Ok);
        return run;
    }

    // A first start on a new machine that goes all the way, then ends.
    void firstStart()
    {
        // The run is a local, so it is destroyed on return and the test goes on with what is on
        // disk.
        auto run = loggedIn();
        // Answers are queued before the call that asks, as start() puts its question and reads the
        // answer within the one call.
        port_.answer(Button::Yes);   // create the data folder
        ASSERT_EQ(run->start(), StartOutcome::Ready);
        ASSERT_TRUE(run->shutdown());
        // Messages and trace are emptied so that the test proper sees nothing of this preparation;
        // its checks on message counts and on an empty trace rely on that.
        port_.clear();
        fs::remove(trace());
    }

    // Keeps the order in which the messages were shown. Some tests look at the last but one,
    // because a message that the program will end follows the one with the cause.
    std::vector<std::string> messageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& m : port_.messages()) texts.push_back(m.caption + ": " + m.text);
        return texts;
    }

    // Runs are locals of the test bodies, so they end before these members do.
    test::TempDir dir_{"run"};
    RunEnvironment env_;
    ScriptedUserPort port_;
};

// The exchange partners' folders below a data folder, relative to it.
std::set<std::string> exchangeFolders(const fs::path& dataFolder)
{
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dataFolder)) {
        // For DATA001/GEN/IMPORT/ARCHIVE the relative path is GEN/IMPORT/ARCHIVE and its first
        // part, GEN, is the party.
        const fs::path relative = fs::relative(entry.path(), dataFolder);
        const std::string party = relative.begin()->string();
        // The party folder itself is left out, as its relative path equals its first part; files
        // are left out too. HHE is looked for though no expected entry has it, so a folder made
        // below HHE would make the comparison fail.
        if (entry.is_directory() && relative != party && (party == "SOC" || party == "CST" || party == "GEN" || party == "HHE"))
            found.insert(relative.string());
    }
    return found;
}

// Sets are compared, so the order in which the directory is walked does not matter.
const std::set<std::string> ExchangeFolders{
    "CST/EXPORT", "CST/IMPORT", "CST/IMPORT/ARCHIVE", "GEN/EXPORT", "GEN/IMPORT", "GEN/IMPORT/ARCHIVE",
    "SOC/EXPORT", "SOC/IMPORT", "SOC/IMPORT/ARCHIVE"};

// Follows one data set through its whole first life, from creation and use to shutdown, then
// starts again on the same folders to show what is repeated and what is not.
TEST_F(ProgramRunTest, FirstStartCreatesTheDataSetUpgradesItAndLeavesNothingOfTheRun)
{
    auto run = loggedIn();
    port_.answer(Button::Yes);
    ASSERT_EQ(run->start(), StartOutcome::Ready) << ::testing::PrintToString(messageTexts());

    // The question is also the last message, so the start had nothing to say after the folder was
    // agreed to.
    const auto asked = port_.lastMessage();
    EXPECT_EQ(asked.caption, "Warning!");
    EXPECT_EQ(asked.text, "The Folder: \r" + dataFolder().string() + "\rDo not Exist... Do you wish to create the Folder?");
    EXPECT_EQ(readIniEntry(env_.programFolder / "VLK_PRG.INI", "SYSTEM", "SuperUserName"), "BOSS");
    EXPECT_TRUE(fs::exists(dataFolder() / "velkora-data.db"));
    // One line means one upgrade. The argument depends on the case: /N at this start, /B for a
    // BuroUser and /S after a switch, as later tests show.
    EXPECT_EQ(traced(), "vlk00 /N\n");
    // The version is in the folder once the upgrade has succeeded; it is what lets the second
    // start below skip the upgrade.
    EXPECT_EQ(readDataVersion(dataFolder()), std::string(FCVERSION()));
    EXPECT_EQ(run->caption(), "Not Defined - " + dataFolder().string());

    // FOLDERS holds the program folder at 0 and the data folder at 1; the data set's name at 2 and
    // the caption at 3 are checked where a data set is switched or renamed.
    EXPECT_EQ(GAR.FOLDERS[0], env_.programFolder.string());
    EXPECT_EQ(GAR.FOLDERS[1], dataFolder().string());
    EXPECT_EQ(GAR.GDTPSTABLE[26], (env_.programFolder / "GDERRLOG").string());
    // For this user type the user tables lie in the program folder. The BuroUser test finds the
    // same array pointing into the data folder.
    EXPECT_EQ(GAR.GUTPSTABLE[41], (env_.programFolder / "GUSER21E").string());
    EXPECT_EQ(std::string(vlk::clip(GBL.CURRENTLOGIN)), "BOSS");
    // createFirstUser() was given no level; the first user comes out with 3, while ANN in later
    // tests is made with 2.
    EXPECT_EQ(GBL.CURRENTLEVEL, 3);
    EXPECT_EQ(GBL.TAGTYPE, "N");   // the seeded parameters
    EXPECT_EQ(GBL.SCLPORT, 0);     // scale on port 1, counted from 0
    // The exchange folders the seeded folder paths name are there to write in.
    EXPECT_EQ(exchangeFolders(dataFolder()), ExchangeFolders);

    // Asserted, not just expected, because the path of the work database on the next line is built
    // from this number.
    ASSERT_EQ(run->run(), 1u);
    const fs::path work = workDatabasePath(env_.programFolder, 1);
    EXPECT_EQ(run->databasePaths().work, work);
    {
        // The block lets go of the table before shutdown() is called on the run that it belongs
        // to.
        auto log = run->context().access<GDATA00B>();
        EXPECT_EQ(log->recordCount(), 1);
    }
    ASSERT_TRUE(run->shutdown());
    EXPECT_FALSE(fs::exists(work));
    EXPECT_FALSE(run->access().loggedIn());

    // The next start finds the same data set and upgrades nothing; an
    // exchange folder gone meanwhile is made again.
    run.reset();
    // With the old line gone, an upgrade at the second start could not be mistaken for the first
    // one.
    fs::remove(trace());
    fs::remove_all(dataFolder() / "GEN");
    run = loggedIn();
    ASSERT_EQ(run->start(), StartOutcome::Ready);
    EXPECT_EQ(run->dataFolder(), dataFolder());
    EXPECT_EQ(traced(), "");
    EXPECT_EQ(exchangeFolders(dataFolder()), ExchangeFolders);
    // Shutdown took the first run's record out of the log, so the numbering begins at 1 again
    // instead of going on to 2.
    EXPECT_EQ(run->run(), 1u);   // the first run's record is gone
    auto log = run->context().access<GDATA00B>();
    EXPECT_EQ(log->recordCount(), 1);

    // The first data set stands in the list like any other, once, so that it
    // can be chosen again after a switch.
    const auto sets = listDataSets(run->context());
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].number, 1);
    EXPECT_EQ(sets[0].name, "Not Defined");
    EXPECT_EQ(sets[0].folder, dataFolder().string());
}

// The damage has to be found before the upgrade program gets to the file, so that the damaged file
// can still be rescued as it stands.
TEST_F(ProgramRunTest, ADamagedDataSetIsToldAtTheStartAndNothingIsWrittenOverIt)
{
    firstStart();
    // A few bytes overwritten in the file: the header of its last page, one
    // of its tables, past the pages that describe them.
    const fs::path file = dataFolder() / DataSetDatabaseName;
    {
        // Opening for both reading and writing keeps the contents; opening for writing alone would
        // cut the file to nothing.
        std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
        // Goes to 4096 bytes before the end: in a file of 40960 bytes the eight bytes land at
        // 36864 to 36871, and the file's size stays the same.
        out.seekp(static_cast<std::streamoff>(fs::file_size(file) - 4096));
        out.write("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
    }
    // Read after the damage is done, so the comparison below is with the damaged file and shows
    // that the start neither repaired nor rewrote it.
    const std::string before = test::readFile(file);

    // As the version the files were last upgraded to stands, and as one an
    // older program left, whose upgrade would write over them.
    for (const std::string& version : {std::string(FCVERSION()), std::string("1.00")}) {
        SCOPED_TRACE(version);
        // Sets up the two ways into a start: with the current version no upgrade is due, with 1.00
        // one would be.
        ASSERT_TRUE(writeIniEntry(dataSettingsPath(dataFolder()), "SYSTEM", "Version", version));
        port_.clear();
        // loggedIn() expects the access to be ready and the log-in to work, so the refusal comes
        // from start() and not from the log-in.
        auto run = loggedIn();
        EXPECT_EQ(run->start(), StartOutcome::Stopped);
        ASSERT_FALSE(port_.messages().empty());
        EXPECT_EQ(port_.lastMessage().icon, Icon::Exclamation);
        EXPECT_NE(port_.lastMessage().text.find("The data set in " + dataFolder().string() + " cannot be opened:\r" +
                                                file.string() + " is damaged: "),
                  std::string::npos)
            << port_.lastMessage().text;
        EXPECT_EQ(test::readFile(file), before);
        EXPECT_EQ(traced(), "");   // no upgrade program ran
        // The version stays as it was set; a newer one here would say that an upgrade had been
        // done.
        EXPECT_EQ(readDataVersion(dataFolder()), version);
    }
}

TEST_F(ProgramRunTest, AStartThatEndsCleanlyNotesItsFilesSoundForTheNextStart)
{
    firstStart();
    const fs::path file = dataFolder() / DataSetDatabaseName;
    // firstStart() ended with shutdown(), which is what leaves the mark.
    EXPECT_TRUE(databaseFileAsMarkedSound(file));
    // A run that does not shut down, as a killed program's, notes nothing
    // over what was written since.
    {
        auto run = loggedIn();
        ASSERT_EQ(run->start(), StartOutcome::Ready);
        // A connection apart from the run's writes to the file, so the change is one that the run
        // knows nothing of.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE written(a)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        EXPECT_FALSE(databaseFileAsMarkedSound(file));
    }
    // Asked again after the run has been destroyed without shutdown(): its destruction must not
    // mark the changed file as sound.
    EXPECT_FALSE(databaseFileAsMarkedSound(file));
}

// A refusal by the user is Declined, which the tests keep apart from Stopped, the outcome when
// something failed.
TEST_F(ProgramRunTest, NoDataFolderWithoutTheUsersConsent)
{
    auto run = loggedIn();
    port_.answer(Button::No);
    EXPECT_EQ(run->start(), StartOutcome::Declined);
    EXPECT_EQ(port_.lastMessage().text, "You must Create and Select a Data Folder");
    EXPECT_FALSE(fs::exists(dataFolder()));
    EXPECT_EQ(traced(), "");
}

// The test server VLK_TEST_SERVER names (the CTest entry ProgramRunOnServer),
// with `schema` as the data set's; nullopt when the tests run without one.
std::optional<StoreChoice> testServer(const std::string& schema)
{
    // Unset and empty both mean that there is no server; a file that cannot be read as a store
    // choice counts the same, and the server tests are then skipped.
    const char* file = std::getenv("VLK_TEST_SERVER");
    if (!file || !*file) return std::nullopt;
    std::string error;
    auto choice = readStoreChoice(fs::path(file), &error);
    if (!choice) return std::nullopt;
    choice->server.schema = schema;
    return choice;
}

// Writes the store into the data folder's own settings, where the next run learns which store to
// open. It returns nothing so that ASSERT may be used in it.
void keepOn(const fs::path& dataFolder, const StoreChoice& store)
{
    IniFile settings(dataSettingsPath(dataFolder));
    writeStoreChoice(settings, store);
    ASSERT_TRUE(settings.save());
}

TEST_F(ProgramRunTest, ADataSetOnAServerOutOfReachIsRefusedAtTheLogInAndNothingIsMadeInTheFolder)
{
    firstStart();
    // The old file moved out of the folder, as a move to a server leaves it.
    fs::rename(dataFolder() / DataSetDatabaseName, dir_.path() / "old.db");
    // The host is given as a path that does not exist, so the connection fails without a network,
    // and the name "nosocket" can be looked for in the message.
    keepOn(dataFolder(), {StoreKind::Server, {(dir_.path() / "nosocket").string(), 5432, "velkora", "north", {}}});
    // Built directly, because loggedIn() expects prepareAccess() to succeed and here it must fail.
    ProgramRun run(env_, port_);
    EXPECT_FALSE(run.prepareAccess());
    ASSERT_FALSE(port_.messages().empty());
    EXPECT_NE(port_.lastMessage().text.find("The data set in " + dataFolder().string() + " cannot be opened"),
              std::string::npos)
        << port_.lastMessage().text;
    EXPECT_NE(port_.lastMessage().text.find("nosocket"), std::string::npos) << port_.lastMessage().text;
    // Falling back to a file would start an empty data set beside the one on the server, and users
    // would enter data into the wrong one.
    EXPECT_FALSE(fs::exists(dataFolder() / DataSetDatabaseName));
    EXPECT_FALSE(run.started());
}

// Workstations of a data set on a server: each with its program folder, on
// one set of users, sessions, program tables and data set there.
class ProgramRunOnServerTest : public ProgramRunTest {
protected:
    // The order matters: the first start runs while the folder still keeps its data in a file, and
    // only afterwards is that file moved out and the folder pointed at the server.
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        // The process number keeps test programs running side by side out of each other's data
        // set; process 4711 uses r4711.
        schema_ = "r" + std::to_string(::getpid());
        auto store = testServer(schema_);
        // Skipping returns from here with conn_ still empty, which TearDown() has to allow for.
        if (!store) GTEST_SKIP() << "no test server (VLK_TEST_SERVER)";
        store_ = *store;
        ServerOpenFailure failure;
        conn_ = ServerConnection::open(store_.server, nullptr, &failure, true);
        ASSERT_TRUE(conn_) << failure.text;
        // The program's schema is the server's one for every data set: a
        // program that ran before (they take turns) may have left it with
        // users of its own, whose log-in this test does not know.
        conn_->exec("DROP SCHEMA IF EXISTS vlk_program CASCADE");
        std::string error;
        ASSERT_TRUE(createServerDataSet(*conn_, false, &error)) << error;
        firstStart();
        fs::rename(dataFolder() / DataSetDatabaseName, dir_.path() / "old.db");
        keepOn(dataFolder(), store_);
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown() after a skipped SetUp() as well, and then there is no
        // connection to clean up with.
        if (conn_) {
            conn_->exec("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
            conn_->exec("DROP SCHEMA IF EXISTS vlk_program CASCADE");
        }
        ProgramRunTest::TearDown();
    }

    // Another workstation's environment: its own program folder, on the same data folder.
    RunEnvironment workstation(const std::string& name)
    {
        // The process number is copied unchanged, so the stations differ by machine name alone.
        RunEnvironment env = env_;
        env.programFolder = dir_.path() / name;
        env.access.machine = name;
        fs::create_directories(env.programFolder);
        // Recorded beforehand so that the station's start opens the shared data folder, not a
        // DATA001 of its own below its program folder.
        EXPECT_TRUE(recordCurrentDataSet(env.programFolder, "North", dataFolder(), 1));
        return env;
    }

    // A query that fails gives false, just as an absent schema does.
    bool schemaThere(const std::string& name)
    {
        const auto rows = conn_->query("SELECT 1 FROM pg_namespace WHERE nspname = $1", {name});
        return rows && !rows->empty();
    }

    std::string schema_;
    StoreChoice store_;
    // The test's own session on the server, apart from the runs' sessions, so it can look at the
    // schemas after a run has closed and can end a run's session from outside.
    std::unique_ptr<ServerConnection> conn_;
};

// Two runs live in one process here, each with its own port, so that their messages do not mix.
TEST_F(ProgramRunOnServerTest, TheProgramRunsOnTheServerAndItsWorkstationsSeeEachOther)
{
    auto run = loggedIn();
    ASSERT_EQ(run->start(), StartOutcome::Ready) << ::testing::PrintToString(messageTexts());
    ASSERT_TRUE(run->database().onServer());
    EXPECT_FALSE(fs::exists(dataFolder() / DataSetDatabaseName));
    // On a server the run number names a schema, as in vlk_work_1, where a data set in a file has
    // a work database file for the run.
    const std::string work = "vlk_work_" + std::to_string(run->run());
    EXPECT_TRUE(schemaThere(work));
    {
        auto log = run->context().access<GDATA00B>();
        EXPECT_EQ(log->recordCount(), 1);
    }

    // A second workstation logs in with the same users and shares the work-file log.
    ScriptedUserPort otherPort;
    // Declared after its port, so that it is destroyed first and the port outlives it.
    ProgramRun other(workstation("pc2"), otherPort);
    ASSERT_TRUE(other.prepareAccess()) << otherPort.lastMessage().text;
    // Login names are matched without regard to case: the user was made as BOSS.
    ASSERT_EQ(other.access().logIn("boss", "password"), AccessResult::Ok);
    ASSERT_EQ(other.start(), StartOutcome::Ready) << otherPort.lastMessage().text;
    // Equal numbers would give both runs the same work schema, and the first to shut down would
    // take the other's tables with it.
    EXPECT_NE(other.run(), run->run());
    std::set<std::string> machines;
    // Copied into a variable first: before C++23, looping directly over the value of the temporary
    // result would read it after its destruction.
    const std::vector<SessionInfo> sessions = run->access().loggedOnUsers().value();
    for (const SessionInfo& s : sessions) machines.insert(s.machine);
    EXPECT_EQ(machines, (std::set<std::string>{"pc1", "pc2"}));

    // Each run's work tables go with it; the other's stay.
    ASSERT_TRUE(run->shutdown());
    EXPECT_FALSE(schemaThere(work));
    EXPECT_TRUE(schemaThere("vlk_work_" + std::to_string(other.run())));
    // The first run's session went with its shutdown, which leaves pc2's.
    ASSERT_EQ(other.access().loggedOnUsers().value().size(), 1u);
    ASSERT_TRUE(other.shutdown());
}

// The server ends the run's session while the program stands idle, as a
// restart of the server ends it: the program reads on, on a session made
// again, and its exit removes the run's log record and work tables with
// nothing said.
TEST_F(ProgramRunOnServerTest, AfterTheServerEndsItsSessionTheRunReadsOnAndItsExitLeavesNothingBehind)
{
    auto run = loggedIn();
    ASSERT_EQ(run->start(), StartOutcome::Ready) << ::testing::PrintToString(messageTexts());
    const std::uint32_t number = run->run();
    const std::string work = "vlk_work_" + std::to_string(number);
    ASSERT_EQ(listDataSets(run->context()).size(), 1u);
    // Asked over the run's own connection, since the server answers with the process that serves
    // whoever asks.
    const auto pid = run->database().query("SELECT pg_backend_pid()");
    ASSERT_TRUE(pid && pid->size() == 1);
    // Ended from the test's connection, so the run's side gets no notice before its next use of
    // the session.
    ASSERT_TRUE(conn_->query("SELECT pg_terminate_backend($1)", {pid->front().front()})) << conn_->errorText();
    // The server only signals the process and answers at once; the pause gives the session time to
    // be gone before the run reads again.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    port_.clear();
    // The count is the same as before the break, so the read went through on a new session and did
    // not come back empty.
    EXPECT_EQ(listDataSets(run->context()).size(), 1u);
    ASSERT_TRUE(run->shutdown());
    // These words would point to clean-up put off or failed. Looking for them, not for an empty
    // list, lets other messages pass.
    for (const std::string& text : messageTexts()) {
        EXPECT_EQ(text.find("later start"), std::string::npos) << text;
        EXPECT_EQ(text.find("Unable"), std::string::npos) << text;
    }
    EXPECT_FALSE(schemaThere(work));
    // The names are quoted because PostgreSQL folds unquoted ones to lower case. The test's
    // connection asks, as the run has shut down by now.
    const auto logged = conn_->query("SELECT COUNT(*) FROM vlk_program.\"GDATA00B\" WHERE \"WFNUMB\" = $1",
                                     {std::int64_t{number}});
    ASSERT_TRUE(logged) << conn_->errorText();
    // COUNT(*) is a 64-bit number in PostgreSQL, so the expected value is made as one.
    EXPECT_EQ(logged->front().front(), SqlValue(std::int64_t{0}));
}

// A switch goes to the store each data folder names, and back.
TEST_F(ProgramRunOnServerTest, ASwitchBetweenAFileAndAServerDataSetOpensEachOnItsStore)
{
    auto run = loggedIn();
    ASSERT_EQ(run->start(), StartOutcome::Ready) << ::testing::PrintToString(messageTexts());
    // A new folder has no settings that name a server, so its data set is kept in a file.
    const fs::path other = dir_.path() / "farm2";
    port_.answer(Button::Yes);
    ASSERT_EQ(run->switchDataSet({2, "South", other.string()}), StartOutcome::Ready)
        << ::testing::PrintToString(messageTexts());
    EXPECT_FALSE(run->database().onServer());
    EXPECT_TRUE(fs::exists(other / DataSetDatabaseName));
    // No answer is queued this time: the folder is there, so the switch has nothing to ask.
    ASSERT_EQ(run->switchDataSet({1, "North", dataFolder().string()}), StartOutcome::Ready)
        << ::testing::PrintToString(messageTexts());
    ASSERT_TRUE(run->database().onServer());
    // The run keeps its number through both switches, and the database opened anew is tied to the
    // work tables of that same number.
    EXPECT_EQ(run->database().workRun(), run->run());
    EXPECT_FALSE(fs::exists(dataFolder() / DataSetDatabaseName));
    const std::string work = "vlk_work_" + std::to_string(run->run());
    EXPECT_TRUE(schemaThere(work));
    ASSERT_TRUE(run->shutdown());
    EXPECT_FALSE(schemaThere(work));
}

TEST_F(ProgramRunOnServerTest, AMissingSchemaOrAWrongPasswordIsRefusedWithAClearMessage)
{
    {
        keepOn(dataFolder(), testServer("nowhere_" + schema_).value());
        ProgramRun run(env_, port_);
        EXPECT_FALSE(run.prepareAccess());
        EXPECT_NE(port_.lastMessage().text.find("does not exist on the server"), std::string::npos)
            << port_.lastMessage().text;
        // A mistyped schema name must be reported, not quietly turned into a new empty data set.
        EXPECT_FALSE(schemaThere("nowhere_" + schema_));
    }
    keepOn(dataFolder(), store_);
    // No password file: asked, and a wrong answer refused, never shown.
    const std::string passFile = std::getenv("PGPASSFILE") ? std::getenv("PGPASSFILE") : "";
    ::setenv("PGPASSFILE", (dir_.path() / "nopass").c_str(), 1);
    std::vector<std::string> prompts;
    // The prompt is stored before the count is tested, so calls one and two return the wrong
    // password and call three gives up. That makes the three prompts checked at the end.
    env_.askServerPassword = [&](const std::string& prompt) -> std::optional<std::string> {
        prompts.push_back(prompt);
        if (prompts.size() == 3) return std::nullopt;   // the user gives up
        return std::string("not-the-secret");
    };
    port_.clear();
    {
        ProgramRun run(env_, port_);
        EXPECT_FALSE(run.prepareAccess());
    }
    // The right one, asked once, serves the run and a worker's own connection
    // to it, which the password file alone no longer opens.
    std::string secret = test::readFile(passFile);
    // In a PostgreSQL password file the password is the last field of a line, after host, port,
    // database and user, with colons between. The text after the file's last colon is therefore
    // the password of its last line, still with its line end.
    secret = secret.substr(secret.rfind(':') + 1);
    while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
    int askedRight = 0;
    env_.askServerPassword = [&](const std::string&) -> std::optional<std::string> {
        ++askedRight;
        return secret;
    };
    {
        auto run = loggedIn();
        ASSERT_EQ(run->start(), StartOutcome::Ready) << ::testing::PrintToString(messageTexts());
        // The log-in and the start both need the server, and one answer has to do for both.
        EXPECT_EQ(askedRight, 1);
        std::string error;
        // Opened from the store alone, with PGPASSFILE pointing at a file that does not exist, the
        // connection has no password. This shows that openLike() below succeeds through the answer
        // the run kept.
        EXPECT_FALSE(Database::open(run->databasePaths(), store_, nullptr, OpenMode::Existing, &error));
        const auto worker = run->openLike(run->database(), &error);
        ASSERT_TRUE(worker) << error;
        // The worker is tied to the run's own work tables and does not get a number of its own.
        EXPECT_EQ(worker->workRun(), run->run());
        EXPECT_TRUE(run->shutdown());
    }
    ::setenv("PGPASSFILE", passFile.c_str(), 1);
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_NE(prompts[0].find("asks for a password"), std::string::npos) << prompts[0];
    EXPECT_NE(prompts[1].find("refused the password"), std::string::npos) << prompts[1];
    ASSERT_FALSE(port_.messages().empty());
    // Still the last message after the successful run, so that run added none of its own.
    EXPECT_NE(port_.lastMessage().text.find("refused the password"), std::string::npos) << port_.lastMessage().text;
    // Covers the messages since port_ was cleared, before the wrong answers were given.
    for (const auto& m : port_.messages()) EXPECT_EQ(m.text.find("not-the-secret"), std::string::npos);
}

// Both the exit status and its consequence must be told, and the folder must not look upgraded.
TEST_F(ProgramRunTest, FailedStructureUpgradeStopsAndLeavesTheFolderUnstamped)
{
    env_.programs.structure = standIn("vlk00", 3);
    auto run = loggedIn();
    port_.answer(Button::Yes);
    EXPECT_EQ(run->start(), StartOutcome::Stopped);
    EXPECT_NE(port_.lastMessage().text.find("failed with exit status 3"), std::string::npos);
    EXPECT_NE(port_.lastMessage().text.find("was not upgraded"), std::string::npos);
    // With a version here the next start would take the files for current and skip the upgrade
    // they still need.
    EXPECT_EQ(readDataVersion(dataFolder()), "");
    EXPECT_EQ(readUpgradeStamp(dataFolder()), "");
    EXPECT_FALSE(run->started());
}

TEST_F(ProgramRunTest, FullWorkFileLogEndsTheStart)
{
    firstStart();
    {
        DatabasePaths paths;
        paths.data = dataFolder() / "velkora-data.db";
        paths.program = env_.programFolder / "velkora-program.db";
        auto db = Database::open(paths, OpenMode::Existing);
        ASSERT_TRUE(db);
        ErrorManager errors(port_);
        DataContext ctx(*db, errors);
        auto log = ctx.access<GDATA00B>();
        log->clear();
        ASSERT_EQ(log->tryInsert(), 0);   // numbered automatically; a crashed run's number is set after
        // A new run takes the number after the highest in the log, as 9 leads to 10 in the test
        // below. A record at the highest number allowed therefore leaves none to give.
        log.rec().WFNUMB = MaxRunNumber;
        ASSERT_EQ(log->tryUpdate(), 0);
    }
    auto run = loggedIn();
    EXPECT_EQ(run->start(), StartOutcome::Stopped);
    const auto texts = messageTexts();
    ASSERT_GE(texts.size(), 2u);
    // The cause comes last but one, as the message that the program will end follows it.
    EXPECT_NE(texts[texts.size() - 2].find("Work File Log Number Exceed 999,999"), std::string::npos);
    EXPECT_NE(texts[texts.size() - 2].find("Clear the User Log file GDATA00B.TPS"), std::string::npos);
    EXPECT_NE(texts.back().find("The program will now be Terminated"), std::string::npos);
}

// A run that crashed left its log record, its work database and the
// super-journal of a commit across the data set's and the program folder's
// databases. They stay while another user is logged on and go at the next
// start made alone.
TEST_F(ProgramRunTest, AStartAloneRemovesWhatCrashedRunsLeft)
{
    firstStart();
    const fs::path crashedWork = workDatabasePath(env_.programFolder, 9);
    const fs::path superJournal = dataFolder() / "velkora-data.db-mj0A1B2C93E";
    // The program database is given in first place here, so its tables go by their bare names,
    // without the prg. prefix they have when it stands second.
    auto programDb = Database::open({env_.programFolder / "velkora-program.db", {}, {}, false}, OpenMode::Existing);
    ASSERT_TRUE(programDb);
    ASSERT_EQ(programDb->exec("INSERT INTO GDATA00B (WFNUMB, WFUSER) VALUES (9, 'BOSS')"), 0);
    test::writeFile(crashedWork, "work");
    test::writeFile(superJournal, "journal");

    // A session under another machine and process number makes BOSS count as a second station,
    // though the login is the same.
    AccessOptions other = env_.access;
    other.machine = "pc2";
    other.processId = 2;
    auto elsewhere = std::make_unique<AccessControl>(*programDb, "BOSS", other);
    ASSERT_EQ(elsewhere->logIn("BOSS", "password"), AccessResult::Ok);
    {
        auto run = loggedIn();
        ASSERT_EQ(run->start(), StartOutcome::Ready);
        // The crashed run's record is still in the log, so the new number is one past its 9.
        EXPECT_EQ(run->run(), 10u);
        EXPECT_TRUE(fs::exists(crashedWork));
        EXPECT_TRUE(fs::exists(superJournal));
        ASSERT_TRUE(run->shutdown());
    }
    // From here on nobody else is logged on, and the next start may take the leftovers for dead.
    elsewhere->logOut();

    auto run = loggedIn();
    ASSERT_EQ(run->start(), StartOutcome::Ready);
    EXPECT_FALSE(fs::exists(crashedWork));
    EXPECT_FALSE(fs::exists(superJournal));
    // The clean-up must spare the work database of the run that does it.
    EXPECT_TRUE(fs::exists(workDatabasePath(env_.programFolder, run->run())));
    auto log = run->context().access<GDATA00B>();
    // Record 9 is gone; the one that remains is this run's own.
    EXPECT_EQ(log->recordCount(), 1);
}

// Sessions that cannot be read tell nothing of who else is at work: what
// the runs in the log left stays.
TEST_F(ProgramRunTest, AStartThatCannotReadWhoIsLoggedOnLeavesWhatCrashedRunsLeft)
{
    firstStart();
    const fs::path crashedWork = workDatabasePath(env_.programFolder, 9);
    auto programDb = Database::open({env_.programFolder / "velkora-program.db", {}, {}, false}, OpenMode::Existing);
    ASSERT_TRUE(programDb);
    ASSERT_EQ(programDb->exec("INSERT INTO GDATA00B (WFNUMB, WFUSER) VALUES (9, 'BOSS')"), 0);
    test::writeFile(crashedWork, "work");

    auto run = loggedIn();
    // Dropped after the log-in, which still needs the sessions, and before start(), which asks who
    // else is there.
    ASSERT_EQ(programDb->exec("DROP TABLE ac_sessions"), 0);
    // Not knowing who is logged on holds back the clean-up but does not stop the start.
    ASSERT_EQ(run->start(), StartOutcome::Ready);
    EXPECT_TRUE(fs::exists(crashedWork));
}

TEST_F(ProgramRunTest, AReadOnlyProgramFolderIsNamedWithTheCause)
{
    firstStart();
    // Files anyone may write in a folder nobody may: only the folder refuses.
    fs::permissions(dir_.path(), static_cast<fs::perms>(0555));
    // The files are opened to everyone first, so that a refusal cannot come from their own
    // permissions.
    for (const auto& entry : fs::directory_iterator(env_.programFolder))
        if (entry.is_regular_file()) fs::permissions(entry.path(), static_cast<fs::perms>(0666));
    fs::permissions(env_.programFolder, static_cast<fs::perms>(0555));
    test::OrdinaryUser user;
    // Permission bits do not hold root back, so the failure could not be brought about.
    if (!user.ok()) GTEST_SKIP() << "running as root, and root may write into a read-only folder";
    // The users can be read, but the log-in cannot be recorded; the log-in
    // dialog shows this text.
    ProgramRun run(env_, port_);
    ASSERT_TRUE(run.prepareAccess());
    // SQLite makes its journal beside the database file, so a write fails in a folder that takes
    // no new files even though the file itself is writable.
    EXPECT_EQ(run.access().logIn("BOSS", "password"), AccessResult::StorageError);
    EXPECT_EQ(run.access().storageFailureText(), "The user database in the folder \"" + env_.programFolder.string()
                                                     + "\" could not be read or written: permission denied.");
}

TEST_F(ProgramRunTest, AParameterRecordThatCannotBeAddedEndsTheStartThroughTheErrorHandler)
{
    // The schema says which database holds the table: prg is the program's, main the data set's.
    // The step is the position that the error log must show.
    const struct {
        const char* table;
        const char* schema;
        std::uint16_t step;
        const char* message;
    } cases[] = {
        {"GDATA03A", "prg", 9, "Unable to Add System Parameter record"},
        {"SDATA02A", "main", 10, "Unable to Add Folder Path record"},
        {"GDATA03B", "prg", 11, "Unable to Add Communication Parameter record"},
    };
    firstStart();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const std::string table = std::string(c.schema) + "." + c.table;
        {
            auto db = Database::open({dataFolder() / "velkora-data.db", env_.programFolder / "velkora-program.db",
                                      {}, false},
                                     OpenMode::Existing);
            ASSERT_TRUE(db);
            // With the records gone the start has to add them, and the trigger makes that fail: it
            // writes to a table that does not exist. SQLite notices this when the trigger fires,
            // not when it is made, and names the table with the trigger's schema, as in
            // "prg.gone".
            ASSERT_EQ(db->exec("DELETE FROM " + table + "; CREATE TRIGGER " + c.schema + ".refuse BEFORE INSERT ON " +
                               c.table + " BEGIN INSERT INTO gone VALUES (1); END"),
                      0)
                << db->errorText();
        }
        port_.clear();
        auto run = loggedIn();
        EXPECT_EQ(run->start(), StartOutcome::Stopped);
        const auto texts = messageTexts();
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[texts.size() - 2], std::string("Fatal Data Access Error...: Table: ") + c.table +
                                               "\rError: no such table: " + c.schema + ".gone\rMessage: " + c.message);
        EXPECT_NE(texts.back().find("The program will now be Terminated"), std::string::npos);
        // The run is let go before the databases are opened again to read its error log.
        run.reset();

        auto db = Database::open({dataFolder() / "velkora-data.db", env_.programFolder / "velkora-program.db", {},
                                  false},
                                 OpenMode::Existing);
        ErrorManager errors(port_);
        DataContext ctx(*db, errors);
        auto log = ctx.access<GDERRLOG>();
        // In order of date and time, reading to the end leaves the newest entry in last, past
        // those of the earlier passes.
        log->setOrder(GDERR::LOGDATETIMEK);
        GDERR::Record last;
        while (log->next() == 0) last = log.rec();
        EXPECT_EQ(last.MODULE, "Main");
        EXPECT_EQ(last.POSITION, c.step);
        EXPECT_EQ(last.TABLE, c.table);
        // Otherwise this trigger would stop the next pass too, at an earlier step than the one it
        // tests.
        ASSERT_EQ(db->exec(std::string("DROP TRIGGER ") + c.schema + ".refuse"), 0);
    }
    // Nothing in the way, the records are seeded again.
    port_.clear();
    auto run = loggedIn();
    EXPECT_EQ(run->start(), StartOutcome::Ready);
    EXPECT_TRUE(run->shutdown());
}

// Two messages on one failure have different sources: the code that creates the folder tells the
// cause, and the start adds that it has no data folder.
TEST_F(ProgramRunTest, AFolderThatCannotBeCreatedIsReportedByItsCreator)
{
    // A file stands where the data folder's parent should be.
    fs::create_directories(env_.programFolder);
    ASSERT_TRUE(createProgramSettings(env_.programFolder));
    // A plain file in the parent's place makes the creation fail whatever rights the user running
    // the tests has.
    test::writeFile(dir_.path() / "farm", "x");
    const fs::path blocked = dir_.path() / "farm" / "DATA001";
    ASSERT_TRUE(recordCurrentDataSet(env_.programFolder, "Hill", blocked, 1));
    auto run = loggedIn();
    port_.answer(Button::Yes);
    EXPECT_EQ(run->start(), StartOutcome::Stopped);
    auto messages = port_.messages();
    // The question, the creator's error and the closing message, in that order.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1].caption, "Error Creating Folder");
    // Compared up to the first line break; the rest of the message is left open.
    EXPECT_EQ(messages[1].text.substr(0, messages[1].text.find('\r')), "Unable to Create Folder: " + blocked.string());
    EXPECT_EQ(messages[2].text, "An Accessible Data Folder is not Available!");
    // A run whose start was stopped can still be shut down.
    EXPECT_TRUE(run->shutdown());

    // The same at a switch, which leaves the data set as it was.
    ASSERT_TRUE(recordCurrentDataSet(env_.programFolder, "Not Defined", dataFolder(), 1));
    firstStart();
    run = loggedIn();
    ASSERT_EQ(run->start(), StartOutcome::Ready);
    port_.clear();
    port_.answer(Button::Yes);
    // Refused, where the start gave Stopped: a switch still has the old data set to stay on. So
    // there are two messages as well, without the closing one.
    EXPECT_EQ(run->switchDataSet({2, "North", blocked.string()}), StartOutcome::Refused);
    messages = port_.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].caption, "Error Creating Folder");
    EXPECT_EQ(run->dataFolder(), dataFolder());
    EXPECT_TRUE(run->shutdown());
}

TEST_F(ProgramRunTest, RightsRefusingTheFrameEndTheStartAsRefused)
{
    firstStart();
    {
        auto admin = loggedIn();
        ASSERT_EQ(admin->access().createUser("ANN", "Ann", 2, "ann password"), AccessResult::Ok);
        // Rights of "0" for "Main" close the frame itself to ANN, while her log-in still works.
        ASSERT_EQ(admin->access().setRights("Main", "ANN", "0"), AccessResult::Ok);
    }
    auto run = loggedIn("ANN", "ann password");
    EXPECT_EQ(run->start(), StartOutcome::Refused);
    EXPECT_EQ(port_.lastMessage().text, kAccessRestrictedText);
    EXPECT_FALSE(run->started());
    EXPECT_TRUE(run->shutdown());
    // A refused start leaves the user logged in; it is shutdown() that logs out.
    EXPECT_FALSE(run->access().loggedIn());
}

TEST_F(ProgramRunTest, BuroUserKeepsTheUserTablesWithTheDataSet)
{
    fs::create_directories(env_.programFolder);
    ASSERT_TRUE(createProgramSettings(env_.programFolder));
    // Set before the first run is made, because it decides where the user tables are put.
    ASSERT_TRUE(writeUserType(env_.programFolder, UserType::BuroUser));
    auto run = loggedIn();
    port_.answer(Button::Yes);
    ASSERT_EQ(run->start(), StartOutcome::Ready);
    EXPECT_EQ(traced(), "vlk00 /B\n");
    EXPECT_TRUE(run->databasePaths().userTablesInData);
    for (const std::string& name : GAR.GUTPSTABLE) EXPECT_EQ(fs::path(name).parent_path(), dataFolder());
}

// The globals are filled at the start, so a case takes two runs: one to store the records, the
// next to read them.
TEST_F(ProgramRunTest, SerialPortGlobalsFollowTheParameterRecords)
{
    firstStart();
    struct Case {
        const char* tagType;
        std::uint16_t hfPort, lfPort, scalePort;
        const char* expectTagType;
        std::int16_t hf, lf, scale;
    };
    // Records count ports from 1 and globals from 0: tag type H with port 2 gives 1, while the
    // unused reader's port 3 gives -1. A blank tag type becomes N, which uses neither reader, so
    // ports 2 and 3 both give -1.
    const Case cases[] = {
        // A port configured as 0, or a reader the tag type leaves unused, is
        // none: -1, which opens no device.
        {" ", 2, 3, 1, "N", -1, -1, 0},
        {"H", 2, 3, 0, "H", 1, -1, -1},
        {"H", 0, 3, 1, "H", -1, -1, 0},
        {"L", 2, 3, 4, "L", -1, 2, 3},
        {"L", 2, 0, 1, "L", -1, -1, 0},
    };
    for (const Case& c : cases) {
        auto run = loggedIn();
        ASSERT_EQ(run->start(), StartOutcome::Ready);
        auto system = run->context().access<GDATA03A>();
        // The table has a single parameter record, so the first in physical order is the one
        // wanted and no key is needed.
        system->setPhysicalOrder();
        ASSERT_EQ(system->next(), 0);
        system.rec().ELTTAGTYPE = c.tagType;
        ASSERT_EQ(system->update(), 0);
        auto comms = run->context().access<GDATA03B>();
        comms->setPhysicalOrder();
        ASSERT_EQ(comms->next(), 0);
        comms.rec().HTAGPORT = c.hfPort;
        comms.rec().LTAGPORT = c.lfPort;
        comms.rec().SCLPORT = c.scalePort;
        ASSERT_EQ(comms->update(), 0);
        run->shutdown();
        run.reset();

        run = loggedIn();
        ASSERT_EQ(run->start(), StartOutcome::Ready);
        EXPECT_EQ(GBL.TAGTYPE, c.expectTagType) << c.tagType;
        EXPECT_EQ(GBL.HFTPORT, c.hf) << c.tagType;
        EXPECT_EQ(GBL.LFTPORT, c.lf) << c.tagType;
        EXPECT_EQ(GBL.SCLPORT, c.scale) << c.tagType;
        // The cast to std::string compares the letters; comparing two character pointers would
        // compare addresses.
        if (c.expectTagType == std::string("L")) {
            EXPECT_EQ(GBL.LFRDRTYPE, "T");
        }
        run->shutdown();
    }
}

// The question comes within shutdown(), so overdueRun() hands back a run that is started and not
// yet shut down.
class BackupReminderAtShutdown : public ProgramRunTest {
protected:
    // A run whose last backup was seven days ago with a reminder every six.
    std::unique_ptr<ProgramRun> overdueRun()
    {
        firstStart();
        auto run = loggedIn();
        EXPECT_EQ(run->start(), StartOutcome::Ready);
        auto system = run->context().access<GDATA03A>();
        system->setPhysicalOrder();
        EXPECT_EQ(system->next(), 0);
        // Counted from the real day, unlike in the date test above, because shutdown() takes no
        // date. Seven days against an interval of 6 is the smallest gap that is due.
        system.rec().BUPDATE = Date::today().addDays(-7);
        system.rec().BUPINTVAL = 6;
        EXPECT_EQ(system->update(), 0);
        return run;
    }
};

TEST_F(BackupReminderAtShutdown, MissingBackupProgramIsReported)
{
    auto run = overdueRun();
    port_.answer(Button::Yes);
    // A backup that cannot be started is reported but does not keep the program open.
    ASSERT_TRUE(run->shutdown());
    const auto messages = port_.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].caption, "Warning/Question");
    EXPECT_NE(messages[0].text.find("(7-Days Ago)"), std::string::npos);
    EXPECT_NE(messages[1].text.find("to Backup the Data Tables\rdoes not exists in the program Folder:"),
              std::string::npos);
}

TEST_F(BackupReminderAtShutdown, OtherUsersPreventTheBackup)
{
    // Set before overdueRun(), which builds the run from env_.
    env_.backupProgram = standIn("vlk99", 0);
    auto run = overdueRun();
    AccessOptions other = env_.access;
    other.machine = "pc2";
    other.processId = 2;
    // The second session is written through the run's own database, where the check for other
    // users finds it.
    AccessControl elsewhere(run->database(), "BOSS", other);
    ASSERT_EQ(elsewhere.logIn("BOSS", "password"), AccessResult::Ok);
    port_.answer(Button::Yes);
    ASSERT_TRUE(run->shutdown());
    EXPECT_EQ(port_.lastMessage().caption, "Warning");
    EXPECT_NE(port_.lastMessage().text.find("There is Other Network Users of the Program"), std::string::npos);
    EXPECT_EQ(traced(), "");
}

// Sessions that cannot be read may hide another station: no backup starts.
TEST_F(BackupReminderAtShutdown, SessionsThatCannotBeReadPreventTheBackup)
{
    env_.backupProgram = standIn("vlk99", 0);
    auto run = overdueRun();
    // The program database stands second in a run, hence the prg. prefix. The table goes after the
    // start and before the question.
    ASSERT_EQ(run->database().exec("DROP TABLE prg.ac_sessions"), 0);
    port_.answer(Button::Yes);
    run->shutdown();
    EXPECT_EQ(port_.lastMessage().icon, Icon::Exclamation);
    EXPECT_NE(port_.lastMessage().text.find("no such table"), std::string::npos) << port_.lastMessage().text;
    EXPECT_EQ(traced(), "");
}

TEST_F(BackupReminderAtShutdown, AloneTheBackupProgramIsStartedForTheUserType)
{
    env_.backupProgram = standIn("vlk99", 0);
    auto run = overdueRun();
    port_.answer(Button::Yes);
    ASSERT_TRUE(run->shutdown());
    // The backup program may still be starting when shutdown() returns, so its trace is waited
    // for: up to 100 times 50 milliseconds, five seconds in all.
    for (int i = 0; i < 100 && traced().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(traced(), "vlk99 /N /RUGSTEUN\n");
}

TEST_F(BackupReminderAtShutdown, NoReminderWhenClosingForABackup)
{
    auto run = overdueRun();
    // Suppresses the question, so no answer is queued. The value lasts until resetGlobals() in the
    // next SetUp().
    GBL.TERMINATE = 1;
    ASSERT_TRUE(run->shutdown());
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(ProgramRunTest, SwitchToANewFolderCreatesUpgradesAndRecordsIt)
{
    firstStart();
    auto run = loggedIn();
    ASSERT_EQ(run->start(), StartOutcome::Ready);
    const fs::path other = dir_.path() / "farm2";
    port_.answer(Button::Yes);
    // The blanks after the name and the slash after the folder are there to be trimmed: the
    // settings and the caption below hold neither.
    ASSERT_EQ(run->switchDataSet({2, "North Farm  ", other.string() + "/"}), StartOutcome::Ready);
    EXPECT_EQ(port_.lastMessage().caption, "Warning/Question...");
    EXPECT_EQ(run->dataFolder(), other);
    // The first start's line was removed by firstStart(), so this is the switch's own upgrade.
    EXPECT_EQ(traced(), "vlk00 /S\n");
    EXPECT_EQ(readDataVersion(other), std::string(FCVERSION()));
    const fs::path settings = env_.programFolder / "VLK_PRG.INI";
    EXPECT_EQ(readIniEntry(settings, "DATASET", "Flock"), "North Farm");
    EXPECT_EQ(readIniEntry(settings, "DATASET", "DataPath"), other.string());
    EXPECT_EQ(readIniEntry(settings, "DATASET", "LastUsed"), "2");
    EXPECT_EQ(run->databasePaths().data, other / "velkora-data.db");
    EXPECT_EQ(GAR.FOLDERS[3], "North Farm - " + other.string());
    EXPECT_EQ(exchangeFolders(other), ExchangeFolders);

    // Back to the first data set: its version is current, so nothing runs.
    fs::remove(trace());
    // The name "Home" differs from the one first recorded, and the folder exists, so nothing is
    // asked.
    ASSERT_EQ(run->switchDataSet({1, "Home", dataFolder().string()}), StartOutcome::Ready);
    EXPECT_EQ(traced(), "");
    EXPECT_EQ(run->databasePaths().data, dataFolder() / "velkora-data.db");
    EXPECT_TRUE(run->shutdown());
}

// The data set in use renamed in the list: the program settings and the
// caption take its new name; another data set renamed changes neither.
TEST_F(ProgramRunTest, TheDataSetInUseRenamedGivesTheProgramItsNewName)
{
    firstStart();
    auto run = loggedIn();
    ASSERT_EQ(run->start(), StartOutcome::Ready);
    const fs::path settings = env_.programFolder / "VLK_PRG.INI";
    const std::string before = readIniEntry(settings, "DATASET", "Flock");
    ASSERT_NE(addDataSet(run->context(), run->access(), "South", (dir_.path() / "farm2").string()), 0);
    std::vector<DataSetRecord> sets = listDataSets(run->context());
    ASSERT_EQ(sets.size(), 2u);
    // Picked by number, so the test does not depend on the order of the list.
    DataSetRecord other = sets[0].number == 2 ? sets[0] : sets[1];
    ASSERT_TRUE(renameDataSet(run->context(), run->access(), other, "South Farm"));
    // Renaming changes the list alone; this call is what carries the name over to the run, and it
    // must ignore a data set that is not in use.
    run->followDataSetName();
    EXPECT_EQ(readIniEntry(settings, "DATASET", "Flock"), before);
    EXPECT_EQ(run->flock(), before);

    DataSetRecord inUse = sets[0].number == 1 ? sets[0] : sets[1];
    ASSERT_TRUE(renameDataSet(run->context(), run->access(), inUse, "Bergvlei Stud"));
    run->followDataSetName();
    EXPECT_EQ(readIniEntry(settings, "DATASET", "Flock"), "Bergvlei Stud");
    // Folder and number stay as they were, since only the name follows.
    EXPECT_EQ(readIniEntry(settings, "DATASET", "DataPath"), dataFolder().string());
    EXPECT_EQ(readIniEntry(settings, "DATASET", "LastUsed"), "1");
    EXPECT_EQ(run->flock(), "Bergvlei Stud");
    EXPECT_EQ(GAR.FOLDERS[2], "Bergvlei Stud");
    EXPECT_EQ(GAR.FOLDERS[3], "Bergvlei Stud - " + dataFolder().string());
    EXPECT_TRUE(run->shutdown());
}

TEST_F(ProgramRunTest, SwitchRefusedLeavesTheDataSetAsItWas)
{
    firstStart();
    auto run = loggedIn();
    ASSERT_EQ(run->start(), StartOutcome::Ready);
    port_.answer(Button::No);
    EXPECT_EQ(run->switchDataSet({2, "North", (dir_.path() / "none").string()}), StartOutcome::Refused);
    EXPECT_EQ(run->dataFolder(), dataFolder());
    // A refusal keeps the run going on its old data set, with no new start() needed.
    EXPECT_TRUE(run->started());
    EXPECT_EQ(readIniEntry(env_.programFolder / "VLK_PRG.INI", "DATASET", "LastUsed"), "1");
    EXPECT_TRUE(run->shutdown());
}

// A data set stored without a folder is not selected: the program folder
// never becomes a data folder.
TEST_F(ProgramRunTest, ADataSetWithoutAFolderIsNotSwitchedTo)
{
    firstStart();
    auto run = loggedIn();
    ASSERT_EQ(run->start(), StartOutcome::Ready);
    // Blanks count as no folder. The check is made again here, as a list entry may come from
    // elsewhere than addDataSet(), which refuses them.
    EXPECT_EQ(run->switchDataSet({2, "Nowhere", "  "}), StartOutcome::Refused);
    ASSERT_FALSE(port_.messages().empty());
    EXPECT_NE(port_.lastMessage().text.find("names no Data Folder"), std::string::npos) << port_.lastMessage().text;
    EXPECT_EQ(run->dataFolder(), dataFolder());
    EXPECT_EQ(readIniEntry(env_.programFolder / "VLK_PRG.INI", "DATASET", "LastUsed"), "1");
    EXPECT_FALSE(fs::exists(env_.programFolder / "VLK-DATA.INI"));
    EXPECT_TRUE(run->shutdown());
}

// A chosen folder whose data set cannot be made ends the program, but the
// next start opens the data set that was in use, not the folder that failed.
TEST_F(ProgramRunTest, SwitchThatCannotOpenTheChosenDataSetLeavesTheNextStartOnTheOneInUse)
{
    firstStart();
    const fs::path settings = env_.programFolder / "VLK_PRG.INI";
    const std::string flock = readIniEntry(settings, "DATASET", "Flock");
    // The data set in use is already at the current version, so the failing script is not called
    // at the start, only when the empty new folder needs its upgrade.
    env_.programs.structure = standIn("vlk00", 3);
    auto run = loggedIn();
    ASSERT_EQ(run->start(), StartOutcome::Ready);
    const fs::path north = dir_.path() / "north";
    fs::create_directories(north);
    // Stopped, not Refused: the failure comes after the old data set has been left, so the run
    // cannot simply go on.
    EXPECT_EQ(run->switchDataSet({2, "North", north.string()}), StartOutcome::Stopped);
    EXPECT_NE(port_.lastMessage().text.find("was not upgraded"), std::string::npos);
    // The settings still name the old data set, so the chosen one is recorded only once it has
    // opened.
    EXPECT_EQ(readIniEntry(settings, "DATASET", "Flock"), flock);
    EXPECT_EQ(readIniEntry(settings, "DATASET", "DataPath"), dataFolder().string());
    EXPECT_EQ(readIniEntry(settings, "DATASET", "LastUsed"), "1");
    run.reset();

    env_.programs.structure = standIn("vlk00", 0);
    auto again = loggedIn();
    ASSERT_EQ(again->start(), StartOutcome::Ready);
    EXPECT_EQ(again->dataFolder(), dataFolder());
    EXPECT_TRUE(again->shutdown());
}

// What still works on the data set in use is ended only once the chosen
// folder has passed, and when it cannot be the switch is given up whole.
TEST_F(ProgramRunTest, SwitchGoesOnOnlyOnceTheDataSetInUseIsLeft)
{
    firstStart();
    auto run = loggedIn();
    ASSERT_EQ(run->start(), StartOutcome::Ready);
    int asked = 0;
    port_.answer(Button::No);
    // The comma expression counts the call and then answers true, so the callback would allow the
    // switch if it were asked.
    EXPECT_EQ(run->switchDataSet({2, "North", (dir_.path() / "none").string()}, [&] { return ++asked, true; }),
              StartOutcome::Refused);
    // The folder was declined first, so nothing at work on the old data set was disturbed for a
    // switch that was not going to happen.
    EXPECT_EQ(asked, 0);

    const fs::path north = dir_.path() / "north";
    fs::create_directories(north);
    // The folder exists and passes, so the callback is asked once, and its false ends the switch.
    EXPECT_EQ(run->switchDataSet({2, "North", north.string()}, [&] { return ++asked, false; }), StartOutcome::Refused);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(run->dataFolder(), dataFolder());
    EXPECT_EQ(run->databasePaths().data, dataFolder() / "velkora-data.db");
    EXPECT_EQ(readIniEntry(env_.programFolder / "VLK_PRG.INI", "DATASET", "LastUsed"), "1");
    // The chosen folder is left without a database, so an abandoned switch leaves no half-made
    // data set behind.
    EXPECT_FALSE(fs::exists(north / "velkora-data.db"));
    EXPECT_TRUE(run->shutdown());
}

TEST_F(ProgramRunTest, SwitchWithoutTheListsAccessRightIsRefusedUntouched)
{
    firstStart();
    {
        auto admin = loggedIn();
        ASSERT_EQ(admin->access().createUser("ANN", "Ann", 2, "ann password"), AccessResult::Ok);
        // The right taken away is the one for the list's window; the frame stays open to ANN, so
        // her start is Ready.
        ASSERT_EQ(admin->access().setRights(DataSetWindow, "ANN", "0"), AccessResult::Ok);
    }
    auto run = loggedIn("ANN", "ann password");
    ASSERT_EQ(run->start(), StartOutcome::Ready);
    const fs::path north = dir_.path() / "north";
    EXPECT_EQ(run->switchDataSet({2, "North", north.string()}), StartOutcome::Refused);
    EXPECT_EQ(port_.lastMessage().text, kNoRightText);
    // The right is checked before the folder: no answer was queued, and the folder was not
    // created.
    EXPECT_FALSE(fs::exists(north));
    EXPECT_EQ(run->dataFolder(), dataFolder());
    EXPECT_EQ(readIniEntry(env_.programFolder / "VLK_PRG.INI", "DATASET", "LastUsed"), "1");
    EXPECT_TRUE(run->shutdown());
}

}  // namespace
}  // namespace vlk::session
