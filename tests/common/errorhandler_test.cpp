#include "common/errorhandler.h"

#include <functional>
#include <optional>

#include "common/numberingfailure.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDERRLOG.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/globals.h"
#include "common/flockfixture.h"
#include "runtime/database.h"
#include "runtime/decimal.h"
#include "runtime/storetable.h"
#include "runtime/tablemanager.h"
#include "runtime/useraction.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"
#include "support/newdataset.h"
#include "support/refusedread.h"
#include "support/refusedwrite.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using common::GLOBALERRORHANDLER;

class ErrorHandlerTest : public FlockTest {
protected:
    int logRows()
    {
        auto log = ctx().access<GDERRLOG>();
        log->setOrder(GDERR::LOGDATETIMEK);
        int n = 0;
        while (log->next() == 0) ++n;
        return n;
    }

    // A store's text of a failure as told: SQLite's exactly; a server's
    // begins with its message and goes on with where it met it.
    void expectTold(const std::string& told, const std::string& before, const std::string& cause,
                    const std::string& after = "")
    {
        if (!db().onServer()) {
            EXPECT_EQ(told, before + cause + after);
            return;
        }
        EXPECT_TRUE(told.starts_with(before + cause) && told.ends_with(after)) << told;
        EXPECT_EQ(told.find('\r', before.size()), after.empty() ? std::string::npos : told.size() - after.size())
            << told;
    }

    GDERR::Record lastLogRow()
    {
        auto log = ctx().access<GDERRLOG>();
        log->setOrder(GDERR::LOGDATETIMEK);
        GDERR::Record last;
        while (log->next() == 0) last = log.rec();
        return last;
    }
};

TEST_F(ErrorHandlerTest, CodeZeroDoesNothing)
{
    EXPECT_EQ(GLOBALERRORHANDLER(ctx(), "Proc", 1, 1, 0, "ADATA01A", "", "Unable to Read"), 0);
    EXPECT_EQ(logRows(), 0);
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(ErrorHandlerTest, WithoutHaltItLogsTellsAndReturnsTheCode)
{
    GBL.CURRENTLOGIN = "SUPERVISOR  ";
    const std::string longName(60, 'P');
    const std::string longText(200, 'x');
    EXPECT_EQ(GLOBALERRORHANDLER(ctx(), longName, 7, 0, -35, "ADATA01A", longText, "Unable to Read Animal record"),
              -35);
    const auto m = port_.messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].caption, "Fatal Data Access Error...");
    EXPECT_EQ(m[0].text, "Table: ADATA01A\rError: " + longText + "\rMessage: Unable to Read Animal record");
    EXPECT_EQ(m[1].caption, "Program Error...");
    EXPECT_EQ(m[1].text,
              "Terminated the program First...\rTry again and if the problem persists\r\r....... Contact the "
              "Supplier ........");

    auto log = ctx().access<GDERRLOG>();
    log->setOrder(GDERR::LOGDATETIMEK);
    ASSERT_EQ(log->next(), 0);
    EXPECT_EQ(log.rec().MODULE, std::string(45, 'P'));
    EXPECT_EQ(log.rec().ERROR_, std::string(128, 'x'));
    EXPECT_EQ(log.rec().POSITION, 7);
    EXPECT_EQ(log.rec().ERRCODE, -35);
    EXPECT_EQ(log.rec().SYSUSER, "SUPERVISOR");
    EXPECT_EQ(log->next(), ErrorCode::NoRecord);
    resetGlobals();
}

TEST_F(ErrorHandlerTest, HaltEndsTheProcedureWithItsTransactionRolledBackAndTheLogRowKept)
{
    WriteScope tx(db());
    addAnimal(1, "ZA1");
    addAnimal(2, "ZA2");
    EXPECT_THROW(GLOBALERRORHANDLER(ctx(), "UpdMasterRecords", 3, 1, 40, "ADATA01A", "Creates Duplicate Key",
                                    "Unable to Add Animal record"),
                 common::ProcedureHalted);
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_NE(tx.commit(), 0);   // ended by the handler: nothing of it can be committed
    auto a = ctx().access<ADATA01A>();
    a->setOrder(ADAMD::ANIMNUMBK);
    EXPECT_EQ(a->next(), ErrorCode::NoRecord);
    EXPECT_EQ(logRows(), 1);
    EXPECT_EQ(port_.messages().size(), 1u);   // the procedure ends; the program goes on

    // The next transaction starts normally.
    WriteScope again(db());
    EXPECT_TRUE(again.started());
}

// What escaped a procedure besides a halt is logged and told as its fatal
// error, with the exception's text, and ends the procedure as a halt.
TEST_F(ErrorHandlerTest, AnEscapedExceptionIsLoggedToldAndEndsTheProcedure)
{
    WriteScope tx(db());
    addAnimal(1, "ZA1");
    EXPECT_THROW(common::reportEscapedFailure(ctx(), "UpdMassStats", "map::at"), common::ProcedureHalted);
    EXPECT_EQ(db().transactionDepth(), 0);
    const GDERR::Record row = lastLogRow();
    EXPECT_EQ(row.MODULE, "UpdMassStats");
    EXPECT_EQ(row.ERROR_, "map::at");
    EXPECT_EQ(row.ERRCODE, ErrorCode::Unexpected);
    EXPECT_EQ(row.MESSAGE, "The procedure met an unexpected error");
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.lastMessage().caption, "Fatal Data Access Error...");
    EXPECT_EQ(port_.lastMessage().text, "Table: \rError: map::at\rMessage: The procedure met an unexpected error");
}

TEST_F(ErrorHandlerTest, AnErrorThatCannotBeLoggedEndsWithItsOwnTextAlone)
{
    // The log's own insert fails with a cause of its own: on SQLite a trigger
    // writes a table that is not there, on a server a trigger refuses it.
    std::optional<RefusedWrite> refused;
    if (db().onServer()) {
        refused.emplace(db(), "INSERT", "prg.GDERRLOG");
        ASSERT_TRUE(refused->made());
    } else {
        ASSERT_EQ(db().exec("CREATE TEMP TRIGGER refuse BEFORE INSERT ON prg.GDERRLOG "
                            "BEGIN INSERT INTO gone VALUES (1); END"),
                  0);
    }
    for (const std::uint8_t halt : {0, 1}) {
        port_.clear();
        try {
            GLOBALERRORHANDLER(ctx(), "Proc", 1, halt, 90, "ADATA01A", "Error", "Unable to Read");
            ADD_FAILURE() << "returned with halt " << int(halt);
        } catch (const common::ProcedureHalted& ended) {
            EXPECT_TRUE(ended.endShown());
            common::showTerminationText(port_, ended);   // adds nothing
        }
        ASSERT_EQ(port_.messages().size(), 1u) << int(halt);
        EXPECT_NE(port_.lastMessage().caption, "Fatal Data Access Error...");
        expectTold(port_.lastMessage().text, "Unable to Add Error Log Record:\r",
                   db().onServer() ? "ERROR:  refused" : "no such table: gone");
    }
    EXPECT_EQ(logRows(), 0);
}

// The connection to the server lost inside an action: the handler's row of
// that error reaches the error log through a new connection to the same
// server; where none can be made, the handler says plainly that the error
// could not be logged.
TEST_F(ErrorHandlerTest, AnErrorOverALostConnectionIsLoggedThroughANewOneOrToldAsUnlogged)
{
    if (!db().onServer()) GTEST_SKIP() << "a connection to a server";
    std::string error;
    const auto other = openDataSetAgain(db().paths(), &error);
    ASSERT_TRUE(other) << error;
    ErrorManager otherErrors(port_);
    DataContext otherCtx(*other, otherErrors);
    const std::string schema = sqlName(db().storeChoice().server.schema);
    for (const bool reachable : {true, false}) {
        SCOPED_TRACE(reachable ? "a new connection made" : "none can be made");
        port_.clear();
        // Each round on a connection of its own, which the round then loses.
        const auto lost = openDataSetAgain(db().paths(), &error);
        ASSERT_TRUE(lost) << error;
        DataContext lostCtx(*lost, errors_);
        const auto pid = lost->query("SELECT pg_backend_pid()");
        ASSERT_TRUE(pid && pid->size() == 1);
        WriteScope action(lostCtx);
        ASSERT_TRUE(action.started());
        ASSERT_TRUE(other->query("SELECT pg_terminate_backend($1)", {pid->front().front()}));
        if (!reachable) {
            ASSERT_EQ(other->exec("ALTER SCHEMA " + schema + " RENAME TO vlk_gone"), 0);
        }
        auto a = lostCtx.access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = 1;
        a.rec().IDENNUMB = "ZA1";
        const int rc = a->tryInsert();
        ASSERT_EQ(rc, ErrorCode::DataError);
        const std::string cause = common::readErrorText(lostCtx, rc);
        ASSERT_NE(cause.find("connection to the server was lost"), std::string::npos) << cause;
        try {
            GLOBALERRORHANDLER(lostCtx, "UpdMasterRecords", 4, 1, rc, "ADATA01A", cause, "Unable to Add Animal record");
            ADD_FAILURE() << "the handler returned";
        } catch (const common::ProcedureHalted& ended) {
            EXPECT_EQ(ended.endShown(), !reachable);
        }
        if (!reachable) {
            ASSERT_EQ(other->exec("ALTER SCHEMA vlk_gone RENAME TO " + schema), 0);
        }
        ASSERT_EQ(port_.messages().size(), 1u);
        if (reachable) {
            EXPECT_EQ(port_.lastMessage().caption, "Fatal Data Access Error...");
        } else {
            EXPECT_TRUE(port_.lastMessage().text.starts_with(
                "Unable to Add Error Log Record:\rthe connection to the server was lost and no new one could be made: "))
                << port_.lastMessage().text;
            EXPECT_NE(port_.lastMessage().text.find("does not exist"), std::string::npos) << port_.lastMessage().text;
        }
        auto log = otherCtx.access<GDERRLOG>();
        log->setOrder(GDERR::LOGDATETIMEK);
        int rows = 0;
        while (log->next() == 0) {
            ++rows;
            EXPECT_EQ(log.rec().MODULE, "UpdMasterRecords");
            EXPECT_EQ(log.rec().POSITION, 4);
            EXPECT_EQ(log.rec().ERRCODE, ErrorCode::DataError);
            EXPECT_EQ(log.rec().TABLE, "ADATA01A");
            EXPECT_NE(log.rec().ERROR_.find("connection to the server was lost"), std::string::npos);
        }
        EXPECT_EQ(rows, 1);   // the first round's
    }
}

// A server out of reach is told once in a user action: what the action does
// after the first failure (its window emptying a work table as it closes,
// another write) meets the same lost server and ends without a second box.
// A failure of another kind in the same action is still told, and the next
// action tells the lost server again.
TEST_F(ErrorHandlerTest, AServerOutOfReachIsToldOnceInAUserAction)
{
    if (!db().onServer()) GTEST_SKIP() << "a connection to a server";
    std::string error;
    const auto other = openDataSetAgain(db().paths(), &error);
    ASSERT_TRUE(other) << error;
    const std::string schema = sqlName(db().storeChoice().server.schema);
    const auto lost = openDataSetAgain(db().paths(), &error);
    ASSERT_TRUE(lost) << error;
    DataContext lostCtx(*lost, errors_);
    DataContext* lostCtxNow = &lostCtx;
    const auto pid = lost->query("SELECT pg_backend_pid()");
    ASSERT_TRUE(pid && pid->size() == 1);
    ASSERT_TRUE(other->query("SELECT pg_terminate_backend($1)", {pid->front().front()}));
    ASSERT_EQ(other->exec("ALTER SCHEMA " + schema + " RENAME TO vlk_gone"), 0);
    bool renamed = true;
    const auto reachable = [&] {
        if (renamed) {
            ASSERT_EQ(other->exec("ALTER SCHEMA vlk_gone RENAME TO " + schema), 0);
        }
        renamed = false;
    };
    // Each call as the handler ends a procedure: the boxes it showed.
    const auto fail = [&](std::string_view procedure, std::uint16_t step) {
        const std::size_t before = port_.messages().size();
        try {
            GLOBALERRORHANDLER(*lostCtxNow, procedure, step, 1, ErrorCode::DataError, "WRKTAB02",
                               "the connection to the server was lost", "Unable to Delete Work Table record");
            ADD_FAILURE() << "the handler returned";
        } catch (const common::ProcedureHalted&) {
        }
        const auto all = port_.messages();
        return std::vector<ScriptedUserPort::Entry>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    };
    const std::string unlogged = "Unable to Add Error Log Record:\rthe connection to the server was lost and no new "
                                 "one could be made: ";
    {
        const UserAction post("BrwGrowthBatch");
        const auto first = fail("BrwGrowthBatch", 3);
        ASSERT_EQ(first.size(), 1u);
        EXPECT_TRUE(first[0].text.starts_with(unlogged)) << first[0].text;
        EXPECT_EQ(first[0].icon, Icon::Exclamation);
        {
            const UserAction closing("BrwGrowthBatch");   // the window's close, inside the halt
            EXPECT_TRUE(fail("EmptyWorkTable (BrwGrowthBatch)", 2).empty());
        }
        EXPECT_TRUE(fail("BrwGrowthBatch", 4).empty());
        // The server back within the action: its next failure is logged and told.
        reachable();
        const auto then = fail("BrwGrowthBatch", 5);
        ASSERT_EQ(then.size(), 1u);
        EXPECT_EQ(then[0].caption, "Fatal Data Access Error...");
    }
    // The next action, on a connection lost as the first was.
    const auto again = openDataSetAgain(db().paths(), &error);
    ASSERT_TRUE(again) << error;
    DataContext againCtx(*again, errors_);
    const auto pidAgain = again->query("SELECT pg_backend_pid()");
    ASSERT_TRUE(pidAgain && pidAgain->size() == 1);
    ASSERT_TRUE(other->query("SELECT pg_terminate_backend($1)", {pidAgain->front().front()}));
    ASSERT_EQ(other->exec("ALTER SCHEMA " + schema + " RENAME TO vlk_gone"), 0);
    renamed = true;
    lostCtxNow = &againCtx;
    {
        const UserAction next("BrwGrowthBatch");
        const auto told = fail("BrwGrowthBatch", 3);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_TRUE(told[0].text.starts_with(unlogged)) << told[0].text;
    }
    reachable();
}

TEST_F(ErrorHandlerTest, TheLogNamesTheTableNeverTheAliasReadThrough)
{
    const struct {
        const char* given;
        const char* logged;
    } cases[] = {
        {"ZADATA01AZ", "ADATA01A"},
        {"gdscde99", "GDATA02A"},   // as the dictionary finds labels, without regard to case
        {"WRK09TAB", "WRKTAB09"},
        {"ADREP04A", "ADREP04A"},
        {"HDATA04A, HDATA04B", "HDATA04A, HDATA04B"},   // no one table: as written
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GLOBALERRORHANDLER(ctx(), "Proc", 1, 0, 90, c.given, "Error", "Message"), 90);
        EXPECT_EQ(lastLogRow().TABLE, c.logged) << c.given;
        EXPECT_EQ(port_.messages().at(port_.messages().size() - 2).text,
                  std::string("Table: ") + c.logged + "\rError: Error\rMessage: Message");
    }
}

// Every cause of a failed read has one text, the same wherever it is met.
TEST_F(ErrorHandlerTest, AFailedReadEndsTheProcedureWithTheTextOfItsCause)
{
    addAnimal(1, "ZA1");
    auto animal = ctx().access<ZADATA01AZ>();
    auto other = openDataSetAgain(db().paths());
    ASSERT_TRUE(other);
    db().setBusyTimeout(50);

    // Each case makes a real read of the animal fail and gives its code.
    const struct Case {
        const char* cause;
        std::function<int()> failedRead;
        int code;
        std::string text;
    } cases[] = {
        {"not found",
         [&] {
             animal.rec().ANIMNUMB = 2;
             return animal->fetch(ADAMDZ::ANIMNUMBK);
         },
         ErrorCode::NoRecord, "Record Not Found"},
        {"locked",
         [&] {
             // Another user holds the data set while it writes.
             EXPECT_EQ(other->exec("BEGIN EXCLUSIVE"), 0);
             animal.rec().ANIMNUMB = 1;
             const int rc = animal->fetch(ADAMDZ::ANIMNUMBK);
             other->exec("ROLLBACK");
             return rc;
         },
         ErrorCode::IsLocked, "Record Is Already Locked"},
        {"other",
         [&] {
             EXPECT_EQ(other->exec("DROP TABLE " + other->storeTable(ADATA01A::decl()).qualifiedName()), 0);
             animal.rec().ANIMNUMB = 1;
             return animal->fetch(ADAMDZ::ANIMNUMBK);
         },
         ErrorCode::DataError,
         db().onServer() ? "ERROR:  relation \"" + db().storeChoice().server.schema + ".ADATA01A\" does not exist"
                         : "no such table: main.ADATA01A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        // A read on a server never waits for another connection's writes.
        if (db().onServer() && c.code == ErrorCode::IsLocked) continue;
        const int rc = c.failedRead();
        ASSERT_EQ(rc, c.code);
        EXPECT_THROW(
            common::haltOnFailedRead(animal.manager(), "CalcADA", 1, rc, "Unable to Read Master Animal record"),
            common::ProcedureHalted);
        const GDERR::Record row = lastLogRow();
        EXPECT_EQ(row.MODULE, "CalcADA");
        EXPECT_EQ(row.ERRCODE, c.code);
        EXPECT_EQ(row.TABLE, "ADATA01A");
        expectTold(row.ERROR_, "", c.text);
        EXPECT_EQ(port_.lastMessage().caption, "Fatal Data Access Error...");
        expectTold(port_.lastMessage().text, "Table: ADATA01A\rError: ", c.text,
                   "\rMessage: Unable to Read Master Animal record");
    }
}

// A write refused for its duplicate key is told with the key it would have
// doubled, in the box and the log alike, never the database's empty text.
// A loop that took a failed read for the end of its table goes on to write:
// its action's commit is refused, and commitOrHalt ends the procedure naming
// the read (its table, code and text), nothing written. The handler's end
// answers for the read, so the next action's commit goes through.
TEST_F(ErrorHandlerTest, ACommitAfterAFailedReadEndsTheProcedureWithTheRead)
{
    addAnimal(1, "ZA1");
    const auto addCode = [&](std::uint16_t number) {
        auto u = ctx().access<GUSER01A>();
        u->clear();
        u.rec().UCNUMBER = number;
        u.rec().CATEGORY = "WIA";
        u.rec().USERCODE = "K" + std::to_string(number);
        return u->tryInsert();
    };
    std::string cause;
    {
        RefusedRead refused(ctx(), ADATA01A::decl());
        ASSERT_TRUE(refused.made());
        auto animal = ctx().access<ZADATA01AZ>();
        animal->setOrder(ADAMDZ::ANIMNUMBK);
        int animals = 0;
        while (animal->next() == 0) ++animals;
        EXPECT_EQ(animals, 0);
        cause = db().errorText();
        WriteScope scope(ctx());
        ASSERT_EQ(addCode(901), 0);
        EXPECT_THROW(common::commitOrHalt(scope, ctx(), "CalcADA", 3, "GUSER01A"), common::ProcedureHalted);
        EXPECT_EQ(db().unansweredRead(), nullptr);
    }
    const GDERR::Record row = lastLogRow();
    EXPECT_EQ(row.MODULE, "CalcADA");
    EXPECT_EQ(row.POSITION, 3);
    EXPECT_EQ(row.ERRCODE, ErrorCode::DataError);
    EXPECT_EQ(row.TABLE, "ADATA01A");
    const std::string logged(clip(row.ERROR_));
    EXPECT_FALSE(logged.empty());
    EXPECT_TRUE(cause.starts_with(logged.substr(0, 20))) << logged << " / " << cause;
    // A read failed, not the commit: the message says so.
    EXPECT_EQ(row.MESSAGE, "Unable to Read Relevant Table(s)");
    auto code = ctx().access<GUSER01A>();
    code->clear();
    code.rec().UCNUMBER = 901;
    EXPECT_EQ(code->fetch(GUUCD::UCNUMBERK), ErrorCode::NoRecord);

    WriteScope next(ctx());
    ASSERT_EQ(addCode(902), 0);
    common::commitOrHalt(next, ctx(), "CalcADA", 3, "GUSER01A");
}

// What an action says after one of its reads failed unanswered stands on
// what the read left out ("There is not any ... that Qualify", a question
// over a count it could not make): the read's failure is said instead,
// through the one failure path, logged under the action's procedure, and the
// action ends. Outside any action (a test's own reads, a list read as it is
// drawn) the message is shown as it is; once the read is answered, too.
TEST_F(ErrorHandlerTest, AMessageAfterAnUnansweredReadOfItsActionSaysTheReadAndEndsTheAction)
{
    addAnimal(1, "ZA1");
    const auto countAnimals = [&] { return ctx().access<ADATA01A>()->recordCount(); };
    const std::string nothing = "There is not any Animals that Qualify";
    for (const bool question : {false, true}) {
        SCOPED_TRACE(question ? "a question" : "a notice");
        port_.clear();
        {
            const UserAction action("RegisterServices");
            RefusedRead refused(ctx(), ADATA01A::decl());
            ASSERT_TRUE(refused.made());
            ASSERT_LT(countAnimals(), 0);
            const std::string cause = db().unansweredRead()->text;
            if (question) {
                EXPECT_THROW(port_.askYesNo("Remove all the animals?", "Question"), common::ProcedureHalted);
            } else {
                EXPECT_THROW(port_.notify(nothing, "Warning", Icon::Warning), common::ProcedureHalted);
            }
            EXPECT_EQ(db().unansweredRead(), nullptr);
            ASSERT_EQ(port_.messages().size(), 1u);
            EXPECT_EQ(port_.lastMessage().caption, "Fatal Data Access Error...");
            EXPECT_EQ(port_.lastMessage().text,
                      "Table: ADATA01A\rError: " + cause + "\rMessage: Unable to Read Relevant Table(s)");
            const GDERR::Record row = lastLogRow();
            EXPECT_EQ(row.MODULE, "RegisterServices");
            EXPECT_EQ(row.TABLE, "ADATA01A");
            EXPECT_EQ(row.MESSAGE, "Unable to Read Relevant Table(s)");
        }
    }
    port_.clear();
    {
        RefusedRead refused(ctx(), ADATA01A::decl());
        ASSERT_LT(countAnimals(), 0);
        port_.notify(nothing, "Warning", Icon::Warning);
        const UserAction action("RegisterServices");
        ASSERT_LT(countAnimals(), 0);
        db().answerFailedRead();
        port_.notify(nothing, "Warning", Icon::Warning);
    }
    ASSERT_EQ(port_.messages().size(), 2u);
    EXPECT_EQ(port_.messages()[0].text, nothing);
    EXPECT_EQ(port_.messages()[1].text, nothing);
}

TEST_F(ErrorHandlerTest, ARefusedDuplicateEndsWithTheTextOfItsKey)
{
    addAnimal(1, "ZA1");
    auto animal = ctx().access<ADATA01A>();
    animal->clear();
    animal.rec().ANIMNUMB = 1;
    animal.rec().IDENNUMB = "ZA1-AGAIN";
    const int rc = animal->tryInsert();
    ASSERT_EQ(rc, ErrorCode::DuplicateKey);
    EXPECT_THROW(common::haltOnFailure(ctx(), rc, "UpdMasterRecords", 4, "ADATA01A", "Unable to Add Animal record"),
                 common::ProcedureHalted);
    const std::string told = lastLogRow().ERROR_;
    EXPECT_TRUE(told.starts_with("Adding this record creates a duplicate entry for the key: ")) << told;
    EXPECT_GT(told.size(), std::string("Adding this record creates a duplicate entry for the key: ").size());
    EXPECT_EQ(port_.lastMessage().caption, "Fatal Data Access Error...");
    EXPECT_EQ(port_.lastMessage().text, "Table: ADATA01A\rError: " + told + "\rMessage: Unable to Add Animal record");
}

// A value its field cannot hold is refused by the table manager, not the
// database: its text is the manager's, never the database's "not an error".
TEST_F(ErrorHandlerTest, AValueTooLargeForItsFieldEndsWithTheManagersText)
{
    addAnimal(1, "ZA1");
    auto animal = ctx().access<ADATA01A>();
    animal->clear();
    animal.rec().ANIMNUMB = 1;
    ASSERT_EQ(animal->fetch(ADAMD::ANIMNUMBK), 0);
    animal.rec().RANDVALUE = *Decimal::parse("10000000");
    const int rc = animal->tryUpdate();
    ASSERT_EQ(rc, ErrorCode::InvalidValue);
    EXPECT_THROW(common::haltOnFailure(ctx(), rc, "UpdMasterRecords", 5, "ADATA01A", "Unable to Update Animal record"),
                 common::ProcedureHalted);
    EXPECT_EQ(port_.lastMessage().text,
              "Table: ADATA01A\rError: The value of ADAMD:RANDVALUE is too large for the field"
              "\rMessage: Unable to Update Animal record");
}

TEST_F(ErrorHandlerTest, FetchOrHaltReadsTheRecordOrEndsWithACleanBuffer)
{
    addAnimal(1, "ZA1");
    auto animal = ctx().access<ZADATA01AD>();
    animal.rec().ANIMNUMB = 1;
    common::fetchOrHalt(animal.manager(), ADAMDD::ANIMNUMBK, "Proc", 1, "Unable to Read Master Animal Record");
    EXPECT_EQ(animal.rec().IDENNUMB, "ZA1");
    EXPECT_EQ(logRows(), 0);

    animal.rec().ANIMNUMB = 7;
    EXPECT_THROW(
        common::fetchOrHalt(animal.manager(), ADAMDD::ANIMNUMBK, "Proc", 3, "Unable to Read Master Animal Record"),
        common::ProcedureHalted);
    EXPECT_EQ(animal.rec().ANIMNUMB, 0u);
    EXPECT_EQ(animal.rec().IDENNUMB, "");
    const GDERR::Record row = lastLogRow();
    EXPECT_EQ(row.POSITION, 3);
    EXPECT_EQ(row.TABLE, "ADATA01A");
    EXPECT_EQ(row.ERROR_, "Record Not Found");
}

// A member numbered through the common builder: a failed read of its highest
// number ends its procedure at step 1; the log names the table read, never
// the alias the number was read through, and gives the member's own message.
TEST_F(ErrorHandlerTest, AFailedNumberReadEndsTheFormAndLogsTheTableRead)
{
    const FormMember member = common::numberedMember(GDATA02A::decl(), "UpdSystemCodes", GDSCDE99::decl(),
                                                     GDSCDZ::SCNUMBERK, GDSCD::SCNUMBER,
                                                     "Unable to read System Code Table");
    ASSERT_EQ(db().exec("DROP TABLE " + db().storeTable(GDATA02A::decl()).qualifiedName()), 0);

    EXPECT_THROW(nextNumber(ctx(), member), common::ProcedureHalted);
    const GDERR::Record row = lastLogRow();
    EXPECT_EQ(row.MODULE, "UpdSystemCodes");
    EXPECT_EQ(row.POSITION, 1);
    EXPECT_EQ(row.TABLE, "GDATA02A");
    EXPECT_EQ(row.MESSAGE, "Unable to read System Code Table");
    EXPECT_EQ(port_.lastMessage().caption, "Fatal Data Access Error...");
}

}  // namespace
}  // namespace vlk::test
