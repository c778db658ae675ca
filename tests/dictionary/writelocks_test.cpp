// Locks only where written, and writers served in turn: several stations
// (connections, and real processes) on the same files.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "runtime/writescope.h"
#include "support/tempdir.h"
#include "testdict/generated/tables.h"

namespace vlk::test {
namespace {

using namespace vlk::testdict;

class WriteLocksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        paths_ = {dir_.path() / "data.db", dir_.path() / "program.db", dir_.path() / "work.db", false};
        auto first = station(OpenMode::CreateData);
        ASSERT_TRUE(first);
        ASSERT_TRUE(first->createTables(allTables()));
    }

    // A station of its own on the data set, with its run's own work
    // database; it waits `busyMs` for a lock.
    std::unique_ptr<Database> station(OpenMode mode = OpenMode::Existing, int busyMs = 0)
    {
        std::string error;
        DatabasePaths own = paths_;
        own.work = dir_.path() / ("work" + std::to_string(++runs_) + ".db");
        auto db = Database::open(own, mode, &error);
        EXPECT_TRUE(db) << error;
        if (db) db->setBusyTimeout(busyMs);
        return db;
    }

    // One posting: the parent numbered highest + 1 and the tally row 0
    // counted up, in one transaction. 0, or where it failed.
    static int post(DataContext& ctx)
    {
        WriteScope action(ctx);
        if (!action.started()) return 1;
        const auto highest = ctx.db().query("SELECT MAX(NUMB) FROM TST01A");
        if (!highest || highest->empty()) return 2;
        const auto* top = std::get_if<std::int64_t>(&highest->front().front());
        auto parent = ctx.access<TST01A>();
        parent->clear();
        parent.rec().NUMB = static_cast<std::uint32_t>((top ? *top : 0) + 1);
        parent.rec().CODE = "N" + std::to_string(parent.rec().NUMB);
        parent.rec().KIND = "A";
        if (parent->tryInsert() != 0) return 3;
        parent->clear();
        parent.rec().NUMB = 0;
        if (parent->fetch(TSTA::NUMBK) != 0) return 4;
        parent.rec().GRID[0][0] = static_cast<std::uint16_t>(parent.rec().GRID[0][0] + 1);
        if (parent->tryUpdate() != 0) return 5;
        return action.commit() == 0 ? 0 : 6;
    }

    void addTally()
    {
        auto db = station();
        ErrorManager errors(port_);
        DataContext ctx(*db, errors);
        auto parent = ctx.access<TST01A>();
        parent->clear();
        parent.rec().CODE = "TALLY";
        parent.rec().KIND = "A";
        ASSERT_EQ(parent->tryInsert(), 0);
    }

    std::int64_t single(Database& db, const std::string& sql)
    {
        const auto rows = db.query(sql);
        if (!rows || rows->empty()) return -1;
        return std::get<std::int64_t>(rows->front().front());
    }

    // In memory where the system offers it: the thousands of postings below
    // measure the waiting for locks, not the disk.
    static std::filesystem::path memoryFolder()
    {
        std::error_code ec;
        return std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                             : std::filesystem::temp_directory_path();
    }

    TempDir dir_{"locks", memoryFolder()};
    DatabasePaths paths_;
    int runs_ = 0;
    ScriptedUserPort port_;
};

TEST_F(WriteLocksTest, AScopeWritingOnlyWorkTablesLeavesTheDataSetToOthers)
{
    addTally();
    auto compiling = station(OpenMode::Existing, 5000);
    auto posting = station();
    ErrorManager errors(port_);
    DataContext compile(*compiling, errors, WorkTables::Shared);
    DataContext other(*posting, errors);

    WriteScope work(compile, Writes::WorkOnly);
    ASSERT_TRUE(work.started());
    auto row = compile.access<TST05A>();
    row->clear();
    ASSERT_EQ(row->tryInsert(), 0);   // numbered highest + 1 inside the scope
    {
        // The scope reads the data set but writes nothing there: another
        // station still takes the data set's write lock.
        WriteScope begun(other);
        EXPECT_TRUE(begun.started()) << "a work-table write locked the data set";
    }

    // Reading the data set while filling work rows holds a read lock that a
    // writer cannot commit past, until the scope lets it go.
    auto parents = compile.access<TST01A>();
    parents->clear();
    parents->setOrder(TSTA::NUMBK);
    ASSERT_EQ(parents->next(), 0);
    EXPECT_EQ(post(other), 6);
    // A writer that waits its turn gets in when the scope lets its reads go;
    // the scope takes them again behind it, every database at once, so the
    // two never wait on each other.
    int posted = -1;
    std::atomic<bool> done{false};
    std::thread waiter([&] {
        auto db = station(OpenMode::Existing, 5000);
        ScriptedUserPort port;
        ErrorManager own(port);
        DataContext ctx(*db, own);
        posted = post(ctx);
        done = true;
    });
    int let = 0;
    while (!done && let == 0) {
        let = work.letReadsGo();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    waiter.join();
    ASSERT_EQ(let, 0);
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(single(*compiling, "SELECT COUNT(*) FROM TST01A"), 2);
    row->clear();
    ASSERT_EQ(row->tryInsert(), 0);
    ASSERT_EQ(work.commit(), 0);
    EXPECT_EQ(single(*compiling, "SELECT COUNT(*) FROM wrk.TST05A"), 2);
}

// A scope that said it writes only work tables holds no place among the
// data set's writers: any write of a data-set table inside it, even in a
// scope nested in it, is refused rather than take the lock behind the queue.
TEST_F(WriteLocksTest, AWorkOnlyScopeRefusesToWriteTheDataSet)
{
    addTally();
    auto compiling = station();
    auto posting = station();
    ErrorManager errors(port_);
    DataContext compile(*compiling, errors, WorkTables::Shared);

    WriteScope work(compile, Writes::WorkOnly);
    ASSERT_TRUE(work.started());
    auto parent = compile.access<TST01A>();
    parent->clear();
    parent.rec().NUMB = 7;
    parent.rec().CODE = "SEVEN";
    parent.rec().KIND = "A";
    EXPECT_EQ(parent->tryInsert(), ErrorCode::DataError);
    EXPECT_NE(ErrorManager::lastError().text.find("TST01A is not a work table"), std::string::npos)
        << ErrorManager::lastError().text;
    parent->clear();
    ASSERT_EQ(parent->fetch(TSTA::NUMBK), 0);
    parent.rec().GRID[0][0] = 5;
    {
        WriteScope nested(compile);
        ASSERT_TRUE(nested.started());
        EXPECT_EQ(parent->tryUpdate(), ErrorCode::DataError);
        EXPECT_EQ(parent->remove(), ErrorCode::DataError);
        EXPECT_EQ(parent->removeAll(), ErrorCode::DataError);
    }
    auto row = compile.access<TST05A>();
    row->clear();
    EXPECT_EQ(row->tryInsert(), 0);   // its work tables it writes

    WriteScope other(*posting);
    EXPECT_TRUE(other.started()) << "the data set was locked";
    other.rollback();
    ASSERT_EQ(work.commit(), 0);
    EXPECT_EQ(single(*compiling, "SELECT COUNT(*) FROM TST01A"), 1);
    EXPECT_EQ(single(*compiling, "SELECT GRID_1_1 FROM TST01A"), 0);
    EXPECT_EQ(single(*compiling, "SELECT COUNT(*) FROM wrk.TST05A"), 1);
}

TEST_F(WriteLocksTest, OpeningACompleteDataSetTakesNoWriteLock)
{
    auto writer = station();
    WriteScope held(*writer);
    ASSERT_TRUE(held.started());
    auto opening = station();
    ASSERT_TRUE(opening);
    EXPECT_TRUE(opening->createTables(allTables())) << opening->transactionErrorText();

    // A new run's work tables are created under the writer's nose.
    auto newRun = station();
    ASSERT_TRUE(newRun);
    EXPECT_TRUE(newRun->createTables(allTables())) << newRun->transactionErrorText();
    EXPECT_EQ(single(*newRun, "SELECT COUNT(*) FROM wrk.sqlite_master WHERE name = 'TST05A'"), 1);
}

TEST_F(WriteLocksTest, AWriterThatCannotGetItsTurnIsToldTheDatabaseIsLocked)
{
    auto first = station();
    WriteScope held(*first);
    ASSERT_TRUE(held.started());
    auto second = station(OpenMode::Existing, 200);
    WriteScope waiting(*second);
    EXPECT_FALSE(waiting.started());
    EXPECT_EQ(waiting.errorText(), "database is locked");
    held.rollback();
    WriteScope next(*second);
    EXPECT_TRUE(next.started()) << "the place given up was not let go";
}

// Four processes post back to back, each waiting at most the program's five
// seconds: none is refused, no count is lost and no number is given twice.
TEST_F(WriteLocksTest, FourProcessesPostingBackToBackAreServedInTurn)
{
    constexpr int kProcesses = 4;
    constexpr int kPostings = 1000;
    addTally();
    pid_t children[kProcesses];
    for (pid_t& child : children) {
        child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto db = station(OpenMode::Existing, 5000);
            if (!db) ::_exit(100);
            ScriptedUserPort port;
            ErrorManager errors(port);
            DataContext ctx(*db, errors);
            int failed = 0;
            for (int i = 0; i < kPostings; ++i) failed += post(ctx) != 0;
            ::_exit(failed > 99 ? 99 : failed);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "postings refused in one process";
    }
    auto db = station();
    EXPECT_EQ(single(*db, "SELECT GRID_1_1 FROM TST01A WHERE NUMB = 0"), kProcesses * kPostings);
    EXPECT_EQ(single(*db, "SELECT COUNT(*) FROM TST01A"), kProcesses * kPostings + 1);
    EXPECT_EQ(single(*db, "SELECT MAX(NUMB) FROM TST01A"), kProcesses * kPostings);
}

}  // namespace
}  // namespace vlk::test
