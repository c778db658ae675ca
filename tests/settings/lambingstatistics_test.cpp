// The breeding group's counters: the lambed ewes and live progeny of the
// posted matings, the lambing percentage (a base of 0 nominated ewes gives 0)
// and the group's figures from its own sums.
#include <gtest/gtest.h>

#include "dictionary/generated/ADREP01A.h"
#include "groupsfixture.h"
#include "settings/lambingstatistics.h"

namespace vlk::test {
namespace {

using namespace vlk::settings;
using namespace vlk::dict;

TEST(LambingPercentage, IsProgenyPerHundredEwesAndZeroWithoutEwes)
{
    const struct {
        std::uint32_t progeny, ewes;
        const char* percentage;
    } cases[] = {
        {52, 40, "130.00"}, {1, 3, "33.33"}, {2, 3, "66.67"}, {0, 10, "0.00"}, {5, 0, "0.00"}, {0, 0, "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lambingPercentage(c.progeny, c.ewes).toString(), c.percentage) << c.progeny << "/" << c.ewes;
}

class LambingStatistics : public GroupsTest {
protected:
    void SetUp() override
    {
        GroupsTest::SetUp();
        addGroup(1, "BG24", Date::fromYmd(2024, 3, 1), Date::fromYmd(2024, 3, 8));
        addSubGroup(10, 1, "SUB-A");
        addSubGroup(11, 1, "SUB-B");
    }
    // A nominated ewe whose posted mating is `mating` (0: none).
    void posted(std::uint32_t sub, std::uint32_t number, std::uint32_t mating)
    {
        addEwe(number, "EWE-" + std::to_string(number));
        nominateEwe(sub, number);
        changeEwe(sub, number, [&](HDBGE::Record& e) { e.OESNUMB = mating; });
    }
    void lambing(std::uint32_t mating, const std::string& status)
    {
        auto l = ctx().access<ADREP01A>();
        l->clear();
        l.rec().BNOTNUMB = ++lambings_;
        l.rec().OESNUMB = mating;
        l.rec().BRTSTATUS = codeNumber("BRSC", status);
        ASSERT_EQ(l->insert(), 0);
    }
    std::uint32_t lambings_ = 0;
};

TEST_F(LambingStatistics, CountsLambedEwesAndLiveProgenyOfThePostedMatings)
{
    posted(10, 1, 501);   // twins
    lambing(501, "001");
    lambing(501, "002");
    posted(10, 2, 502);   // a lamb outside the live statuses: lambed, no progeny
    lambing(502, "007");
    posted(10, 3, 0);     // no posted mating: nothing, though she lambed
    lambing(0, "001");
    posted(11, 4, 504);   // triplets in the other sub-group
    for (int i = 0; i < 3; ++i) lambing(504, "003");
    posted(11, 5, 505);   // not lambed yet

    UpdateGroupLambingStatistics(ctx(), users(), 1);
    const HDSBG::Record a = subGroup(10);
    EXPECT_EQ(a.NOLAMB, 2);
    EXPECT_EQ(a.NOPROG, 2);
    EXPECT_EQ(a.LAMPER.toString(), "66.67");
    const HDSBG::Record b = subGroup(11);
    EXPECT_EQ(b.NOLAMB, 1);
    EXPECT_EQ(b.NOPROG, 3);
    EXPECT_EQ(b.LAMPER.toString(), "150.00");
    // The group's percentage from its own sums: 5 of 5 ewes, not the mean of 66.67 and 150.
    const HDBGT::Record g = group(1);
    EXPECT_EQ(g.NOLAMB, 3);
    EXPECT_EQ(g.NOPROG, 5);
    EXPECT_EQ(g.LAMPER.toString(), "100.00");
    EXPECT_EQ(ewe(10, 1).PREGSTATUS, 3);
    EXPECT_EQ(ewe(10, 2).PREGSTATUS, 3);
    EXPECT_EQ(ewe(10, 3).PREGSTATUS, 0);
    EXPECT_EQ(ewe(11, 5).PREGSTATUS, 0);

    // Running it again gives the same.
    UpdateGroupLambingStatistics(ctx(), users(), 1);
    EXPECT_EQ(group(1).NOPROG, 5);
    EXPECT_EQ(subGroup(10).NOLAMB, 2);
}

TEST_F(LambingStatistics, ProgenyWithoutABaseOfEwesGivesAPercentageOfZero)
{
    posted(10, 1, 501);
    lambing(501, "001");
    // The counts say the sub-group and the group hold no ewes.
    changeSubGroup(10, [](HDSBG::Record& s) { s.NOEWES = 0; });
    changeGroup(1, [](HDBGT::Record& g) { g.NOEWES = 0; });
    UpdateGroupLambingStatistics(ctx(), users(), 1);
    EXPECT_EQ(subGroup(10).NOPROG, 1);
    EXPECT_TRUE(subGroup(10).LAMPER.isZero());
    EXPECT_TRUE(group(1).LAMPER.isZero());
    EXPECT_TRUE(subGroup(11).LAMPER.isZero());
}

}  // namespace
}  // namespace vlk::test
