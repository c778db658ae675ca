// A run's schemas on the private test server (scripts/testserver.sh): a data
// set's schema is made only when the data set is created, and a run's work
// schema lives as long as the run's record in the work-file log.
#include "session/serverrun.h"

#include <gtest/gtest.h>

#include <set>

#include "dictionary/datasetdb.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "runtime/serverconnection.h"
#include "runtime/tablesql.h"
#include "session/programrun.h"
#include "session/workfiles.h"
#include "support/tempdir.h"
#include "support/testserver.h"

namespace vlk::session {
namespace {

namespace fs = std::filesystem;

// Fixture for tests that talk to a live server. SetUp only learns the address; each helper and
// test opens its own connections to it, and TearDown drops the schemas by name, so a test that
// stops halfway leaves its schemas to TearDown.
class ServerRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        const auto server = test::testServer("r", &why);
        ASSERT_TRUE(server) << why;
        address_ = *server;
    }
    void TearDown() override
    {
        // Opened with mayBeMissing true because a test may end before the data set's schema was
        // made. Without a connection the clean-up is skipped.
        if (auto admin = open(address_, true)) {
            // This drops every schema that matches the work pattern, whichever run made it, so the
            // server must not be shared with real work.
            for (const std::string& schema : schemas()) admin->exec("DROP SCHEMA " + schema + " CASCADE");
            for (const std::string& schema : {address_.schema, address_.schema + "_buro"})
                admin->exec("DROP SCHEMA IF EXISTS " + sqlName(schema) + " CASCADE");
        }
    }
    // With mayBeMissing false a missing schema makes the open fail; with true a connection comes
    // back anyway, ready to create it. A caller that passes no failure gets a local one filled in
    // and dropped.
    static std::unique_ptr<ServerConnection> open(const ServerAddress& address, bool mayBeMissing,
                                                  ServerOpenFailure* failure = nullptr)
    {
        ServerOpenFailure ignored;
        return ServerConnection::open(address, nullptr, failure ? failure : &ignored, mayBeMissing);
    }
    // The work schemas on the server, and the names beside them that look like one.
    std::set<std::string> schemas()
    {
        std::set<std::string> names;
        // In LIKE a bare underscore matches any character, so both are escaped: vlk_work_x is
        // found, vlkAworkBx is not. A failed open or query gives an empty set, which the tests
        // notice because every set they expect has names in it.
        if (auto c = open(address_, true))
            if (const auto rows = c->query("SELECT nspname::text FROM pg_namespace WHERE nspname LIKE 'vlk\\_work\\_%'"))
                for (const SqlRow& row : *rows) names.insert(std::get<std::string>(row.front()));
        return names;
    }
    // Looks in the schema the connection was opened for, so each kind of data set is checked
    // against its own tables only.
    std::set<std::string> tablesOf(ServerConnection& conn)
    {
        std::set<std::string> names;
        if (const auto rows = conn.query("SELECT tablename::text FROM pg_tables WHERE schemaname = $1::text",
                                         {conn.address().schema}))
            for (const SqlRow& row : *rows) names.insert(std::get<std::string>(row.front()));
        return names;
    }

    test::TempDir dir_{"serverrun"};
    ServerAddress address_;
};

TEST_F(ServerRunTest, ADataSetIsMadeOnTheServerOnlyWhenItIsCreated)
{
    ServerOpenFailure failure;
    EXPECT_FALSE(open(address_, false, &failure));
    EXPECT_NE(failure.text.find("The data set's schema " + address_.schema + " does not exist on the server"),
              std::string::npos)
        << failure.text;
    EXPECT_NE(failure.text.find("a data set is made there only when it is created"), std::string::npos)
        << failure.text;

    for (const bool buro : {false, true}) {
        SCOPED_TRACE(buro ? "Buro User" : "Single User");
        ServerAddress address = address_;
        // The suffix gives the second pass a schema of its own; with the same name it would find
        // the first pass's data set and be refused.
        if (buro) address.schema += "_buro";
        auto conn = open(address, true);
        ASSERT_TRUE(conn);
        std::string why;
        ASSERT_TRUE(createServerDataSet(*conn, buro, &why)) << why;
        std::set<std::string> expected;
        for (const TableDecl* d : dataSetTables(buro)) expected.insert(std::string(d->label));
        // Comparing whole sets catches a surplus table as well as a missing one.
        EXPECT_EQ(tablesOf(*conn), expected);
        EXPECT_EQ(expected.count("GUSER01A"), buro ? 1u : 0u);
        // The same open that failed at the start of the test now succeeds, since the schema
        // exists.
        EXPECT_TRUE(open(address, false));

        // A second creation finds the schema there and leaves it as it is.
        ASSERT_TRUE(conn->exec("INSERT INTO " + conn->schemaSql() + ".\"ADATA01A\" (\"ANIMNUMB\") VALUES (1)"));
        EXPECT_FALSE(createServerDataSet(*conn, buro, &why));
        EXPECT_NE(why.find("exists already"), std::string::npos) << why;
        const auto rows = conn->query("SELECT count(*) FROM " + conn->schemaSql() + ".\"ADATA01A\"");
        ASSERT_TRUE(rows) << conn->errorText();
        // The inserted row is the witness: a schema made afresh would count 0. The server counts
        // in 64 bits, hence the type.
        EXPECT_EQ(rows->front().front(), SqlValue(std::int64_t{1}));
    }
}

TEST_F(ServerRunTest, ARunsWorkSchemaLivesAsLongAsItsRecordInTheWorkFileLog)
{
    fs::create_directories(dir_.path() / "prog");
    const fs::path programDb = dir_.path() / "prog" / ProgramDatabaseName;
    std::string why;
    auto db = dict::openDataSet({dir_.path() / "data.db", programDb, {}, false}, OpenMode::CreateData, &why);
    ASSERT_TRUE(db) << why;
    ScriptedUserPort port;
    ErrorManager errors(port);
    DataContext ctx(*db, errors);
    const RunStart mine = startRun(ctx, dir_.path() / "prog", "clerk");
    const RunStart other = startRun(ctx, dir_.path() / "prog", "ewan");
    ASSERT_TRUE(mine.ok() && other.ok()) << mine.error << other.error;
    // Read once while both runs are on record, and handed to the second start below as the list of
    // runs to spare.
    const auto live = loggedRuns(ctx);
    ASSERT_TRUE(live);
    EXPECT_EQ(*live, (std::set<std::uint32_t>{mine.run, other.run}));

    auto admin = open(address_, true);
    // The data set's schema has to exist first, because the runs below connect with mayBeMissing
    // false.
    ASSERT_TRUE(admin && admin->createSchema()) << admin->errorText();
    const std::string otherSchema = serverWorkSchema(other.run);
    // A run number absent from the log: if the other run were 2, this would be the schema of run
    // 1002.
    const std::string crashed = serverWorkSchema(other.run + 1000);
    for (const std::string& schema : {otherSchema, crashed, std::string("vlk_work_x")})
        ASSERT_TRUE(admin->exec("CREATE SCHEMA " + schema)) << admin->errorText();

    // A log that could not be read keeps every schema.
    auto conn = open(address_, false);
    ASSERT_TRUE(conn);
    ASSERT_TRUE(startServerRun(*conn, mine.run, false, std::nullopt, &why)) << why;
    EXPECT_EQ(schemas(), (std::set<std::string>{serverWorkSchema(mine.run), otherSchema, crashed, "vlk_work_x"}));
    // Ended before the same run number is started again on a second connection.
    ASSERT_TRUE(endServerRun(*conn, &why)) << why;

    // Read, it frees what no run in it holds, and never a name the program does not make.
    auto again = open(address_, false);
    ASSERT_TRUE(again);
    ASSERT_TRUE(startServerRun(*again, mine.run, false, live, &why)) << why;
    // Of the four names seen after the first start only the crashed run's is gone; the other run
    // is in the log, so its schema stays.
    EXPECT_EQ(schemas(), (std::set<std::string>{serverWorkSchema(mine.run), otherSchema, "vlk_work_x"}));
    EXPECT_EQ(again->schemaNameFor(Location::Work), serverWorkSchema(mine.run));
    // The work schema's name depends on the run, the program's is fixed.
    EXPECT_EQ(again->schemaNameFor(Location::Program), "vlk_program");
    ASSERT_TRUE(endServerRun(*again, &why)) << why;
    // Ending a run removes its own work schema and leaves the rest.
    EXPECT_EQ(schemas(), (std::set<std::string>{otherSchema, "vlk_work_x"}));
}

}  // namespace
}  // namespace vlk::session
