// The data-set list: what it takes, and the first data set of a new
// installation.
#include "session/datasets.h"

#include <gtest/gtest.h>

#include <string>

#include "common/flockfixture.h"

namespace vlk::test {
namespace {

using session::addDataSet;
using session::listDataSets;
using session::recordFirstDataSet;

class DataSetsTest : public FlockTest {};

TEST_F(DataSetsTest, AFolderLongerThanTheListHoldsIsRefusedNotCut)
{
    const std::string fits = "/farm/" + std::string(58, 'f');     // 64 characters
    const std::string tooLong = "/farm/" + std::string(59, 'f');  // 65
    EXPECT_NE(addDataSet(ctx(), "Fits", fits), 0);
    EXPECT_EQ(port_.messages().size(), 0u);

    EXPECT_EQ(addDataSet(ctx(), "Long", tooLong), 0);
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_NE(port_.lastMessage().text.find("longer than the 64 characters"), std::string::npos)
        << port_.lastMessage().text;
    EXPECT_NE(port_.lastMessage().text.find(tooLong), std::string::npos);
    const auto sets = listDataSets(ctx());
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].folder, fits);
}

TEST_F(DataSetsTest, TheFirstDataSetIsRecordedOnlyIntoAnEmptyList)
{
    recordFirstDataSet(ctx(), "Not Defined", "/farm/DATA001");
    recordFirstDataSet(ctx(), "Other", "/farm/DATA002");
    const auto sets = listDataSets(ctx());
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].number, 1);
    EXPECT_EQ(sets[0].name, "Not Defined");
}

TEST_F(DataSetsTest, AFirstFolderTheListCannotHoldStaysOutWithoutAWord)
{
    recordFirstDataSet(ctx(), "Not Defined", "/" + std::string(70, 'f'));
    EXPECT_TRUE(listDataSets(ctx()).empty());
    EXPECT_EQ(port_.messages().size(), 0u);
}

}  // namespace
}  // namespace vlk::test
