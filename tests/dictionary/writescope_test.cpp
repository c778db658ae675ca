// One user action, one transaction, nothing said inside it: the write scope
// on real databases, a second connection to the same files beside it.
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "enginetest.h"
#include "runtime/archive.h"
#include "runtime/csvfile.h"
#include "runtime/interchangefile.h"
#include "runtime/tablescan.h"
#include "runtime/textlinefile.h"
#include "runtime/useraction.h"
#include "runtime/writerqueue.h"
#include "runtime/writescope.h"
#include "support/refusedread.h"
#include "support/tempdir.h"
#include "support/transactionguard.h"
#include "testdict/generated/tables.h"

namespace vlk::test {
namespace {

using namespace vlk::testdict;

// Hands every message on to the scripted port after letting the test look
// at the moment it is shown.
class WatchedPort : public UserPort {
public:
    WatchedPort(ScriptedUserPort& inner, std::function<void()> onMessage)
        : inner_(inner), onMessage_(std::move(onMessage))
    {
    }
    void progressStart(std::string_view c, std::int64_t t) override { inner_.progressStart(c, t); }
    bool progressStep(std::int64_t d, std::string_view t) override { return inner_.progressStep(d, t); }
    void progressFinish() override { inner_.progressFinish(); }
    std::optional<std::filesystem::path> chooseFile(std::string_view c, const std::filesystem::path& s,
                                                    std::string_view f, bool w) override
    {
        return inner_.chooseFile(c, s, f, w);
    }
    std::optional<std::filesystem::path> chooseFolder(std::string_view c, const std::filesystem::path& s) override
    {
        return inner_.chooseFolder(c, s);
    }

protected:
    unsigned showMessage(std::string_view text, std::string_view caption, Icon icon, unsigned buttons,
                         unsigned defaultButton) override
    {
        onMessage_();
        return inner_.message(text, caption, icon, buttons, defaultButton);
    }

private:
    ScriptedUserPort& inner_;
    std::function<void()> onMessage_;
};

class WriteScopeTest : public EngineTest {
protected:
    // Another station on the same files; it does not wait for a lock.
    std::unique_ptr<Database> otherStation()
    {
        std::string error;
        auto other = openAnother(&error);
        EXPECT_TRUE(other) << error;
        if (other) other->setBusyTimeout(0);
        return other;
    }
    std::string parents() { return tableName(TST01A::decl()); }
    int addParent(DataContext& ctx, std::uint32_t numb, const std::string& code, bool tell = true)
    {
        auto p = ctx.access<TST01A>();
        p->clear();
        p.rec().NUMB = numb;
        p.rec().CODE = code;
        p.rec().KIND = "A";
        return tell ? p->insert() : p->tryInsert();
    }
    // A group code of TST04A, the table the failed reads below read.
    std::int64_t addGroup(const std::string& code)
    {
        auto g = ctx().access<TST04A>();
        g->clear();
        g.rec().GRPCODE = code;
        EXPECT_EQ(g->insert(), 0);
        return g->currentRowid();
    }
    // A read of TST04A that fails: its code.
    int failARead()
    {
        auto g = ctx().access<TST04A>();
        g->setOrder(TSTD::GRPCODEK);
        return g->next();
    }
};

TEST_F(WriteScopeTest, ADuplicateKeyIsToldAfterTheRollbackWhileOthersCanWrite)
{
    ASSERT_EQ(addParent(ctx(), 1, "ONE"), 0);
    auto other = otherStation();
    ASSERT_TRUE(other);
    ScriptedUserPort otherPort;
    ErrorManager otherErrors(otherPort);
    DataContext otherCtx(*other, otherErrors);

    int openWhenShown = -1;
    int otherWrote = -1;
    WatchedPort watched(port_, [&] {
        openWhenShown = openTransactions();
        otherWrote = addParent(otherCtx, 2, "TWO");
    });
    errors_.setPort(watched);
    {
        WriteScope action(ctx());
        ASSERT_TRUE(action.started());
        ASSERT_EQ(addParent(ctx(), 3, "THREE"), 0);
        EXPECT_EQ(addParent(ctx(), 4, "ONE"), ErrorCode::DuplicateKey);
        EXPECT_TRUE(port_.messages().empty()) << "shown while the tables were locked";
    }
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.lastMessage().caption, "Duplicate Key Error");
    EXPECT_EQ(port_.lastMessage().openTransactions, 0);
    EXPECT_EQ(openWhenShown, 0);
    EXPECT_EQ(otherWrote, 0) << "the other station had to wait";
    EXPECT_EQ(count(parents()), 2);   // ONE, and the other station's TWO; THREE went with the rollback
}

// The tests of two stations land the other station's save between a form's
// checks and its write scope: it runs once, before the next scope that writes
// the data set takes its turn, and never inside a scope of the work tables.
TEST_F(WriteScopeTest, AnotherStationsSaveLandsJustBeforeTheNextScopeThatWritesTheDataSet)
{
    auto other = otherStation();
    ASSERT_TRUE(other);
    ScriptedUserPort otherPort;
    ErrorManager otherErrors(otherPort);
    DataContext otherCtx(*other, otherErrors);

    int ran = 0;
    int openWhenRun = -1;
    ctx().db().beforeNextWrite([&] {
        ++ran;
        openWhenRun = ctx().db().transactionDepth();
        EXPECT_EQ(addParent(otherCtx, 2, "TWO"), 0);
    });
    {
        WriteScope work(ctx(), Writes::WorkOnly);
        ASSERT_TRUE(work.started());
        work.rollback();
    }
    EXPECT_EQ(ran, 0) << "a scope of the work tables only is no save";
    {
        WriteScope save(ctx());
        ASSERT_TRUE(save.started());
        EXPECT_EQ(ran, 1);
        EXPECT_EQ(count(parents()), 1) << "the other station's save is stored before the scope reads";
        ASSERT_EQ(addParent(ctx(), 3, "THREE"), 0);
        EXPECT_EQ(save.commit(), 0);
    }
    EXPECT_EQ(openWhenRun, 0);
    {
        WriteScope again(ctx());
        EXPECT_EQ(again.commit(), 0);
    }
    EXPECT_EQ(ran, 1) << "once only";
    EXPECT_EQ(count(parents()), 2);
}

TEST_F(WriteScopeTest, NoticesWaitForTheOutermostScopeAndComeInOrderOnTheirOwnPorts)
{
    ScriptedUserPort second;
    {
        WriteScope outer(ctx());
        port_.notify("first", "A");
        {
            WriteScope inner(ctx());
            second.notify("second", "B");
            ASSERT_EQ(inner.commit(), 0);
        }
        port_.message("third", "C", Icon::Warning, 0);
        EXPECT_TRUE(port_.messages().empty());
        EXPECT_TRUE(second.messages().empty());
        ASSERT_EQ(outer.commit(), 0);
    }
    ASSERT_EQ(port_.messages().size(), 2u);
    EXPECT_EQ(port_.messages()[0].text, "first");
    EXPECT_EQ(port_.messages()[1].text, "third");
    ASSERT_EQ(second.messages().size(), 1u);
    EXPECT_EQ(second.messages()[0].openTransactions, 0);
}

TEST_F(WriteScopeTest, AScopeOnAnotherConnectionOfTheThreadHoldsToo)
{
    auto other = otherStation();
    ASSERT_TRUE(other);
    {
        WriteScope work(*other);
        ASSERT_TRUE(work.started());
        port_.notify("held", "A");
        EXPECT_EQ(openTransactions(), 1);
    }
    EXPECT_EQ(openTransactions(), 0);
    ASSERT_EQ(port_.messages().size(), 1u);
}

TEST_F(WriteScopeTest, AQuestionInsideAScopeIsShownAtOnceAndTripsTheGuard)
{
    const std::uint64_t before = shownInsideTransaction();
    port_.answer(Button::No);
    {
        WriteScope action(ctx());
        EXPECT_FALSE(port_.askYesNo("Sure?", "Question"));
        ASSERT_EQ(port_.messages().size(), 1u);
        EXPECT_EQ(port_.lastMessage().openTransactions, 1);
    }
    EXPECT_EQ(shownInsideTransaction(), before + 1);
    // Tripped on purpose: this test must not fail the suite.
    forgiveMessagesInTransaction();
}

// A file or folder chosen inside a scope would keep the tables locked while
// the user looks: the port refuses it as cancelled, keeps the scripted
// answer, and the guard counts it; outside the scope the answer is taken.
TEST_F(WriteScopeTest, AChoiceInsideAScopeIsRefusedAndTripsTheGuard)
{
    const std::uint64_t before = windowsRefusedInsideTransaction();
    port_.answerFile(std::filesystem::path("/chosen.csv"));
    port_.answerFolder(std::filesystem::path("/chosen"));
    {
        WriteScope action(ctx());
        ASSERT_TRUE(action.started());
        EXPECT_EQ(port_.chooseFile("Import", "/", "CSV|*.csv", false), std::nullopt);
        EXPECT_EQ(port_.chooseFolder("Export", "/"), std::nullopt);
    }
    EXPECT_EQ(windowsRefusedInsideTransaction(), before + 2);
    EXPECT_EQ(port_.chooseFile("Import", "/", "CSV|*.csv", false), std::filesystem::path("/chosen.csv"));
    EXPECT_EQ(port_.chooseFolder("Export", "/"), std::filesystem::path("/chosen"));
    EXPECT_EQ(windowsRefusedInsideTransaction(), before + 2);
    // Tripped on purpose: this test must not fail the suite.
    forgiveWindowsInTransaction();
}

TEST_F(WriteScopeTest, ALockItCannotGetIsToldWithTheTextOfThatMoment)
{
    if (onServer()) GTEST_SKIP() << "a server's writers wait for the data set's lock however long it is held";
    // Another program holds the write lock (nothing of this thread's).
    auto other = otherStation();
    ASSERT_TRUE(other);
    ASSERT_EQ(other->exec("BEGIN IMMEDIATE"), 0);
    db().setBusyTimeout(0);
    WriteScope action(ctx());
    ASSERT_FALSE(action.started());
    // A statement that succeeds after the failed begin must not replace the reason.
    ASSERT_EQ(db().exec("SELECT 1"), 0);
    EXPECT_FALSE(action.reportUnlessStarted(errors_, "TST01A"));
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.lastMessage().caption, "Transaction cancelled");
    EXPECT_EQ(port_.lastMessage().text.rfind("Error: (", 0), 0u) << port_.lastMessage().text;
    EXPECT_NE(port_.lastMessage().text.find("locked) attempting to frame the transaction on TST01A."), std::string::npos)
        << port_.lastMessage().text;
    EXPECT_NE(action.commit(), 0);
}

TEST_F(WriteScopeTest, AFailedCommitKeepsTheReasonAndLeavesNothingWritten)
{
    if (onServer()) GTEST_SKIP() << "a server's readers hold nothing a commit waits for";
    ASSERT_EQ(addParent(ctx(), 1, "ONE"), 0);
    auto other = otherStation();
    ASSERT_TRUE(other);
    db().setBusyTimeout(0);
    WriteScope action(ctx());
    ASSERT_TRUE(action.started());
    ASSERT_EQ(addParent(ctx(), 2, "TWO"), 0);
    // A reader on the other station keeps the commit from taking its lock.
    ASSERT_EQ(other->exec("BEGIN"), 0);
    // A read inside a transaction keeps its shared lock until the transaction ends.
    ASSERT_TRUE(other->query("SELECT NUMB FROM TST01A"));
    EXPECT_NE(action.commit(), 0);
    EXPECT_NE(action.errorText().find("locked"), std::string::npos) << action.errorText();
    ASSERT_EQ(other->exec("COMMIT"), 0);
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(openTransactions(), 0);
    EXPECT_EQ(count(parents()), 1);
}

// The error handler may end the transaction under a scope (a rollback of
// the whole connection), or the scope is rolled back by its own hand: its
// commit then reports the failure and writes nothing, at the outermost level
// and at a savepoint alike.
TEST_F(WriteScopeTest, ACommitOfATransactionEndedBeforeItFails)
{
    ASSERT_EQ(ctx().access<TST01A>()->recordCount(), 0);   // the table made before any rollback
    struct Case {
        const char* what;
        bool nested;
        bool underIt;
        const char* reason;
    };
    const Case cases[] = {
        {"ended under it, outermost", false, true, "The transaction was ended before its commit"},
        {"ended under it, at a savepoint", true, true, "The transaction was ended before its commit"},
        {"rolled back, outermost", false, false, "The transaction was rolled back before its commit"},
        {"rolled back, at a savepoint", true, false, "The transaction was rolled back before its commit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::optional<WriteScope> outer;
            if (c.nested) outer.emplace(ctx());
            WriteScope action(ctx());
            ASSERT_TRUE(action.started());
            ASSERT_EQ(addParent(ctx(), 1, "ONE"), 0);
            if (c.underIt)
                db().rollback();
            else
                action.rollback();
            EXPECT_NE(action.commit(), 0);
            EXPECT_EQ(action.errorText(), c.reason);
            EXPECT_NE(action.commit(), 0) << "a second try";
            if (outer) {
                ASSERT_EQ(outer->commit(), 0);
            }
        }
        EXPECT_EQ(db().transactionDepth(), 0);
        EXPECT_EQ(count(parents()), 0);
    }
}

// Once its own transaction has ended, a scope is done with the connection:
// neither its commit, nor its rollback, nor its end touches the next
// transaction, begun at the same depth by someone else.
TEST_F(WriteScopeTest, AScopeWhoseTransactionEndedLeavesTheNextOneAlone)
{
    ASSERT_EQ(ctx().access<TST01A>()->recordCount(), 0);
    for (const char* end : {"commit", "rollback", "destructor"}) {
        SCOPED_TRACE(end);
        auto stale = std::make_unique<WriteScope>(ctx());
        ASSERT_TRUE(stale->started());
        ASSERT_EQ(addParent(ctx(), 1, "ONE"), 0);
        db().rollback();
        WriteScope next(ctx());
        ASSERT_TRUE(next.started());
        ASSERT_EQ(addParent(ctx(), 2, "TWO"), 0);
        if (std::string_view(end) == "commit") {
            EXPECT_NE(stale->commit(), 0);
        }
        if (std::string_view(end) == "rollback") stale->rollback();
        stale.reset();
        EXPECT_EQ(db().transactionDepth(), 1);
        ASSERT_EQ(next.commit(), 0);
        EXPECT_EQ(count(parents() + " WHERE \"NUMB\" = 2"), 1);
        EXPECT_EQ(count(parents() + " WHERE \"NUMB\" = 1"), 0);
        ASSERT_EQ(db().exec("DELETE FROM " + parents()), 0);
    }
}

// A scope on a connection whose thread holds the data set's lock through
// another connection would wait for itself for ever: it fails at once, and
// the next one begins once the other has ended.
TEST_F(WriteScopeTest, AScopeWhoseLockItsThreadHoldsElsewhereFailsAtOnce)
{
    auto first = otherStation();
    auto second = otherStation();
    ASSERT_TRUE(first && second);
    WriteScope held(*first);
    ASSERT_TRUE(held.started());
    WriteScope waiting(*second);
    EXPECT_FALSE(waiting.started());
    EXPECT_EQ(waiting.errorText(), "database is locked");
    held.rollback();
    WriteScope next(*second);
    EXPECT_TRUE(next.started()) << next.errorText();
}

// A writer waiting on the windows' thread for another station's action is
// told how long it has waited and who holds the turn (the login and station
// the other logged in with), as the writer queue tells it: it gets its turn
// when the other is done, or ends the wait and writes nothing.
TEST_F(WriteScopeTest, AWaitForAnotherStationIsToldAndMayBeEnded)
{
    if (!onServer()) GTEST_SKIP() << "the writer queue's wait on the data folder's store has tests of its own";
    ASSERT_EQ(ctx().access<TST01A>()->recordCount(), 0);   // the table made before any wait
    auto other = otherStation();
    ASSERT_TRUE(other);
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "ended" : "waited out");
        std::promise<void> holding;
        std::promise<void> release;
        std::thread station([&] {
            WriterQueue::setStation("BÖSS", "pc 1");
            WriteScope held(*other);
            holding.set_value();
            release.get_future().wait();
        });
        holding.get_future().wait();
        WriterQueue::setStation("CLERK", "pc2");
        std::vector<WriterWait> told;
        const WriterWaitHook before = WriterQueue::setWaitHook([&](const WriterWait& wait) {
            told.push_back(wait);
            if (!cancel && told.size() == 3) release.set_value();
            return cancel && told.size() == 3 ? WaitAnswer::Cancel : WaitAnswer::Wait;
        });
        {
            WriteScope waiting(ctx());
            EXPECT_EQ(waiting.started(), !cancel);
            EXPECT_EQ(waiting.cancelled(), cancel) << waiting.errorText();
            if (waiting.started()) {
                EXPECT_EQ(addParent(ctx(), 1, "ONE"), 0);
                EXPECT_EQ(waiting.commit(), 0);
            }
        }
        WriterQueue::setWaitHook(before);
        if (cancel) release.set_value();
        station.join();
        WriterQueue::setStation({}, {});
        ASSERT_GE(told.size(), 4u);
        EXPECT_EQ(told.front().login, "BÖSS");
        EXPECT_EQ(told.front().machine, "pc 1");
        EXPECT_GE(told.front().waited, WriterQueue::kFirstTold);
        EXPECT_TRUE(told.back().over);
        EXPECT_EQ(db().transactionDepth(), 0);
        EXPECT_EQ(count(parents()), cancel ? 0 : 1);
    }
    EXPECT_TRUE(port_.messages().empty());
}

// A connection to the server that is lost inside an action (the server
// stopped, the network gone) fails the action's next write as a data error
// saying so, not as a lock to wait out; the action is rolled back whole, its
// commit fails, and the next action begins on the connection made again.
TEST_F(WriteScopeTest, ALostConnectionFailsTheActionAsADataErrorAndLeavesNothingWritten)
{
    if (!onServer()) GTEST_SKIP() << "a connection to a server";
    ASSERT_EQ(addParent(ctx(), 1, "ONE"), 0);
    auto other = otherStation();
    ASSERT_TRUE(other);
    const auto pid = db().query("SELECT pg_backend_pid()");
    ASSERT_TRUE(pid && pid->size() == 1);
    {
        WriteScope action(ctx());
        ASSERT_TRUE(action.started());
        ASSERT_EQ(addParent(ctx(), 2, "TWO"), 0);
        ASSERT_TRUE(other->query("SELECT pg_terminate_backend($1)", {pid->front().front()}));
        EXPECT_EQ(addParent(ctx(), 3, "THREE"), ErrorCode::DataError);
        EXPECT_NE(ErrorManager::lastError().text.find("connection to the server was lost"), std::string::npos)
            << ErrorManager::lastError().text;
        EXPECT_NE(action.commit(), 0);
        EXPECT_NE(action.errorText().find("connection to the server was lost"), std::string::npos)
            << action.errorText();
    }
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(openTransactions(), 0);
    EXPECT_TRUE(WriteScope(ctx()).started()) << db().errorText();
    EXPECT_EQ(other->query("SELECT COUNT(*) FROM " + parents())->front().front(), SqlValue(std::int64_t{1}));
    // Told after the action, as every message is.
    EXPECT_EQ(port_.lastMessage().openTransactions, 0);
}

// A read of the table manager that fails is kept by its connection until it
// is answered: each commit of the user action is refused with it, a scope's
// and a single write's own alike, so that nothing is written on what the read
// left out, however its caller took the code. A record missing is no failure.
TEST_F(WriteScopeTest, AFailedReadRefusesTheCommitsOfItsActionUntilAnswered)
{
    const std::int64_t group = addGroup("G1");
    auto g = ctx().access<TST04A>();
    {
        g->clear();
        g.rec().GRPCODE = "G9";
        EXPECT_EQ(g->fetch(TSTD::GRPCODEK), ErrorCode::NoRecord);
        EXPECT_EQ(db().unansweredRead(), nullptr);
        WriteScope scope(ctx());
        ASSERT_EQ(addParent(ctx(), 1, "ONE"), 0);
        EXPECT_EQ(scope.commit(), 0);
    }
    const auto atG1 = [&] {
        g->clear();
        g.rec().GRPCODE = "G1";
    };
    struct Case {
        const char* what;
        std::function<int()> read;
    };
    const Case cases[] = {
        {"a walk's next", [&] { return failARead(); }},
        {"a walk's previous", [&] { g->setOrder(TSTD::GRPCODEK); return g->previous(); }},
        {"a range walk", [&] { atG1(); g->setRange(TSTD::GRPCODEK, 1); return g->next(); }},
        {"a fetch by key", [&] { atG1(); return g->fetch(TSTD::GRPCODEK); }},
        {"a fetch of a rowid", [&] { return g->fetchRowid(group); }},
        {"the first of each of values", [&] {
             return g->readFirstOfEach(TSTD::GRPCODEK.index, {SqlValue(std::string("G1"))}, g->record(),
                                       [](std::size_t) {});
         }},
    };
    std::uint32_t numb = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefusedRead refused(ctx(), TST04A::decl());
        ASSERT_TRUE(refused.made());
        int code = 0;
        {
            WriteScope scope(ctx());
            ASSERT_TRUE(scope.started());
            code = c.read();
            EXPECT_NE(code, 0);
            EXPECT_NE(code, ErrorCode::NoRecord);
            const FailedRead* read = db().unansweredRead();
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->table, &TST04A::decl());
            EXPECT_EQ(read->code, code);
            EXPECT_FALSE(read->text.empty());
            // On a server the failed statement has ended the transaction's
            // writes already; here the write itself goes through.
            ++numb;
            if (!onServer()) {
                EXPECT_EQ(addParent(ctx(), numb, "N" + std::to_string(numb), false), 0);
            }
            EXPECT_NE(scope.commit(), 0);
            EXPECT_EQ(scope.errorText(), read->text);
            ASSERT_NE(scope.failedRead(), nullptr);
            EXPECT_EQ(scope.failedRead()->table, &TST04A::decl());
        }
        EXPECT_EQ(db().transactionDepth(), 0);
        ++numb;
        EXPECT_EQ(addParent(ctx(), numb, "N" + std::to_string(numb), false), code) << "a single write's own";
        EXPECT_EQ(count(parents()), 1);
        refused.lift();
        EXPECT_EQ(db().unansweredRead(), nullptr);
    }
    EXPECT_EQ(addParent(ctx(), 2, "TWO"), 0);
    EXPECT_EQ(count(parents()), 2);
    EXPECT_TRUE(port_.messages().empty()) << port_.lastMessage().text;
}

// Every other read the engine makes for its caller tells its failure to the
// connection as a walk's does, and none passes it off as "none": a count (no
// records), the rowids of a key's values (none), the check for a duplicate
// (none), a pass over the table (its end), the compare with the stored record
// and the highest number an insert takes (0, so that the next would be 1).
// Each is made once as it reads, so that its statement is kept, and then with
// its table refused.
TEST_F(WriteScopeTest, EveryOtherReadOfTheEngineTellsItsFailureToTheConnection)
{
    const std::int64_t group = addGroup("G1");
    addGroup("G2");
    auto g = ctx().access<TST04A>();
    const vlk::RecordPtr asRead = vlk::makeRecord(TST04A::decl());
    ASSERT_EQ(g->readStored(group, asRead.get()), 0);
    auto numbered = ctx().access<TST05A>();
    const auto addNumbered = [&] {
        numbered->clear();
        return numbered->tryInsert();
    };
    ASSERT_EQ(addNumbered(), 0);
    ASSERT_EQ(addNumbered(), 0);
    numbered->clear();
    numbered.rec().ID = 1;
    ASSERT_EQ(numbered->fetch(TSTE::IDK), 0);
    ASSERT_EQ(numbered->remove(), 0);
    const auto told = [](bool failed, bool asStored) { return failed ? ErrorCode::DataError : asStored ? 0 : -1; };
    struct Case {
        const char* what;
        const TableDecl& table;
        std::function<int()> read;   // what its caller is told: 0 when it read what is stored
    };
    const Case cases[] = {
        {"a count of the records", TST04A::decl(), [&] {
             const std::int64_t n = g->recordCount();
             return told(n < 0, n == 2);
         }},
        {"the rowids of a key's values", TST04A::decl(), [&] {
             const auto rowids = g->rowidsWhere(TSTD::GRPCODEK.index, {SqlValue(std::string("G1"))});
             return told(!rowids, rowids && *rowids == std::vector<std::int64_t>{group});
         }},
        {"the check for a duplicate", TST04A::decl(), [&] {
             g->clear();
             g.rec().GRPCODE = "G1";
             return told(g->duplicateKey(0) < 0, true);
         }},
        {"a pass over the table", TST04A::decl(), [&] {
             const FieldId code[] = {TSTD::GRPCODE};
             int rows = 0;
             const int rc = scanTable(ctx(), TST04A::decl(), code, [&](const ScanRow&) { ++rows; });
             return rc != 0 ? rc : told(false, rows == 2);
         }},
        {"the compare with the stored record", TST04A::decl(),
         [&] { return g->unchangedSince(group, asRead.get(), false); }},
        {"the highest number an insert takes", TST05A::decl(), [&] { return addNumbered(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.read(), 0) << "as it reads";
        RefusedRead refused(ctx(), c.table);
        ASSERT_TRUE(refused.made());
        EXPECT_NE(c.read(), 0);
        const FailedRead* read = db().unansweredRead();
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->table, &c.table);
        EXPECT_FALSE(read->text.empty());
    }
    // The insert refused took no number: 1 was not given again.
    std::vector<std::int64_t> ids;
    const FieldId id[] = {TSTE::ID};
    ASSERT_EQ(scanTable(ctx(), TST05A::decl(), id, [&](const ScanRow& r) { ids.push_back(r.integer(0)); }), 0);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{2, 3}));
    EXPECT_TRUE(port_.messages().empty()) << port_.lastMessage().text;
}

// The first failure is the one kept, until it is answered; a failure holds
// back the user action it happened in and the actions within it, never the
// next one.
TEST_F(WriteScopeTest, AFailedReadIsTheFirstOfItsOwnUserAction)
{
    addGroup("G1");
    RefusedRead refusedGroups(ctx(), TST04A::decl());
    ASSERT_TRUE(refusedGroups.made());
    std::optional<UserAction> first(std::in_place);
    const int code = failARead();
    ASSERT_NE(db().unansweredRead(), nullptr);
    const std::string text = db().unansweredRead()->text;
    db().readFailed({&TST01A::decl(), ErrorCode::IsLocked, "what followed"});
    EXPECT_EQ(db().unansweredRead()->table, &TST04A::decl());
    EXPECT_EQ(db().unansweredRead()->code, code);
    EXPECT_EQ(db().unansweredRead()->text, text);
    {
        const UserAction within;
        ASSERT_NE(db().unansweredRead(), nullptr);
        WriteScope scope(ctx());
        EXPECT_NE(scope.commit(), 0);
    }
    first.reset();
    {
        const UserAction next;
        EXPECT_EQ(db().unansweredRead(), nullptr);
        WriteScope scope(ctx());
        ASSERT_EQ(addParent(ctx(), 1, "ONE"), 0);
        EXPECT_EQ(scope.commit(), 0);
        failARead();
        ASSERT_NE(db().unansweredRead(), nullptr);
        db().answerFailedRead();
        EXPECT_EQ(db().unansweredRead(), nullptr);
        WriteScope again(ctx());
        ASSERT_EQ(addParent(ctx(), 2, "TWO"), 0);
        EXPECT_EQ(again.commit(), 0);
    }
    EXPECT_EQ(count(parents()), 2);
}

// No file the action writes is put in place after one of its reads failed
// unanswered, whatever writes it: the target stays as it was, nothing of the
// new file is left behind, and the writer's error names the read. A file
// that found nothing to hold cannot say so either. Once the read is answered,
// and in the next action, the same write goes through; a failure on another
// thread, outside any action, holds back only that thread's files, and one
// of an action holds back those of a thread that joined it.
TEST_F(WriteScopeTest, AFailedReadKeepsEveryFileOfItsActionFromBeingPutInPlace)
{
    namespace fs = std::filesystem;
    addGroup("G1");
    const fs::path source = dir_.path() / "SOURCE.TXT";
    writeFile(source, "new");
    const fs::path packed = dir_.path() / "PACKED.ZIP";
    ASSERT_TRUE(writeZipArchive(packed, {{"OUT", source}}));
    struct Written {
        bool ok;
        std::string error;
    };
    struct Case {
        const char* what;
        const char* target;
        std::function<Written(const fs::path& folder)> write;
    };
    const auto archived = [](const ArchiveResult& r) { return Written{r.ok(), r.message}; };
    const Case cases[] = {
        {"a replacing file", "OUT", [](const fs::path& folder) {
             ReplacingFile f;
             const bool ok = f.open(folder / "OUT") && f.write("new") && f.commit();
             return Written{ok, f.error()};
         }},
        {"text lines", "OUT", [](const fs::path& folder) {
             TextLineWriter w;
             const bool ok = w.open(folder / "OUT") && w.writeLine("new") && w.commit();
             return Written{ok, w.error()};
         }},
        {"a comma-separated file", "OUT", [](const fs::path& folder) {
             CsvWriter w;
             const bool ok = w.open(folder / "OUT") && w.writeRecord({"new"}) && w.commit();
             return Written{ok, w.error()};
         }},
        {"one that found nothing", "OUT", [](const fs::path& folder) {
             CsvWriter w;
             const bool ok = w.open(folder / "OUT") && w.writeRecord({"heading"}) && w.dropEmpty();
             return Written{ok, w.error()};
         }},
        {"an export table", "OUT", [](const fs::path& folder) {
             InterchangeFile f;
             TST07A::Record line{};
             line.LINE = "new";
             const bool ok = f.open(TST07A::decl(), folder / "OUT", InterchangeFile::Mode::Write) == 0
                             && f.write(&line) == 0 && f.commit() == 0;
             return Written{ok, f.error()};
         }},
        {"a zip archive", "OUT.ZIP", [&](const fs::path& folder) {
             return archived(writeZipArchive(folder / "OUT.ZIP", {{"OUT", source}}));
         }},
        {"zip volumes", "OUT.ZIP.001", [&](const fs::path& folder) {
             std::vector<fs::path> volumes;
             return archived(writeZipVolumes(folder / "OUT.ZIP", {{"OUT", source}}, kVolumeSizeOneMegabyte, volumes));
         }},
        {"an extracted entry", "OUT", [&](const fs::path& folder) {
             return archived(extractArchive(packed, folder, {"OUT"}));
         }},
    };
    const auto filesIn = [](const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        return names;
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir_.path() / std::to_string(++n);
        fs::create_directory(folder);
        writeFile(folder / c.target, "old");
        RefusedRead refused(ctx(), TST04A::decl());
        ASSERT_TRUE(refused.made());
        {
            const UserAction action;
            ASSERT_NE(failARead(), 0);
            const std::string text = db().unansweredRead()->text;
            const Written w = c.write(folder);
            EXPECT_FALSE(w.ok);
            EXPECT_NE(w.error.find("TST04A could not be read: " + text), std::string::npos) << w.error;
            EXPECT_EQ(readFile(folder / c.target), "old");
            EXPECT_EQ(filesIn(folder), std::vector<std::string>{c.target});
        }
        {
            const UserAction next;
            EXPECT_TRUE(c.write(folder).ok) << "the next action";
        }
        {
            const UserAction action;
            ASSERT_NE(failARead(), 0);
            refused.lift();
            writeFile(folder / c.target, "old");
            const Written w = c.write(folder);
            EXPECT_TRUE(w.ok) << "once answered: " << w.error;
        }
    }
    {
        // Each thread outside any action (a compile's worker) has its own.
        std::string error;
        const std::unique_ptr<Database> own = openAnother(&error);
        ASSERT_TRUE(own) << error;
        const auto writeOnAThread = [&](const char* name, bool failARead) {
            bool ok = false;
            std::thread([&] {
                if (failARead) own->readFailed({&TST04A::decl(), ErrorCode::DataError, "the rows could not be read"});
                TextLineWriter w;
                ok = w.open(dir_.path() / name) && w.writeLine("new") && w.commit();
            }).join();
            return ok;
        };
        EXPECT_FALSE(writeOnAThread("FAILED", true));
        EXPECT_TRUE(writeOnAThread("OTHER", false)) << "another thread's failure";

        // A thread that joins an action (a window's work) has its failures.
        RefusedRead refused(ctx(), TST04A::decl());
        ASSERT_TRUE(refused.made());
        const UserAction action;
        ASSERT_NE(failARead(), 0);
        bool ok = true;
        std::thread([&, joined = UserAction::current()] {
            const UserAction within(joined);
            TextLineWriter w;
            ok = w.open(dir_.path() / "JOINED") && w.writeLine("new") && w.commit();
        }).join();
        EXPECT_FALSE(ok) << "the failure of the action it joined";
    }
}

}  // namespace
}  // namespace vlk::test
