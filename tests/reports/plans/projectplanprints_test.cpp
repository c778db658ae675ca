// The plan prints: a project plan's activities with their instructions, or
// the stock rows of its stock-control activities summed per material and item
// and costed at the latest prices, and a plan template's activities.
#include <gtest/gtest.h>

#include <tuple>

#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02C.h"
#include "dictionary/generated/GUSER16A.h"
#include "dictionary/generated/GUSER16B.h"
#include "dictionary/generated/GUSER20A.h"
#include "dictionary/generated/GUSER20B.h"
#include "dictionary/generated/GUSER20C.h"
#include "dictionary/generated/GUSER20D.h"
#include "dictionary/generated/GUSER20E.h"
#include "dictionary/generated/GUSER20F.h"
#include "dictionary/generated/GUSER20G.h"
#include "dictionary/generated/GUSER21A.h"
#include "dictionary/generated/GUSER21B.h"
#include "dictionary/generated/GUSER21C.h"
#include "dictionary/generated/GUSER21D.h"
#include "dictionary/generated/HDATA04A.h"
#include "reports/referencelistfixture.h"
#include "reports/plans/planstocksummary.h"
#include "reports/plans/projectplanprints.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// The prints take their day as an argument, so these tests do not depend on the day they run.
const Date kProjectPlanToday = Date::fromYmd(2026, 12, 19);

// Holds two feed materials, one dosing item and their September prices. The tests add the plan or
// template header themselves, as one of them needs a plan that has activities and no header. The
// helpers below write to plan 7 only; templates get their rows in the tests.
class ProjectPlanPrints : public ReferenceListTest {
protected:
    void SetUp() override
    {
        // The inherited set-up comes first, as the rows below go in through the inherited add().
        ReferenceListTest::SetUp();
        add<dict::GUSER16A>([](auto& r) {
            r.MATNUMB = 901;
            r.MATCODE = "MAIZE";
            r.MATDESC = "Maize meal";
        });
        // Hay has no price row, so its cost prints as 0.00. Its number is above that of maize but
        // its code sorts before it, which lets the tests tell an order by number from an order by
        // code.
        add<dict::GUSER16A>([](auto& r) {
            r.MATNUMB = 902;
            r.MATCODE = "HAY";
            r.MATDESC = "Lucerne hay";
        });
        // The ton price is brought to a kilogram price of three decimals before it is multiplied:
        // 1234.50 / 1000 = 1.2345, rounded to 1.235. The order matters to the cent: 150.5 kg cost
        // 185.87 at 1.235, but would cost 185.79 at 1.2345.
        add<dict::GUSER16B>([](auto& r) {
            r.MATNUMB = 901;
            r.COSTDATE = Date::fromYmd(2026, 9, 1);
            r.COSTTON = dec("1234.50", 2);   // 1.235 a kg
        });
        // The item shares the number 901 with the maize. Materials and items are separate tables,
        // so the two must never be summed together.
        add<dict::GUSER02B>([](auto& r) {
            r.DPENNUMB = 901;
            r.DPENCODE = "DRN1";
            r.DPENDESC = "Drench";
        });
        // Five units at this price come to 6.175, exactly half a cent, so the summary's 6.18 also
        // tests the rounding.
        add<dict::GUSER02C>([](auto& r) {
            r.DPENNUMB = 901;
            r.PURDATE = Date::fromYmd(2026, 9, 1);
            r.UNITPRICE = dec("1.2350", 4);
        });
    }
    // Adds one activity to plan 7. The due date and the 3 are the same for each activity, so every
    // activity line ends in "10/01/2027 | 3"; the status columns without a value give no cell in
    // the expected rows.
    void activity(const char* number, const std::string& description, const std::string& remark = {})
    {
        add<dict::GUSER20B>([&](auto& r) {
            r.PROJNUMB = 7;
            r.ACTNUMB = dec(number, 2);
            r.ACTDESC = description;
            r.ACTDATE = Date::fromYmd(2027, 1, 10);
            r.NUTACTCOMP = 3;
            r.Remark = remark;
        });
    }
    // Every kind of row for the activity: those its kind does not print stay out.
    void everyRow(const char* number, const char* kg, const char* units, std::uint32_t material = 901)
    {
        const Decimal act = dec(number, 2);
        // The feed stock row goes in for any material, so a second call for the same activity can
        // add another material to it.
        add<dict::GUSER20F>([&](auto& r) {
            r.PROJNUMB = 7;
            r.ACTNUMB = act;
            r.MATNUMB = material;
            r.STOCKREQ = dec(kg, 3);
        });
        // Another material adds its feed stock and nothing more. Without this return, the second
        // call for activity 4.00 would go on to give it a second set of instruction rows.
        if (material != 901) return;
        add<dict::GUSER20C>([&](auto& r) {
            r.PROJNUMB = 7;
            r.ACTNUMB = act;
            r.MATNUMB = material;
            r.GRANIMDAY = 250;
            r.DURATION = 14;
            r.GENDER = "5";
            // A remark of blanks only counts as no remark: no "Remark .:" line follows the maize
            // row in the expected text, while the drench row below has one.
            r.Remarks = "   ";
        });
        add<dict::GUSER20D>([&](auto& r) {
            r.PROJNUMB = 7;
            r.ACTNUMB = act;
            r.DPENNUMB = 901;
            r.DOSAGE = dec("2.5", 1);
            r.GENDER = "1";
            r.Remarks = "Under the skin";
        });
        // Gender 0 is a value with a text of its own, so this row prints "Not Applicable" and not
        // an empty cell.
        add<dict::GUSER20E>([&](auto& r) {
            r.PROJNUMB = 7;
            r.ACTNUMB = act;
            r.ACTDESC = "Move to camp 4";
            r.GENDER = "0";
        });
        // A null stands for no dosing stock, and must not reach dec().
        if (units)
            add<dict::GUSER20G>([&](auto& r) {
                r.PROJNUMB = 7;
                r.ACTNUMB = act;
                r.DPENNUMB = 901;
                r.STOCKREQ = dec(units, 1);
            });
    }
};

// The description alone decides whether an activity prints stock or instructions, so the exact
// match matters.
TEST(PlanStockRules, TheStockControlActivityAndTheGenderTexts)
{
    // Trailing blanks are ignored, but a leading blank, another case or a shortened text makes it
    // an ordinary activity.
    const std::pair<const char*, bool> descriptions[] = {
        {"Stock Control Activity", true},  {"Stock Control Activity  ", true}, {"stock control activity", false},
        {" Stock Control Activity", false}, {"Stock Control", false},
    };
    for (auto [d, stock] : descriptions) EXPECT_EQ(isStockControlActivity(d), stock) << d;
    EXPECT_EQ(planGenderText("0"), "Not Applicable");
    EXPECT_EQ(planGenderText("4"), "Ewes & Rams");
    EXPECT_EQ(planGenderText("5"), "Ewes & Lambs");
    EXPECT_EQ(planGenderText("9"), "");
}

// A cost is the whole product rounded half away from zero to cents.
TEST(PlanStockRules, AStockCostRoundsTheWholeProductToCents)
{
    // Each case is a quantity and its decimals, a price and its decimals, and the cost. The
    // negative case shows that halves move away from zero: -0.005 becomes -0.01, not 0.00. The
    // large one is 999999899990.000001 before rounding, so it needs all eighteen digits of the
    // product.
    const std::tuple<const char*, int, const char*, int, const char*> cases[] = {
        {"150.500", 3, "1.235", 3, "185.87"},   // 185.8675
        {"5.0", 1, "1.2350", 4, "6.18"},        // 6.175
        {"-0.005", 3, "1.000", 3, "-0.01"},
        {"99999999.999", 3, "9999.999", 3, "999999899990.00"},
        {"0.000", 3, "0.000", 3, "0.00"},
    };
    for (const auto& [q, qp, p, pp, cost] : cases)
        EXPECT_EQ(stockCost(dec(q, qp), dec(p, pp)).toString(), cost) << q << " x " << p;
}

// Activities 2.00 and 4.00 are stock control, 1.00 and 3.00 are not, though 3.00 differs only in
// case. The ordinary ones carry stock rows as well, with amounts that would show at once in the
// sums: maize must come to 100.000 + 50.500 = 150.500, and drench to 5.0 without the 9.0 of
// activity 1.00.
TEST_F(ProjectPlanPrints, StockControlActivitiesPrintStockRowsSummedAndCostedOncePerMaterial)
{
    // The name ends in blanks, which are gone from the header row checked below.
    add<dict::GUSER20A>([](auto& r) {
        r.PROJNUMB = 7;
        r.PROJCODE = "ILS26";
        r.PROJNAME = "Autumn lambing   ";
        r.ANTLAMPERC = dec("150.00", 2);
        r.STRDATE = Date::fromYmd(2026, 12, 1);
        r.MATEPERIOD = 65535;   // the periods' most, printed whole
        r.RESTPERIOD = 65535;
    });
    // The blank remark must leave no line between this activity and its first section.
    activity("1.00", "Flush the ewes", "    ");
    everyRow("1.00", "999.000", "9.0");
    activity("2.00", "Stock Control Activity  ", "Order early");
    everyRow("2.00", "100.000", "5.0");
    activity("3.00", "stock control activity");
    everyRow("3.00", "999.000", nullptr);
    activity("4.00", "Stock Control Activity");
    // Under the activity, maize prints before hay, by material number; the summary turns them
    // round, as it goes by code.
    everyRow("4.00", "50.500", nullptr);
    everyRow("4.00", "10.000", nullptr, 902);

    EXPECT_EQ(Print_ILS_ProjectPlan(ctx(), host_, 7, kProjectPlanToday), Response::Completed);
    EXPECT_EQ(host_.caption().title, "Print Intensive Lambing System Project Plan...");
    EXPECT_EQ(host_.caption().printTip, "Print the Project Plan Report");
    const PageDocument& doc = previewed();
    // One page holds the plan and the next the stock summary. An ASSERT is needed, since both
    // pages are indexed below.
    ASSERT_EQ(doc.pageCount(), 2u);
    const Page& plan = doc.pages[0];
    EXPECT_NE(findText(plan, "Intensive Lambing System Project Plan Information"), nullptr);
    EXPECT_EQ(rows(plan)[1], "Autumn lambing | Project Start Date .: | 01/12/2026");
    EXPECT_EQ(countText(doc, "65,535"), 4);   // both periods, in the header of each page
    // The heading is repeated above each of the four activities.
    EXPECT_EQ(countText(doc, "Act No."), 4);
    // These are the first 18 rows, down to the line of activity 3.00. Instruction sections appear
    // under 1.00 only and stock sections under 2.00 only, though both activities have rows of
    // either kind.
    const std::vector<std::string> expected = {
        "Act No. | Over-All Activity Description | Due Date | OvA | Nut | Hth | Gen | NSO | DSO",
        "1.00 | Flush the ewes | 10/01/2027 | 3",
        "Feeding/Nutrition Activity | g/a/d | Durat | Gender | Sts",
        "Maize meal | 250 | 14 | Ewes & Lambs",
        "Vaccination & Dosing Activity | Dosage | Gender | Sts",
        "Drench | 2.5 | Ewes",
        "Remark .: | Under the skin",
        "General Activity | Gender | Sts",
        "Move to camp 4 | Not Applicable",
        "Act No. | Over-All Activity Description | Due Date | OvA | Nut | Hth | Gen | NSO | DSO",
        "2.00 | Stock Control Activity | 10/01/2027 | 3",
        "Remark .: | Order early",
        "Feeding/Nutrition Stock Required | Kg | Sts",
        "MAIZE | Maize meal | 100.000",
        "Vaccination & Dosing Stock Required | Units | Sts",
        "DRN1 | Drench | 5.0",
        "Act No. | Over-All Activity Description | Due Date | OvA | Nut | Hth | Gen | NSO | DSO",
        "3.00 | stock control activity | 10/01/2027 | 3",
    };
    const auto body = bodyRows(plan, 35);
    // The furthest row read below is at expected.size() + 11, so at least 12 more rows must be
    // there.
    ASSERT_GE(body.size(), expected.size() + 12);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(body[i], expected[i]) << i;
    // Activity 3.00 prints its instructions first, in seven rows: two for feeding, three for
    // dosing with the remark, and two for the general activity. The heading of 4.00 is then at +7,
    // its own line at +8 and its feed stock heading at +9.
    EXPECT_EQ(body[expected.size() + 8], "4.00 | Stock Control Activity | 10/01/2027 | 3");
    EXPECT_EQ(body[expected.size() + 10], "MAIZE | Maize meal | 50.500");
    EXPECT_EQ(body[expected.size() + 11], "HAY | Lucerne hay | 10.000");

    // Each material once, by code; its cost taken on the summed kilograms.
    const auto summary = bodyRows(doc.pages[1], 35);
    // Maize is 150.500 x 1.235 = 185.8675, so 185.87. The unpriced hay still counts in the total
    // kilograms, 160.500, and adds 0.00 to the total cost.
    const std::vector<std::string> costs = {
        "Summary of Feeding/Nutrition Stock Required | Kg | Cost",
        "HAY | Lucerne hay | 10.000 | 0.00",
        "MAIZE | Maize meal | 150.500 | 185.87",
        "160.500 | 185.87",
        "Summary of Vaccination & Dosing Stock Required | Units | Cost",
        "DRN1 | Drench | 5.0 | 6.18",
        "5.0 | 6.18",
    };
    ASSERT_GE(summary.size(), costs.size());
    for (std::size_t i = 0; i < costs.size(); ++i) EXPECT_EQ(summary[i], costs[i]) << i;
}

// The most two stock rows of one material or item hold, at the dearest
// price: the cost of their sum has more digits than a product keeps before
// it is rounded, and still prints whole, as do the totals.
TEST_F(ProjectPlanPrints, TheCostOfTheLargestStockAtTheDearestPricePrintsWhole)
{
    // The October price is later than the one from SetUp and must replace it. Per kilogram it is
    // 9999998.77 / 1000 = 9999.99877, rounded to 9999.999.
    add<dict::GUSER16B>([](auto& r) {
        r.MATNUMB = 901;
        r.COSTDATE = Date::fromYmd(2026, 10, 1);
        r.COSTTON = dec("9999998.77", 2);   // 9,999.999 a kg
    });
    // This too must win over the September price of the same item.
    add<dict::GUSER02C>([](auto& r) {
        r.DPENNUMB = 901;
        r.PURDATE = Date::fromYmd(2026, 10, 1);
        r.UNITPRICE = dec("99999.9999", 4);
    });
    add<dict::GUSER20A>([](auto& r) {
        r.PROJNUMB = 7;
        r.PROJCODE = "MOST";
        r.STRDATE = Date::fromYmd(2026, 12, 1);
    });
    // Two activities each hold the largest amount, so only their sum goes past what one row can
    // store: 2 x 99,999,999.999 = 199,999,999.998 kg.
    for (const char* number : {"1.00", "2.00"}) {
        activity(number, "Stock Control Activity");
        add<dict::GUSER20F>([&](auto& r) {
            r.PROJNUMB = 7;
            r.ACTNUMB = dec(number, 2);
            r.MATNUMB = 901;
            r.STOCKREQ = dec("99999999.999", 3);
        });
        add<dict::GUSER20G>([&](auto& r) {
            r.PROJNUMB = 7;
            r.ACTNUMB = dec(number, 2);
            r.DPENNUMB = 901;
            r.STOCKREQ = dec("99999999.9", 1);
        });
    }

    ASSERT_EQ(Print_ILS_ProjectPlan(ctx(), host_, 7, kProjectPlanToday), Response::Completed);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 2u);
    // The exact products are 199999999.998 x 9999.999 = 1999999799980.000002 for maize and
    // 199999999.8 x 99999.9999 = 19999999960000.00002 for drench, 19 digits each. With a single
    // row in each section, the total repeats that row's figures.
    const std::vector<std::string> costs = {
        "Summary of Feeding/Nutrition Stock Required | Kg | Cost",
        "MAIZE | Maize meal | 199,999,999.998 | 1,999,999,799,980.00",
        "199,999,999.998 | 1,999,999,799,980.00",
        "Summary of Vaccination & Dosing Stock Required | Units | Cost",
        "DRN1 | Drench | 199,999,999.8 | 19,999,999,960,000.00",
        "199,999,999.8 | 19,999,999,960,000.00",
    };
    const auto summary = bodyRows(doc.pages[1], 35);
    ASSERT_GE(summary.size(), costs.size());
    for (std::size_t i = 0; i < costs.size(); ++i) EXPECT_EQ(summary[i], costs[i]) << i;
}

// The same plan is printed twice, first without its header row and then with it.
TEST_F(ProjectPlanPrints, APlanWithoutHeaderOrStockPrintsNoSummary)
{
    activity("1.00", "Flush the ewes");
    EXPECT_EQ(Print_ILS_ProjectPlan(ctx(), host_, 7, kProjectPlanToday), Response::Completed);
    ASSERT_EQ(previewed().pageCount(), 1u);
    // The activity is there, but without the plan's header row it does not print; the print still
    // completes with one page.
    EXPECT_EQ(countText(previewed(), "Act No."), 0);
    EXPECT_EQ(countText(previewed(), "0.00"), 0);   // no header values

    // Now the activity has a plan to belong to. It is no stock control activity, so there is
    // nothing to sum.
    add<dict::GUSER20A>([](auto& r) {
        r.PROJNUMB = 7;
        r.PROJNAME = "Plan";
    });
    EXPECT_EQ(Print_ILS_ProjectPlan(ctx(), host_, 7, kProjectPlanToday), Response::Completed);
    // Still one page: previewed() gives the latest print and does not gather both.
    ASSERT_EQ(previewed().pageCount(), 1u);
    EXPECT_EQ(countText(previewed(), "Act No."), 1);
    EXPECT_EQ(countText(previewed(), "Summary of Feeding/Nutrition Stock Required"), 0);
}

// Both activities are described as stock control, yet the first prints its feeding and dosing
// instructions: a template does not treat that description apart.
TEST_F(ProjectPlanPrints, TheTemplateRulesOffEveryActivityButTheFirstAndItsLaterSections)
{
    add<dict::GUSER21A>([](auto& r) {
        r.PROJNUMB = 3;
        r.PROJCODE = "TPL";
        r.PROJNAME = "Template";
        r.RESTPERIOD = 40;
    });
    for (const char* n : {"1.00", "2.00"})
        add<dict::GUSER21B>([&](auto& r) {
            r.PROJNUMB = 3;
            r.ACTNUMB = dec(n, 2);
            r.ACTDESC = std::string("Stock Control Activity");
            // Days can be negative, and print with their sign.
            r.ACTDAYS = -5;
        });
    // The amount and duration are left unset and print as 0, not as empty cells; so does the
    // dosage of the next row, as 0.0.
    add<dict::GUSER21C>([](auto& r) {
        r.PROJNUMB = 3;
        r.ACTNUMB = dec("1.00", 2);
        r.MATNUMB = 901;
        r.GENDER = "3";
    });
    add<dict::GUSER21D>([](auto& r) {
        r.PROJNUMB = 3;
        r.ACTNUMB = dec("1.00", 2);
        r.DPENNUMB = 901;
        r.GENDER = "2";
    });
    EXPECT_EQ(Print_ILS_ProjectPlanTemplate(ctx(), host_, 3, kProjectPlanToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Intensive Lambing System Project Plan Template"), nullptr);
    const std::vector<std::string> expected = {
        "Act No. | Over-All Activity Description | Days", "1.00 | Stock Control Activity | -5",
        "Feeding/Nutrition | g/a/d | Durat | Gender",     "Maize meal | 0 | 0 | Lambs",
        "Vaccination & Dosing | Dosage | Gender",        "Drench | 0.0 | Rams",
        "Act No. | Over-All Activity Description | Days", "2.00 | Stock Control Activity | -5",
    };
    // The whole list is compared, so an extra row fails too, such as a section heading under
    // activity 2.00, which has no instructions.
    EXPECT_EQ(bodyRows(page, 30), expected);
    // Rules: under each activity line, above the second section, between the
    // activities, under the second activity; the header's two and the footer's.
    EXPECT_EQ(lineCount(page), 4u + 2u + 1u);
}

// A plan's and a template's code, name and breeding group of their widest
// characters print whole in the header, each clear of the next.
TEST_F(ProjectPlanPrints, TheHeadersCodeNameAndBreedingGroupPrintWhole)
{
    // A plan's name holds 45 characters, a template's 68.
    const std::string code(8, 'W'), planName(45, 'M'), templateName(68, 'M'), group(14, 'W');
    // The plan below refers to this group by number, and its header prints the group's code.
    add<dict::HDATA04A>([&](auto& r) {
        r.GROUPNUMB = 5;
        r.GROUPCODE = group;
    });
    add<dict::GUSER20A>([&](auto& r) {
        r.PROJNUMB = 7;
        r.PROJCODE = code;
        r.PROJNAME = planName;
        r.BGRPNUMB = 5;
    });
    activity("1.00", "Flush the ewes");
    add<dict::GUSER21A>([&](auto& r) {
        r.PROJNUMB = 3;
        r.PROJCODE = code;
        r.PROJNAME = templateName;
    });
    // The right edge of a text, measured in the font it is printed in by the host's own measure,
    // so it can be compared with the x of the next text.
    const auto endOf = [this](const TextItem& t) { return t.x + host_.measure().width(t.text, t.font); };
    for (const bool plan : {true, false}) {
        ASSERT_EQ(plan ? Print_ILS_ProjectPlan(ctx(), host_, 7, kProjectPlanToday)
                       : Print_ILS_ProjectPlanTemplate(ctx(), host_, 3, kProjectPlanToday),
                  Response::Completed);
        const Page& page = previewed().pages.at(0);
        const TextItem* shownCode = findText(page, code);
        ASSERT_NE(shownCode, nullptr) << plan;
        // The name on the code's line (the plan's heading shows it too).
        const TextItem* shownName = nullptr;
        // The text alone is not enough to find the name; only the copy at the code's height stands
        // beside the code.
        for (const TextItem* t : textsOf(page))
            if (t->text == (plan ? planName : templateName) && t->y == shownCode->y) shownName = t;
        ASSERT_NE(shownName, nullptr) << plan;
        EXPECT_LT(endOf(*shownCode), shownName->x) << plan;
        // The template was given no breeding group, so its check ends with the name.
        if (!plan) continue;
        const TextItem* shownGroup = findText(page, group);
        ASSERT_NE(shownGroup, nullptr);
        EXPECT_LT(endOf(*shownName), shownGroup->x);
    }
}

}  // namespace
}  // namespace vlk::test
