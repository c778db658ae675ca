/*
 * Answers yes or no, as 1 or 0, to the filter questions asked about one animal: live status,
 * flock, breed, lactation and gender. Only the status check needs the database, to turn a status
 * number into its code. The others just compare their arguments, so they are tested without a
 * fixture.
 */
#include "common/selection/selectionchecks.h"

#include "common/flockfixture.h"
#include "common/servicelog.h"

namespace vlk::test {
namespace {

using namespace vlk::common;

class SelectionChecksTest : public FlockTest {};

TEST_F(SelectionChecksTest, OnlyTheAliveInFlockStatusesAreLive)
{
    for (const char* status : {"000", "001", "002", "011", "012", "013", "014", "015", "016", "020", "888", "999"}) {
        const std::uint16_t n = codeNumber("CANC", status);
        ASSERT_NE(n, 0) << status;
        const std::string_view s = status;
        EXPECT_EQ(CheckLiveStatus(ctx(), n), s == "000" || s == "001" ? 1 : 0) << status;
    }
    EXPECT_EQ(CheckLiveStatus(ctx(), 0), 0);
    // A number that stands for no status is simply not live. The check neither warns nor logs, as
    // the two lines below confirm.
    EXPECT_EQ(CheckLiveStatus(ctx(), 60000), 0);
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_TRUE(loggedErrors(ctx()).empty());
}

TEST(SelectionFilters, CompareTheirArguments)
{
    // Flock 0 as the filter accepts any flock, but 0 as the animal's flock does not match filter
    // 17.
    EXPECT_EQ(CHECKFLOCKNUMBER(0, 17), 1);
    EXPECT_EQ(CHECKFLOCKNUMBER(17, 17), 1);
    EXPECT_EQ(CHECKFLOCKNUMBER(17, 0), 0);
    EXPECT_EQ(CHECKFLOCKNUMBER(17, 18), 0);

    EXPECT_EQ(CHECKBREEDCODE("AFO", "AFO"), 1);
    // Trailing blanks do not count, so padded and unpadded codes compare equal.
    EXPECT_EQ(CHECKBREEDCODE("AFO", "AFO   "), 1);
    EXPECT_EQ(CHECKBREEDCODE("AFO", "SXS"), 0);
    EXPECT_EQ(CHECKBREEDCODE("", ""), 0);   // no breed filter: callers do not ask
    EXPECT_EQ(CHECKBREEDCODE("   ", "   "), 0);
    EXPECT_EQ(CHECKBREEDCODE("   ", "AFO"), 0);

    EXPECT_EQ(CHECKLACTATIONNUMBER(0, 0, 0), 1);   // maidens only
    EXPECT_EQ(CHECKLACTATIONNUMBER(0, 0, 1), 0);
    // Both limits are included: 2 to 4 accepts 2 and 4 and refuses 1 and 5.
    EXPECT_EQ(CHECKLACTATIONNUMBER(2, 4, 2), 1);
    EXPECT_EQ(CHECKLACTATIONNUMBER(2, 4, 4), 1);
    EXPECT_EQ(CHECKLACTATIONNUMBER(2, 4, 1), 0);
    EXPECT_EQ(CHECKLACTATIONNUMBER(2, 4, 5), 0);
    EXPECT_EQ(CHECKLACTATIONNUMBER(4, 2, 3), 0);   // the wrong way round accepts nothing

    EXPECT_EQ(CHECKANIMALSGENDER(509, 509), 1);
    EXPECT_EQ(CHECKANIMALSGENDER(509, 511), 0);
}

}  // namespace
}  // namespace vlk::test
