#include "common/selection/breedinggroupticks.h"

#include "dictionary/generated/WRKTAB05.h"
#include "dictionary/generated/WRKTAB06.h"
#include "common/selection/selectionfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::common;
using dict::GQU;

// Group 10 with sub-groups 101 and 102, group 20 with 201, group 30 with none.
class BreedingGroupTicksTest : public SelectionTest {
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        addBreedingGroup(20, "B");
        addBreedingGroup(10, "A");
        addBreedingGroup(30, "C");
        addSubGroup(102, 10);
        addSubGroup(101, 10);
        addSubGroup(201, 20);
        GQU.BGRP = {{99}};   // a previous choice is never kept
        GQU.SBGRP = {{99, 999}};
        fillBreedingGroupRows(ctx());
    }
    std::vector<std::uint32_t> groupsQueued()
    {
        std::vector<std::uint32_t> out;
        for (const auto& g : GQU.BGRP) out.push_back(g.GROUPNUMB);
        return out;
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> subGroupsQueued()
    {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
        for (const auto& s : GQU.SBGRP) out.emplace_back(s.GROUPNUMB, s.SUBGRPNUM);
        return out;
    }
    using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
};

TEST_F(BreedingGroupTicksTest, OpeningListsEveryGroupAndSubGroupUntickedWithEmptyQueues)
{
    EXPECT_TRUE(GQU.BGRP.empty());
    EXPECT_TRUE(GQU.SBGRP.empty());
    EXPECT_EQ(ctx().access<dict::WRKTAB05>()->recordCount(), 3);
    EXPECT_EQ(ctx().access<dict::WRKTAB06>()->recordCount(), 3);
    EXPECT_EQ(countTickedBreedingGroups(ctx()), 0);
    EXPECT_EQ(countTickedSubGroups(ctx()), 0);
}

TEST_F(BreedingGroupTicksTest, AGroupAndItsSubGroupsMoveTogether)
{
    tickBreedingGroup(ctx(), 10, true);
    EXPECT_TRUE(subGroupTicked(ctx(), 10, 101));
    EXPECT_TRUE(subGroupTicked(ctx(), 10, 102));
    EXPECT_FALSE(subGroupTicked(ctx(), 20, 201));
    EXPECT_EQ(countTickedSubGroups(ctx()), 2);

    // Unticking its last ticked sub-group unticks the group; a ticked
    // sub-group of another group does not keep it.
    tickSubGroup(ctx(), 20, 201, true);
    EXPECT_TRUE(breedingGroupTicked(ctx(), 20));
    tickSubGroup(ctx(), 10, 101, false);
    EXPECT_TRUE(breedingGroupTicked(ctx(), 10));
    tickSubGroup(ctx(), 10, 102, false);
    EXPECT_FALSE(breedingGroupTicked(ctx(), 10));
    EXPECT_TRUE(breedingGroupTicked(ctx(), 20));

    tickBreedingGroup(ctx(), 20, false);
    EXPECT_FALSE(subGroupTicked(ctx(), 20, 201));
    EXPECT_EQ(countTickedBreedingGroups(ctx()), 0);
    EXPECT_EQ(countTickedSubGroups(ctx()), 0);
}

TEST_F(BreedingGroupTicksTest, OkReturnsTickedGroupsWithOnlyTheirTickedSubGroups)
{
    tickSubGroup(ctx(), 10, 102, true);   // ticks group 10 as well
    tickBreedingGroup(ctx(), 30, true);   // no sub-groups: the group alone
    queueBreedingGroups(ctx());
    EXPECT_EQ(groupsQueued(), (std::vector<std::uint32_t>{10, 30}));
    EXPECT_EQ(subGroupsQueued(), (Pairs{{10, 102}}));
    EXPECT_EQ(ctx().access<dict::WRKTAB05>()->recordCount(), 0);
    EXPECT_EQ(ctx().access<dict::WRKTAB06>()->recordCount(), 0);
}

TEST_F(BreedingGroupTicksTest, SelectAllUnderTheSubGroupsTicksOnlyTheHighlightedGroup)
{
    tickAllSubGroups(ctx(), 20, true);
    EXPECT_EQ(countTickedSubGroups(ctx()), 3);
    EXPECT_EQ(countTickedBreedingGroups(ctx()), 1);
    queueBreedingGroups(ctx());
    EXPECT_EQ(groupsQueued(), (std::vector<std::uint32_t>{20}));
    EXPECT_EQ(subGroupsQueued(), (Pairs{{20, 201}}));

    fillBreedingGroupRows(ctx());
    tickAllBreedingGroups(ctx(), true);
    EXPECT_EQ(countTickedBreedingGroups(ctx()), 3);
    EXPECT_EQ(countTickedSubGroups(ctx()), 3);
    tickAllSubGroups(ctx(), 10, false);
    EXPECT_EQ(countTickedBreedingGroups(ctx()), 2);
    EXPECT_EQ(countTickedSubGroups(ctx()), 0);
    tickAllBreedingGroups(ctx(), false);
    queueBreedingGroups(ctx());
    EXPECT_TRUE(GQU.BGRP.empty());
    EXPECT_TRUE(GQU.SBGRP.empty());
}

}  // namespace
}  // namespace vlk::test
