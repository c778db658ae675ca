// The growth analysis of mass: the latest, previous and birth weighings of
// a row, the weighing conditions, and the sort texts of the number orders,
// a negative variance after every other.
#include <gtest/gtest.h>

#include "analyses/growthanalysis.h"
#include "breedingfixture.h"
#include "dictionary/generated/ADGRW01A.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;

const Date kGrowthToday = Date::fromYmd(2023, 6, 30);

TEST(GrowthSortTexts, LargestFirstAndLossesLast)
{
    EXPECT_EQ(massSortText(Decimal::fromUnits(250, 1)), "99974.9");
    EXPECT_EQ(massSortText(Decimal::fromUnits(0, 1)), "99999.9");
    EXPECT_EQ(gainSortText(100), "00065435");
    EXPECT_EQ(gainSortText(-20), "00065555");
    const std::string zero = massSortText(Decimal::fromUnits(0, 1));
    const std::string small = massSortText(Decimal::fromUnits(-10, 1));
    const std::string large = massSortText(Decimal::fromUnits(-55, 1));
    EXPECT_LT(zero, small);
    EXPECT_LT(small, large);
}

class GrowthMassCompile : public BreedingTest {
protected:
    void weigh(std::uint32_t animal, Date date, int tenths, std::uint8_t type, std::int16_t ada = 0)
    {
        add<dict::ADGRW01A>([&](auto& r) {
            r.ANIMNUMB = animal;
            r.MEASDATE = date;
            r.WEIGHT = Decimal::fromUnits(tenths, 1);
            r.WGHTYPE = type;
            r.ADA = ada;
        });
    }
};

TEST_F(GrowthMassCompile, WeighingsConditionsAndSort)
{
    addAnimal(1, "LAMB-1", "001", Date::fromYmd(2023, 1, 1));
    weigh(1, Date::fromYmd(2023, 1, 1), 40, 1);
    weigh(1, Date::fromYmd(2023, 3, 1), 200, 0);
    weigh(1, Date::fromYmd(2023, 3, 31), 250, 3, 230);
    addAnimal(2, "LAMB-2", "001", Date::fromYmd(2023, 1, 1));
    weigh(2, Date::fromYmd(2023, 3, 1), 300, 0);
    weigh(2, Date::fromYmd(2023, 3, 31), 280, 0);

    GrowthOptions o;
    o.sort = GrowthSort::Mass;
    ASSERT_EQ(compileGrowthAnalysisMass(ctx(), o, kGrowthToday, progress).rows, 2u);
    auto rows = work2();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::string(clip(rows[0].IDENNUMB)), "LAMB-2");   // the heavier first
    const dict::WRK2::Record& l = rows[1];
    EXPECT_EQ(std::string(clip(l.STRSORT)), "99974.9-LAMB-1");
    EXPECT_EQ(l.LASTMASS.toString(), "25.0");
    EXPECT_EQ(std::string(clip(l.LSTWGHTYPE)), "WL");
    EXPECT_EQ(l.PREVMASS.toString(), "20.0");
    EXPECT_EQ(l.MASSVAR.toString(), "5.0");
    EXPECT_EQ(l.DMGDAYSPRV, 30);
    EXPECT_EQ(l.BRTMASS.toString(), "4.0");
    EXPECT_EQ(l.DMGDAYSBRT, 89);
    EXPECT_EQ(l.DMGAINBRT.toString(), "21.0");
    EXPECT_EQ(std::string(clip(l.GRPBREAK)), "ZZZZZZZZZZZZZZZZZZZZ");

    o.sort = GrowthSort::MassVariance;   // LAMB-2 lost 2.0 kg: last
    compileGrowthAnalysisMass(ctx(), o, kGrowthToday, progress);
    rows = work2();
    EXPECT_EQ(std::string(clip(rows[0].IDENNUMB)), "LAMB-1");
    EXPECT_EQ(rows[1].MASSVAR.toString(), "-2.0");

    o.weighDate = true;   // the newest weighing up to 15 March lies in March
    o.start = Date::fromYmd(2023, 3, 1);
    o.end = Date::fromYmd(2023, 3, 15);
    compileGrowthAnalysisMass(ctx(), o, kGrowthToday, progress);
    rows = work2();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::string(clip(rows[0].IDENNUMB)), "LAMB-1");
    EXPECT_EQ(rows[0].LASTMASS.toString(), "20.0");
    EXPECT_EQ(rows[0].PREVMASS.toString(), "4.0");   // the previous one may lie before the start
    EXPECT_EQ(rows[0].DMGDAYSBRT, 0);                // that weighing carries no ADA
    o.weighType = true;
    o.type = 3;
    EXPECT_EQ(compileGrowthAnalysisMass(ctx(), o, kGrowthToday, progress).rows, 0u);
    o.weighDate = false;
    EXPECT_EQ(compileGrowthAnalysisMass(ctx(), o, kGrowthToday, progress).rows, 1u);
}

// The progeny: the ewes of the block, then the lambs of each ewe's current
// lactation with her identity, her age at lambing and their ages at their
// weighings (none for a birth weighing).
TEST_F(GrowthMassCompile, ProgenyOfTheQualifyingEwes)
{
    GrowthOptions o;
    EXPECT_EQ(compileGrowthAnalysisProgeny(ctx(), o, kGrowthToday, progress).parents, 0u);

    addAnimal(1, "EWE-1", "001", Date::fromYmd(2020, 1, 1));
    changeAnimal(1, [](dict::ADAMD::Record& a) {
        a.LACTNUMB = 1;
        a.LASTCALFDATE = Date::fromYmd(2023, 1, 1);
    });
    addAnimal(2, "LAMB-1", "002", Date::fromYmd(2023, 1, 1));
    changeAnimal(2, [&](dict::ADAMD::Record& a) { a.INHRDSTATUS = codeNumber("CANC", "011"); });   // sold: still listed
    addLambing(50, 1, Date::fromYmd(2023, 1, 1), 2, "002", 0, 1);
    addLambing(51, 1, Date::fromYmd(2023, 1, 1), 0, "002", 0, 1);   // no lamb on file
    weigh(2, Date::fromYmd(2023, 1, 1), 45, 1);
    weigh(2, Date::fromYmd(2023, 3, 31), 260, 3);
    addAnimal(3, "RAM-9", "002");   // no ewe: no parent

    const ProgenyCompiled c = compileGrowthAnalysisProgeny(ctx(), o, kGrowthToday, progress);
    EXPECT_EQ(c.parents, 1u);
    EXPECT_EQ(c.outcome.rows, 1u);
    ASSERT_EQ(work1().size(), 1u);
    EXPECT_EQ(std::string(clip(work1()[0].LAMBINGAGE)), "3:00");
    const auto rows = work2();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::string(clip(rows[0].IDENNUMB)), "LAMB-1");
    EXPECT_EQ(std::string(clip(rows[0].BDAMIDENNUMB)), "EWE-1");
    EXPECT_EQ(rows[0].LACTNUMB, 1);
    EXPECT_EQ(std::string(clip(rows[0].LASTWDAGE)), "2.9m");
    EXPECT_TRUE(std::string(clip(rows[0].PREVWDAGE)).empty());   // a birth weighing
}

}  // namespace
}  // namespace vlk::test
