// The data-set list: what it takes, and the first data set of a new
// installation.
#include "session/datasets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/flockfixture.h"
#include "dictionary/generated/GDATA00A.h"
#include "runtime/database.h"
#include "runtime/accesscontrol.h"
#include "support/ownerandclerk.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kNoRightText = "Access Restricted!\r\rYou have no right to do this.";

using session::addDataSet;
using session::listDataSets;
using session::DataSetRecord;
using session::recordFirstDataSet;
using session::renameDataSet;

// The owner (logged in) and a clerk with the list's default rights.
using DataSetsTest = FlockUsersTest;

TEST_F(DataSetsTest, AFolderLongerThanTheListHoldsIsRefusedNotCut)
{
    const std::string fits = "/farm/" + std::string(58, 'f');     // 64 characters
    const std::string tooLong = "/farm/" + std::string(59, 'f');  // 65
    EXPECT_NE(addDataSet(ctx(), *access_, "Fits", fits), 0);
    EXPECT_EQ(port_.messages().size(), 0u);

    EXPECT_EQ(addDataSet(ctx(), *access_, "Long", tooLong), 0);
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_NE(port_.lastMessage().text.find("longer than the 64 characters"), std::string::npos)
        << port_.lastMessage().text;
    EXPECT_NE(port_.lastMessage().text.find(tooLong), std::string::npos);
    const auto sets = listDataSets(ctx());
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].folder, fits);
}

// A data set left without a folder would open the program folder as its data
// folder: refused, saying what it wants, and nothing stored.
TEST_F(DataSetsTest, AFolderLeftBlankIsRefusedAndNothingStored)
{
    for (const std::string blank : {"", "   "}) {
        port_.clear();
        EXPECT_EQ(addDataSet(ctx(), *access_, "Nowhere", blank), 0);
        ASSERT_EQ(port_.messages().size(), 1u);
        EXPECT_NE(port_.lastMessage().text.find("A value is required for: Data Set Folder"), std::string::npos)
            << port_.lastMessage().text;
    }
    EXPECT_TRUE(listDataSets(ctx()).empty());
}

// The list's operations answer to the user's rights themselves, whoever calls them.
TEST_F(DataSetsTest, AClerkWithoutTheRightAddsAndRenamesNothing)
{
    const std::uint16_t hill = addDataSet(ctx(), *access_, "Hill", "/farm/HILL");
    ASSERT_NE(hill, 0);
    ASSERT_EQ(access_->setRights(session::DataSetWindow, "CLERK", "100"), AccessResult::Ok);
    ASSERT_EQ(access_->logIn("CLERK", "clerk password"), AccessResult::Ok);

    EXPECT_EQ(addDataSet(ctx(), *access_, "Vale", "/farm/VALE"), 0);
    EXPECT_EQ(port_.lastMessage().text, kNoRightText);
    DataSetRecord asRead = listDataSets(ctx()).front();
    ASSERT_EQ(asRead.number, hill);
    EXPECT_FALSE(renameDataSet(ctx(), *access_, asRead, "Hill Top"));
    EXPECT_EQ(port_.messages().size(), 2u);
    auto sets = listDataSets(ctx());
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].name, "Hill");

    // Nobody logged in has no right at all; the default rights allow both.
    access_->logOut();
    EXPECT_EQ(addDataSet(ctx(), *access_, "Vale", "/farm/VALE"), 0);
    ASSERT_EQ(access_->logIn("BOSS", "owner password"), AccessResult::Ok);
    ASSERT_EQ(access_->setRights(session::DataSetWindow, "CLERK", ""), AccessResult::Ok);
    ASSERT_EQ(access_->logIn("CLERK", "clerk password"), AccessResult::Ok);
    EXPECT_NE(addDataSet(ctx(), *access_, "Vale", "/farm/VALE"), 0);
    EXPECT_TRUE(renameDataSet(ctx(), *access_, asRead, "Hill Top"));
    sets = listDataSets(ctx());
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].name, "Hill Top");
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

// Two stations edit the list at once: the one that saves second is told and
// shown what the first saved, and saves over that only when it tries again.
TEST_F(DataSetsTest, ARenameNeverOverwritesAnotherStationsChange)
{
    ASSERT_NE(addDataSet(ctx(), *access_, "North", "/farm/NORTH"), 0);
    std::string error;
    auto station = Database::open(db().paths(), db().storeChoice(), nullptr, OpenMode::Existing, &error);
    ASSERT_TRUE(station) << error;
    ScriptedUserPort stationPort;
    ErrorManager stationErrors(stationPort);
    DataContext other(*station, stationErrors);

    DataSetRecord mine = listDataSets(ctx()).front();
    DataSetRecord theirs = listDataSets(other).front();
    ASSERT_TRUE(renameDataSet(other, *access_, theirs, "North Hill"));
    EXPECT_EQ(theirs.name, "North Hill");

    EXPECT_FALSE(renameDataSet(ctx(), *access_, mine, "Northern"));
    EXPECT_EQ(mine.name, "North Hill");
    EXPECT_EQ(listDataSets(ctx()).front().name, "North Hill");
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.lastMessage().caption, "Record Changed");
    EXPECT_EQ(port_.lastMessage().openTransactions, 0);

    ASSERT_TRUE(renameDataSet(ctx(), *access_, mine, "Northern"));
    EXPECT_EQ(listDataSets(other).front().name, "Northern");

    // Removed meanwhile: refused and said, not written back.
    auto table = other.access<dict::GDATA00A>();
    table->clear();
    table.rec().DSNUMBER = mine.number;
    ASSERT_EQ(table->fetch(dict::GDSET::DSNUMBERK), 0);
    ASSERT_EQ(table->remove(), 0);
    port_.clear();
    EXPECT_FALSE(renameDataSet(ctx(), *access_, mine, "Gone"));
    EXPECT_TRUE(listDataSets(ctx()).empty());
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_NE(port_.lastMessage().text.find("deleted by another user"), std::string::npos);
}

}  // namespace
}  // namespace vlk::test
