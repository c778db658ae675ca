/*
 * Checks that animals outside the limits of their production or feeding group are reported, with
 * the right wording, dates and order. A test stores a group, links animals to it through PRODNUMB
 * or FEEDNUMB, compiles PGV or FGV and reads the remarks, due dates or animal numbers of the
 * entries. Ages are measured against the window in choices_, so birth dates are mostly set
 * relative to its start.
 */
#include <gtest/gtest.h>

#include "attention/attentionfixture.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"

namespace vlk::test {
namespace {

class GroupRulesTest : public AttentionTest {
protected:
    // The limits are filled in on a cleared record just before the insert, so a limit that a test
    // does not set stays blank.
    void addProductionGroup(std::uint32_t number, const std::function<void(dict::HDPGT::Record&)>& limits)
    {
        auto g = ctx().access<dict::HDATA06A>();
        g->clear();
        g.rec().GROUPNUMB = number;
        g.rec().GROUPCODE = "PG" + std::to_string(number);
        limits(g.rec());
        ASSERT_EQ(g->insert(), 0);
    }
    // Feeding group 4, of animals at most 1,000 days old.
    void addFeedingGroup4()
    {
        auto g = ctx().access<dict::HDATA07A>();
        g->clear();
        g.rec().GROUPNUMB = 4;
        g.rec().GROUPCODE = "FG4";
        g.rec().AGEUNIT = "D";
        g.rec().MAXAGE = Decimal::fromInt(1000);
        ASSERT_EQ(g->insert(), 0);
    }
    std::vector<std::string> remarks(const std::string& code)
    {
        std::vector<std::string> found;
        for (const auto& e : entries(code)) found.push_back(e.Remarks);
        return found;
    }
};

TEST_F(GroupRulesTest, AnAgeOutsideTheGroupIsToldInTheGroupsUnit)
{
    struct Case {
        const char* unit;
        int minimum;
        const char* remark;
    };
    // The animal is 100 days old at the start of the window. That is 100 / 7 = 14.29 weeks, or 100
    // / 30.4375 = 3.2854 months, and the remark rounds to two and four decimals. In days the
    // minimum of 101 is missed by one.
    const Case cases[] = {
        {"W", 20, "Minimum Age (14.29w) for Attention Window Period is outside the group limits"},
        {"M", 5, "Minimum Age (3.2854m) for Attention Window Period is outside the group limits"},
        {"D", 101, "Minimum Age (100d) for Attention Window Period is outside the group limits"},
    };
    std::uint32_t number = 1;
    for (const auto& c : cases) {
        addProductionGroup(number, [&](auto& g) {
            g.AGEUNIT = c.unit;
            g.MINAGE = Decimal::fromInt(c.minimum);
            g.MAXAGE = Decimal::fromInt(999);
        });
        addEwe(10, Date(), 1, choices_.start.addDays(-100));
        animal(10, [&](auto& r) { r.PRODNUMB = number; });
        compile({"PGV"});
        const auto found = entries("PGV");
        ASSERT_EQ(found.size(), 1u) << c.unit;
        EXPECT_EQ(found[0].Remarks, c.remark);
        EXPECT_EQ(found[0].STRDUEDATE, choices_.start);
        // Ewe 10 is added anew in each round, so the animals must go first. The groups stay, which
        // is why number moves on.
        ctx().access<dict::ADATA01A>()->removeAll();
        ++number;
    }
}

TEST_F(GroupRulesTest, EachLimitOutsideTheGroupGivesAnEntryOfItsOwn)
{
    addProductionGroup(1, [](auto& g) {
        g.AGEUNIT = "D";
        // The minimum is tested with the age at the start of the window and the maximum with the
        // age at its end. An animal that goes from 100 to 130 days therefore breaks both 110 and
        // 120.
        g.MINAGE = Decimal::fromInt(110);
        g.MAXAGE = Decimal::fromInt(120);
        g.MINMASS = Decimal::fromInt(30);
        g.MAXMASS = Decimal::fromInt(1500);
        g.MINLACTNO = 1;
        g.MAXLACTNO = 3;
    });
    // 100 days old at the start, 130 at the end, never lambed, 1,234.5 kg.
    addEwe(10, Date(), 1, choices_.start.addDays(-100));
    animal(10, [](auto& r) { r.PRODNUMB = 1; });
    auto w = ctx().access<dict::ADGRW01A>();
    w->clear();
    w.rec().ANIMNUMB = 10;
    w.rec().MEASDATE = choices_.start.addDays(4);
    w.rec().WEIGHT = Decimal::fromUnits(25, 0);
    ASSERT_EQ(w->insert(), 0);
    // 50 lies between the mass limits of 30 and 1500, so using this weighing would remove the mass
    // entry. The record is not cleared in between and keeps the animal number.
    w.rec().MEASDATE = choices_.end.addDays(1);   // after the window: not used
    w.rec().WEIGHT = Decimal::fromUnits(50, 0);
    ASSERT_EQ(w->insert(), 0);
    // A ewe in a group that is gone is told about once.
    addEwe(11);
    // No group 9 exists. The ewe gets a warning through the hook and no entry, and the entries of
    // ewe 10 are still made.
    animal(11, [](auto& r) { r.PRODNUMB = 9; });
    std::vector<std::string> warned;
    attention::CompileHooks hooks;
    hooks.warn = [&](std::string_view text) { warned.emplace_back(text); };
    compile({"PGV"}, hooks);
    const auto found = entries("PGV");
    ASSERT_EQ(found.size(), 4u);
    const std::string outside = " for Attention Window Period is outside the group limits";
    EXPECT_EQ(remarks("PGV"), (std::vector<std::string>{"Minimum Age (100d)" + outside, "Maximum Age (130d)" + outside,
                                                         "Minimum Lactation No. (0)" + outside,
                                                         "Animals Mass (25.0)" + outside}));
    EXPECT_EQ(found[1].STRDUEDATE, choices_.end);
    // An entry is due on the day its value was measured: the start or end of the window for an
    // age, the day of weighing for a mass.
    EXPECT_EQ(found[3].STRDUEDATE, choices_.start.addDays(4));
    EXPECT_EQ(warned, std::vector<std::string>{"Unable to read Production Group record for: EWE-11"});
}

TEST_F(GroupRulesTest, TheFeedingGroupsTakeRamsAndEwesAlike)
{
    addFeedingGroup4();
    addEwe(10, Date(), 1, Date::fromYmd(2020, 1, 1));
    addSheep(20, 1, "DOP", "RAM-20", "002");
    animal(20, [](auto& r) { r.BRTDATE = Date::fromYmd(2019, 1, 1); });
    // Ten days old at the start and far below 1,000 days, so she stays off the list while the ewe
    // and the ram born years earlier are on it.
    addEwe(11, Date(), 1, choices_.start.addDays(-10));
    for (std::uint32_t a : {10u, 20u, 11u}) animal(a, [](auto& r) { r.FEEDNUMB = 4; });
    compile({"FGV"});
    EXPECT_EQ(animalsOf("FGV"), (std::vector<std::uint32_t>{10, 20}));
}

// The feeding groups go along the identity key: letters without regard to
// their case, animals of one identity in the order they were added.
TEST_F(GroupRulesTest, TheFeedingGroupsGoInTheOrderOfTheIdentities)
{
    addFeedingGroup4();
    // One identity stands once in a flock: 30 and 20 are of two flocks.
    const struct {
        std::uint32_t number;
        std::uint16_t flock;
        const char* identity;
    } sheep[] = {{10, 1, "EWE-b"}, {30, 1, "Ewe-a"}, {20, 2, "EWE-A"}, {40, 1, "EWE-10"}};
    for (const auto& [number, flock, identity] : sheep) {
        addSheep(number, flock, "DOP", identity, "001");
        animal(number, [](auto& r) {
            r.BRTDATE = Date::fromYmd(2019, 1, 1);
            r.FEEDNUMB = 4;
        });
    }
    compile({"FGV"});
    std::vector<std::uint32_t> inOrder;
    for (const auto& e : entries("FGV")) inOrder.push_back(e.ANIMNUMB);
    // Without regard to case the digits of "EWE-10" come before the letters, and "b" comes last
    // although it was added first. 30 and 20 have equal identities, so 30 leads because it was
    // added first; order by number or by exact letters would put 20 ahead.
    EXPECT_EQ(inOrder, (std::vector<std::uint32_t>{40, 30, 20, 10}));
}

}  // namespace
}  // namespace vlk::test
