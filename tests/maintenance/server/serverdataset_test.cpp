// The maintenance programs on a data set kept on the private test server
// (scripts/testserver.sh): vlk99's backup reads the server's data set into
// the archive layout of any backup, its restore writes it back into the
// server all or nothing, and such a backup restores into a file data set as
// well; vlk00 brings the data set's schema there to the declared shape, and
// krn runs its steps on the data set there.
#include "maintenance/backup.h"
#include "maintenance/restore.h"
#include "maintenance/storemigration.h"
#include "maintenance/structureupgrade.h"
#include "maintenance/versionupgrade.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <map>
#include <set>
#include <sstream>

#include "dictionary/catalogue.h"
#include "dictionary/datasetdb.h"
#include "maintenance/serverdataset.h"
#include "runtime/accesscontrol.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/inifile.h"
#include "runtime/scripteduserport.h"
#include "runtime/serverconnection.h"
#include "runtime/storechoice.h"
#include "runtime/storecopy.h"
#include "runtime/tablesql.h"
#include "session/programrun.h"
#include "session/startupsettings.h"
#include "support/datasetrow.h"
#include "support/tempdir.h"
#include "support/testserver.h"

namespace vlk::maintenance {
namespace {

namespace fs = std::filesystem;

// Every table of a data set, as its row count and checksum of every stored value.
using Dump = std::map<std::string, std::pair<std::int64_t, std::string>>;

template <typename Store>
Dump dumpOf(Store& store, const std::vector<const TableDecl*>& tables)
{
    Dump dump;
    for (const TableDecl* d : tables) {
        const auto sum = storedChecksum(store, *d);
        EXPECT_TRUE(sum) << d->label;
        if (sum) dump[sum->table] = {sum->rows, sum->checksum};
    }
    return dump;
}

// The parameter: Buro User, whose user tables move with the data set to the server.
class ServerDataSetTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        std::string why;
        const auto server = test::testServer(buro() ? "bb" : "bs", &why);
        ASSERT_TRUE(server) << why;
        server_ = *server;

        fs::create_directories(prog());
        fs::create_directories(data());
        ASSERT_TRUE(session::recordCurrentDataSet(prog(), "North", data(), 1));
        {
            auto db = dict::openDataSet({dataFile(), programDb(), {}, buro()}, OpenMode::CreateData, &why);
            ASSERT_TRUE(db) << why;
            const char* idents[] = {"EWE1", "ewe2", "Éwe3", "", "ewe5", "  ram"};
            int n = 0;
            for (const char* ident : idents) {
                const std::string number = std::to_string(++n);
                exec(*db, "INSERT INTO ADATA01A (ANIMNUMB, HRDNUMB, IDENNUMB, BRDCODE, STRUCTIDNO, RFQSTATUS, "
                          "LFQSTATUS, Remarks) VALUES (" + number + ", 1, '" + ident + "', 'DOR', 'F', 'A', 'N', 'note "
                              + number + "')");
            }
            exec(*db, "INSERT INTO " + std::string(db->schemaFor(Location::User))
                          + ".GUSER01A (UCNUMBER, CATEGORY, USERCODE, UCDESCRIP) VALUES "
                            "(1, 'WIA', '001', 'Camp one'), (2, 'WIA', '002', 'Camp two')");
        }
        test::writeFile(data() / "VLK-DATA.INI", "[PROGRAM]\nProgPath=" + prog().string() + "\nFlock=North\n");
        // Moved to the server as vlkstore moves it; the file left behind is
        // taken out of the folder, so only the server can answer.
        std::vector<std::string> args{"/SERVER", server_.host, std::to_string(server_.port), server_.database,
                                      server_.schema};
        if (!server_.user.empty()) args.push_back(server_.user);
        if (buro()) args.push_back("/B");
        std::ostringstream out, err;
        ASSERT_EQ(runStoreMigration(prog(), args, {}, out, err), 0) << err.str();
        fs::rename(dataFile(), dir_.path() / "moved-away.db");

        program_ = Database::open({programDb(), {}, {}, false}, OpenMode::Existing, &why);
        ASSERT_TRUE(program_) << why;
        ctx_ = std::make_unique<DataContext>(*program_, errors_);
        ASSERT_NE(test::listedDataSet(*ctx_, "North", data().string()), 0);
        AccessOptions fast;
        fast.opsLimit = 1;
        fast.memLimit = 8192;
        access_ = std::make_unique<AccessControl>(*program_, "BOSS", fast);
        ASSERT_EQ(access_->createFirstUser("BOSS", "Owner", "owner password"), AccessResult::Ok);
        ASSERT_EQ(access_->logIn("BOSS", "owner password"), AccessResult::Ok);
        conn_ = connect();
        ASSERT_TRUE(conn_);
    }
    void TearDown() override
    {
        access_.reset();
        ctx_.reset();
        program_.reset();
        if (conn_) conn_->exec("DROP SCHEMA IF EXISTS " + conn_->schemaSql() + " CASCADE");
    }

    bool buro() const { return GetParam(); }
    fs::path prog() const { return dir_.path() / "prog"; }
    fs::path programDb() const { return prog() / session::ProgramDatabaseName; }
    fs::path data() const { return dir_.path() / "DATA001"; }
    fs::path dataFile() const { return data() / session::DataSetDatabaseName; }
    fs::path dest() const { return dir_.path() / "backups"; }

    static void exec(Database& db, const std::string& sql) { ASSERT_EQ(db.exec(sql), 0) << sql << ": " << db.errorText(); }
    void serverExec(const std::string& sql) { ASSERT_TRUE(conn_->exec(sql)) << sql << ": " << conn_->errorText(); }

    std::unique_ptr<ServerConnection> connect()
    {
        std::string why;
        auto c = connectToServer(server_, {}, &why);
        EXPECT_TRUE(c) << why;
        if (c) c->setRun(0, buro());
        return c;
    }
    // The data set's tables on the server, and the user tables wherever they are.
    Dump serverDump() { return dumpOf(*conn_, dataSetTables(buro())); }
    Dump userDump()
    {
        std::vector<const TableDecl*> users;
        for (const TableDecl* d : dict::allTables())
            if (!d->isAlias() && d->location == Location::User) users.push_back(d);
        return buro() ? dumpOf(*conn_, users) : dumpOf(*program_, users);
    }

    fs::path backUp(BackupOutcome* outcome = nullptr, const ServerPasswordAsk& ask = {},
                    const ArchiveProgressFn& progress = {})
    {
        fs::create_directories(dest());
        BackupRequest request;
        request.programFolder = prog();
        request.destination = dest();
        request.userType = buro() ? 'B' : 'S';
        request.today = Date::fromYmd(2026, 3, 20);
        request.askPassword = ask;
        const BackupOutcome done = backupAllDataSets(*ctx_, port_, request, progress);
        if (outcome) *outcome = done;
        return done.archives.empty() ? fs::path() : done.archives.front();
    }
    RestoreResult restore(const fs::path& archive, const fs::path& into, const ServerPasswordAsk& ask = {},
                          const RestoreProgressFn& progress = {}, AccessControl* supervisor = nullptr)
    {
        RestoreRequest request;
        request.archive = archive;
        request.dataFolder = into;
        request.programFolder = prog();
        request.userType = buro() ? session::UserType::BuroUser : session::UserType::SingleUser;
        request.access = supervisor ? supervisor : access_.get();
        request.askPassword = ask;
        return restoreFromArchive(request, progress);
    }
    // Rows deleted, added and changed on the server and in the user tables after a backup.
    void changeEverything()
    {
        const std::string animals = conn_->schemaSql() + ".\"ADATA01A\"";
        serverExec("DELETE FROM " + animals + " WHERE \"ANIMNUMB\" IN (2, 4)");
        serverExec("UPDATE " + animals + " SET \"IDENNUMB\" = 'CHANGED' WHERE \"ANIMNUMB\" = 1");
        serverExec("INSERT INTO " + animals + " (\"ANIMNUMB\", \"HRDNUMB\", \"IDENNUMB\", \"BRDCODE\", "
                   "\"STRUCTIDNO\", \"RFQSTATUS\", \"LFQSTATUS\") VALUES (7, 1, 'LATE7', 'DOR', 'F', 'A', 'N')");
        const std::string users = buro() ? conn_->schemaSql() + ".\"GUSER01A\"" : "\"GUSER01A\"";
        const std::string drop = "DELETE FROM " + users + " WHERE \"UCNUMBER\" = 2";
        if (buro())
            serverExec(drop);
        else
            exec(*program_, drop);
    }

    test::TempDir dir_{"vlk99server"};
    ServerAddress server_;
    ScriptedUserPort port_;
    ErrorManager errors_{port_};
    std::unique_ptr<Database> program_;
    std::unique_ptr<DataContext> ctx_;
    std::unique_ptr<AccessControl> access_;
    std::unique_ptr<ServerConnection> conn_;
};

TEST_P(ServerDataSetTest, AServerDataSetBackedUpAndRestoredHoldsWhatItHeld)
{
    const Dump before = serverDump();
    const Dump usersBefore = userDump();
    ASSERT_EQ(before.at("ADATA01A").first, 6);
    ASSERT_EQ(usersBefore.at("GUSER01A").first, 2);

    BackupOutcome outcome;
    const fs::path archive = backUp(&outcome);
    ASSERT_EQ(outcome.saved, 1) << (port_.messages().empty() ? "" : port_.messages().back().text);
    std::vector<ArchiveEntryInfo> entries;
    ASSERT_TRUE(listArchive(archive, entries));
    std::set<std::string> names;
    for (const ArchiveEntryInfo& e : entries) names.insert(e.name);
    std::set<std::string> expected{"VELKORA-BACKUP.INI", "VLK-DATA.INI", "velkora-data.db"};
    if (!buro()) expected.insert("velkora-user.db");
    EXPECT_EQ(names, expected);
    EXPECT_FALSE(fs::exists(dataFile()));   // nothing was made in the folder

    changeEverything();
    const Dump changed = serverDump();
    const Dump usersChanged = userDump();
    ASSERT_NE(changed, before);
    ASSERT_NE(usersChanged, usersBefore);
    // Stopped when three tables are written on the server: nothing of it stays.
    int written = 0;
    const RestoreResult stopped = restore(archive, data(), {}, [&](const RestoreProgress& p) {
        return !(p.stage == RestoreStage::Restoring && p.total == 0 && ++written == 3);
    });
    EXPECT_EQ(written, 3);
    EXPECT_FALSE(stopped.ok);
    EXPECT_EQ(stopped.failure, ArchiveFailure::Cancelled);
    EXPECT_FALSE(stopped.dataTablesRestored);
    EXPECT_FALSE(stopped.userTablesRestored);
    EXPECT_EQ(serverDump(), changed);
    EXPECT_EQ(userDump(), usersChanged);

    const RestoreResult result = restore(archive, data());
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_TRUE(result.dataTablesRestored);
    EXPECT_TRUE(result.userTablesRestored);
    EXPECT_EQ(serverDump(), before);
    EXPECT_EQ(userDump(), usersBefore);
    EXPECT_FALSE(fs::exists(dataFile()));
    // The folder still names the server.
    std::string why;
    const auto store = dataSetStore(data(), &why);
    ASSERT_TRUE(store) << why;
    EXPECT_EQ(store->kind, StoreKind::Server);
    EXPECT_EQ(store->server.schema, server_.schema);
    // The server numbers new records past the restored ones.
    serverExec("INSERT INTO " + conn_->schemaSql() + ".\"ADATA01A\" (\"ANIMNUMB\", \"HRDNUMB\", \"IDENNUMB\") VALUES (8, 1, 'NEW8')");
    const auto rowids = conn_->query("SELECT max(\"rowid\") FROM " + conn_->schemaSql() + ".\"ADATA01A\"");
    ASSERT_TRUE(rowids) << conn_->errorText();
    EXPECT_EQ(rowids->front().front(), SqlValue(std::int64_t{7}));
}

// Cases whose user tables take no path of their own: Single User alone.
class SingleUserDataSetTest : public ServerDataSetTest {};

TEST_P(SingleUserDataSetTest, ABackupOfAServerDataSetReadsOneSnapshotAndRestoresIntoAFileDataSet)
{
    const Dump before = serverDump();
    // Once the first table is read, another station writes to it and to the
    // last table the backup reads, and commits: the backup holds neither.
    const std::vector<const TableDecl*> tables = dataSetTables(false);
    const std::string first(tables.front()->label), last(tables.back()->label);
    auto station = connect();
    ASSERT_TRUE(station);
    bool written = false;
    const fs::path archive = backUp(nullptr, {}, [&](const ArchiveProgress& p) {
        if (!written && p.entry == first) {
            written = true;
            for (const std::string& table : {first, last})
                EXPECT_TRUE(station->exec("INSERT INTO " + station->schemaSql() + "." + sqlName(table) + " DEFAULT VALUES"))
                    << station->errorText();
        }
        return true;
    });
    ASSERT_TRUE(written);
    ASSERT_FALSE(archive.empty());
    EXPECT_EQ(serverDump().at(last).first, before.at(last).first + 1);   // the writes went through

    const fs::path other = dir_.path() / "DATA002";
    fs::create_directories(other);
    {
        std::string why;
        auto db = dict::openDataSet({other / session::DataSetDatabaseName, programDb(), {}, buro()},
                                    OpenMode::CreateData, &why);
        ASSERT_TRUE(db) << why;
    }
    test::writeFile(other / "VLK-DATA.INI", "[PROGRAM]\nFlock=Other\n");
    const RestoreResult result = restore(archive, other);
    ASSERT_TRUE(result.ok) << result.reason;
    std::string why;
    auto file = Database::open({other / session::DataSetDatabaseName, {}, {}, false}, OpenMode::Existing, &why);
    ASSERT_TRUE(file) << why;
    EXPECT_EQ(dumpOf(*file, dataSetTables(buro())), before);
    // The backup's settings came back, but the folder keeps its own store.
    EXPECT_EQ(readIniEntry(other / "VLK-DATA.INI", "PROGRAM", "Flock"), "North");
    const auto store = dataSetStore(other, &why);
    ASSERT_TRUE(store) << why;
    EXPECT_EQ(store->kind, StoreKind::SQLite);
    EXPECT_FALSE(IniFile(other / "VLK-DATA.INI").hasSection(StoreSection));
}

TEST_P(SingleUserDataSetTest, ARestoreThatCannotFinishLeavesTheServerAsItWas)
{
    // A text longer than its field, which no typed value could be: the
    // backup carries it as stored, the restore refuses the whole backup.
    serverExec("UPDATE " + conn_->schemaSql() + ".\"ADATA01A\" SET \"IDENNUMB\" = repeat('x', 200) WHERE \"ANIMNUMB\" = 3");
    const fs::path archive = backUp();
    ASSERT_FALSE(archive.empty());
    changeEverything();
    const Dump changed = serverDump();
    const Dump usersChanged = userDump();
    const std::string settings = test::readFile(data() / "VLK-DATA.INI");
    const auto unchanged = [&](const RestoreResult& r, const std::string& reason) {
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.dataTablesRestored);
        EXPECT_FALSE(r.userTablesRestored);
        EXPECT_NE(r.reason.find(reason), std::string::npos) << r.reason;
        EXPECT_EQ(serverDump(), changed);
        EXPECT_EQ(userDump(), usersChanged);
        EXPECT_EQ(test::readFile(data() / "VLK-DATA.INI"), settings);
    };
    unchanged(restore(archive, data()),
              "row 3 of the table ADATA01A (The animal master table): the field \"Identity number\" (ADAMD:IDENNUMB) "
              "holds 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...', which is 200 characters long, where it may be at most 14");

    // No password known and none given: asked once, and refused without one,
    // on the way out as on the way back.
    const std::string passfile = std::getenv("PGPASSFILE");
    ::setenv("PGPASSFILE", (dir_.path() / "no-pgpass").c_str(), 1);
    int asked = 0;
    const ServerPasswordAsk none = [&](const std::string& prompt) {
        ++asked;
        EXPECT_NE(prompt.find(server_.host), std::string::npos) << prompt;
        return std::optional<std::string>{};
    };
    const RestoreResult refused = restore(archive, data(), none);
    BackupOutcome outcome;
    port_.clear();
    backUp(&outcome, none);
    ::setenv("PGPASSFILE", passfile.c_str(), 1);
    EXPECT_EQ(asked, 2);
    unchanged(refused, "asks for a password");
    EXPECT_EQ(outcome.saved, 0);
    ASSERT_FALSE(port_.messages().empty());
    EXPECT_NE(port_.messages().back().text.find("Backup Operation was NOT Successful:\rFatal Error: "),
              std::string::npos)
        << port_.messages().back().text;

    // A data set whose schema is gone from the server.
    serverExec("DROP SCHEMA " + conn_->schemaSql() + " CASCADE");
    const RestoreResult gone = restore(archive, data());
    EXPECT_FALSE(gone.ok);
    EXPECT_NE(gone.reason.find("The data set's schema " + server_.schema + " does not exist on"), std::string::npos)
        << gone.reason;
    EXPECT_FALSE(conn_->schemaExists().value_or(true));
}

// The supervisor a restore asks for is one of the users every workstation
// of the server's data set logs in as, kept on the server: one made there
// restores, though the program folder's database never heard of him.
TEST_P(ServerDataSetTest, TheRestoresSupervisorIsOneOfTheServersUsers)
{
    std::unique_ptr<Database> users;
    std::string why;
    ASSERT_TRUE(openUsersServer(data(), buro(), {}, users, &why)) << why;
    ASSERT_TRUE(users && users->server());
    AccessOptions fast;
    fast.opsLimit = 1;
    fast.memLimit = 8192;
    AccessControl onServer(*users, "CHIEF", fast);
    ASSERT_TRUE(onServer.ready()) << onServer.storageFailureText();
    // The server's program schema is shared by the tests: its users start afresh.
    for (const char* t : {"ac_sessions", "ac_rights", "ac_failures", "ac_users"})
        serverExec("DELETE FROM " + users->server()->schemaFor(Location::Program) + "." + t);
    ASSERT_EQ(onServer.createFirstUser("CHIEF", "Head", "chief password"), AccessResult::Ok);
    ASSERT_EQ(onServer.logIn("CHIEF", "chief password"), AccessResult::Ok);
    AccessControl inFolder(*program_, "BOSS", fast);
    EXPECT_EQ(inFolder.logIn("CHIEF", "chief password"), AccessResult::Refused);

    const Dump before = serverDump();
    const fs::path archive = backUp();
    ASSERT_FALSE(archive.empty());
    changeEverything();
    ASSERT_NE(serverDump(), before);
    const RestoreResult restored = restore(archive, data(), {}, {}, &onServer);
    EXPECT_TRUE(restored.ok) << restored.reason;
    EXPECT_EQ(serverDump(), before);
    onServer.logOut();

    // A data set in its own folder keeps its users in the program folder's database.
    const fs::path inItsFolder = dir_.path() / "DATA002";
    fs::create_directories(inItsFolder);
    test::writeFile(inItsFolder / "VLK-DATA.INI", "[PROGRAM]\nProgPath=" + prog().string() + "\nFlock=South\n");
    EXPECT_TRUE(openUsersServer(inItsFolder, buro(), {}, users, &why)) << why;
    EXPECT_FALSE(users);
}

TEST_P(ServerDataSetTest, TheStructureUpgradeBringsTheServersSchemaToTheDeclaredShape)
{
    // An older shape: the breeding-group tables one label down, an index
    // and a column missing, a column no longer declared.
    const std::string s = conn_->schemaSql() + ".";
    serverExec("DROP TABLE " + s + "\"HDATA04D\"");
    serverExec("INSERT INTO " + s + "\"HDATA04C\" (\"rowid\") VALUES (11)");
    serverExec("INSERT INTO " + s + "\"HDATA04B\" (\"rowid\") VALUES (22)");
    serverExec("DROP INDEX " + s + "\"ADATA01A_ANIMNUMBK\"");
    serverExec("ALTER TABLE " + s + "\"ADATA01A\" DROP COLUMN \"Remarks\", ADD COLUMN \"FORMER\" TEXT");
    const auto run = [&](std::string& out) {
        std::ostringstream o, e;
        const int status = runStructureUpgrade(port_, prog(), buro() ? "/B" : "/N", o, e);
        out = o.str() + e.str();
        return status;
    };
    std::string out;
    ASSERT_EQ(run(out), 0) << out;
    for (const std::string& line :
         {server_.schema + ".HDATA04D: renamed from HDATA04C", server_.schema + ".HDATA04C: renamed from HDATA04B",
          server_.schema + ".HDATA04B: created",
          server_.schema + ".ADATA01A: altered; added Remarks; dropped FORMER; 1 index(es) created, 0 dropped"})
        EXPECT_NE(out.find(line + "\n"), std::string::npos) << line << "\n" << out;
    const auto rowidsOf = [&](const std::string& table) {
        const auto rows = conn_->query("SELECT string_agg(\"rowid\"::text, ',' ORDER BY \"rowid\") FROM " + s + "\"" + table + "\"");
        EXPECT_TRUE(rows) << conn_->errorText();
        return rows && !rows->empty() ? sqlText(rows->front().front()) : std::string("<none>");
    };
    EXPECT_EQ(rowidsOf("HDATA04D"), "11");
    EXPECT_EQ(rowidsOf("HDATA04C"), "22");
    EXPECT_EQ(rowidsOf("HDATA04B"), "");
    EXPECT_EQ(rowidsOf("ADATA01A"), "1,2,3,4,5,6");
    EXPECT_FALSE(fs::exists(dataFile()));
    ASSERT_EQ(run(out), 0) << out;
    EXPECT_EQ(out, "nothing to do\n");
}

// krn on the data set on the server: its steps run there (an old table
// dropped from each place, the mortality codes made in the user tables'),
// its run's log record and work schema go at its end, nothing is made in the
// data folder, and a second run finds nothing to do.
TEST_P(ServerDataSetTest, TheVersionUpgradeRunsItsStepsOnTheServer)
{
    const std::string s = conn_->schemaSql() + ".";
    const std::string users = buro() ? s : std::string("vlk_program.");
    serverExec("CREATE TABLE " + s + "\"ADATA01G\" (x INTEGER)");
    serverExec("CREATE TABLE IF NOT EXISTS " + users + "\"GUSER12A\" (x INTEGER)");
    const auto count = [&](const std::string& sql) -> std::int64_t {
        const auto rows = conn_->query(sql);
        return rows && rows->size() == 1 ? std::get<std::int64_t>(rows->front().front()) : -1;
    };
    const auto tableThere = [&](const std::string& schema, const char* table) {
        return count("SELECT count(*) FROM pg_tables WHERE schemaname = '" + schema + "' AND tablename = '" + table
                     + "'");
    };
    const std::string usersSchema = buro() ? server_.schema : std::string("vlk_program");
    const auto userCodes = [&] {
        return tableThere(usersSchema, "GUSER01A") == 1 ? count("SELECT count(*) FROM " + users + "\"GUSER01A\"")
                                                         : 0;
    };
    // The codes start afresh (the program's schema is shared by the tests).
    if (userCodes() > 0) serverExec("DELETE FROM " + users + "\"GUSER01A\"");
    std::uint32_t ran = 0;
    const auto run = [&] {
        VersionUpgrade program(prog(), port_);
        if (!program.start(buro() ? "/B" : "/N")) return -1;
        ran = program.runNumber();
        SilentProgress progress;
        const bool done = program.run(progress);
        program.finish();
        return done ? 0 : 1;
    };
    const auto workSchemaThere = [&] {
        return count("SELECT count(*) FROM pg_namespace WHERE nspname = '" + serverWorkSchema(ran) + "'");
    };
    ASSERT_EQ(run(), 0) << (port_.messages().empty() ? "" : port_.messages().back().text);
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_EQ(tableThere(server_.schema, "ADATA01G"), 0);
    EXPECT_EQ(tableThere(usersSchema, "GUSER12A"), 0);
    EXPECT_EQ(tableThere(server_.schema, "ADATA01A"), 1);
    const std::int64_t codes = userCodes();
    EXPECT_GT(codes, 0);
    EXPECT_EQ(count("SELECT count(*) FROM vlk_program.\"GDATA00B\" WHERE \"WFUSER\" = '" + std::string(UpgradeRunName)
                    + "'"),
              0);
    EXPECT_NE(ran, 0u);
    EXPECT_EQ(workSchemaThere(), 0);
    EXPECT_FALSE(fs::exists(dataFile()));

    const Dump before = serverDump();
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(serverDump(), before);
    EXPECT_EQ(userCodes(), codes);
}

// A data set whose schema is gone from the server: krn says so and ends.
TEST_P(ServerDataSetTest, TheVersionUpgradeOfASchemaGoneFromTheServerIsRefused)
{
    serverExec("DROP SCHEMA " + conn_->schemaSql() + " CASCADE");
    VersionUpgrade program(prog(), port_);
    SilentProgress progress;
    EXPECT_EQ(runVersionUpgrade(program, buro() ? "/B" : "/N", progress), 1);
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_NE(port_.messages().back().text.find("does not exist on the server"), std::string::npos)
        << port_.messages().back().text;
    EXPECT_FALSE(fs::exists(dataFile()));
}

INSTANTIATE_TEST_SUITE_P(UserTables, ServerDataSetTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "BuroUser" : "SingleUser"; });
INSTANTIATE_TEST_SUITE_P(UserTables, SingleUserDataSetTest, ::testing::Values(false),
                         [](const auto&) { return "SingleUser"; });

}  // namespace
}  // namespace vlk::maintenance
