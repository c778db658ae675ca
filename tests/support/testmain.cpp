// The main of every GoogleTest program: GoogleTest's own, plus the guard
// that fails a test in which a message was shown (or another window asked
// for) inside a transaction, and
// the test support's clean-up before the exit (testend.h).
#include <gtest/gtest.h>

#include "support/testend.h"
#include "support/transactionguard.h"

namespace {

class TransactionGuardListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        vlk::test::forgiveMessagesInTransaction();
        vlk::test::forgiveMessagesWithLineFeed();
        vlk::test::forgiveWindowsInTransaction();
        vlk::test::forgiveTouchedBeforeScope();
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        if (const std::uint64_t rose = vlk::test::takeMessagesInTransaction(); rose != 0)
            ADD_FAILURE() << vlk::test::messagesInTransactionFault(rose);
        if (const std::uint64_t rose = vlk::test::takeMessagesWithLineFeed(); rose != 0)
            ADD_FAILURE() << vlk::test::messagesWithLineFeedFault(rose);
        if (const std::uint64_t rose = vlk::test::takeWindowsInTransaction(); rose != 0)
            ADD_FAILURE() << vlk::test::windowsInTransactionFault(rose);
        if (const std::uint64_t rose = vlk::test::takeTouchedBeforeScope(); rose != 0)
            ADD_FAILURE() << vlk::test::touchedBeforeScopeFault(rose);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new TransactionGuardListener);
    const int failed = RUN_ALL_TESTS();
    vlk::test::endTests();
    return failed;
}
