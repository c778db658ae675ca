#include "common/errorhandler.h"

#include "dictionary/generated/GDERRLOG.h"
#include "dictionary/globals.h"
#include "flockfixture.h"
#include "runtime/database.h"
#include "runtime/writescope.h"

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

}  // namespace
}  // namespace vlk::test
