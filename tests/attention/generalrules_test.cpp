/*
 * Checks the compile rules for low semen stock, black marks, meat withdrawal and weaning. Each
 * test stores animals and the records its rule reads, adjusts choices_ or the flock parameters,
 * calls compile() and compares the entries by animal, date or code. The values sit on or next to a
 * limit, so a change of a comparison by one step alters the expected list.
 */
#include <gtest/gtest.h>

#include "attention/attentionfixture.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS02A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"

namespace vlk::test {
namespace {

class GeneralRulesTest : public AttentionTest {
protected:
    // Stock is given in hundredths, so 1200 is 12.00. The stock and the availability go into two
    // tables that share the ram's number, and the rule needs both to choose a reorder level.
    void addRam(std::uint32_t number, int stockHundredths, const char* availability, const char* status = "001")
    {
        addSheep(number, 1, "DOP", "RAM-" + std::to_string(number), "002", status);
        animal(number, [](auto& r) { r.ACTSTATUS = 1; });
        auto s = ctx().access<dict::ADCSS01A>();
        s->clear();
        s.rec().ANIMNUMB = number;
        s.rec().SEMSTOCK = Decimal::fromUnits(stockHundredths, 2);
        ASSERT_EQ(s->insert(), 0);
        auto a = ctx().access<dict::ADCSS02A>();
        a->clear();
        a.rec().AGTNUMB = 1;
        a.rec().ANIMNUMB = number;
        a.rec().SEMAVAIL = codeNumber("SEMC", availability);
        ASSERT_EQ(a->insert(), 0);
    }
};

TEST_F(GeneralRulesTest, LowSemenStockUsesTheReorderLevelOfTheSiresAvailability)
{
    params(1, [](auto& p) {
        p.SSREORDER = 10;
        p.SSLREORDER = 15;
    });
    addRam(20, 1200, "001");          // 12 above 10
    // Stock equal to the level is already low. The level of 10 would leave this ram out, and the
    // level of 15 would bring in ram 20 with his 12, so the list proves that each ram gets his own
    // level.
    addRam(21, 1500, "002");          // 15 at 15
    addRam(22, 900, "001", "002");    // no longer in the flock, still listed
    compile({"SEM"});
    EXPECT_EQ(animalsOf("SEM"), (std::vector<std::uint32_t>{21, 22}));
}

TEST_F(GeneralRulesTest, EveryChosenBlackMarkGivesAnEntryWithItsCode)
{
    addEwe(10);
    // The second mark is left empty between two filled ones, so the rule must look at all three
    // fields and not stop at the first gap.
    animal(10, [](auto& r) {
        r.BLACKMARK1 = 5;
        r.BLACKMARK3 = 6;
        r.Remarks = "Limps";
    });
    addEwe(11);
    animal(11, [](auto& r) { r.BLACKMARK2 = 7; });
    choices_.blackMarks = {5, 6};
    compile({"COM", "BAR"});
    const auto found = entries("COM");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].UATTCODE, 5);
    EXPECT_EQ(found[1].UATTCODE, 6);
    EXPECT_EQ(found[0].Remarks, "Limps");
    EXPECT_TRUE(entries("BAR").empty());
}

TEST_F(GeneralRulesTest, AMeatWithdrawalOverlappingTheWindowIsListedOnce)
{
    const Date start = choices_.start;
    struct Case {
        int recordDaysBefore;
        int withdrawal;
        bool listed;
    };
    // The second case is treated just one day earlier than the first. Its newest withdrawal would
    // still run to six days after the start, yet it is not listed, so there is also a limit on how
    // far back the rule reaches.
    const Case cases[] = {{14, 20, true}, {15, 20, false}, {14, 0, false}, {30, 0, false}};
    std::uint32_t ewe = 10;
    for (const auto& c : cases) {
        addEwe(ewe);
        auto m = ctx().access<dict::ADMED01A>();
        m->clear();
        m.rec().AILNUMB = ewe;
        m.rec().ANIMNUMB = ewe;
        m.rec().LACTNUMB = 1;
        m.rec().AILDATE = start.addDays(-c.recordDaysBefore);
        ASSERT_EQ(m->insert(), 0);
        auto t = ctx().access<dict::ADMED01B>();
        for (int i = 0; i < 2; ++i) {
            t->clear();
            t.rec().TRTNUMB = ewe * 10 + static_cast<std::uint32_t>(i);
            t.rec().AILNUMB = ewe;
            t.rec().TREATDATE = start.addDays(-c.recordDaysBefore + i);
            t.rec().MEATWDRAW = static_cast<std::uint16_t>(c.withdrawal);
            ASSERT_EQ(t->insert(), 0);
        }
        ++ewe;
    }
    compile({"MTW"});
    EXPECT_EQ(animalsOf("MTW"), std::vector<std::uint32_t>{10});
    const auto e = entries("MTW").front();
    EXPECT_EQ(e.STRDUEDATE, start.addDays(-13)) << "the newest treatment";
    // The newest treatment was 13 days before the start, and 20 days of withdrawal end 7 days
    // after it.
    EXPECT_EQ(e.ENDDUEDATE, start.addDays(7));
}

TEST_F(GeneralRulesTest, WeaningIsDueByTheProjectedDate)
{
    addEwe(10);
    addEwe(11);
    addEwe(12);
    animal(10, [](auto& r) {
        r.LACTSTATUS = 1;
        r.PROJDRYDATE = Date::fromYmd(2024, 2, 1);
    });
    animal(11, [](auto& r) {
        r.LACTSTATUS = 1;
        r.PROJDRYDATE = Date::fromYmd(2024, 3, 10);
    });
    animal(12, [](auto& r) { r.PROJDRYDATE = Date::fromYmd(2024, 3, 10); });   // dry
    // Only today differs between the two compiles. Ewe 10, projected for 1 February, is left out
    // when that is today and listed once today is the start of the window.
    choices_.today = Date::fromYmd(2024, 2, 1);
    compile({"DTW"});
    EXPECT_EQ(animalsOf("DTW"), std::vector<std::uint32_t>{11});
    choices_.today = choices_.start;
    compile({"DTW"});
    EXPECT_EQ(animalsOf("DTW"), (std::vector<std::uint32_t>{10, 11}));
}

}  // namespace
}  // namespace vlk::test
