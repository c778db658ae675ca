#include <gtest/gtest.h>

#include "attention/attentionfixture.h"

namespace vlk::test {
namespace {

class CycleRulesTest : public AttentionTest {};

TEST_F(CycleRulesTest, TheNextHeatIsDueOneOrTwoCyclesAfterTheLatest)
{
    addEwe(10);
    addHeat(3, 10, Date::fromYmd(2024, 3, 1));
    struct Case {
        Date start, end;
        const char* code;
        Date dueFrom, dueTo;
    };
    const Case cases[] = {
        {Date::fromYmd(2024, 3, 18), Date::fromYmd(2024, 3, 20), "21D", Date::fromYmd(2024, 3, 18),
         Date::fromYmd(2024, 3, 25)},
        {Date::fromYmd(2024, 3, 26), Date::fromYmd(2024, 3, 31), "21D", Date(), Date()},
        {Date::fromYmd(2024, 3, 10), Date::fromYmd(2024, 3, 18), "21D", Date::fromYmd(2024, 3, 18),
         Date::fromYmd(2024, 3, 25)},   // the expected start on the window end
        {Date::fromYmd(2024, 3, 20), Date::fromYmd(2024, 3, 21), "21D", Date::fromYmd(2024, 3, 18),
         Date::fromYmd(2024, 3, 25)},   // the window inside the expected period
        {Date::fromYmd(2024, 4, 1), Date::fromYmd(2024, 4, 30), "42D", Date::fromYmd(2024, 4, 4),
         Date::fromYmd(2024, 4, 18)},
    };
    for (const auto& c : cases) {
        choices_.start = c.start;
        choices_.end = c.end;
        compile({"21D", "42D"});
        const auto found = entries(c.code);
        if (c.dueFrom.isNull()) {
            EXPECT_TRUE(found.empty()) << c.start.count();
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.start.count();
        EXPECT_EQ(found[0].STRDUEDATE, c.dueFrom);
        EXPECT_EQ(found[0].ENDDUEDATE, c.dueTo);
        EXPECT_EQ(found[0].OESNUMB, 3u);
    }
}

TEST_F(CycleRulesTest, IrregularIntervalsAndAMissedHeatAreListed)
{
    struct Case {
        std::vector<std::pair<int, int>> heats;   // day of March, interval
        Date decided;
    };
    const Case cases[] = {
        {{{5, 17}, {24, 24}}, Date()},                          // regular, last heat 7 days before the end
        {{{7, 17}}, Date()},                                    // exactly a maximum cycle before the end
        {{{6, 17}}, Date::fromYmd(2024, 3, 6)},                 // one day more: a missed heat
        {{{5, 30}, {20, 10}}, Date::fromYmd(2024, 3, 20)},      // the latest irregular heat decides
        {{{25, 273}}, Date::fromYmd(2024, 3, 25)},              // 273 days held whole, not as 17
        {{{25, 0}}, Date()},                                    // a first heat is not counted
    };
    choices_.end = Date::fromYmd(2024, 3, 31);
    std::uint32_t ewe = 10;
    for (const auto& c : cases) {
        addEwe(ewe);
        std::uint32_t row = ewe * 10;
        for (const auto& [day, interval] : c.heats) {
            addHeat(row++, ewe, Date::fromYmd(2024, 3, day), [&](auto& r) {
                r.OESINTER = static_cast<std::uint16_t>(interval);
                r.OESDIM = "200";
            });
        }
        ++ewe;
    }
    compile({"IRC"}, answering(true));
    const auto found = entries("IRC");
    ewe = 10;
    for (const auto& c : cases) {
        const auto it = std::find_if(found.begin(), found.end(), [&](const auto& e) { return e.ANIMNUMB == ewe; });
        if (c.decided.isNull()) {
            EXPECT_EQ(it, found.end()) << ewe;
        } else {
            ASSERT_NE(it, found.end()) << ewe;
            EXPECT_EQ(it->ENDDUEDATE, c.decided) << ewe;
            EXPECT_EQ(it->STRDUEDATE, choices_.start);
        }
        ++ewe;
    }
}

// A heat of the first 35 days in milk is not counted; the same irregular
// heat a day later in the lactation is.
TEST_F(CycleRulesTest, HeatsEarlyInTheLactationAreNotCounted)
{
    addEwe(10);
    addHeat(1, 10, Date::fromYmd(2024, 3, 2), [](auto& r) {
        r.OESINTER = 5;
        r.OESDIM = "35";
    });
    addEwe(11);
    addHeat(2, 11, Date::fromYmd(2024, 3, 2), [](auto& r) {
        r.OESINTER = 5;
        r.OESDIM = "36";
    });
    compile({"IRC"}, answering(true));
    const auto found = entries("IRC");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].ANIMNUMB, 11u);
    EXPECT_EQ(found[0].ENDDUEDATE, Date::fromYmd(2024, 3, 2));
}

}  // namespace
}  // namespace vlk::test
