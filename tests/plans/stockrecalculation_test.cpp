// The stock requirements of a plan worked out again from the breeding group
// now and the elements each requirement is associated with.
#include <gtest/gtest.h>

#include "plans/headcounts.h"
#include "plans/stockrecalculation.h"
#include "planfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::plans;
using namespace vlk::dict;

const Date kRecalculationDay = Date::fromYmd(2024, 3, 15);

class StockRecalculationTest : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        material(1, "LUC", "Lucerne");
        item(1, "DRN", "Drench");
        group(1, "BG01", 200, 6);
        plan(1, "P1", 1);
        // The blanks after the description are part of the test: 1.00 has to be taken for a stock
        // control activity in spite of them.
        activity(1, "1.00", kRecalculationDay, "Stock Control Activity   ");
        activity(1, "2.00", kRecalculationDay.addDays(14));
    }
    // A feed requirement on 1.00 for the nutrition element of 2.00.
    void feed(std::uint16_t grams, std::uint16_t days, const char* gender, const char* stale = "9.000")
    {
        add<GUSER20C>([&](auto& r) {
            r.PROJNUMB = 1;
            r.ACTNUMB = dec("2.00");
            r.MATNUMB = 1;
            r.GRANIMDAY = grams;
            r.DURATION = days;
            r.GENDER = gender;
            r.ACTCOMP = 1;   // performed elements count as well
        });
        // The stale 9.000 differs from the figures a recalculation is expected to store, so a row
        // left untouched can be told from one worked out again.
        add<GUSER20F>([&](auto& r) {
            r.PROJNUMB = 1;
            r.ACTNUMB = dec("1.00");
            r.MATNUMB = 1;
            r.STOCKREQ = dec(stale);
        });
        // The association runs from the stock row's activity, 1.00, to the activity whose elements
        // it orders for, 2.00. Without it the requirement has nothing to add up.
        add<GUSER20H>([&](auto& r) {
            r.PROJNUMB = 1;
            r.ACTNUMB = dec("1.00");
            r.MATNUMB = 1;
            r.ASSACTNO = dec("2.00");
        });
    }
    void dosing(const char* dosage, const char* gender)
    {
        add<GUSER20D>([&](auto& r) {
            r.PROJNUMB = 1;
            r.ACTNUMB = dec("2.00");
            r.DPENNUMB = 1;
            r.DOSAGE = dec(dosage);
            r.GENDER = gender;
        });
        add<GUSER20G>([&](auto& r) {
            r.PROJNUMB = 1;
            r.ACTNUMB = dec("1.00");
            r.DPENNUMB = 1;
            r.STOCKREQ = dec("9.0");
        });
        add<GUSER20I>([&](auto& r) {
            r.PROJNUMB = 1;
            r.ACTNUMB = dec("1.00");
            r.DPENNUMB = 1;
            r.ASSACTNO = dec("2.00");
        });
    }
    // Read back as text, so the number of decimal places is checked with the value; at(0) throws
    // if the stock row is gone.
    std::string kilograms() { return rows<GUSER20F>(GUNSC::PROJACTNUMBK).at(0).STOCKREQ.toString(); }
    std::string units() { return rows<GUSER20G>(GUDSC::PROJACTNUMBK).at(0).STOCKREQ.toString(); }
};

TEST_F(StockRecalculationTest, TheWorkedExampleFromTheGroupsHeadCounts)
{
    feed(250, 14, "5");
    dosing("2.5", "2");
    EXPECT_TRUE(recalculateStockRequirements(ctx(), 1));
    // 250 g for 14 days is 3.5 kg a head, and target "5" comes to 500 head here: 3.5 x 500 = 1750.
    EXPECT_EQ(kilograms(), "1750.000");
    // Target "2" counts the 6 of the group: 2.5 x 6 = 15.0.
    EXPECT_EQ(units(), "15.0");
}

TEST_F(StockRecalculationTest, OneGramForOneDayForOneEweKeepsItsThreePlaces)
{
    group(2, "ONE", 1, 0);
    auto p = ctx().access<GUSER20A>();
    p.rec().PROJNUMB = 1;
    // The fetch loads the whole plan row, so that the update below changes its group and nothing
    // else.
    ASSERT_EQ(p->fetch(GUPPH::PROJNUMBK), 0);
    p.rec().BGRPNUMB = 2;
    ASSERT_EQ(p->update(), 0);
    feed(1, 1, "1");
    EXPECT_TRUE(recalculateStockRequirements(ctx(), 1));
    // 1 g x 1 day x 1 head is a thousandth of a kilogram, the smallest figure three places can
    // show; rounding to fewer would make it zero.
    EXPECT_EQ(kilograms(), "0.001");
}

TEST_F(StockRecalculationTest, TargetsThatNameNoAnimalsAndGoneElementsAddNothing)
{
    for (const char* gender : {"0", " "}) {
        SCOPED_TRACE(gender);
        // feed() inserts the same keys on each pass, so the rows of the pass before have to go
        // first.
        ASSERT_EQ(ctx().access<GUSER20C>()->removeAll(), 0);
        ASSERT_EQ(ctx().access<GUSER20F>()->removeAll(), 0);
        ASSERT_EQ(ctx().access<GUSER20H>()->removeAll(), 0);
        feed(250, 14, gender);
        EXPECT_TRUE(recalculateStockRequirements(ctx(), 1));
        EXPECT_EQ(kilograms(), "0.000");
    }
    ASSERT_EQ(ctx().access<GUSER20C>()->removeAll(), 0);
    dosing("2.5", "2");
    // The association in GUSER20I still points to 2.00, but its dosing element is gone. The stock
    // row must fall from 9.0 to 0.0 and not keep its old figure.
    ASSERT_EQ(ctx().access<GUSER20D>()->removeAll(), 0);
    EXPECT_TRUE(recalculateStockRequirements(ctx(), 1));
    EXPECT_EQ(units(), "0.0");
}

TEST_F(StockRecalculationTest, OnlyStockControlActivitiesAreRecalculatedAndPlanNoneDoesNothing)
{
    feed(250, 14, "1");
    auto a = ctx().access<GUSER20B>();
    a.rec().PROJNUMB = 1;
    a.rec().ACTNUMB = dec("1.00");
    ASSERT_EQ(a->fetch(GUPPD::PROJACTNUMBK), 0);
    // The same words in lower case no longer mark a stock control activity, so the recalculation
    // succeeds but leaves 9.000 as it was.
    a.rec().ACTDESC = "stock control activity";
    ASSERT_EQ(a->update(), 0);
    EXPECT_TRUE(recalculateStockRequirements(ctx(), 1));
    EXPECT_EQ(kilograms(), "9.000");
    // Plan 0 is turned away quietly with false and no message, while plan 7, which has no header,
    // halts the procedure.
    EXPECT_FALSE(recalculateStockRequirements(ctx(), 0));
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_THROW(recalculateStockRequirements(ctx(), 7), ProcedureHalted);
}

TEST_F(StockRecalculationTest, ARequirementMoreThanItsRowHoldsChangesNothing)
{
    group(2, "BIG", 65535, 65535);
    auto p = ctx().access<GUSER20A>();
    p.rec().PROJNUMB = 1;
    ASSERT_EQ(p->fetch(GUPPH::PROJNUMBK), 0);
    p.rec().BGRPNUMB = 2;
    ASSERT_EQ(p->update(), 0);
    // 999999.9 for a single head fits the stock row, but multiplied by the head count of this
    // group it does not.
    dosing("999999.9", "4");
    feed(250, 14, "1");
    EXPECT_FALSE(recalculateStockRequirements(ctx(), 1));
    EXPECT_EQ(port_.lastMessage().caption, QuantityRefusedCaption);
    // The feed figure alone would fit: 3.5 kg x 65535 = 229372.5 kg. It still reads 9.000 because
    // one refused quantity leaves both stock rows unchanged.
    EXPECT_EQ(kilograms(), "9.000");
    EXPECT_EQ(units(), "9.0");
}

}  // namespace
}  // namespace vlk::test
