// Locks only where written, and writers served in turn: several stations
// (connections, and real processes) on the same files.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "runtime/syncwatch.h"
#include "runtime/tablemanager.h"
#include "runtime/useraction.h"
#include "runtime/writerqueue.h"
#include "runtime/writescope.h"
#include "support/secondstation.h"
#include "support/tempdir.h"
#include "testdict/generated/tables.h"

namespace vlk::test {
namespace {

using namespace vlk::testdict;

class WriteLocksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* store = std::getenv("VLK_TEST_STORE"); store && std::string(store) == "server")
            GTEST_SKIP() << "the data folder's file locks and writers' queue, between stations of its own files";
        paths_ = {dir_.path() / "data.db", dir_.path() / "program.db", dir_.path() / "work.db", false};
        auto first = station(OpenMode::CreateData);
        ASSERT_TRUE(first);
        ASSERT_TRUE(first->createTables(testdict::allTables()));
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
    // The scope reads the data set while it fills its work rows, walking
    // and fetching: another station still posts at once (it waits for no
    // lock), and the scope's next read sees what was posted.
    auto parents = compile.access<TST01A>();
    parents->clear();
    parents->setOrder(TSTA::NUMBK);
    ASSERT_EQ(parents->next(), 0);
    parents->clear();
    ASSERT_EQ(parents->fetch(TSTA::NUMBK), 0);
    EXPECT_EQ(post(other), 0) << "the work-only scope held a lock of the data set";
    EXPECT_EQ(post(other), 0);
    parents->clear();
    parents.rec().NUMB = 2;
    EXPECT_EQ(parents->fetch(TSTA::NUMBK), 0) << "read from a snapshot taken before the postings";
    parents->setOrder(TSTA::NUMBK);
    int walked = 0;
    while (parents->next() == 0) ++walked;
    EXPECT_EQ(walked, 3);
    EXPECT_EQ(parents->recordCount(), 3);

    row->clear();
    ASSERT_EQ(row->tryInsert(), 0);
    ASSERT_EQ(work.commit(), 0);
    EXPECT_EQ(single(*compiling, "SELECT COUNT(*) FROM wrk.TST05A"), 2);
    EXPECT_EQ(single(*compiling, "SELECT MAX(ID) FROM wrk.TST05A"), 2);

    // Its work rows are still the scope's own until it commits: a rollback
    // takes them all back, however much of the data set it read meanwhile.
    {
        WriteScope again(compile, Writes::WorkOnly);
        for (int i = 0; i < 20; ++i) {
            parents->setOrder(TSTA::NUMBK);
            ASSERT_EQ(parents->next(), 0);
            row->clear();
            ASSERT_EQ(row->tryInsert(), 0);
        }
    }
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
    EXPECT_TRUE(opening->createTables(testdict::allTables())) << opening->transactionErrorText();

    // A new run's work tables are created under the writer's nose.
    auto newRun = station();
    ASSERT_TRUE(newRun);
    EXPECT_TRUE(newRun->createTables(testdict::allTables())) << newRun->transactionErrorText();
    EXPECT_EQ(single(*newRun, "SELECT COUNT(*) FROM wrk.sqlite_master WHERE name = 'TST05A'"), 1);
}

// A writer whose turn its own thread holds through another connection would
// wait for ever: it is told at once that the database is locked.
TEST_F(WriteLocksTest, AWriterWhoseTurnItsThreadHoldsIsToldTheDatabaseIsLocked)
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

// Another workstation's posting held well past the limit is waited out by a
// scope and by a single write alike; a lock taken outside the queue, which
// no writer at work answers for, is refused once the limit has passed.
TEST_F(WriteLocksTest, AWriterAtWorkIsWaitedOutPastTheLimitALockOutsideTheQueueIsNot)
{
    addTally();
    auto db = station(OpenMode::Existing, 100);
    ErrorManager errors(port_);
    DataContext ctx(*db, errors);
    auto child = ctx.access<TST02A>();
    const auto whilePosting = [&](const std::function<void()>& write) {
        Meeting posting;
        ASSERT_TRUE(posting.made());
        SecondStation<> other(paths_, [&](DataContext& at, UserPort&) {
            WriteScope scope(at);
            if (!scope.started() || !posting.meetThere()) return 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            return scope.commit() == 0 ? 0 : 2;
        }, "posting.db");
        ASSERT_TRUE(posting.meetHere());
        write();
        EXPECT_EQ(other.wait(), 0);
    };
    whilePosting([&] { EXPECT_EQ(post(ctx), 0); });
    whilePosting([&] {
        child->clear();
        child.rec().SEQ = 1;
        EXPECT_EQ(child->tryInsert(), 0);
    });

    auto outside = station();
    ASSERT_EQ(outside->exec("BEGIN IMMEDIATE"), 0);
    child.rec().AMOUNT = 5;
    EXPECT_EQ(child->tryUpdate(), ErrorCode::IsLocked);
    EXPECT_FALSE(WriteScope(ctx).started());
    outside->exec("ROLLBACK");
    EXPECT_EQ(child->tryUpdate(), 0);
    EXPECT_EQ(single(*db, "SELECT GRID_1_1 FROM TST01A WHERE NUMB = 0"), 1);
}

// A lock of the data file that no writer answers for (another program's
// exclusive transaction) is waited on up to the limit, the windows' wait hook
// told of it after a second and of its end; the action's next reads and
// writes then give up at once, as a server's transaction ends at its first
// failed statement, so that the action ends at the limit however many it
// makes, not at the limit for each. The hook's Cancel ends the wait as the
// user's own, told as such. The next action waits again.
TEST_F(WriteLocksTest, ALockNobodyAnswersForEndsTheActionAtTheLimitWithTheWaitTold)
{
    addTally();
    auto db = station(OpenMode::Existing, 1300);
    ErrorManager errors(port_);
    DataContext ctx(*db, errors);
    auto parent = ctx.access<TST01A>();
    auto outside = station();
    ASSERT_EQ(outside->exec("BEGIN EXCLUSIVE"), 0);
    std::vector<WriterWait> told;
    WaitAnswer answer = WaitAnswer::Wait;
    const WriterWaitHook before = WriterQueue::setWaitHook([&](const WriterWait& w) {
        told.push_back(w);
        return answer;
    });
    {
        const UserAction action;
        EXPECT_LT(parent->recordCount(), 0);
        ASSERT_FALSE(told.empty());
        EXPECT_TRUE(told.front().lock);
        EXPECT_GE(told.front().waited, WriterQueue::kFirstTold);
        EXPECT_TRUE(told.back().over);
        EXPECT_NE(db->errorText(), WaitCancelledText);
        const std::size_t first = told.size();
        parent->clear();
        parent.rec().NUMB = 0;
        EXPECT_NE(parent->fetch(TSTA::NUMBK), 0);
        EXPECT_FALSE(WriteScope(ctx).started());
        EXPECT_EQ(told.size(), first) << "the action's next waits gave up at once";
    }
    told.clear();
    {
        const UserAction next;
        answer = WaitAnswer::Cancel;
        EXPECT_LT(parent->recordCount(), 0);
        ASSERT_FALSE(told.empty()) << "the next action waits again";
        EXPECT_TRUE(told.back().over);
        EXPECT_EQ(db->errorText(), WaitCancelledText);
    }
    WriterQueue::setWaitHook(before);
    outside->exec("ROLLBACK");
    const UserAction after;
    EXPECT_EQ(parent->recordCount(), 1);
}

// While the wait box runs the windows' events inside a statement's wait for
// a lock (a paint, a timer), the table engine's statements of the same
// connection prepared before (a cached count, a fetch, a walk, an insert;
// here of a work table no lock holds) are refused rather than stepped inside
// SQLite's busy handler. Each fails as a read or write the connection is told
// of, never as no rows, and the first statement's wait goes on: it takes its
// lock once the other program lets go.
TEST_F(WriteLocksTest, AStatementSteppedInsideALockWaitIsRefusedAndTheWaitGoesOn)
{
    addTally();
    auto db = station(OpenMode::Existing, 5000);
    ErrorManager errors(port_);
    DataContext ctx(*db, errors, WorkTables::Shared);
    auto parent = ctx.access<TST01A>();
    auto work = ctx.access<TST05A>();
    work->clear();
    ASSERT_EQ(work->tryInsert(), 0);
    // Each statement prepared and kept before the wait.
    ASSERT_EQ(work->recordCount(), 1);
    work->clear();
    work.rec().ID = 1;
    ASSERT_EQ(work->fetch(TSTE::IDK), 0);
    work->setOrder(TSTE::IDK);
    ASSERT_EQ(work->next(), 0);

    auto outside = station();
    ASSERT_EQ(outside->exec("BEGIN EXCLUSIVE"), 0);
    struct Inside {
        const char* what;
        int rc;
    };
    std::vector<Inside> inside;
    std::string told;
    int waits = 0;
    const WriterWaitHook before = WriterQueue::setWaitHook([&](const WriterWait& w) {
        if (w.over) return WaitAnswer::Wait;
        if (++waits == 1) {
            inside.push_back({"count", work->recordCount() < 0 ? ErrorCode::DataError : 0});
            work->clear();
            work.rec().ID = 1;
            inside.push_back({"fetch", work->fetch(TSTE::IDK)});
            work->setOrder(TSTE::IDK);
            inside.push_back({"walk", work->next()});
            work->clear();
            inside.push_back({"insert", work->tryInsert()});
            if (const FailedRead* read = db->unansweredRead()) told = read->text;
        } else if (waits == 2) {
            outside->exec("ROLLBACK");
        }
        return WaitAnswer::Wait;
    });
    {
        const UserAction action;
        EXPECT_EQ(parent->recordCount(), 1) << "the first statement's wait went on to its lock";
        db->answerFailedRead();
    }
    WriterQueue::setWaitHook(before);
    EXPECT_GE(waits, 2);
    ASSERT_EQ(inside.size(), 4u);
    // A read refused is a failure, never the end of the table or no record.
    for (const Inside& i : inside)
        EXPECT_EQ(i.rc, std::string_view(i.what) == "insert" ? ErrorCode::IsLocked : ErrorCode::DataError)
            << i.what << " inside the wait";
    EXPECT_EQ(told, StepRefusedInWaitText);
    const UserAction after;
    EXPECT_EQ(work->recordCount(), 1) << "nothing was written inside the wait";
}

// A connection opened while another program holds the data file locked is
// refused naming the data file and its read, not the program file attached
// after it.
TEST_F(WriteLocksTest, AConnectionRefusedOverALockedDataFileNamesThatFile)
{
    auto outside = station();
    ASSERT_EQ(outside->exec("BEGIN EXCLUSIVE"), 0);
    std::string error;
    EXPECT_FALSE(Database::open(paths_, OpenMode::Existing, &error));
    outside->exec("ROLLBACK");
    EXPECT_EQ(error, "cannot read " + paths_.data.string() + ": database is locked");
}

// A write outside any scope is a transaction of its own that waits its turn
// behind the writers queued before it, rather than slip past them; a work
// table's write waits for nobody.
TEST_F(WriteLocksTest, AWriteOutsideAScopeTakesItsPlaceInTheQueue)
{
    addTally();
    WriterQueue ahead(Database::queueFile(paths_));
    ASSERT_EQ(ahead.enter(), WriterQueue::Turn::Ours);
    auto db = station(OpenMode::Existing, 300);
    ErrorManager errors(port_);
    DataContext ctx(*db, errors);
    auto child = ctx.access<TST02A>();
    child->clear();
    child.rec().NUMB = 0;
    child.rec().SEQ = 1;
    EXPECT_EQ(child->tryInsert(), ErrorCode::IsLocked) << "the write went past the writer ahead of it";
    EXPECT_EQ(ErrorManager::lastError().text, "database is locked");
    auto work = ctx.access<TST05A>();
    work->clear();
    EXPECT_EQ(work->tryInsert(), 0);

    ahead.leave();
    EXPECT_EQ(child->tryInsert(), 0);
    child.rec().AMOUNT = 5;
    EXPECT_EQ(child->tryUpdate(), 0);
    EXPECT_EQ(single(*db, "SELECT AMOUNT FROM TST02A"), 5);
    ASSERT_EQ(ahead.enter(), WriterQueue::Turn::Ours);
    EXPECT_EQ(child->remove(), ErrorCode::IsLocked);
    ahead.leave();
    EXPECT_EQ(child->remove(), 0);
    EXPECT_EQ(single(*db, "SELECT COUNT(*) FROM TST02A"), 0);
    EXPECT_EQ(db->transactionDepth(), 0);
}

// Four processes post back to back with the program's five-second limit,
// each posting followed by a single write outside any scope: none is
// refused, no count is lost and no number is given twice.
TEST_F(WriteLocksTest, FourProcessesPostingBackToBackAreServedInTurn)
{
    constexpr int kProcesses = 4;
    constexpr int kPostings = 1000;
    addTally();
    pid_t children[kProcesses];
    for (int p = 0; p < kProcesses; ++p) {
        children[p] = ::fork();
        ASSERT_GE(children[p], 0);
        if (children[p] == 0) {
            auto db = station(OpenMode::Existing, 5000);
            if (!db) ::_exit(100);
            ScriptedUserPort port;
            ErrorManager errors(port);
            DataContext ctx(*db, errors);
            auto single = ctx.access<TST02A>();
            int failed = 0;
            for (int i = 0; i < kPostings; ++i) {
                failed += post(ctx) != 0;
                single->clear();
                single.rec().NUMB = static_cast<std::uint32_t>(p);
                single.rec().SEQ = static_cast<std::uint16_t>(i);
                failed += single->tryInsert() != 0;
            }
            ::_exit(failed > 99 ? 99 : failed);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "writes refused in one process";
    }
    auto db = station();
    EXPECT_EQ(single(*db, "SELECT GRID_1_1 FROM TST01A WHERE NUMB = 0"), kProcesses * kPostings);
    EXPECT_EQ(single(*db, "SELECT COUNT(*) FROM TST01A"), kProcesses * kPostings + 1);
    EXPECT_EQ(single(*db, "SELECT MAX(NUMB) FROM TST01A"), kProcesses * kPostings);
    EXPECT_EQ(single(*db, "SELECT COUNT(*) FROM TST02A"), kProcesses * kPostings);
}

// A scope locks the program folder's database only once it writes there:
// one that reads program tables and writes the data set alone commits it
// on its own, without a super-journal and with fewer syncs; one that
// writes both makes the super-journal that commits them together.
TEST_F(WriteLocksTest, OnlyAScopeThatWritesTheProgramDatabaseCommitsThroughASuperJournal)
{
    addTally();
    SyncWatch watch;
    auto db = station();
    ErrorManager errors(port_);
    DataContext ctx(*db, errors);
    auto groups = ctx.access<TST04A>();
    groups->clear();
    groups.rec().GRPCODE = "G0";
    ASSERT_EQ(groups->tryInsert(), 0);

    watch.reset();
    {
        WriteScope scope(ctx);
        ASSERT_TRUE(scope.started());
        groups->clear();
        groups.rec().GRPCODE = "G0";
        ASSERT_EQ(groups->fetch(TSTD::GRPCODEK), 0);
        auto parent = ctx.access<TST01A>();
        parent->clear();
        parent.rec().NUMB = 0;
        ASSERT_EQ(parent->fetch(TSTA::NUMBK), 0);
        parent.rec().GRID[0][0] = 1;
        ASSERT_EQ(parent->tryUpdate(), 0);
        ASSERT_EQ(scope.commit(), 0);
    }
    EXPECT_EQ(watch.superJournals(), 0);
    const int dataSetAlone = watch.syncs();

    watch.reset();
    {
        WriteScope scope(ctx);
        ASSERT_TRUE(scope.started());
        EXPECT_EQ(post(ctx), 0);   // nested: the data set
        groups->clear();
        groups.rec().GRPCODE = "G1";
        ASSERT_EQ(groups->tryInsert(), 0);
        ASSERT_EQ(scope.commit(), 0);
    }
    EXPECT_EQ(watch.superJournals(), 1);
    EXPECT_LT(dataSetAlone, watch.syncs());
    EXPECT_EQ(single(*db, "SELECT COUNT(*) FROM prg.TST04A"), 2);
    EXPECT_EQ(single(*db, "SELECT GRID_1_1 FROM TST01A WHERE NUMB = 0"), 2);
}

// Writers killed at any moment of their scopes, over and over: a scope that
// wrote the data set alone and one that wrote both databases are each found
// whole or not at all by the next station to open the data set.
TEST_F(WriteLocksTest, AScopeKilledAnywhereLeavesAllOrNothing)
{
    addTally();
    // Each scope adds a parent and counts it on the tally; every second one
    // also adds a program folder's group of the same number.
    const auto writeForEver = [&] {
        auto db = station(OpenMode::Existing, 5000);
        if (!db) ::_exit(100);
        ScriptedUserPort port;
        ErrorManager errors(port);
        DataContext ctx(*db, errors);
        for (;;) {
            WriteScope scope(ctx);
            const auto highest = ctx.db().query("SELECT MAX(NUMB) FROM TST01A");
            const auto n = std::get<std::int64_t>(highest->front().front()) + 1;
            auto parent = ctx.access<TST01A>();
            parent->clear();
            parent.rec().NUMB = static_cast<std::uint32_t>(n);
            parent.rec().CODE = "N" + std::to_string(n);
            parent.rec().KIND = "A";
            if (parent->tryInsert() != 0) ::_exit(101);
            if (n % 2 == 0) {
                auto group = ctx.access<TST04A>();
                group->clear();
                char code[8];
                std::snprintf(code, sizeof code, "%04x", static_cast<unsigned>(n / 2) & 0xffffu);
                group.rec().GRPCODE = code;
                group.rec().OWNER = static_cast<std::uint32_t>(n);
                if (group->tryInsert() != 0) ::_exit(102);
            }
            parent->clear();
            parent.rec().NUMB = 0;
            if (parent->fetch(TSTA::NUMBK) != 0) ::_exit(103);
            parent.rec().GRID[0][0] = static_cast<std::uint16_t>(parent.rec().GRID[0][0] + 1);
            if (parent->tryUpdate() != 0 || scope.commit() != 0) ::_exit(104);
        }
    };
    std::mt19937 random(48);
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) writeForEver();
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + random() % 120));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << WEXITSTATUS(status);

        auto db = station();
        const std::int64_t parents = single(*db, "SELECT MAX(NUMB) FROM TST01A");
        EXPECT_EQ(single(*db, "SELECT COUNT(*) FROM TST01A"), parents + 1) << "round " << round;
        EXPECT_EQ(single(*db, "SELECT GRID_1_1 FROM TST01A WHERE NUMB = 0"), parents) << "round " << round;
        EXPECT_EQ(single(*db, "SELECT COUNT(*) FROM prg.TST04A"), parents / 2) << "round " << round;
        EXPECT_EQ(single(*db, "SELECT COALESCE(MAX(OWNER), 0) FROM prg.TST04A"), parents - parents % 2)
            << "round " << round;
    }
    auto db = station();
    EXPECT_GT(single(*db, "SELECT MAX(NUMB) FROM TST01A"), 12) << "the writers were killed before they wrote";
}

// Writers that lock the two databases in opposite orders, one of them
// writing another data set of the same program folder, all in one queue:
// none waits on the other for ever and none is refused.
TEST_F(WriteLocksTest, WritersLockingTheTwoDatabasesInEitherOrderAreServedInTurn)
{
    constexpr int kScopes = 300;
    addTally();
    DatabasePaths otherSet = paths_;
    otherSet.data = dir_.path() / "other.db";
    otherSet.work = dir_.path() / "otherwork.db";
    {
        auto other = Database::open(otherSet, OpenMode::CreateData);
        ASSERT_TRUE(other && other->createTables(testdict::allTables()));
    }
    const auto writer = [&](const DatabasePaths& paths, bool programFirst, int from) {
        const pid_t child = ::fork();
        if (child != 0) return child;
        DatabasePaths own = paths;
        own.work = dir_.path() / ("work-" + std::to_string(from) + ".db");
        auto db = Database::open(own, OpenMode::Existing);
        if (!db) ::_exit(100);
        db->setBusyTimeout(5000);
        ScriptedUserPort port;
        ErrorManager errors(port);
        DataContext ctx(*db, errors);
        int failed = 0;
        for (int i = 0; i < kScopes; ++i) {
            WriteScope scope(ctx);
            auto group = ctx.access<TST04A>();
            auto parent = ctx.access<TST01A>();
            const auto addGroup = [&] {
                group->clear();
                group.rec().GRPCODE = std::to_string(from + i);
                return group->tryInsert() == 0;
            };
            const auto addParent = [&] {
                parent->clear();
                parent.rec().NUMB = static_cast<std::uint32_t>(from + i);
                parent.rec().CODE = "P" + std::to_string(from + i);
                parent.rec().KIND = "B";
                return parent->tryInsert() == 0;
            };
            const bool done = programFirst ? addGroup() && addParent() : addParent() && addGroup();
            failed += !done || scope.commit() != 0;
        }
        ::_exit(failed > 99 ? 99 : failed);
    };
    const pid_t children[] = {writer(paths_, true, 1000), writer(paths_, false, 2000), writer(otherSet, true, 3000)};
    for (const pid_t child : children) {
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "scopes refused in one writer";
    }
    auto db = station();
    EXPECT_EQ(single(*db, "SELECT COUNT(*) FROM prg.TST04A"), 3 * kScopes);
    EXPECT_EQ(single(*db, "SELECT COUNT(*) FROM TST01A"), 2 * kScopes + 1);
}

// One process holds a work-only scope for longer than any writer waits for
// a lock, reading the data set all the while; four others post meanwhile.
// None is refused, none waits anywhere near the time the scope is held, and
// the scope reads what they posted. (How long they wait is the benchmark's
// to measure; the bound here only has to hold on a busy machine.)
TEST_F(WriteLocksTest, AWorkOnlyScopeHeldForSecondsKeepsNoPostingWaiting)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kPosters = 4;
    constexpr auto kHeld = std::chrono::milliseconds(6000);
    addTally();
    struct Outcome {
        int refused = 0;
        int postings = 0;
        double longestMs = 0;
        std::int64_t seen = 0;   // the holder: parents read in its last walk
        int committed = -1;
    };
    int results[2];
    int started[2];
    ASSERT_EQ(::pipe(results), 0);
    ASSERT_EQ(::pipe(started), 0);
    std::vector<pid_t> children;
    const auto fork = [&](const std::function<Outcome()>& work) {
        ++runs_;   // a work database of its own for each
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(results[0]);
            const Outcome outcome = work();
            const bool told = ::write(results[1], &outcome, sizeof outcome) == static_cast<ssize_t>(sizeof outcome);
            ::_exit(told ? 0 : 1);
        }
        children.push_back(child);
    };
    fork([&] {
        Outcome held;
        auto db = station(OpenMode::Existing, 5000);
        ScriptedUserPort port;
        ErrorManager errors(port);
        DataContext ctx(*db, errors, WorkTables::Shared);
        WriteScope work(ctx, Writes::WorkOnly);
        auto parents = ctx.access<TST01A>();
        auto row = ctx.access<TST05A>();
        parents->setOrder(TSTA::NUMBK);
        const bool began = work.started() && parents->next() == 0;
        const char go = began ? 1 : 0;
        if (::write(started[1], &go, 1) != 1 || !began) ::_exit(2);
        const auto until = Clock::now() + kHeld;
        while (Clock::now() < until) {
            held.seen = 0;
            parents->setOrder(TSTA::NUMBK);
            while (parents->next() == 0) ++held.seen;
            row->clear();
            if (row->tryInsert() != 0) ++held.refused;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        held.committed = work.commit();
        return held;
    });
    char go = 0;
    ASSERT_EQ(::read(started[0], &go, 1), 1);
    ASSERT_EQ(go, 1) << "the work-only scope did not begin";
    const auto until = Clock::now() + kHeld - std::chrono::milliseconds(1000);
    for (int p = 0; p < kPosters; ++p) {
        fork([&] {
            Outcome own;
            auto db = station(OpenMode::Existing, 5000);
            ScriptedUserPort port;
            ErrorManager errors(port);
            DataContext ctx(*db, errors);
            while (Clock::now() < until) {
                const auto start = Clock::now();
                own.refused += post(ctx) != 0;
                ++own.postings;
                own.longestMs = std::max(own.longestMs,
                                         std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return own;
        });
    }
    ::close(results[1]);
    std::vector<Outcome> outcomes;
    Outcome one;
    while (::read(results[0], &one, sizeof one) == static_cast<ssize_t>(sizeof one)) outcomes.push_back(one);
    ::close(results[0]);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_EQ(outcomes.size(), static_cast<std::size_t>(kPosters + 1));
    int postings = 0;
    for (const Outcome& o : outcomes) {
        if (o.committed >= 0) {
            EXPECT_EQ(o.committed, 0) << "the work-only scope could not commit";
            EXPECT_EQ(o.refused, 0) << "work rows refused";
            continue;
        }
        EXPECT_EQ(o.refused, 0) << "postings refused";
        EXPECT_LT(o.longestMs, 2500) << "a posting waited on the work-only scope";
        EXPECT_GT(o.postings, 0);
        postings += o.postings;
    }
    auto db = station();
    EXPECT_EQ(single(*db, "SELECT COUNT(*) FROM TST01A"), postings + 1);
    const auto holder = std::find_if(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.committed >= 0; });
    ASSERT_NE(holder, outcomes.end());
    EXPECT_EQ(holder->seen, postings + 1) << "the scope read a snapshot, not the data set as posted";
}

}  // namespace
}  // namespace vlk::test
