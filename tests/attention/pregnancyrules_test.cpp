/*
 * Compiles the 1PD, 2PD and 3PD lists from mated heats placed a known number of days before the
 * window start. Each test stores ewes and heats, calls compile and compares the entries with the
 * expected animals and, where it matters, the heat they point to. Ewes are numbered upwards from
 * 10 in the order of the test's data, so an expected number is a position in that data.
 */
#include <gtest/gtest.h>

#include "attention/attentionfixture.h"

namespace vlk::test {
namespace {

class PregnancyRulesTest : public AttentionTest {};

TEST_F(PregnancyRulesTest, AFirstExaminationIsDueFromDaysAfterTheMatedHeat)
{
    struct Case {
        int daysBefore;
        const char* impregnation;
        std::size_t entries;
    };
    // Thirty days is the first day due for 001, and 29 is a day short. At the same 30 days 007 is
    // not due, so the impregnation code has a say as well as the day count.
    const Case cases[] = {{30, "001", 1}, {29, "001", 0}, {30, "007", 0}, {45, "008", 1}};
    std::uint32_t ewe = 10;
    for (const auto& c : cases) {
        addEwe(ewe);
        // The heat takes the ewe's own number, which lets the check below compare OESNUMB with
        // ewe.
        addHeat(ewe, ewe, choices_.start.addDays(-c.daysBefore), [&](auto& r) { mate(r, c.impregnation); });
        ++ewe;
    }
    compile({"1PD"});
    const auto found = entries("1PD");
    // This loop has to walk the cases in the same order from 10 again, or an entry would be held
    // against another ewe's case.
    ewe = 10;
    for (const auto& c : cases) {
        const auto it = std::find_if(found.begin(), found.end(), [&](const auto& e) { return e.ANIMNUMB == ewe; });
        ASSERT_EQ(it != found.end(), c.entries == 1) << c.daysBefore << " " << c.impregnation;
        if (it != found.end()) {
            EXPECT_EQ(it->OESNUMB, ewe);
            EXPECT_EQ(it->STRDUEDATE, choices_.start);
            EXPECT_TRUE(it->ENDDUEDATE.isNull());
        }
        ++ewe;
    }
    // The search above stops at a ewe's first entry, so the total is what shows up a duplicate.
    EXPECT_EQ(found.size(), 2u);
}

TEST_F(PregnancyRulesTest, AnEarlierMatingCountsUnlessAHeatOfAnotherCodeFollowedIt)
{
    addEwe(10);
    addEwe(11);
    for (std::uint32_t ewe : {10u, 11u}) {
        addHeat(ewe * 10, ewe, choices_.start.addDays(-40), [&](auto& r) { mate(r); });
        // The heat 20 days before the window is the later one for both ewes. Code 002 leaves the
        // mating of 40 days ago standing for ewe 10, while 004 ends it for ewe 11.
        addHeat(ewe * 10 + 1, ewe, choices_.start.addDays(-20), [&](auto& r) {
            r.OESCODE = codeNumber("OESC", ewe == 10 ? "002" : "004");
        });
    }
    compile({"1PD"});
    const auto found = entries("1PD");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].ANIMNUMB, 10u);
    // The entry points to the mating, heat 10 * 10 = 100, not to the later heat 101.
    EXPECT_EQ(found[0].OESNUMB, 100u);
}

TEST_F(PregnancyRulesTest, ADiagnosedEweIsListedOnlyForARecheck)
{
    addEwe(10);
    addEwe(11);
    for (std::uint32_t ewe : {10u, 11u}) {
        addHeat(ewe, ewe, choices_.start.addDays(-40), [&](auto& r) {
            mate(r);
            r.PDDATE = choices_.start.addDays(-5);
            r.RECHECK = ewe == 11 ? 1 : 0;
        });
    }
    // Status 0 alone does not keep ewe 11 off the list; it counts once skipBarren is set below.
    animal(11, [](auto& r) { r.FERTSTATUS = 0; });
    compile({"1PD"});
    EXPECT_EQ(animalsOf("1PD"), std::vector<std::uint32_t>{11});

    // Asked to skip the barren and culled, the unfertile ewe goes too.
    choices_.skipBarren = attention::kYes;
    // Compiling again replaces the code's earlier entries, otherwise ewe 11 would still be found.
    compile({"1PD"});
    EXPECT_TRUE(entries("1PD").empty());
}

TEST_F(PregnancyRulesTest, TheSecondAndThirdExaminationsTakeTheirDayBoundsWhole)
{
    params(1, [](auto& p) {
        p.MINDAYSPD2 = 50;
        p.MAXDAYSPD2 = 60;
        p.MINDAYSPD3 = 80;
        p.MAXDAYSPD3 = 90;
    });
    // Ewes 10 to 16 take these days in turn. Days 50 and 60 are ewes 11 and 12, days 80 and 90 are
    // ewes 14 and 15; 49, 61 and 91 each lie one day outside a bound.
    const int days[] = {49, 50, 60, 61, 80, 90, 91};
    std::uint32_t ewe = 10;
    for (int d : days) {
        addEwe(ewe);
        animal(ewe, [](auto& r) { r.PREGSTATUS = 1; });
        addHeat(ewe, ewe, choices_.start.addDays(-d), [&](auto& r) {
            mate(r);
            // Counted from the heat, so the ewe mated 49 days before the window was diagnosed 14
            // days before it.
            r.PDDATE = r.OESDATE.addDays(35);
            r.PDRESULT = 1;
        });
        ++ewe;
    }
    compile({"2PD", "3PD"});
    EXPECT_EQ(animalsOf("2PD"), (std::vector<std::uint32_t>{11, 12}));
    EXPECT_EQ(animalsOf("3PD"), (std::vector<std::uint32_t>{14, 15}));
}

}  // namespace
}  // namespace vlk::test
