#include <gtest/gtest.h>

#include "attention/attentionfixture.h"
#include "dictionary/generated/ADCSS01A.h"
#include "runtime/procedurehalted.h"
#include "runtime/userport.h"

namespace vlk::test {
namespace {

using namespace vlk::attention;

class CompileTest : public AttentionTest {
protected:
    // Barren ewes 10 (flock 1) and 11 (flock 2).
    void addBarren()
    {
        addEwe(10);
        addEwe(11, Date::fromYmd(2023, 9, 1), 2);
        for (std::uint32_t ewe : {10u, 11u}) animal(ewe, [](auto& r) { r.FERTSTATUS = 0; });
    }
    // Active ram 20 of flock 1 whose stock is below the re-order level.
    void addLowStockRam()
    {
        addSheep(20, 1, "DOP", "RAM-20", "002");
        animal(20, [](auto& r) { r.ACTSTATUS = 1; });
        params(1, [](auto& p) { p.SSLREORDER = 10; });
        auto s = ctx().access<dict::ADCSS01A>();
        s->clear();
        s.rec().ANIMNUMB = 20;
        s.rec().SEMSTOCK = Decimal::fromUnits(300, 2);
        ASSERT_EQ(s->insert(), 0);
    }
};

TEST_F(CompileTest, TheFlockScopeDecidesWhichOldEntriesGo)
{
    addBarren();
    addOldEntry(10, "BAR");
    addOldEntry(11, "BAR");
    addOldEntry(99, "BAR");   // an animal that is gone
    addOldEntry(10, "MED");

    choices_.flock = 1;
    compile({"BAR"});
    const auto bar = entries("BAR");
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_EQ(animalsOf("BAR"), (std::vector<std::uint32_t>{10, 11}));
    for (const auto& e : bar) {
        // The new entry of flock 1 carries this run's window; flock 2's is the old one.
        EXPECT_EQ(e.STRDATE, e.ANIMNUMB == 10 ? choices_.start : Date::fromYmd(2024, 1, 1));
    }
    EXPECT_EQ(animalsOf("MED"), std::vector<std::uint32_t>{10}) << "a code not ticked keeps its entries";

    choices_.flock = 0;
    choices_.multipleFlocks = true;
    choices_.flocks = {2};
    addOldEntry(99, "BAR");
    compile({"BAR"});
    EXPECT_EQ(animalsOf("BAR"), (std::vector<std::uint32_t>{10, 11}));
    for (const auto& e : entries("BAR")) EXPECT_EQ(e.STRDATE, choices_.start);

    choices_.multipleFlocks = false;
    addOldEntry(98, "BAR");
    compile({"BAR"});
    EXPECT_EQ(animalsOf("BAR"), (std::vector<std::uint32_t>{10, 11})) << "every flock: every entry of the code goes";
}

TEST_F(CompileTest, AFailureInTheLastRuleLeavesTheListAsItWas)
{
    addBarren();
    addLowStockRam();
    addOldEntry(11, "BAR");
    addOldEntry(21, "SEM");
    const auto sem = codeNumber("ATTC", "SEM");
    ASSERT_EQ(db().exec("CREATE TEMP TRIGGER refuseSEM BEFORE INSERT ON ADATT01A WHEN NEW.SATTCODE = " +
                        std::to_string(sem) + " BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              0);
    EXPECT_THROW(compile({"BAR", "SEM"}), ProcedureHalted);
    EXPECT_EQ(animalsOf("BAR"), std::vector<std::uint32_t>{11});
    EXPECT_EQ(animalsOf("SEM"), std::vector<std::uint32_t>{21});
    for (const auto& e : entries("BAR")) EXPECT_EQ(e.STRDATE, Date::fromYmd(2024, 1, 1));

    ASSERT_EQ(db().exec("DROP TRIGGER refuseSEM"), 0);
    compile({"BAR", "SEM"});
    EXPECT_EQ(animalsOf("BAR"), (std::vector<std::uint32_t>{10, 11}));
    EXPECT_EQ(animalsOf("SEM"), std::vector<std::uint32_t>{20});
    const auto entry = entries("SEM").front();
    EXPECT_EQ(entry.Remarks, "\"/ Semen Stock = 3.00 \\\"");
    EXPECT_EQ(entry.FULLPRNT, 0);
    EXPECT_EQ(entry.UATTCODE, 0);
    EXPECT_EQ(entry.ENDDATE, choices_.end);
}

TEST_F(CompileTest, WarningsAreShownOnceTheEntriesAreStored)
{
    addEwe(10, Date::fromYmd(2023, 9, 1), 3);   // flock 3 has no parameters
    addEwe(11);
    std::vector<std::pair<std::string, int>> shown;
    CompileHooks hooks;
    hooks.warn = [&](std::string_view text) {
        shown.emplace_back(text, openTransactions());
        EXPECT_EQ(animalsOf("HOD"), std::vector<std::uint32_t>{11});
    };
    compile({"HOD"}, hooks);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first.rfind("Unable to read Flock/Breed Parameter record for: EWE-10\r", 0), 0u);
    EXPECT_EQ(shown[0].second, 0);

    // Through the user port: a warning with its caption, outside any transaction.
    compile({"HOD"});
    ASSERT_FALSE(port_.messages().empty());
    EXPECT_EQ(port_.lastMessage().caption, "Warning");
    EXPECT_EQ(port_.lastMessage().icon, Icon::Exclamation);
    expectNothingShownInTransaction();
}

TEST_F(CompileTest, TheIrregularCycleQuestionsComeBeforeTheWriteAndNoStopsThatRuleAlone)
{
    addEwe(10);
    addOldEntry(10, "IRC");
    choices_.end = choices_.start.addDays(20);
    port_.answer(Button::No);
    const auto result = compile({"HOD", "IRC"});
    EXPECT_EQ(result.declined, std::vector<int>{10});
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.messages()[0].text.rfind("The Length (20) of the Attention Window is less than", 0), 0u);
    EXPECT_EQ(port_.messages()[0].caption, "Warning - Irregular Cycles or Missed Heats");
    EXPECT_EQ(port_.messages()[0].defaultButton, Button::No);
    expectNothingShownInTransaction();
    EXPECT_TRUE(entries("IRC").empty()) << "its old entries went, no new ones came";
    EXPECT_EQ(animalsOf("HOD"), std::vector<std::uint32_t>{10});

    struct Case {
        int length;
        Date end;
        std::size_t questions;
    };
    const Case cases[] = {
        {21, choices_.start.addDays(21), 0},
        {20, choices_.start.addDays(20), 1},
        {21, choices_.today.addDays(1), 1},   // an end in the future
    };
    for (const auto& c : cases) {
        std::vector<std::string> asked;
        choices_.end = c.end;
        compile({"IRC"}, answering(true, &asked));
        EXPECT_EQ(asked.size(), c.questions) << c.length;
    }
}

}  // namespace
}  // namespace vlk::test
