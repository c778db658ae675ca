// vlkstore against the private test server (scripts/testserver.sh): a data
// set moved to the server and back holds the same tables to the byte, the
// source is never changed, and a move that cannot finish leaves the settings
// and both stores as they were.
#include "maintenance/storemigration.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "dictionary/catalogue.h"
#include "dictionary/datasetdb.h"
#include "runtime/accesscontrol.h"
#include "runtime/inifile.h"
#include "runtime/serverconnection.h"
#include "runtime/storechoice.h"
#include "runtime/tablesql.h"
#include "session/programrun.h"
#include "session/startupsettings.h"
#include "support/tempdir.h"
#include "support/testserver.h"

namespace vlk::maintenance {
namespace {

namespace fs = std::filesystem;

class StoreMigrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        const auto server = test::testServer("m", &why);
        ASSERT_TRUE(server) << why;
        server_ = *server;

        fs::create_directories(prog());
        fs::create_directories(data());
        ASSERT_TRUE(session::recordCurrentDataSet(prog(), "North", data(), 2));
        auto db = dict::openDataSet({dataFile(), prog() / session::ProgramDatabaseName, {}, false},
                                    OpenMode::CreateData, &why);
        ASSERT_TRUE(db) << why;
        // Mixed case, accented and blank identities, and rowids with a gap.
        const char* idents[] = {"EWE1", "ewe2", "Éwe3", "", "ewe5", "  ram", "Zed", "zed~"};
        int n = 0;
        for (const char* ident : idents)
            ASSERT_EQ(db->exec("INSERT INTO ADATA01A (ANIMNUMB, HRDNUMB, IDENNUMB) VALUES (" + std::to_string(++n)
                               + ", 1, '" + ident + "')"),
                      0)
                << db->errorText();
        ASSERT_EQ(db->exec("DELETE FROM ADATA01A WHERE ANIMNUMB = 4"), 0);
        test::writeFile(settings(), "[PROGRAM]\nProgPath=" + prog().string() + "\nFlock=North\n");
    }
    void TearDown() override
    {
        ServerOpenFailure failure;
        if (auto admin = ServerConnection::open(server_, nullptr, &failure, true))
            admin->exec("DROP SCHEMA IF EXISTS " + admin->schemaSql() + " CASCADE");
    }

    fs::path prog() const { return dir_.path() / "prog"; }
    fs::path data() const { return dir_.path() / "farm" / "DATA002"; }
    fs::path dataFile() const { return data() / session::DataSetDatabaseName; }
    fs::path settings() const { return data() / session::DataSettingsName; }

    int run(std::vector<std::string> args)
    {
        out_.str({});
        err_.str({});
        return runStoreMigration(prog(), args, ports_, out_, err_);
    }
    int toServer(const ServerAddress& a)
    {
        std::vector<std::string> args{"/SERVER", a.host, std::to_string(a.port), a.database, a.schema};
        if (!a.user.empty()) args.push_back(a.user);
        return run(args);
    }
    StoreKind storeNow() const
    {
        std::string why;
        const auto choice = readStoreChoice(settings(), &why);
        EXPECT_TRUE(choice) << why;
        return choice ? choice->kind : StoreKind::SQLite;
    }
    bool schemaOnServer()
    {
        ServerOpenFailure failure;
        auto c = ServerConnection::open(server_, nullptr, &failure, true);
        EXPECT_TRUE(c) << failure.text;
        return c && c->schemaExists().value_or(false);
    }
    // Every table of the data set as stored, each value with its type.
    static std::map<std::string, std::vector<SqlRow>> dump(const fs::path& file)
    {
        std::map<std::string, std::vector<SqlRow>> tables;
        std::string why;
        auto db = Database::open({file, {}, {}, false}, OpenMode::Existing, &why);
        EXPECT_TRUE(db) << why;
        if (!db) return tables;
        for (const TableDecl* d : dict::allTables())
            if (!d->isAlias() && d->location == Location::Data) {
                auto rows = db->query("SELECT rowid, * FROM main." + sqlName(d->label) + " ORDER BY rowid");
                EXPECT_TRUE(rows) << d->label << ": " << db->errorText();
                tables[std::string(d->label)] = rows.value_or(std::vector<SqlRow>{});
            }
        return tables;
    }

    test::TempDir dir_{"vlkstore"};
    ServerAddress server_;
    StoreMigrationPorts ports_;
    std::ostringstream out_, err_;
};

TEST_F(StoreMigrationTest, ADataSetMovedToTheServerAndBackHoldsTheSameTablesToTheByte)
{
    const auto before = dump(dataFile());
    ASSERT_EQ(before.at("ADATA01A").size(), 7u);
    const std::string fileBefore = test::readFile(dataFile());

    std::map<std::string, std::int64_t> told;
    int ends = 0;
    ports_.progress = [&](std::string_view table, std::int64_t records) { told[std::string(table)] = records; };
    ports_.progressEnd = [&] { ++ends; };
    ASSERT_EQ(toServer(server_), 0) << err_.str();
    EXPECT_EQ(told["ADATA01A"], 7);
    EXPECT_EQ(ends, 1);
    EXPECT_NE(out_.str().find("ADATA01A: 7 records"), std::string::npos) << out_.str();
    std::string why;
    const auto now = readStoreChoice(settings(), &why);
    ASSERT_TRUE(now) << why;
    ASSERT_EQ(now->kind, StoreKind::Server);
    EXPECT_EQ(now->server.schema, server_.schema);
    EXPECT_EQ(now->server.host, server_.host);
    EXPECT_EQ(readIniEntry(settings(), "PROGRAM", "Flock"), "North");   // the rest of the file stays
    EXPECT_EQ(test::readFile(dataFile()), fileBefore);   // the source is never changed

    // On the server already; and back only once the old file is out of the way.
    EXPECT_EQ(toServer(server_), 1);
    EXPECT_NE(err_.str().find("on the server already"), std::string::npos) << err_.str();
    EXPECT_EQ(run({"/FILE"}), 1);
    EXPECT_NE(err_.str().find("exists already"), std::string::npos) << err_.str();
    EXPECT_EQ(storeNow(), StoreKind::Server);
    EXPECT_EQ(test::readFile(dataFile()), fileBefore);

    fs::rename(dataFile(), data() / "before-server.db");
    ASSERT_EQ(run({"/FILE"}), 0) << err_.str();
    EXPECT_EQ(storeNow(), StoreKind::SQLite);
    EXPECT_EQ(dump(dataFile()), before);
    EXPECT_TRUE(schemaOnServer());   // the source stays where it was
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(data())) files.insert(entry.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"VLK-DATA.INI", "before-server.db", "velkora-data.db"}));
}

// The first data set moved to a server takes the program folder's tables
// along into the program schema; a later one finds them there and leaves them.
TEST_F(StoreMigrationTest, TheFirstDataSetOnAServerTakesTheProgramTablesAlong)
{
    ServerOpenFailure failure;
    auto admin = ServerConnection::open(server_, nullptr, &failure, true);
    ASSERT_TRUE(admin) << failure.text;
    admin->exec("DROP SCHEMA IF EXISTS vlk_program CASCADE");
    const auto setInterval = [&](int days) {
        std::string why;
        auto db = Database::open({dataFile(), prog() / session::ProgramDatabaseName, {}, false}, OpenMode::Existing,
                                 &why);
        ASSERT_TRUE(db) << why;
        ASSERT_EQ(db->exec("UPDATE prg.GDATA03A SET BUPINTVAL = " + std::to_string(days)), 0) << db->errorText();
    };
    const auto intervalOnServer = [&] {
        const auto rows = admin->query("SELECT \"BUPINTVAL\" FROM vlk_program.\"GDATA03A\"");
        return rows && rows->size() == 1 ? sqlText(rows->front().front()) : std::string("none");
    };
    setInterval(17);
    ASSERT_EQ(toServer(server_), 0) << err_.str();
    EXPECT_EQ(intervalOnServer(), "17");

    fs::rename(dataFile(), data() / "before-server.db");
    ASSERT_EQ(run({"/FILE"}), 0) << err_.str();
    setInterval(18);
    ServerAddress second = server_;
    second.schema += "_b";
    EXPECT_EQ(toServer(second), 0) << err_.str();
    EXPECT_EQ(intervalOnServer(), "17");
    admin->exec("DROP SCHEMA IF EXISTS " + second.schema + " CASCADE");
    admin->exec("DROP SCHEMA IF EXISTS vlk_program CASCADE");
}

// The move killed as it copies, after the schemas it needs were made (the
// data set's and, for the first data set on the server, the program's):
// nothing of it is left on the server, the folder still names the file, and
// the next run moves the data set whole.
TEST_F(StoreMigrationTest, AMoveKilledAsItCopiesLeavesNoSchemaBehindAndTheNextRunMovesIt)
{
    ServerOpenFailure failure;
    auto admin = ServerConnection::open(server_, nullptr, &failure, true);
    ASSERT_TRUE(admin) << failure.text;
    admin->exec("DROP SCHEMA IF EXISTS vlk_program CASCADE");
    const auto schemaThere = [&](const std::string& name) {
        const auto rows = admin->query("SELECT 1 FROM pg_namespace WHERE nspname = $1", {name});
        EXPECT_TRUE(rows) << admin->errorText();
        return rows && !rows->empty();
    };
    const pid_t mover = ::fork();
    ASSERT_GE(mover, 0);
    if (mover == 0) {
        // At the end of the first table copied: the schemas made, the copy under way.
        ports_.progress = [](std::string_view, std::int64_t) { ::raise(SIGKILL); };
        toServer(server_);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(mover, &status, 0), mover);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the move was not killed as it copied";
    EXPECT_FALSE(schemaThere(server_.schema));
    EXPECT_FALSE(schemaThere(std::string(ServerProgramSchema)));
    EXPECT_EQ(storeNow(), StoreKind::SQLite);

    ASSERT_EQ(toServer(server_), 0) << err_.str();
    EXPECT_TRUE(schemaThere(server_.schema));
    EXPECT_TRUE(schemaThere(std::string(ServerProgramSchema)));
    EXPECT_EQ(storeNow(), StoreKind::Server);
    admin->exec("DROP SCHEMA IF EXISTS vlk_program CASCADE");
}

// The move killed after the server took the copy and before the folder names
// the server: the folder still names the file, and the data set is worked on
// there meanwhile. The next run finishes the move with the data set as it is
// then, and leaves no mark of the move behind.
TEST_F(StoreMigrationTest, AMoveKilledAfterTheServerTookItIsFinishedByTheNextRun)
{
    ServerOpenFailure failure;
    auto admin = ServerConnection::open(server_, nullptr, &failure, true);
    ASSERT_TRUE(admin) << failure.text;
    admin->exec("DROP SCHEMA IF EXISTS vlk_program CASCADE");
    const pid_t mover = ::fork();
    ASSERT_GE(mover, 0);
    if (mover == 0) {
        ports_.committed = [] { ::raise(SIGKILL); };
        toServer(server_);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(mover, &status, 0), mover);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the move was not killed after its commit";
    EXPECT_EQ(storeNow(), StoreKind::SQLite);
    EXPECT_TRUE(schemaOnServer());
    {
        std::string why;
        auto db = Database::open({dataFile(), {}, {}, false}, OpenMode::Existing, &why);
        ASSERT_TRUE(db) << why;
        ASSERT_EQ(db->exec("INSERT INTO ADATA01A (ANIMNUMB, HRDNUMB, IDENNUMB) VALUES (20, 1, 'LATE')"), 0)
            << db->errorText();
        ASSERT_EQ(db->exec("DELETE FROM ADATA01A WHERE ANIMNUMB = 2"), 0) << db->errorText();
    }
    const auto before = dump(dataFile());

    ASSERT_EQ(toServer(server_), 0) << err_.str();
    EXPECT_EQ(storeNow(), StoreKind::Server);
    EXPECT_EQ(readIniEntry(settings(), "Store", "Moving"), "");
    const auto marks = admin->query("SELECT 1 FROM pg_tables WHERE schemaname = $1 AND tablename = 'vlk_move'",
                                    {server_.schema});
    ASSERT_TRUE(marks) << admin->errorText();
    EXPECT_TRUE(marks->empty());
    fs::rename(dataFile(), data() / "before-server.db");
    ASSERT_EQ(run({"/FILE"}), 0) << err_.str();
    EXPECT_EQ(dump(dataFile()), before);
    admin->exec("DROP SCHEMA IF EXISTS vlk_program CASCADE");
}

// The users and their rights go to the server with the first data set, all
// or nothing with it, and the program folder keeps its own as they were; a
// later data set's move finds the server's and leaves them.
TEST_F(StoreMigrationTest, TheUsersAndTheirRightsGoWithTheFirstDataSetAndStayInTheFolder)
{
    ServerOpenFailure failure;
    auto admin = ServerConnection::open(server_, nullptr, &failure, true);
    ASSERT_TRUE(admin) << failure.text;
    admin->exec("DROP SCHEMA IF EXISTS vlk_program CASCADE");
    const fs::path programDb = prog() / session::ProgramDatabaseName;
    AccessOptions fast;
    fast.opsLimit = 1;
    fast.memLimit = 8192;
    std::string why;
    {
        auto db = Database::open({dataFile(), programDb, {}, false}, OpenMode::Existing, &why);
        ASSERT_TRUE(db) << why;
        AccessControl access(*db, "BOSS", fast);
        ASSERT_EQ(access.createFirstUser("BOSS", "Owner", "owner password"), AccessResult::Ok);
        ASSERT_EQ(access.logIn("BOSS", "owner password"), AccessResult::Ok);
        ASSERT_EQ(access.createUser("Clerk", "Clerk One", AccessControl::kLowestLevel, "clerk password"),
                  AccessResult::Ok);
        ASSERT_EQ(access.setRights("ANIMALS", "clerk", "101"), AccessResult::Ok);
        access.logOut();
    }
    // Every access table of the program folder, as stored.
    const auto folderUsers = [&] {
        std::vector<std::vector<SqlRow>> tables;
        auto db = Database::open({dataFile(), programDb, {}, false}, OpenMode::Existing, &why);
        EXPECT_TRUE(db) << why;
        for (const char* t : {"ac_users", "ac_rights", "ac_sessions", "ac_failures", "ac_log"})
            if (db) tables.push_back(db->query(std::string("SELECT rowid, * FROM prg.") + t + " ORDER BY rowid")
                                         .value_or(std::vector<SqlRow>{}));
        return tables;
    };
    const auto before = folderUsers();
    ASSERT_EQ(before[0].size(), 2u);

    // A users' table on the server that cannot take them takes the whole move back.
    ASSERT_TRUE(admin->exec("CREATE SCHEMA vlk_program"));
    ASSERT_TRUE(admin->exec("CREATE TABLE vlk_program.ac_users (login TEXT NOT NULL)"));
    EXPECT_EQ(toServer(server_), 1);
    EXPECT_NE(err_.str().find("Unable to copy the users and their rights"), std::string::npos) << err_.str();
    EXPECT_EQ(storeNow(), StoreKind::SQLite);
    EXPECT_FALSE(schemaOnServer());
    admin->exec("DROP SCHEMA vlk_program CASCADE");

    ASSERT_EQ(toServer(server_), 0) << err_.str();
    EXPECT_NE(out_.str().find("ac_users: 2 records, checksum "), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("ac_rights: 1 records, checksum "), std::string::npos) << out_.str();
    EXPECT_EQ(folderUsers(), before);
    const auto onServer = [&](const std::function<void(AccessControl&)>& check) {
        const auto store = readStoreChoice(settings(), &why);
        ASSERT_TRUE(store) << why;
        auto db = Database::open({dataFile(), programDb, {}, false}, *store, nullptr, OpenMode::Existing, &why);
        ASSERT_TRUE(db) << why;
        AccessControl access(*db, "BOSS", fast);
        check(access);
    };
    onServer([](AccessControl& access) {
        EXPECT_TRUE(access.hasUsers());
        ASSERT_EQ(access.logIn("CLERK", "clerk password"), AccessResult::Ok);   // the login in any case, as before
        EXPECT_EQ(access.currentLevel(), AccessControl::kLowestLevel);
        access.logOut();
        ASSERT_EQ(access.logIn("BOSS", "owner password"), AccessResult::Ok);
        std::string rights;
        ASSERT_EQ(access.storedRights("Animals", "Clerk", rights), AccessResult::Ok);
        EXPECT_EQ(rights, "101");
        access.logOut();
    });

    // Back in the folder: its users are its own, as they were.
    fs::rename(dataFile(), data() / "before-server.db");
    ASSERT_EQ(run({"/FILE"}), 0) << err_.str();
    EXPECT_EQ(folderUsers()[0], before[0]);
    EXPECT_EQ(folderUsers()[1], before[1]);

    // A second data set's move leaves the server's users as they are.
    {
        auto db = Database::open({dataFile(), programDb, {}, false}, OpenMode::Existing, &why);
        ASSERT_TRUE(db) << why;
        ASSERT_EQ(db->exec("UPDATE prg.ac_users SET name = 'Renamed' WHERE login = 'Clerk'"), 0) << db->errorText();
    }
    ServerAddress second = server_;
    second.schema += "_b";
    ASSERT_EQ(toServer(second), 0) << err_.str();
    EXPECT_EQ(out_.str().find("ac_users:"), std::string::npos) << out_.str();
    const auto names = admin->query("SELECT name FROM vlk_program.ac_users ORDER BY login");
    ASSERT_TRUE(names) << admin->errorText();
    ASSERT_EQ(names->size(), 2u);
    EXPECT_EQ(sqlText(names->back().front()), "Clerk One");
    admin->exec("DROP SCHEMA IF EXISTS " + second.schema + " CASCADE");
    admin->exec("DROP SCHEMA IF EXISTS vlk_program CASCADE");
}

TEST_F(StoreMigrationTest, AMoveThatCannotFinishLeavesTheSettingsAndBothStoresAsTheyWere)
{
    const std::string settingsBefore = test::readFile(settings());
    const auto refused = [&](const std::string& expected) {
        EXPECT_NE(err_.str().find(expected), std::string::npos) << err_.str();
        EXPECT_EQ(test::readFile(settings()), settingsBefore);
    };

    ServerAddress bad = server_;
    bad.schema = "Flock-1";
    EXPECT_EQ(toServer(bad), 1);
    refused("has the Schema \"Flock-1\"");
    EXPECT_EQ(run({"/SERVER", server_.host, "0", server_.database, server_.schema, server_.user}), 1);
    refused("a port is a number from 1 to 65535");
    EXPECT_EQ(run({"/FILE"}), 1);
    refused("in its database file already");

    // Cancelled: the schema made for the copy goes again; one that was there
    // keeps nothing of the copy, not even its empty tables.
    ports_.cancelled = [] { return true; };
    EXPECT_EQ(toServer(server_), 1);
    refused("cancelled");
    EXPECT_FALSE(schemaOnServer());
    {
        ServerOpenFailure failure;
        auto admin = ServerConnection::open(server_, nullptr, &failure, true);
        ASSERT_TRUE(admin && admin->createSchema()) << failure.text;
        EXPECT_EQ(toServer(server_), 1);
        refused("cancelled");
        const auto tables = admin->query("SELECT count(*) FROM pg_tables WHERE schemaname = $1::text", {server_.schema});
        ASSERT_TRUE(tables) << admin->errorText();
        EXPECT_EQ(tables->front().front(), SqlValue(std::int64_t{0}));
        ASSERT_TRUE(admin->exec("DROP SCHEMA " + admin->schemaSql()));
    }
    ports_.cancelled = {};

    // No password known and none given: asked, and refused without one.
    const std::string passfile = std::getenv("PGPASSFILE");
    ::setenv("PGPASSFILE", (dir_.path() / "no-pgpass").c_str(), 1);
    int asked = 0;
    ports_.askPassword = [&](const std::string&) {
        ++asked;
        return std::optional<std::string>{};
    };
    EXPECT_EQ(toServer(server_), 1);
    ::setenv("PGPASSFILE", passfile.c_str(), 1);
    EXPECT_EQ(asked, 1);
    refused("password");
    ports_.askPassword = {};

    // Nobody else may be using the program.
    {
        auto program = Database::open({prog() / session::ProgramDatabaseName, {}, {}, false}, OpenMode::Existing);
        ASSERT_TRUE(program);
        AccessOptions fast;
        fast.opsLimit = 1;
        fast.memLimit = 8192;
        fast.machine = "station2";
        AccessControl access(*program, "clerk", fast);
        ASSERT_EQ(access.createFirstUser("clerk", "Clerk", "long enough"), AccessResult::Ok);
        ASSERT_EQ(access.logIn("clerk", "long enough"), AccessResult::Ok);
        EXPECT_EQ(toServer(server_), 1);
        refused("other users are using the program (clerk on station2)");
        EXPECT_FALSE(schemaOnServer());
        access.logOut();
    }

    // A schema that holds a data set already keeps it.
    ASSERT_EQ(toServer(server_), 0) << err_.str();
    IniFile ini(settings());
    writeStoreChoice(ini, StoreChoice{});
    ASSERT_TRUE(ini.save());
    const std::string settingsAgain = test::readFile(settings());
    EXPECT_EQ(toServer(server_), 1);
    EXPECT_NE(err_.str().find("it holds records already"), std::string::npos) << err_.str();
    EXPECT_EQ(test::readFile(settings()), settingsAgain);
    EXPECT_TRUE(schemaOnServer());

    // Back from a schema that is gone from the server: refused plainly,
    // nothing made in the folder.
    ServerAddress gone = server_;
    gone.schema = server_.schema + "_gone";
    writeStoreChoice(ini, StoreChoice{StoreKind::Server, gone});
    ASSERT_TRUE(ini.save());
    fs::rename(dataFile(), data() / "aside.db");
    EXPECT_EQ(run({"/FILE"}), 1);
    EXPECT_NE(err_.str().find("The data set's schema " + gone.schema + " does not exist on"), std::string::npos)
        << err_.str();
    EXPECT_FALSE(fs::exists(dataFile()));
    EXPECT_EQ(storeNow(), StoreKind::Server);
}

}  // namespace
}  // namespace vlk::maintenance
