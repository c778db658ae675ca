/*
 * Tests the questions asked of the global selection queues: whether an animal's group or code was
 * ticked, and how the ticked ones are summed up as text. Tests fill the queues by hand, as the
 * selection windows would on OK. Membership in a production, feeding or location queue is a plain
 * search, while a breeding group also needs the database for its sub-groups and their ewes and
 * sires. The checks must leave the queues in the order they were ticked.
 */
#include "common/selection/selectionqueues.h"

#include "common/errorhandler.h"
#include "common/selection/selectionfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::common;
using dict::GQU;

class SelectionQueuesTest : public SelectionTest {};

TEST_F(SelectionQueuesTest, GroupAndCodeChecksAnswerMembershipWithoutReorderingTheQueue)
{
    EXPECT_EQ(CheckProductionGroup(5), 0);   // empty queue
    EXPECT_EQ(CheckWhereIsAnimalGroup(5), 0);

    // The numbers are deliberately out of order, so a check that sorted the queue to search it
    // would show up at the end of the test.
    GQU.PGRP = {{9}, {5}, {7}};
    GQU.FGRP.push_back({});
    GQU.FGRP.back().GROUPNUMB = 3;
    GQU.WISA = {{12}, {4}};

    EXPECT_EQ(CheckProductionGroup(5), 1);
    EXPECT_EQ(CheckProductionGroup(6), 0);
    // Zero means that the animal has no group, so it is not found.
    EXPECT_EQ(CheckProductionGroup(0), 0);
    EXPECT_EQ(CheckFeedingGroup(3), 1);
    EXPECT_EQ(CheckFeedingGroup(4), 0);
    EXPECT_EQ(CheckWhereIsAnimalGroup(4), 1);
    EXPECT_EQ(CheckWhereIsAnimalGroup(0), 0);

    // Another window may be reading these queues in the order they were ticked.
    ASSERT_EQ(GQU.PGRP.size(), 3u);
    EXPECT_EQ(GQU.PGRP[0].GROUPNUMB, 9u);
    EXPECT_EQ(GQU.PGRP[1].GROUPNUMB, 5u);
    EXPECT_EQ(GQU.WISA[0].UCNUMBER, 12);
}

TEST_F(SelectionQueuesTest, BreedingGroupMatchesOnlyThroughASelectedSubGroupAndTheGendersList)
{
    const std::uint16_t female = codeNumber("GENC", "001");
    const std::uint16_t male = codeNumber("GENC", "002");
    const std::uint16_t neuter = codeNumber("GENC", "003");
    addBreedingGroup(1, "BG1");
    addSubGroup(10, 1);
    addSubGroup(11, 1);
    addEwe(10, 100);
    addEwe(11, 101);
    addSire(10, 200);
    addEwe(10, 300);

    GQU.BGRP = {{1}};
    EXPECT_EQ(CheckBreedingGroup(ctx(), 1, 100, female), 0);   // group without sub-groups ticked

    // The pair is group 1 with its sub-group 10. Ticking the group alone was not enough above; ewe
    // 100 is now found through 10, while ewe 101 in sub-group 11 is not.
    GQU.SBGRP = {{1, 10}};
    EXPECT_EQ(CheckBreedingGroup(ctx(), 1, 100, female), 1);
    EXPECT_EQ(CheckBreedingGroup(ctx(), 1, 101, female), 0);   // in an unselected sub-group
    EXPECT_EQ(CheckBreedingGroup(ctx(), 1, 200, male), 1);
    EXPECT_EQ(CheckBreedingGroup(ctx(), 1, 100, male), 0);     // listed as a ewe, but male
    // Animal 300 does stand in the ewe list, but a neuter is looked up in neither list.
    EXPECT_EQ(CheckBreedingGroup(ctx(), 1, 300, neuter), 0);   // other genders are never found
    EXPECT_EQ(CheckBreedingGroup(ctx(), 0, 100, female), 0);
    EXPECT_EQ(CheckBreedingGroup(ctx(), 2, 100, female), 0);   // group not selected
    EXPECT_TRUE(loggedErrors(ctx()).empty());

    // A gender number without a system code is a broken link.
    EXPECT_THROW(CheckBreedingGroup(ctx(), 1, 100, 65000), ProcedureHalted);
}

TEST_F(SelectionQueuesTest, PackersListCodesOrCountGroups)
{
    addProductionGroup(1, "A1");
    addProductionGroup(2, "B22");
    EXPECT_EQ(PackSelProdGroupCodes(ctx()), "");
    GQU.PGRP = {{1}, {2}};
    EXPECT_EQ(PackSelProdGroupCodes(ctx()), "A1,B22");
    GQU.PGRP = {{99}, {2}, {98}, {1}};   // deleted groups leave no gap, also when first
    EXPECT_EQ(PackSelProdGroupCodes(ctx()), "B22,A1");
    // Ten entries are still written out, here in 29 characters, and repeated ones are not merged.
    // The eleventh turns the text into a count.
    GQU.PGRP.assign(10, {1});
    EXPECT_EQ(PackSelProdGroupCodes(ctx()), "A1,A1,A1,A1,A1,A1,A1,A1,A1,A1");
    GQU.PGRP.assign(11, {1});
    EXPECT_EQ(PackSelProdGroupCodes(ctx()), "11 Groups");

    for (std::uint32_t g = 1; g <= 7; ++g) addBreedingGroup(g, "BREEDINGGRP" + std::to_string(g) + "XY");
    for (std::uint32_t g = 1; g <= 6; ++g) GQU.BGRP.push_back({g});
    const std::string six = PackSelBreedGroupCodes(ctx());
    // Each code has 14 characters, so six codes and five commas make 6 * 14 + 5 = 89. A seventh
    // breeding group already gives the count, earlier than for production groups.
    EXPECT_EQ(six.size(), 89u);
    EXPECT_EQ(six.substr(0, 30), "BREEDINGGRP1XY,BREEDINGGRP2XY,");
    GQU.BGRP.push_back({7});
    EXPECT_EQ(PackSelBreedGroupCodes(ctx()), "7 Groups");
    GQU.BGRP.clear();
    EXPECT_EQ(PackSelBreedGroupCodes(ctx()), "");

    addFeedingGroup(4, "F4");
    GQU.FGRP.push_back({});
    GQU.FGRP.back().GROUPNUMB = 4;
    EXPECT_EQ(PackSelFeedGroupCodes(ctx()), "F4");

    addUserCode(30, "WIA", "K1");
    addUserCode(31, "WIA", "K2");
    // The codes follow the queue and not the alphabet, so 31 before 30 reads K2,K1.
    GQU.WISA = {{31}, {30}};
    EXPECT_EQ(PackSelWisAnimalCodes(ctx()), "K2,K1");
    GQU.WISA.assign(11, {30});
    EXPECT_EQ(PackSelWisAnimalCodes(ctx()), "11 Groups");
}

TEST(GroupSelectionRule, EmptyQueueAsksForAnimalsWithoutAGroup)
{
    // The arguments are whether the queue is empty, the animal's group, and the 1 or 0 from the
    // membership check. An empty queue looks only at the group, a filled one only at the
    // membership.
    EXPECT_TRUE(passesGroupSelection(true, 0, 0));
    EXPECT_FALSE(passesGroupSelection(true, 5, 0));
    EXPECT_TRUE(passesGroupSelection(false, 5, 1));
    EXPECT_FALSE(passesGroupSelection(false, 0, 0));
}

}  // namespace
}  // namespace vlk::test
