// The inbreeding check of a breeding group against hand-worked pedigrees: a
// sire's daughter and granddaughter in his sub-group are flagged with a line
// per related sire, unrelated ewes are not, and the sire counts follow the
// nominations.
#include <gtest/gtest.h>

#include "groupsfixture.h"
#include "settings/groupinbreeding.h"

namespace vlk::test {
namespace {

using namespace vlk::settings;
using namespace vlk::dict;

class GroupInbreeding : public GroupsTest {
protected:
    void SetUp() override
    {
        GroupsTest::SetUp();
        addGroup(1, "BG24", Date::fromYmd(2024, 3, 1), Date::fromYmd(2024, 3, 8));
        addSubGroup(10, 1, "SUB-A");
        addSubGroup(11, 1, "SUB-B");
        // Grandsire G sired ram R; R sired ewe D1; ewe D2 is out of a daughter of G by an
        // outside ram; ewe U is unrelated. R and G serve sub-group 10, R alone sub-group 11.
        addRam(1, "GRANDSIRE");
        addRam(2, "RAM-R");
        addRam(3, "OUTSIDE");
        addEwe(20, "DAM-OF-D2");
        addEwe(21, "D1");
        addEwe(22, "D2");
        addEwe(23, "U");
        addPedigree(2, 1, 0);
        addPedigree(20, 1, 0);
        addPedigree(21, 2, 0);
        addPedigree(22, 3, 20);
        addPedigree(23, 3, 0);
        nominateSire(10, 2);
        nominateSire(10, 1);
        nominateSire(11, 2);
        for (std::uint32_t e : {21u, 22u, 23u}) nominateEwe(10, e);
        nominateEwe(11, 23);
    }
};

TEST_F(GroupInbreeding, FlagsEachRelatedPairAndCountsEachEweOnce)
{
    // Counters that no longer match the rows are set from them.
    changeGroup(1, [](HDBGT::Record& g) { g.NOSIRES = 9; });
    const InbreedingCount count = UpdateGroupInbreeding(ctx(), 1);
    // R is D1's sire and D2's maternal uncle; G is D1's paternal and D2's
    // maternal grandsire: two sires, two ewes, each ewe with two lines.
    EXPECT_EQ(count.sires, 2);
    EXPECT_EQ(count.ewes, 2);

    const HDBGE::Record d1 = ewe(10, 21);
    EXPECT_EQ(d1.WARNFLAG, 1);
    EXPECT_EQ(d1.WarnMsg.find("Potentail In-Breeding Problem with: RAM-R\r\n"), 0u);
    EXPECT_NE(d1.WarnMsg.find("Potentail In-Breeding Problem with: GRANDSIRE"), std::string::npos);
    const HDBGE::Record d2 = ewe(10, 22);
    EXPECT_EQ(d2.WARNFLAG, 1);
    EXPECT_EQ(d2.WarnMsg.find("Potentail In-Breeding Problem with: RAM-R\r\nUncle of D2 (Maternal Sire)\r\n"
                              "Potentail In-Breeding Problem with: GRANDSIRE"),
              0u)
        << d2.WarnMsg;
    EXPECT_EQ(ewe(10, 23).WARNFLAG, 0);
    EXPECT_EQ(ewe(11, 23).WARNFLAG, 0);

    const HDBGS::Record grandsire = sire(10, 1);
    EXPECT_EQ(grandsire.WARNFLAG, 1);
    // One line per related ewe.
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = grandsire.WarnMsg.find("Potentail", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 2u);
    EXPECT_EQ(sire(10, 2).WARNFLAG, 1);
    EXPECT_EQ(sire(11, 2).WARNFLAG, 0);   // unrelated to the ewe of his own sub-group
    EXPECT_EQ(group(1).NOSIRES, 3);
    EXPECT_EQ(subGroup(10).NOSIRES, 2);

    // Twice gives the same: the warnings are cleared first.
    const std::string before = ewe(10, 21).WarnMsg;
    const InbreedingCount again = UpdateGroupInbreeding(ctx(), 1);
    EXPECT_EQ(again.sires, 2);
    EXPECT_EQ(again.ewes, 2);
    EXPECT_EQ(ewe(10, 21).WarnMsg, before);
}

TEST_F(GroupInbreeding, TheButtonRefusesAGroupWithoutSiresOrEwesAndTellsTheCountAfter)
{
    addGroup(2, "EMPTY", Date::fromYmd(2024, 3, 1), Date::fromYmd(2024, 3, 8));
    runUpdateInbreeding(ctx(), users(), 2);
    EXPECT_EQ(port_.lastMessage().text,
              "There is not any Nominated Males and Females to Check the Potential Inbreeding Levels");
    runUpdateInbreeding(ctx(), users(), 1);
    EXPECT_EQ(port_.lastMessage().text, "2 Male Animal(s) and\r2 Female Animal(s) has\rPotential Inbreeding Warning(s)");
    EXPECT_EQ(port_.lastMessage().caption, "Information/Warning...");
    expectNothingShownInTransaction();
}

TEST_F(GroupInbreeding, ClearingASubGroupsWarningsLeavesTheOthers)
{
    UpdateGroupInbreeding(ctx(), 1);
    ClearEweWarningFlags(ctx(), 10, false);
    EXPECT_EQ(ewe(10, 21).WARNFLAG, 0);
    EXPECT_TRUE(ewe(10, 21).WarnMsg.empty());
    EXPECT_EQ(sire(10, 1).WARNFLAG, 1);
    ClearSireWarningFlags(ctx(), 10, false);
    EXPECT_EQ(sire(10, 1).WARNFLAG, 0);
}

}  // namespace
}  // namespace vlk::test
