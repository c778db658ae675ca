// The breeding group and sub-group forms: numbered in the inserting write,
// and a code another group (any sub-group) holds refused as it is left, a
// change keeping its own code.
#include <gtest/gtest.h>

#include "groupsfixture.h"
#include "settings/breedinggroupforms.h"

namespace vlk::test {
namespace {

using namespace vlk::settings;
using namespace vlk::dict;

TEST_F(GroupsTest, BreedingGroupCodesAreUniqueAndGroupsNumberedInTheirWrite)
{
    const FormMember member = breedingGroupMember();
    auto g = ctx().access<HDATA04A>();
    g->clear();
    // Without its code (as a duplicate leaves it): refused, nothing stored.
    EXPECT_NE(insertRecord(ctx(), member, allowed(member)), 0);
    EXPECT_EQ(port_.lastMessage().text, "The Group Code cannot be blank");
    EXPECT_EQ(rowsOf<HDATA04A>(), 0);
    g.rec().GROUPCODE = "BG24";
    ASSERT_EQ(insertRecord(ctx(), member, allowed(member)), 0);
    EXPECT_EQ(g.rec().GROUPNUMB, 1u);

    HDBGT::Record another;
    another.GROUPCODE = "BG24";
    EXPECT_FALSE(acceptBreedingGroupCode(ctx(), another, {}, true));
    EXPECT_EQ(port_.lastMessage().text, "There is Already a Breeding Group with this Code (BG24)");
    EXPECT_TRUE(clip(another.GROUPCODE).empty());

    // A change keeps its own code, and takes back the one it had for another's.
    addGroup(2, "BG25", Date(), Date());
    HDBGT::Record changed = group(1);
    EXPECT_TRUE(acceptBreedingGroupCode(ctx(), changed, "BG24", false));
    changed.GROUPCODE = "BG25";
    EXPECT_FALSE(acceptBreedingGroupCode(ctx(), changed, "BG24", false));
    EXPECT_EQ(changed.GROUPCODE, "BG24");
}

TEST_F(GroupsTest, SubGroupCodesAreUniqueOverAllGroups)
{
    addGroup(1, "BG24", Date(), Date());
    addGroup(2, "BG25", Date(), Date());
    addSubGroup(10, 1, "RAMS-A");
    const auto heading = openSubBreedingGroups(ctx(), 2);
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->code, "BG25");
    EXPECT_FALSE(openSubBreedingGroups(ctx(), 0));
    EXPECT_FALSE(openSubBreedingGroups(ctx(), 3));
    EXPECT_EQ(port_.lastMessage().text.rfind("Unable to Read Breeding Group Header Record!\r", 0), 0u);

    const FormMember member = subBreedingGroupMember();
    auto s = ctx().access<HDATA04B>();
    primeSubBreedingGroup(s.rec(), 2);
    s.rec().SUBGRPCDE = "RAMS-A";
    EXPECT_FALSE(acceptSubGroupCode(ctx(), s.rec(), {}, true));
    EXPECT_EQ(port_.lastMessage().text, "There is Already a Sub-Breeding Group with this Code (RAMS-A)");
    EXPECT_TRUE(clip(s.rec().SUBGRPCDE).empty());
    EXPECT_NE(insertRecord(ctx(), member, allowed(member)), 0);
    EXPECT_EQ(port_.lastMessage().text, "The Sub-Group Code cannot be blank");
    s.rec().SUBGRPCDE = "RAMS-B";
    EXPECT_TRUE(acceptSubGroupCode(ctx(), s.rec(), {}, true));
    ASSERT_EQ(insertRecord(ctx(), member, allowed(member)), 0);
    EXPECT_EQ(subGroup(11).GROUPNUMB, 2u);
}

}  // namespace
}  // namespace vlk::test
