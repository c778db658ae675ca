/*
 * Checks the small tests that the compile's rules are built from: which code has which option
 * number, which animals and production groups count, and what a ewe's heats and matings say. Each
 * case writes its records through the fixture and calls the rule on the data set or on a run. A
 * run carries the choices, the codes and the list its warnings go to, and may hold heats it has
 * already read, so a case that adds heats takes a new run before asking again.
 */
#include <gtest/gtest.h>

#include "attention/attentioncodes.h"
#include "attention/ruletests.h"
#include "attention/skeleton.h"
#include "attention/attentionfixture.h"
#include "dictionary/generated/ADCSS02A.h"

namespace vlk::test {
namespace {

using namespace vlk::attention;

class RuleTestsTest : public AttentionTest {
protected:
    // Runs made here share the fixture's members, so the warnings of several runs in one test
    // gather in warnings_.
    RuleRun run() { return RuleRun{ctx(), choices_, codes_, warnings_}; }
    CodeNumbers codes_{};
    std::vector<std::string> warnings_;
};

TEST_F(RuleTestsTest, TheCodesResolveInTheirFixedOrder)
{
    // The order the window's options, the rules and the print side count on.
    const char* const order[] = {"1PD", "2PD", "3PD", "FTR", "HOD", "BOD", "NIL", "21D", "42D", "IRC",
                                 "D4B", "DTL", "DTS", "FER", "INO", "MNG", "EDC", "FUA", "FUM", "MED",
                                 "PPE", "DTW", "MAS", "MTW", "PGV", "FGV", "BAR", "COM", "SEM"};
    // Must hold before the loop, which reads `order` up to kCodeCount.
    ASSERT_EQ(kCodeCount, std::size(order));
    const CodeNumbers numbers = resolveAttentionCodes(ctx());
    for (std::size_t i = 0; i < kCodeCount; ++i) {
        EXPECT_EQ(numbers[i], codeNumber("ATTC", order[i])) << i;
        // Two codes both missing from the data set would compare equal as 0, so the number itself
        // is checked too.
        EXPECT_NE(numbers[i], 0) << order[i];
        // Options count from 1 and the array from 0: 1PD at index 0 is option 1.
        EXPECT_EQ(optionOf(order[i]), static_cast<int>(i + 1)) << order[i];
    }
    EXPECT_EQ(optionOf("1PD"), 1);
    EXPECT_EQ(optionOf("IRC"), 10);
    EXPECT_EQ(optionOf("SEM"), 29);
    EXPECT_EQ(optionOf("NIC"), std::nullopt);
}

// Both conditions must hold: the animal is in the flock by its status, and its flock is within the
// choice. The status is passed as the system code's number, not as its text.
TEST_F(RuleTestsTest, TheAnimalTestTakesTheFlockScopeAndTheLiveStatus)
{
    const auto alive = codeNumber("CANC", "001");
    const auto gone = codeNumber("CANC", "002");
    struct Case {
        std::uint16_t flock;
        bool multiple;
        std::vector<std::uint16_t> flocks;
        std::uint16_t status;
        std::uint16_t animalsFlock;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {0, false, {}, alive, 7, 1},      // every flock
        {0, false, {}, gone, 1, 0},       // not in the flock
        {1, false, {}, alive, 2, 0},      // another flock
        {1, false, {}, alive, 1, 1},
        {0, true, {1, 3}, alive, 2, 0},   // chosen flocks, flock 0 does not widen them
        {0, true, {1, 3}, alive, 3, 1},
        {0, true, {1, 3}, gone, 3, 0},
    };
    for (const auto& c : cases) {
        CompileChoices choices;
        choices.flock = c.flock;
        choices.multipleFlocks = c.multiple;
        choices.flocks = c.flocks;
        EXPECT_EQ(CheckAttentionAnimal(ctx(), choices, c.status, c.animalsFlock), c.expected)
            << c.flock << " " << c.multiple << " " << c.animalsFlock;
    }
}

TEST_F(RuleTestsTest, AProductionGroupCountsOnlyWhenChosen)
{
    CompileChoices choices;
    // No group chosen means no group counts, unlike flock 0 above, which means every flock.
    EXPECT_EQ(CheckProductionGroupSelected(choices, 5), 0);
    choices.productionGroups = {3, 5};
    EXPECT_EQ(CheckProductionGroupSelected(choices, 5), 1);
    EXPECT_EQ(CheckProductionGroupSelected(choices, 4), 0);
    EXPECT_EQ(CheckProductionGroupSelected(choices, 0), 0);
}

// The heats are added in steps, each followed by a new check, so a changed answer can be put down
// to the heat just added. 1 means no heat that counts was seen, 0 that one was.
TEST_F(RuleTestsTest, AHeatAfterTheMatingWithAnotherCodeMeansNoPregnancy)
{
    addEwe(10);
    const Date mated = Date::fromYmd(2024, 1, 10);
    addHeat(1, 10, Date::fromYmd(2024, 1, 1));
    addHeat(2, 10, mated, [&](auto& r) { mate(r); });
    // Each run reads the heats afresh.
    const auto noHeat = [&] {
        auto r = run();
        return NoHeatAfterMating(r, 2, 10, 1, mated, "EWE-10");
    };
    // Only the mating itself and an older heat: nothing seen after it.
    EXPECT_EQ(noHeat(), 1);

    addHeat(3, 10, mated, [&](auto& h) {
        h.OESTIME = Time::fromHms(18, 0);
        h.OESCODE = codeNumber("OESC", "004");
    });
    EXPECT_EQ(noHeat(), 1) << "a heat on the mating date does not count";
    addHeat(4, 10, mated.addDays(5), [&](auto& h) { h.OESCODE = codeNumber("OESC", "002"); });
    addHeat(5, 10, mated.addDays(8), [&](auto& h) {
        mate(h);
        h.OESCODE = codeNumber("OESC", "004");
    });
    EXPECT_EQ(noHeat(), 1) << "code 002 and a later mating pass";
    // The day after the mating, without service and under code 004, this heat meets every
    // condition the earlier ones missed.
    addHeat(6, 10, mated.addDays(1), [&](auto& h) { h.OESCODE = codeNumber("OESC", "004"); });
    EXPECT_EQ(noHeat(), 0);

    // No system code has this number. The heat falls on 10 + 20 = 30 January, the date the warning
    // names. The answer was already 0 through heat 6, so the warning is what this step adds.
    addHeat(7, 10, mated.addDays(20), [&](auto& h) { h.OESCODE = 60000; });
    EXPECT_EQ(noHeat(), 0);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_EQ(warnings_[0].rfind("Unable to read Heat Observation System Code record for: EWE-10 Heat Date: 30/01/2024\r", 0),
              0u)
        << warnings_[0];
}

TEST_F(RuleTestsTest, OnlyTheNewestMatingGivesTheSiredDate)
{
    addEwe(10);
    EXPECT_TRUE(GetLastSiredMatingDate(ctx(), 10, 1).isNull());
    addHeat(1, 10, Date::fromYmd(2024, 1, 1), [&](auto& r) { mate(r); });
    EXPECT_EQ(GetLastSiredMatingDate(ctx(), 10, 1), Date::fromYmd(2024, 1, 1));
    EXPECT_TRUE(GetLastSiredMatingDate(ctx(), 10, 2).isNull());
    // A newer mating without a sire gives no date at all; the rule does not fall back to the sired
    // one of 1 January.
    addHeat(2, 10, Date::fromYmd(2024, 1, 20), [&](auto& r) {
        mate(r);
        r.SIRENUMB = 0;
    });
    EXPECT_TRUE(GetLastSiredMatingDate(ctx(), 10, 1).isNull());
}

TEST_F(RuleTestsTest, TheRunsNewestMatingIsTheOneTheMatingKeyPutsFirst)
{
    const Date jan = Date::fromYmd(2024, 1, 1);
    const auto mated = [&](int matingDay, std::uint32_t sire) {
        // Captured by value because the returned function is used after this call's arguments are
        // gone.
        return [=, this](dict::ADOES::Record& r) {
            mate(r);
            r.MATDATE = jan.addDays(matingDay);
            r.SIRENUMB = sire;
        };
    };
    // Ewe 10: mated, then a heat without service; 11: the later heat served
    // earlier than the older one; 12: two services at the same moment, the
    // first recorded unsired; 13: never served.
    addEwe(10);
    addHeat(1, 10, jan, mated(0, 900));
    addHeat(2, 10, jan.addDays(20));
    addEwe(11);
    addHeat(3, 11, jan, mated(30, 900));
    addHeat(4, 11, jan.addDays(10), mated(12, 901));
    addEwe(12);
    addHeat(5, 12, jan, mated(4, 0));
    addHeat(6, 12, jan.addDays(2), mated(4, 900));
    addEwe(13);
    addHeat(7, 13, jan);
    // Each ewe with the heat expected. For ewe 11, heat 3 was served on 31 January and heat 4 on
    // 13 January, so the older heat wins. Ewe 13 shows that a result is no proof of a service: her
    // unserved heat 7 is still given.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {{10, 1}, {11, 3}, {12, 5}, {13, 7}};
    RuleRun r = run();
    for (const auto& [ewe, heat] : cases) {
        const auto& m = latestMating(r, ewe, 1);
        ASSERT_TRUE(m) << ewe;
        EXPECT_EQ(m->OESNUMB, heat) << ewe;
        // The run's answer must agree with the one read straight from the data set.
        EXPECT_EQ(GetLastSiredMatingDate(r, ewe, 1), GetLastSiredMatingDate(ctx(), ewe, 1)) << ewe;
    }
    // Heat 6 has a sire, but heat 5 comes first at the same moment and has none.
    EXPECT_TRUE(GetLastSiredMatingDate(r, 12, 1).isNull());
    EXPECT_FALSE(latestMating(r, 10, 2));
}

TEST_F(RuleTestsTest, TheSemenAvailabilityIsItsCodeAsANumber)
{
    // Without a record for the animal the answer is 0.
    EXPECT_EQ(GetSemenAvailabilityCode(ctx(), 20), 0);
    auto s = ctx().access<dict::ADCSS02A>();
    s->clear();
    s.rec().AGTNUMB = 1;
    s.rec().ANIMNUMB = 20;
    s.rec().SEMAVAIL = codeNumber("SEMC", "002");
    ASSERT_NE(s.rec().SEMAVAIL, 0);
    ASSERT_EQ(s->insert(), 0);
    // The record stores the system code's number; the answer is the code's own text read as a
    // number, so 002 gives 2.
    EXPECT_EQ(GetSemenAvailabilityCode(ctx(), 20), 2);
}

}  // namespace
}  // namespace vlk::test
