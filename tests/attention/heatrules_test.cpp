#include <gtest/gtest.h>

#include "attention/attentionfixture.h"
#include "dictionary/generated/ADGRW01A.h"

namespace vlk::test {
namespace {

class HeatRulesTest : public AttentionTest {
protected:
    // A mating recorded without a time derives no heat: its row has no heat date.
    void matedWithoutATime(std::uint32_t row, std::uint32_t ewe, Date on)
    {
        addHeat(row, ewe, on, [&](auto& r) {
            mate(r);
            r.OESDATE = Date();
            r.OESTIME = Time();
            r.MATTIME = Time();
        });
    }
};

TEST_F(HeatRulesTest, AHeatIsOverdueFromTheDayCountAfterLambing)
{
    // DNOOESDAM is 40: lambed exactly 40, 39 and 0 days before the window.
    addEwe(10, choices_.start.addDays(-40));
    addEwe(11, choices_.start.addDays(-39));
    addEwe(12, choices_.start);
    // A real heat since: not overdue; a no-heat code counts after ten days.
    addEwe(13, choices_.start.addDays(-60));
    addHeat(130, 13, choices_.start.addDays(-20));
    addEwe(14, choices_.start.addDays(-60));
    addHeat(140, 14, choices_.start.addDays(-11), [&](auto& r) { r.OESCODE = codeNumber("OESC", "009"); });
    addEwe(15, choices_.start.addDays(-60));
    addHeat(150, 15, choices_.start.addDays(-10), [&](auto& r) { r.OESCODE = codeNumber("OESC", "009"); });
    // Barren or in lamb: never.
    addEwe(16, choices_.start.addDays(-60));
    animal(16, [](auto& r) { r.FERTSTATUS = 0; });
    addEwe(17, choices_.start.addDays(-60));
    animal(17, [](auto& r) { r.PREGSTATUS = 1; });

    compile({"HOD"});
    EXPECT_EQ(animalsOf("HOD"), (std::vector<std::uint32_t>{10, 14}));
    for (const auto& e : entries("HOD")) {
        EXPECT_EQ(e.STRDUEDATE, choices_.start);
        EXPECT_EQ(e.OESNUMB, 0u);
    }
}

TEST_F(HeatRulesTest, AMissingHeatCodeWarnsAndSkipsTheEwe)
{
    params(1, [](auto& p) { p.DNOTBREDDAM = 40; });
    addEwe(10, choices_.start.addDays(-60));
    addHeat(100, 10, choices_.start.addDays(-20), [](auto& r) { r.OESCODE = 60000; });
    addEwe(11, choices_.start.addDays(-60));
    addHeat(110, 11, choices_.start.addDays(-20));
    // Served since that heat by a mating without a heat of its own: not due
    // for breeding.
    addEwe(12, choices_.start.addDays(-60));
    addHeat(120, 12, choices_.start.addDays(-20));
    matedWithoutATime(121, 12, choices_.start.addDays(-5));
    std::vector<std::string> warned;
    attention::CompileHooks hooks;
    hooks.warn = [&](std::string_view text) { warned.emplace_back(text); };
    compile({"BOD", "HOD", "D4B", "NIL"}, hooks);
    EXPECT_EQ(animalsOf("BOD"), std::vector<std::uint32_t>{11});
    EXPECT_EQ(animalsOf("D4B"), std::vector<std::uint32_t>{11});
    EXPECT_EQ(std::count(warned.begin(), warned.end(), "Unable to Read Heat System Code record for: EWE-10"), 3);
}

TEST_F(HeatRulesTest, AMaidenIsDueForBreedingByAgeOrByPubertyAndMass)
{
    params(1, [](auto& p) {
        p.MINBREDAGE = 10;
        p.PUBERTYFEM = 7;
        p.MINBREDWGHT = Decimal::fromUnits(450, 1);
    });
    // 7 months is 213.0625 days: 214 days passes the age half, 213 does not.
    addEwe(10, Date(), 1, choices_.start.addDays(-214));
    addEwe(11, Date(), 1, choices_.start.addDays(-213));
    addEwe(12, Date(), 1, choices_.start.addDays(-214));
    addEwe(13, Date(), 1, choices_.start.addDays(-305));   // 10 months without weighing
    const auto weigh = [&](std::uint32_t ewe, Date when, int tenths) {
        auto w = ctx().access<dict::ADGRW01A>();
        w->clear();
        w.rec().ANIMNUMB = ewe;
        w.rec().MEASDATE = when;
        w.rec().WEIGHT = Decimal::fromUnits(tenths, 1);
        ASSERT_EQ(w->insert(), 0);
    };
    weigh(10, choices_.start.addDays(-3), 455);
    weigh(11, choices_.start.addDays(-3), 455);
    weigh(12, choices_.start.addDays(-3), 455);
    weigh(12, choices_.start.addDays(2), 460);   // the latest, after the window start
    compile({"D4B"});
    EXPECT_EQ(animalsOf("D4B"), (std::vector<std::uint32_t>{10, 13}));
}

TEST_F(HeatRulesTest, NotInLambSkipsMatedEwesOnlyWhenAsked)
{
    params(1, [](auto& p) { p.DDNOTINCALF = 100; });
    addEwe(10, choices_.start.addDays(-150));
    addHeat(100, 10, choices_.start.addDays(-40), [&](auto& r) { mate(r); });
    addEwe(11, choices_.start.addDays(-150));
    addHeat(110, 11, choices_.start.addDays(-40), [&](auto& r) {
        mate(r);
        r.PDDATE = choices_.start.addDays(-5);
    });
    addEwe(12, choices_.start.addDays(-150));
    addHeat(120, 12, choices_.start.addDays(-40), [&](auto& r) {
        mate(r);
        r.PDDATE = choices_.start.addDays(-5);
        r.RECHECK = 1;
    });
    // The heat before a mating without a heat of its own is no return.
    addEwe(13, choices_.start.addDays(-150));
    addHeat(130, 13, choices_.start.addDays(-60));
    matedWithoutATime(131, 13, choices_.start.addDays(-40));
    compile({"NIL"});
    EXPECT_EQ(animalsOf("NIL"), (std::vector<std::uint32_t>{10, 11, 12, 13}));
    choices_.nilIgnoreMated = attention::kYes;
    compile({"NIL"});
    EXPECT_EQ(animalsOf("NIL"), std::vector<std::uint32_t>{11});
}

}  // namespace
}  // namespace vlk::test
