// The action plan's compile: the outstanding activities of the open plans in
// date, group and number order with their instructions, and the stock the
// stock-control activities order per day, summed over the plans and costed.
#include <gtest/gtest.h>

#include "dictionary/generated/WRKTAB08.h"
#include "dictionary/generated/WRKTAB09.h"
#include "plans/actionplan.h"
#include "planfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::plans;
using namespace vlk::dict;

// Runs compileActionPlan over small sets of plans and reads back the two work tables it fills: one
// row per outstanding activity with its instruction texts, and one row per material or item per
// day with amount and cost. The text helpers are checked first, without a data set. The fixture
// inserts materials, an item, prices and groups before each test; the test then adds plans,
// activities and elements, and compiles last, because the compile works from the stored rows. Both
// work tables are read through a key, so row positions in the checks follow that key.
const Date kDay = Date::fromYmd(2024, 3, 15);

TEST(ActionPlanTexts, SortKeysAndInstructions)
{
    // The group code loses its blanks and the number its trailing zeros, so 12.50 becomes 12.5 and
    // 3.00 becomes 3.
    EXPECT_EQ(actionPlanSort(kDay, " BG01 ", dec("12.50")), "20240315-BG01-12.5");
    EXPECT_EQ(actionPlanSort(kDay, "BG01", dec("3.00")), "20240315-BG01-3");
    // A remark of blanks alone counts as none and adds no Remarks line.
    EXPECT_EQ(nutritionInstruction("Lucerne   ", 250, 14, "1", "  "),
              "Lucerne - Gr/Anim/Day: 250 - Duration: 14 - Gender: (1) - Ewes");
    // An empty gender gives the same text as code 0, and a real remark goes on a line of its own.
    EXPECT_EQ(healthInstruction("Drench", dec("2.5"), "", "Under the skin  "),
              "Drench - Dosage: 2.5 - Gender: (0) - Not Applicable\r\nRemarks: Under the skin");
    EXPECT_EQ(generalInstruction("Move camp", "5", ""), "Move camp - Gender: (5) - Ewes & Lambs");
    EXPECT_EQ(feedOrderInstruction("Lucerne", dec("1750.000"), ""), "Lucerne - Kilogram: 1750.000");
    EXPECT_EQ(dispensaryOrderInstruction("Drench", dec("15.0"), ""), "Drench - Units: 15.0");
    // Trailing blanks are ignored but the rest must match in full: Stock Control alone is an
    // ordinary activity.
    EXPECT_EQ(actionPlanInstructionTab("Stock Control Activity   "), "Order Instructions");
    EXPECT_EQ(actionPlanInstructionTab("Stock Control"), "Activity Instructions");
    EXPECT_EQ(actionPlanInstructionTab(""), "Activity Instructions");
    std::string memo;
    appendInstruction(memo, "one");
    appendInstruction(memo, "two");
    EXPECT_EQ(memo, "one\r\ntwo");
    // Eight characters, a two-character line break and 2000 more would make 2010; the memo is cut
    // at 1000.
    appendInstruction(memo, std::string(2000, 'x'));
    EXPECT_EQ(memo.size(), 1000u);
}

class ActionPlanTest : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        material(1, "LUC", "Lucerne");
        material(2, "HAY", "Hay");
        item(1, "DRN", "Drench");
        // Lucerne alone gets a feed price, dated before the days used below; the one hay stock row
        // is performed, so hay needs none.
        add<GUSER16B>([](auto& r) {
            r.MATNUMB = 1;
            r.COSTDATE = Date::fromYmd(2024, 1, 1);
            r.COSTTON = dec("2000.00");   // 2.000 a kg
        });
        add<GUSER02C>([](auto& r) {
            r.DPENNUMB = 1;
            r.PURDATE = Date::fromYmd(2024, 1, 1);
            r.UNITPRICE = dec("1.5000");
        });
        group(1, "BG01", 200, 6);
        group(2, "BG02", 50, 2);
    }
    // The done flag is 2 for outstanding and 1 for performed. The activity itself must be added
    // separately.
    void stockRow(std::uint32_t p, const char* act, std::uint32_t mat, const char* kg, std::uint8_t done = 2)
    {
        add<GUSER20F>([&](auto& r) {
            r.PROJNUMB = p;
            r.ACTNUMB = dec(act);
            r.MATNUMB = mat;
            r.STOCKREQ = dec(kg);
            r.ACTCOMP = done;
        });
    }
    std::vector<WRK9::Record> activityRows()
    {
        std::vector<WRK9::Record> out;
        auto t = ctx().access<WRK09TAB>();
        t->clear();
        // The order is set before the first next(), which then walks the rows in sort-key order
        // until it returns non-zero.
        t->setOrder(WRK9Z::STRSORTK);
        while (t->next() == 0) out.push_back(t.rec());
        return out;
    }
};

TEST_F(ActionPlanTest, OutstandingWorkOfOpenPlansWithItsInstructions)
{
    plan(1, "P1", 1);
    plan(2, "P2", 2);
    plan(3, "DONE", 1, 1);
    activity(1, "12.50", kDay, "Scan Ewes");
    activity(1, "2.00", kDay, "Dose Lambs");
    activity(1, "10.00", kDay, "Weigh Lambs");
    activity(1, "1.00", kDay, "Performed", 1);
    // The earlier date puts this row first although its group code sorts last.
    activity(2, "1.00", kDay.addDays(-1), "Earlier");
    activity(3, "1.00", kDay, "Of a completed plan");
    add<GUSER20C>([](auto& r) {
        r.PROJNUMB = 1;
        r.ACTNUMB = dec("12.50");
        r.MATNUMB = 1;
        r.GRANIMDAY = 250;
        r.DURATION = 14;
        r.GENDER = "1";
        r.ACTCOMP = 2;
    });
    add<GUSER20C>([](auto& r) {
        r.PROJNUMB = 1;
        r.ACTNUMB = dec("12.50");
        r.MATNUMB = 2;
        r.GRANIMDAY = 300;
        r.DURATION = 7;
        r.GENDER = "1";
        r.ACTCOMP = 1;   // performed: left out
    });
    add<GUSER20E>([](auto& r) {
        r.PROJNUMB = 1;
        r.ACTNUMB = dec("12.50");
        r.ACTDESC = "Check the pens";
        r.GENDER = "0";
        r.Remarks = "Before noon";
    });

    // Six activities are added; the performed one and the one under the completed plan drop out.
    EXPECT_EQ(compileActionPlan(ctx()), 4);
    const auto rows = activityRows();
    ASSERT_EQ(rows.size(), 4u);
    std::vector<std::string> keys;
    for (const auto& r : rows) keys.push_back(r.STRSORT);
    EXPECT_EQ(keys[0], "20240314-BG02-1");
    EXPECT_EQ(keys[1], "20240315-BG01-10");   // "10" sorts before "2"
    EXPECT_EQ(keys[2], "20240315-BG01-12.5");
    EXPECT_EQ(keys[3], "20240315-BG01-2");
    const WRK9::Record& scan = rows[2];
    // Whole-text equality also shows that the performed hay element is absent.
    EXPECT_EQ(scan.NutRemark, "Lucerne - Gr/Anim/Day: 250 - Duration: 14 - Gender: (1) - Ewes");
    EXPECT_EQ(scan.GenRemark, "Check the pens - Gender: (0) - Not Applicable\r\nRemarks: Before noon");
    EXPECT_EQ(scan.BGRP_CODE, "BG01");
    EXPECT_EQ(scan.BGRP_DESC, "Group BG01");
    EXPECT_EQ(scan.PROJNAME, "Plan P1");
    EXPECT_EQ(scan.ACTNUMB.toString(), "12.50");
}

TEST_F(ActionPlanTest, OneMaterialOnOneDayInTwoPlansIsOneSummedAndCostedStockRow)
{
    plan(1, "P1", 1);
    plan(2, "P2", 2);
    activity(1, "1.00", kDay, "Stock Control Activity");
    activity(2, "5.01", kDay, "Stock Control Activity");
    activity(2, "6.01", kDay.addDays(1), "Stock Control Activity");
    stockRow(1, "1.00", 1, "1750.000");
    stockRow(2, "5.01", 1, "250.500");
    stockRow(2, "5.01", 2, "10.000", 1);   // performed: not ordered
    stockRow(2, "6.01", 1, "1.000");
    add<GUSER20G>([](auto& r) {
        r.PROJNUMB = 1;
        r.ACTNUMB = dec("1.00");
        r.DPENNUMB = 1;
        r.STOCKREQ = dec("15.0");
        r.ACTCOMP = 2;
    });

    EXPECT_EQ(compileActionPlan(ctx()), 3);
    std::vector<WRK8::Record> stock;
    auto t = ctx().access<WRK08TAB>();
    t->clear();
    // The two rows of kDay may come in either order under this key, so the checks below tell them
    // apart by material number.
    t->setOrder(WRK8Z::ACTDATEK);
    while (t->next() == 0) stock.push_back(t.rec());
    ASSERT_EQ(stock.size(), 3u);
    const WRK8::Record& lucerne = stock[0].MATNUMB == 1 ? stock[0] : stock[1];
    const WRK8::Record& drench = stock[0].MATNUMB == 1 ? stock[1] : stock[0];
    EXPECT_EQ(lucerne.ACTDATE, kDay);
    EXPECT_EQ(lucerne.MATCODE, "LUC");
    // 1750.000 + 250.500 kg from the two plans; at 2.000 a kg that costs 4001.00.
    EXPECT_EQ(lucerne.MATSTKREQ.toString(), "2000.500");
    EXPECT_EQ(lucerne.REQMATCOST.toString(), "4001.00");
    EXPECT_EQ(drench.DPENCODE, "DRN");
    EXPECT_EQ(drench.DISSTKREQ.toString(), "15.0");
    EXPECT_EQ(drench.REQDISCOST.toString(), "22.50");
    EXPECT_EQ(stock[2].ACTDATE, kDay.addDays(1));
    EXPECT_EQ(stock[2].MATSTKREQ.toString(), "1.000");

    const auto rows = activityRows();
    ASSERT_EQ(rows.size(), 3u);
    // Each activity shows its own amount, not the day's sum of 2000.500.
    EXPECT_EQ(rows[0].NSORemark, "Lucerne - Kilogram: 1750.000");
    EXPECT_EQ(rows[0].TSORemark, "Drench - Units: 15.0");
    EXPECT_EQ(rows[1].NSORemark, "Lucerne - Kilogram: 250.500");
}

TEST_F(ActionPlanTest, NoOpenWorkLeavesBothTablesEmptyAndCompilingAgainStartsAfresh)
{
    plan(1, "P1", 1);
    activity(1, "1.00", kDay, "Stock Control Activity");
    stockRow(1, "1.00", 1, "5.000");
    EXPECT_EQ(compileActionPlan(ctx()), 1);
    EXPECT_EQ(compileActionPlan(ctx()), 1);
    EXPECT_EQ(ctx().access<WRK08TAB>()->recordCount(), 1);
    auto a = ctx().access<GUSER20B>();
    a.rec().PROJNUMB = 1;
    a.rec().ACTNUMB = dec("1.00");
    ASSERT_EQ(a->fetch(GUPPD::PROJACTNUMBK), 0);
    a.rec().ACTCOMP = 1;
    ASSERT_EQ(a->update(), 0);
    // The stock row is still marked 2; the activity's own performed flag is enough to keep its
    // order out.
    EXPECT_EQ(compileActionPlan(ctx()), 0);
    EXPECT_EQ(ctx().access<WRK08TAB>()->recordCount(), 0);
    EXPECT_EQ(ctx().access<WRK09TAB>()->recordCount(), 0);
}

}  // namespace
}  // namespace vlk::test
