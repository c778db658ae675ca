// A data set on a server that restarts, or whose sessions an administrator
// ends, and tables another program locks: the connection is made again as
// the next read or write outside a transaction needs it, a transaction or
// read that was open on the lost session fails to its end and leaves nothing
// written, a read that cannot reach the server says so (never an empty list
// read as whole), and a writer holding the data set's lock gives up after
// the limit on a lock no writer of the program holds, with the data folder's
// error, while a wait behind another writer of the program lasts as long as
// it takes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/bulkinsert.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/keysetcursor.h"
#include "runtime/scripteduserport.h"
#include "runtime/serverconnection.h"
#include "runtime/servertable.h"
#include "runtime/storechoice.h"
#include "runtime/tablemanager.h"
#include "runtime/tablesql.h"
#include "runtime/useraction.h"
#include "runtime/writerqueue.h"
#include "runtime/writescope.h"
#include "support/tempdir.h"
#include "support/testserver.h"

namespace vlk {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Ewe {
    std::uint32_t numb = 0;
    std::string name;
};

constexpr FieldDecl kEweFields[] = {
    {"NUMB", FieldType::ULONG, 4, 0, 0, 1, 1, 0, "Number", ""},
    {"NAME", FieldType::STRING, 20, 0, 0, 1, 1, 4, "Name", ""},
};
constexpr KeyComponent kEweNumb[] = {{0, false}};
constexpr KeyDecl kEweKeys[] = {{"NUMBK", "Number", KeyKind::Primary, false, false, kEweNumb}};

void* eweField(void* r, int field, int)
{
    auto* e = static_cast<Ewe*>(r);
    return field == 0 ? static_cast<void*>(&e->numb) : static_cast<void*>(&e->name);
}

constexpr TableDecl kEwes{
    "TRSEWE", "TRE", Location::Data, FileArray::None, 0, 24, true, false, nullptr,
    kEweFields, {}, kEweKeys, {}, {},
    [] { return static_cast<void*>(new Ewe); },
    [](void* r) { delete static_cast<Ewe*>(r); },
    [](void* to, const void* from) { *static_cast<Ewe*>(to) = *static_cast<const Ewe*>(from); },
    eweField, nullptr,
};
// The same among a run's work tables.
constexpr TableDecl kWorkEwes{
    "TRWEWE", "TRW", Location::Work, FileArray::None, 0, 24, true, false, nullptr,
    kEweFields, {}, kEweKeys, {}, {}, kEwes.newRecord, kEwes.deleteRecord, kEwes.copyRecord, eweField, nullptr,
};

constexpr std::uint32_t kRun = 41;
constexpr int kEweCount = 12;

// One data set on a server: its tables, a context on it and a second
// connection to look at it and end its sessions as an administrator would.
class OnServer : public ::testing::Test {
protected:
    // The test server's, or another's (a private one) with its password.
    void openOn(ServerAddress address, const ServerPassword* password)
    {
        address_ = std::move(address);
        static std::atomic<int> next{0};
        address_.schema = "rs" + std::to_string(::getpid()) + "_" + std::to_string(++next);
        password_ = password;
        ServerOpenFailure failure;
        admin_ = ServerConnection::open(address_, password, &failure, true);
        ASSERT_TRUE(admin_) << failure.text;
        ASSERT_TRUE(admin_->createSchema()) << admin_->errorText();
        std::string error;
        db_ = Database::open({}, StoreChoice{StoreKind::Server, address_}, password, OpenMode::Existing, &error, kRun);
        ASSERT_TRUE(db_) << error;
        const TableDecl* tables[] = {&kEwes, &kWorkEwes};
        ASSERT_TRUE(db_->createTables(tables)) << db_->errorText();
        ctx_ = std::make_unique<DataContext>(*db_, errors_);
        for (int i = 1; i <= kEweCount; ++i) {
            ASSERT_EQ(add(kEwes, static_cast<std::uint32_t>(i), "Ewe " + std::to_string(i)), 0) << db_->errorText();
            ASSERT_EQ(add(kWorkEwes, static_cast<std::uint32_t>(i), "Listed"), 0) << db_->errorText();
        }
    }
    void TearDown() override
    {
        ctx_.reset();
        db_.reset();
        if (admin_ && !admin_->lost()) {
            admin_->exec("DROP SCHEMA IF EXISTS " + admin_->schemaSql() + " CASCADE");
            admin_->exec("DROP SCHEMA IF EXISTS " + serverWorkSchema(kRun) + " CASCADE");
        }
    }

    int add(const TableDecl& decl, std::uint32_t numb, const std::string& name)
    {
        TableManager& t = ctx_->manager(decl);
        t.clear();
        *static_cast<Ewe*>(t.record()) = Ewe{numb, name};
        return t.tryInsert();
    }
    // Ten work rows numbered from `from` added in one write as a compile adds
    // its rows (SparseInsert), their statements sent to the server together:
    // 0, the insert's error code, or -1 when the write did not begin or end.
    int addBlock(std::uint32_t from)
    {
        std::vector<Ewe> ewes;
        for (std::uint32_t i = 0; i < 10; ++i) ewes.push_back(Ewe{from + i, "Block"});
        std::vector<void*> records;
        for (Ewe& e : ewes) records.push_back(&e);
        WriteScope scope(*ctx_, Writes::WorkOnly);
        if (!scope.started()) return -1;
        SparseInsert insert(ctx_->manager(kWorkEwes));
        std::size_t refused = 0;
        const int rc = insert.add(records, refused);
        return rc == 0 && scope.commit() != 0 ? -1 : rc;
    }
    // The ewes as stored, read on the administrator's connection.
    std::int64_t stored(const std::string& where = "TRUE")
    {
        const auto rows = admin_->query("SELECT COUNT(*) FROM " + admin_->table(kEwes).qualifiedName() + " WHERE " + where);
        EXPECT_TRUE(rows) << admin_->errorText();
        return rows ? std::get<std::int64_t>(rows->front().front()) : -1;
    }
    // Every session of the data set's connection ended, as a restart ends them.
    void endSession()
    {
        ASSERT_TRUE(admin_->query("SELECT pg_terminate_backend($1)", {pid()})) << admin_->errorText();
        // The session gone, and the connection idle a while, as a user's is.
        std::this_thread::sleep_for(400ms);
    }
    SqlValue pid()
    {
        const auto rows = db_->query("SELECT pg_backend_pid()");
        EXPECT_TRUE(rows && rows->size() == 1) << db_->errorText();
        return rows && !rows->empty() ? rows->front().front() : SqlValue(std::int64_t{0});
    }
    // A browse's first page of the ewes, in number order.
    std::vector<CursorRow> page(KeysetCursor& cursor) { return cursor.page(true, KeysetCursor::Position::Start, {}, 100); }
    std::unique_ptr<KeysetCursor> browse()
    {
        TableSql& sql = db_->tableSql(kEwes);
        auto cursor = std::make_unique<KeysetCursor>(*db_, sql);
        cursor->setColumns({0, 1});
        cursor->setOrder({{0, false}}, 0);
        return cursor;
    }

    ServerAddress address_;
    const ServerPassword* password_ = nullptr;
    std::unique_ptr<ServerConnection> admin_;
    std::unique_ptr<Database> db_;
    ScriptedUserPort port_;
    ErrorManager errors_{port_};
    std::unique_ptr<DataContext> ctx_;
};

class ServerRestart : public OnServer {
protected:
    void SetUp() override
    {
        std::string why;
        const auto server = test::testServer(&why);
        ASSERT_TRUE(server) << why;
        openOn(*server, nullptr);
    }
};

TEST_F(ServerRestart, ASessionTheServerEndedIsMadeAgainAtTheNextReadWithItsStatementsPreparedAgain)
{
    auto cursor = browse();
    ASSERT_EQ(page(*cursor).size(), static_cast<std::size_t>(kEweCount));
    // Work rows added a block at a time, whose statements the server is sent
    // together: those prepared on the ended session are prepared again.
    ASSERT_EQ(addBlock(101), 0) << db_->errorText();
    const SqlValue before = pid();
    endSession();
    // The browse reads the whole list again, the walk and the count too.
    const auto rows = page(*cursor);
    EXPECT_FALSE(cursor->failed()) << cursor->failure();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kEweCount));
    EXPECT_EQ(std::get<std::string>(rows.back().values[1]), "Ewe 12");
    EXPECT_EQ(db_->server()->reconnections(), 1u);
    EXPECT_NE(pid(), before);
    TableManager& ewes = ctx_->manager(kEwes);
    ewes.setOrder(KeyId{0});
    int walked = 0;
    while (ewes.next() == 0) ++walked;
    EXPECT_EQ(walked, kEweCount);
    EXPECT_EQ(ctx_->manager(kWorkEwes).recordCount(), kEweCount + 10);
    EXPECT_EQ(addBlock(111), 0) << db_->errorText();
    EXPECT_EQ(ctx_->manager(kWorkEwes).recordCount(), kEweCount + 20);
    EXPECT_FALSE(db_->connectionLost());

    // Ended as the statement is sent, with no time to notice it before: that
    // read fails and says so; the next one reads the list whole.
    ASSERT_TRUE(admin_->query("SELECT pg_terminate_backend($1)", {pid()}));
    std::this_thread::sleep_for(100ms);
    const auto lostPage = page(*cursor);
    if (cursor->failed()) {
        EXPECT_NE(cursor->failure().find("connection to the server was lost"), std::string::npos) << cursor->failure();
        EXPECT_EQ(page(*cursor).size(), static_cast<std::size_t>(kEweCount));
    } else {
        EXPECT_EQ(lostPage.size(), static_cast<std::size_t>(kEweCount));
    }
    EXPECT_FALSE(cursor->failed()) << cursor->failure();
}

// A transaction open as its session ends is failed to its end, never played
// again on the new session; the next one begins there and is written whole.
TEST_F(ServerRestart, AnActionOpenAsItsSessionEndsFailsWholeAndTheNextActionIsWritten)
{
    {
        WriteScope action(*ctx_);
        ASSERT_TRUE(action.started());
        ASSERT_EQ(add(kEwes, 100, "Before"), 0);
        endSession();
        EXPECT_EQ(add(kEwes, 101, "After"), ErrorCode::DataError);
        EXPECT_NE(ErrorManager::lastError().text.find("connection to the server was lost"), std::string::npos)
            << ErrorManager::lastError().text;
        EXPECT_NE(action.commit(), 0);
    }
    EXPECT_EQ(stored("\"NUMB\" >= 100"), 0);
    EXPECT_EQ(db_->server()->reconnections(), 0u) << "made again inside the transaction";
    {
        WriteScope action(*ctx_);
        ASSERT_TRUE(action.started()) << action.errorText();
        ASSERT_EQ(add(kEwes, 102, "Next"), 0) << db_->errorText();
        ASSERT_EQ(action.commit(), 0) << action.errorText();
    }
    EXPECT_EQ(stored("\"NUMB\" >= 100"), 1);
    EXPECT_EQ(stored("\"NUMB\" = 102"), 1);

    // Reads that belong together fail together: the snapshot went with the session.
    auto cursor = browse();
    const std::uint64_t read = db_->beginRead();
    ASSERT_NE(read, 0u);
    ASSERT_EQ(page(*cursor).size(), static_cast<std::size_t>(kEweCount + 1));
    endSession();
    page(*cursor);
    EXPECT_TRUE(cursor->failed());
    db_->endRead(read);
    EXPECT_EQ(page(*cursor).size(), static_cast<std::size_t>(kEweCount + 1));
    EXPECT_FALSE(cursor->failed()) << cursor->failure();
}

// A server that no longer holds the data set, or cannot be reached: the read
// fails saying so, rather than read as no records, and each later one tries
// again; the run's work schema gone from the server is made again empty.
TEST_F(ServerRestart, AReadThatCannotReachTheDataSetAgainSaysSoAndTheNextOneTriesAgain)
{
    auto cursor = browse();
    const std::string schema = address_.schema;
    ASSERT_TRUE(admin_->exec("ALTER SCHEMA " + schema + " RENAME TO " + schema + "_away")) << admin_->errorText();
    endSession();
    EXPECT_TRUE(page(*cursor).empty());
    ASSERT_TRUE(cursor->failed());
    EXPECT_NE(cursor->failure().find("no new one could be made"), std::string::npos) << cursor->failure();
    EXPECT_NE(cursor->failure().find("does not exist"), std::string::npos) << cursor->failure();
    EXPECT_TRUE(db_->connectionLost());
    EXPECT_EQ(ctx_->manager(kEwes).recordCount(), -1);
    EXPECT_FALSE(WriteScope(*ctx_).started());
    ASSERT_TRUE(admin_->exec("ALTER SCHEMA " + schema + "_away RENAME TO " + schema));
    // Tried again a second after the last try, not at every statement of an action.
    std::this_thread::sleep_for(1100ms);
    EXPECT_EQ(page(*cursor).size(), static_cast<std::size_t>(kEweCount));
    EXPECT_FALSE(cursor->failed()) << cursor->failure();

    // The run's work tables dropped from the server meanwhile: made again
    // empty, never a list that fails from then on.
    ASSERT_TRUE(admin_->exec("DROP SCHEMA " + serverWorkSchema(kRun) + " CASCADE"));
    endSession();
    TableManager& work = ctx_->manager(kWorkEwes);
    EXPECT_EQ(work.recordCount(), 0) << db_->errorText();
    EXPECT_EQ(add(kWorkEwes, 1, "Again"), 0) << db_->errorText();
    EXPECT_EQ(work.recordCount(), 1);
}

// Once a statement fails the server refuses the rest of its transaction;
// what the step then says is the statement that failed (the run's work
// table gone), never the refusals after it.
TEST_F(ServerRestart, AFailedStepNamesItsFirstFailureNotTheRefusalsAfterIt)
{
    const std::string work = db_->storeTable(kWorkEwes, ctx_->workInstanceFor(kWorkEwes)).qualifiedName();
    ASSERT_TRUE(admin_->exec("DROP TABLE " + work)) << admin_->errorText();
    {
        const UserAction action;
        WriteScope step(*ctx_, Writes::WorkOnly);
        ASSERT_TRUE(step.started()) << step.errorText();
        TableManager& rows = ctx_->manager(kWorkEwes);
        rows.clear();
        rows.setOrder(KeyId{0});
        EXPECT_EQ(rows.next(), ErrorCode::DataError);
        const std::string first = db_->errorText();
        EXPECT_NE(first.find("does not exist"), std::string::npos) << first;
        EXPECT_EQ(add(kWorkEwes, 60, "After"), ErrorCode::DataError);
        EXPECT_EQ(db_->errorText(), first);
        EXPECT_EQ(ErrorManager::lastError().text, first);
        EXPECT_NE(step.commit(), 0);
        EXPECT_NE(step.errorText().find(first), std::string::npos) << step.errorText();
    }
    // A transaction of the next action starts clean: its own failure is its own.
    const UserAction action;
    WriteScope next(*ctx_);
    ASSERT_TRUE(next.started()) << next.errorText();
    EXPECT_EQ(add(kEwes, 61, "Next"), 0) << db_->errorText();
    EXPECT_EQ(next.commit(), 0) << next.errorText();
}

// A planned restart of the server itself (a private one, which this test
// stops and starts): the program reads and writes on as before, with the
// password it was given held in memory; the run's work tables keep their
// rows; while the server is down each read says it cannot reach it.
class PrivateServerRestart : public OnServer {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(script("start")) << "the private server did not start";
        std::string why;
        const auto choice = readStoreChoice(state_.path() / "server.ini", &why);
        ASSERT_TRUE(choice) << why;
        // *:port:*:login:password
        std::ifstream pgpass(state_.path() / "pgpass");
        std::string line;
        ASSERT_TRUE(std::getline(pgpass, line));
        password_ = std::make_unique<ServerPassword>(line.substr(line.rfind(':') + 1));
        // Nothing but the password given: the one a new session takes is the one held.
        const char* passfile = std::getenv("PGPASSFILE");
        passfile_ = passfile ? passfile : "";
        ::setenv("PGPASSFILE", (state_.path() / "none").c_str(), 1);
        openOn(choice->server, password_.get());
    }
    void TearDown() override
    {
        OnServer::TearDown();
        admin_.reset();
        script("stop");
        ::setenv("PGPASSFILE", passfile_.c_str(), 1);
    }
    bool script(const char* action)
    {
        const std::string command = std::string("bash '") + VLK_TEST_SERVER_SCRIPT + "' " + action + " '"
                                    + state_.path().string() + "' >/dev/null";
        return std::system(command.c_str()) == 0;
    }

    test::TempDir state_{"serverrestart"};
    std::unique_ptr<ServerPassword> password_;
    std::string passfile_;
};

TEST_F(PrivateServerRestart, AProgramWorksOnAfterTheServerRestartsAndSaysSoWhileItIsDown)
{
    auto cursor = browse();
    ASSERT_EQ(page(*cursor).size(), static_cast<std::size_t>(kEweCount));
    {
        WriteScope action(*ctx_);
        ASSERT_TRUE(action.started());
        ASSERT_EQ(add(kEwes, 100, "Across"), 0);
        ASSERT_TRUE(script("restart"));
        EXPECT_NE(add(kEwes, 101, "After"), 0);
        EXPECT_NE(action.commit(), 0);
    }
    std::this_thread::sleep_for(300ms);
    const auto rows = page(*cursor);
    EXPECT_FALSE(cursor->failed()) << cursor->failure();
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(kEweCount));
    EXPECT_EQ(ctx_->manager(kWorkEwes).recordCount(), kEweCount);
    {
        WriteScope action(*ctx_);
        ASSERT_TRUE(action.started()) << action.errorText();
        ASSERT_EQ(add(kEwes, 102, "Next"), 0) << db_->errorText();
        ASSERT_EQ(action.commit(), 0) << action.errorText();
    }

    ASSERT_TRUE(script("halt"));
    std::this_thread::sleep_for(300ms);
    for (int tries = 0; tries < 2; ++tries) {
        EXPECT_TRUE(page(*cursor).empty());
        ASSERT_TRUE(cursor->failed()) << "an empty list read as whole";
        EXPECT_NE(cursor->failure().find("no new one could be made"), std::string::npos) << cursor->failure();
        // One line, as a message box wraps it: the client's hint on its own
        // tabbed line would stand as a column there, cut at the box's edge.
        EXPECT_EQ(cursor->failure().find_first_of("\t\n\r"), std::string::npos) << cursor->failure();
        EXPECT_EQ(cursor->failure().find("  "), std::string::npos) << cursor->failure();
        // Every row of the list, as a tick list's Select All reads them.
        EXPECT_TRUE(cursor->allRowids().empty());
        ASSERT_TRUE(cursor->failed()) << "no rows read as none there";
        EXPECT_NE(cursor->failure().find("no new one could be made"), std::string::npos) << cursor->failure();
    }
    EXPECT_EQ(ctx_->manager(kEwes).recordCount(), -1);
    ASSERT_TRUE(script("resume"));
    std::this_thread::sleep_for(1100ms);
    EXPECT_EQ(page(*cursor).size(), static_cast<std::size_t>(kEweCount + 1));
    EXPECT_FALSE(cursor->failed()) << cursor->failure();
    // The administrator's connection is made again as well.
    EXPECT_EQ(stored("\"NUMB\" >= 100"), 1);
    EXPECT_EQ(db_->server()->reconnections(), 2u);
}

// A test program whose server halts and resumes while its data set stands
// (haltedserverprogram.cpp) ends cleanly, the databases it made for its data
// sets dropped: it drops them before its exit begins, where its connection
// to the server may still be made again, never at exit.
TEST_F(PrivateServerRestart, ATestProgramEndsCleanlyWithItsDatabasesDroppedAfterItsServerHalted)
{
    const std::filesystem::path state = state_.path();
    const std::filesystem::path log = state / "program.log";
    const std::string command = "VLK_TEST_STORE=server VLK_TEST_SHARED_TEMPLATES= VLK_TEST_SERVER='"
                                + (state / "server.ini").string() + "' PGPASSFILE='" + (state / "pgpass").string()
                                + "' VLK_TEST_SERVER_SCRIPT='" + VLK_TEST_SERVER_SCRIPT + "' VLK_TEST_SERVER_STATE='"
                                + state.string() + "' '" + VLK_HALTED_SERVER_PROGRAM + "' >'" + log.string()
                                + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << test::readFile(log);
    EXPECT_NE(test::readFile(log).find("[  PASSED  ] 1 test"), std::string::npos) << test::readFile(log);
    const auto left = admin_->query("SELECT COUNT(*) FROM pg_database WHERE datname ~ '^v[dt][0-9]'");
    ASSERT_TRUE(left && left->size() == 1) << admin_->errorText();
    EXPECT_EQ(std::get<std::int64_t>(left->front().front()), 0) << "the program's test databases were left";
}

// Inside a writer's turn a statement meets a table lock no writer of the
// program holds (another program's, an administrator's, held for ten
// seconds): with or without a wait hook the save gives up after the limit
// with the data folder's error and writes nothing; the hook is told of the
// wait after a second and may end it at once.
class ServerLockLimit : public ServerRestart {};

TEST_F(ServerLockLimit, ASaveBlockedByAForeignTableLockGivesUpAfterTheLimitWithNothingWritten)
{
    ServerOpenFailure failure;
    auto locker = ServerConnection::open(address_, nullptr, &failure);
    ASSERT_TRUE(locker) << failure.text;
    ASSERT_TRUE(locker->begin(Writes::SingleWrite)) << locker->errorText();
    ASSERT_TRUE(locker->exec("LOCK TABLE " + locker->table(kEwes).qualifiedName() + " IN EXCLUSIVE MODE"))
        << locker->errorText();
    const auto lockedAt = Clock::now();
    enum class Hook { None, Waits, Cancels };
    for (const Hook hook : {Hook::None, Hook::Waits, Hook::Cancels}) {
        SCOPED_TRACE(static_cast<int>(hook));
        std::vector<WriterWait> told;
        const WriterWaitHook before =
            WriterQueue::setWaitHook(hook == Hook::None ? WriterWaitHook{} : [&](const WriterWait& wait) {
                told.push_back(wait);
                return hook == Hook::Cancels ? WaitAnswer::Cancel : WaitAnswer::Wait;
            });
        port_.clear();
        const auto start = Clock::now();
        int rc = 0;
        {
            WriteScope save(*ctx_);
            ASSERT_TRUE(save.started()) << save.errorText();
            TableManager& ewes = ctx_->manager(kEwes);
            ewes.clear();
            static_cast<Ewe*>(ewes.record())->numb = 3;
            ASSERT_EQ(ewes.fetch(KeyId{0}), 0);
            static_cast<Ewe*>(ewes.record())->name = "Carla B";
            rc = ewes.tryUpdate();
        }
        const auto took = Clock::now() - start;
        WriterQueue::setWaitHook(before);
        EXPECT_NE(rc, 0);
        if (hook == Hook::Cancels) {
            EXPECT_EQ(ErrorManager::lastError().text, WaitCancelledText);
            EXPECT_LT(took, 2s);
        } else {
            EXPECT_EQ(rc, ErrorCode::IsLocked);
            EXPECT_EQ(ErrorManager::lastError().text, "database is locked");
            EXPECT_GE(took, 5s);
            EXPECT_LT(took, 6s);
        }
        if (hook != Hook::None) {
            ASSERT_GE(told.size(), 2u);
            EXPECT_TRUE(told.front().lock);
            EXPECT_GE(told.front().waited, WriterQueue::kFirstTold);
            EXPECT_TRUE(told.back().over);
        }
        EXPECT_TRUE(port_.messages().empty());
        EXPECT_EQ(db_->transactionDepth(), 0);
    }
    EXPECT_GE(Clock::now() - lockedAt, 10s);
    locker->rollback();
    EXPECT_EQ(stored("\"NAME\" = 'Carla B'"), 0);
    EXPECT_EQ(stored("\"NAME\" = 'Ewe 3'"), 1);
}

// Outside a writer's turn as well (a browse's page, the rows a tick list
// ticks, a count, a row of the run's work tables, the reads a save makes
// before its turn), a statement that meets a lock no writer of the program
// holds (another program's ACCESS EXCLUSIVE on the tables) gives up after
// the limit with the data folder's error, the hook told after a second.
TEST_F(ServerLockLimit, EveryStatementMeetingAForeignLockGivesUpAfterTheLimit)
{
    db_->setBusyTimeout(2000);
    // A block of work rows, its statements prepared before the lock is taken,
    // so that the block itself meets it.
    ASSERT_EQ(addBlock(60), 0) << db_->errorText();
    auto cursor = browse();
    ASSERT_EQ(page(*cursor).size(), static_cast<std::size_t>(kEweCount));
    const std::string tables = db_->server()->table(kEwes).qualifiedName() + ", "
                               + db_->storeTable(kWorkEwes, ctx_->workInstanceFor(kWorkEwes)).qualifiedName();
    std::promise<bool> locked;
    std::promise<void> done;
    std::thread other([&] {
        ServerOpenFailure failure;
        auto locker = ServerConnection::open(address_, nullptr, &failure);
        locked.set_value(locker && locker->begin(Writes::SingleWrite)
                         && locker->exec("LOCK TABLE " + tables + " IN ACCESS EXCLUSIVE MODE"));
        done.get_future().wait_for(20s);
        if (locker) locker->rollback();
    });
    ASSERT_TRUE(locked.get_future().get());
    struct Case {
        const char* what;
        std::function<bool()> fails;   // true when it failed with the lock's error
    };
    const Case cases[] = {
        {"a browse's page", [&] { return page(*cursor).empty() && cursor->failed() && cursor->failure() == "database is locked"; }},
        {"every row of a tick list",
         [&] { return cursor->allRowids().empty() && cursor->failed() && cursor->failure() == "database is locked"; }},
        {"a count", [&] { return ctx_->manager(kEwes).recordCount() == -1 && db_->errorText() == "database is locked"; }},
        {"a row of the run's work tables",
         [&] { return add(kWorkEwes, 50, "Work") != 0 && ErrorManager::lastError().text == "database is locked"; }},
        {"a block of the run's work rows, sent together",
         [&] { return addBlock(80) == ErrorCode::IsLocked && ErrorManager::lastError().text == "database is locked"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<WriterWait> told;
        const WriterWaitHook before = WriterQueue::setWaitHook([&](const WriterWait& wait) {
            told.push_back(wait);
            return WaitAnswer::Wait;
        });
        const auto start = Clock::now();
        EXPECT_TRUE(c.fails()) << cursor->failure() << " / " << db_->errorText() << " / " << ErrorManager::lastError().text;
        const auto took = Clock::now() - start;
        WriterQueue::setWaitHook(before);
        EXPECT_GE(took, 2s);
        EXPECT_LT(took, 4s);
        ASSERT_GE(told.size(), 2u);
        EXPECT_TRUE(told.front().lock);
        EXPECT_GE(told.front().waited, WriterQueue::kFirstTold);
        EXPECT_TRUE(told.back().over);
    }
    done.set_value();
    other.join();
    EXPECT_EQ(page(*cursor).size(), static_cast<std::size_t>(kEweCount));
    EXPECT_FALSE(cursor->failed()) << cursor->failure();
    // The block before the lock alone: nothing of the one that met it.
    EXPECT_EQ(ctx_->manager(kWorkEwes).recordCount(), kEweCount + 10);
}

// A server slow to answer (its session stopped for a while, as a machine
// swapping or a network stalling stops it) is waited for, however long it
// takes: the read then goes through. The hook is told of a lock at first,
// as a lock is what holds a statement up that long, and once the lock limit
// has passed with no answer, that the server is not answering.
TEST_F(ServerLockLimit, AStatementTheServerIsSlowToAnswerIsWaitedForAndToldAsSuch)
{
    db_->setBusyTimeout(300);
    // The limit set on the session and the count prepared before it stops.
    ASSERT_EQ(ctx_->manager(kEwes).recordCount(), kEweCount) << db_->errorText();
    const auto backend = db_->server()->query("SELECT pg_backend_pid()");
    ASSERT_TRUE(backend && backend->size() == 1) << db_->errorText();
    const auto pid = static_cast<pid_t>(std::get<std::int64_t>(backend->front().front()));
    std::vector<WriterWait> told;
    const WriterWaitHook before = WriterQueue::setWaitHook([&](const WriterWait& wait) {
        told.push_back(wait);
        return WaitAnswer::Wait;
    });
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    std::thread resume([pid] {
        std::this_thread::sleep_for(2500ms);
        ::kill(pid, SIGCONT);
    });
    const std::int64_t counted = ctx_->manager(kEwes).recordCount();
    resume.join();
    WriterQueue::setWaitHook(before);
    EXPECT_EQ(counted, kEweCount) << db_->errorText();
    ASSERT_GE(told.size(), 3u);
    EXPECT_TRUE(told.front().lock);
    EXPECT_FALSE(told.front().unanswered);
    const auto late = std::find_if(told.begin(), told.end(), [](const WriterWait& w) { return w.unanswered; });
    ASSERT_NE(late, told.end()) << "a server not answering told only as a lock";
    EXPECT_FALSE(late->lock);
    EXPECT_GT(late->waited, 300ms + WriterQueue::kFirstTold);
    EXPECT_TRUE(told.back().over);
}

// A writer of the program that holds a lock the save needs (the program's
// tables, shared by the data sets) is waited for however long it takes,
// past the limit, and the save then goes through.
TEST_F(ServerLockLimit, AWaitBehindAnotherWriterOfTheProgramOutlastsTheLimit)
{
    std::promise<void> holding;
    std::thread station([&] {
        ServerOpenFailure failure;
        auto other = ServerConnection::open(address_, nullptr, &failure);
        if (!other || !other->begin(Writes::WorkOnly) || !other->lockForWriting(std::string(ServerProgramSchema))) {
            holding.set_value();
            return;
        }
        holding.set_value();
        std::this_thread::sleep_for(6500ms);
        other->rollback();
    });
    holding.get_future().wait();
    const auto start = Clock::now();
    {
        WriteScope save(*ctx_);
        ASSERT_TRUE(save.started()) << save.errorText();
        EXPECT_TRUE(db_->server()->lockForWriting(std::string(ServerProgramSchema))) << db_->errorText();
        EXPECT_GE(Clock::now() - start, 6s) << "the other writer's lock was not held";
        EXPECT_EQ(add(kEwes, 200, "Waited"), 0) << db_->errorText();
        EXPECT_EQ(save.commit(), 0) << save.errorText();
    }
    station.join();
    EXPECT_EQ(stored("\"NUMB\" = 200"), 1);
}

}  // namespace
}  // namespace vlk
