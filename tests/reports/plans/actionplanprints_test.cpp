// The action plan's prints: their windows wait for the period (and the
// filter) before they print, the activities of the period with a short rule
// above each instruction, and the stock of the period summed per material
// and item.
#include <gtest/gtest.h>

#include "dictionary/generated/WRKTAB08.h"
#include "dictionary/generated/WRKTAB09.h"
#include "reports/referencelistfixture.h"
#include "reports/plans/actionplanprints.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Every print here gets this date as its today, so the dates the window offers can be checked as
// fixed days.
const Date kActionPlanToday = Date::fromYmd(2026, 12, 19);

// Each test fills the work tables first, then queues what the user does in the window, then calls
// the print. The print answers from that queue, so printFor or pressPrint must come before the
// call it is meant for.
class ActionPlanPrints : public ReferenceListTest {
protected:
    // The sort key is text: the date's count, a dash and the activity number, so rows of one day
    // follow their numbers. As text "10.00" would come before "2.00"; the numbers used here have
    // one digit before the point.
    void activity(Date due, const std::string& number, const std::string& description, const std::string& nutrition = {})
    {
        add<dict::WRKTAB09>([&](auto& r) {
            r.STRSORT = std::to_string(due.count()) + "-" + number;
            r.ACTDATE = due;
            r.BGRP_CODE = "BG1";
            r.ACTNUMB = dec(number.c_str(), 2);
            r.ACTDESC = description;
            r.NutRemark = nutrition;
        });
    }
    // One row carries a material and an item together. With item left at 0 the row still holds 2.5
    // units at 1.10, which the dosing summary must leave out.
    void stock(Date due, std::uint32_t material, const char* kg, const char* cost, std::uint32_t item = 0)
    {
        add<dict::WRKTAB08>([&](auto& r) {
            r.STRSORT = std::to_string(due.count());
            r.ACTDATE = due;
            r.MATNUMB = material;
            r.MATCODE = "M" + std::to_string(material);
            r.MATDESC = "Material " + std::to_string(material);
            r.MATSTKREQ = dec(kg, 3);
            r.REQMATCOST = dec(cost, 2);
            r.DPENNUMB = item;
            r.DPENCODE = "D" + std::to_string(item);
            r.DPENDESC = "Item " + std::to_string(item);
            r.DISSTKREQ = dec("2.5", 1);
            r.REQDISCOST = dec("1.10", 2);
        });
    }
    // The period of the window set to `from` .. `to` before Print.
    void printFor(Date from, Date to, const char* filter = nullptr)
    {
        // The lambda copies its captures because it runs inside the later print call, after
        // printFor has returned. Of filter only the pointer is copied, so the text it points to
        // must live until then, as a literal does.
        host_.pressPrint([=](ReportOptions& o) {
            o.dates[0].value = from;
            o.dates[1].value = to;
            // Without a filter the window keeps the choice it offers. A filter may only be given
            // for a window that has a choice; the stock orders' window has none.
            if (filter) o.choice->value = filter;
        });
    }
};

TEST_F(ActionPlanPrints, TheWindowShowsThePeriodAndFilterAndPrintsNothingUntilPrint)
{
    activity(kActionPlanToday, "1.00", "Flush the ewes");
    // The activity is due today, inside the offered period, so Cancelled comes from Print not
    // being pressed and not from a lack of rows.
    EXPECT_EQ(Print_ILS_ActionPlan(ctx(), host_, kActionPlanToday), Response::Cancelled);
    EXPECT_FALSE(host_.previewed().has_value());
    ASSERT_TRUE(host_.optionsShown().has_value());
    const ReportOptions& shown = *host_.optionsShown();
    // The offered period runs from 21 days before today to 7 days after it: 19 December gives 28
    // November and 26 December.
    EXPECT_EQ(shown.date(0), Date::fromYmd(2026, 11, 28));
    EXPECT_EQ(shown.date(1), Date::fromYmd(2026, 12, 26));
    EXPECT_EQ(shown.dates[0].prompt, "Action Plan Start Date .:");
    ASSERT_TRUE(shown.choice.has_value());
    EXPECT_EQ(shown.choice->choices.at(1).second, " All Activties");
    EXPECT_EQ(shown.chosen(), "B");
    EXPECT_EQ(host_.caption().title, "Print Intensive Lambing System Action Plan...");

    // An end a day before the start is refused and the window waits again.
    printFor(kActionPlanToday, kActionPlanToday.addDays(-1));
    // The second press answers the window after the refusal. Start and end on the same day make a
    // valid period of one day.
    printFor(kActionPlanToday, kActionPlanToday);
    EXPECT_EQ(Print_ILS_ActionPlan(ctx(), host_, kActionPlanToday), Response::Completed);
    ASSERT_EQ(host_.refusals().size(), 1u);
    EXPECT_EQ(host_.refusals()[0].text, "The End Date cannot be Before the Start Date?");
    EXPECT_EQ(host_.refusals()[0].caption, "Warning...");
    // Date 0 is the start date, so the window returns to the start although the end was the date
    // set too early.
    EXPECT_EQ(host_.refusals()[0].focusDate, 0u);
    EXPECT_NE(findText(previewed().pages.at(0), "Action Plan for the Period: 19/12/2026 to 19/12/2026"), nullptr);
    EXPECT_NE(findText(previewed().pages.at(0), "Flush the ewes"), nullptr);
}

TEST_F(ActionPlanPrints, ThePeriodIsInclusiveAndTheFilterChoosesByTheStockControlRule)
{
    const Date start = Date::fromYmd(2026, 12, 1), end = Date::fromYmd(2026, 12, 10);
    activity(start.addDays(-1), "1.00", "The day before");
    // The spaces at the end must not hide the row from the stock control rule, and they are gone
    // from the printed text.
    activity(start, "2.00", "Stock Control Activity   ");
    activity(end, "3.00", "On the end date");
    activity(end.addDays(1), "4.00", "The day after");
    // B prints both kinds of activity, A leaves the stock control activity out and S prints
    // nothing else. The rows a day outside either end appear in none of the cases.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"B", {"Stock Control Activity", "On the end date"}},
        {"A", {"On the end date"}},
        {"S", {"Stock Control Activity"}},
    };
    for (const auto& [filter, expected] : cases) {
        printFor(start, end, filter);
        EXPECT_EQ(Print_ILS_ActionPlan(ctx(), host_, kActionPlanToday), Response::Completed);
        EXPECT_EQ(columnAt(previewed().pages.at(0), 80), expected) << filter;
    }
}

TEST_F(ActionPlanPrints, EachInstructionHasAShortRuleAboveAndEachActivityAFullRuleBelow)
{
    activity(kActionPlanToday, "1.00", "Bare activity");
    activity(kActionPlanToday, "2.00", "Fed activity", "300 g a day   ");
    printFor(kActionPlanToday, kActionPlanToday);
    EXPECT_EQ(Print_ILS_ActionPlan(ctx(), host_, kActionPlanToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    // The limits 30 and 270 keep the page header and footer out of the rows. An activity without
    // an instruction prints no nutrition row at all.
    EXPECT_EQ(bodyRows(page, 30, 270),
              (std::vector<std::string>{"19/12/2026 | BG1 | 1.00 | Bare activity",
                                        "19/12/2026 | BG1 | 2.00 | Fed activity", "Nutrition .: | 300 g a day"}));
    std::vector<std::pair<double, double>> rules;   // below the page header, above the footer
    for (const auto& item : page.items)
        if (const auto* l = std::get_if<LineItem>(&item); l && l->y1 > 30 && l->y1 < 270) rules.push_back({l->x1, l->y1});
    // The bare activity gives one rule and the fed one two, its short rule and its full one.
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[0].first, 10.0);   // full width, under the bare activity
    EXPECT_EQ(rules[1].first, 20.0);   // short, above the nutrition
    EXPECT_EQ(rules[2].first, 10.0);
}

TEST_F(ActionPlanPrints, StockOrdersSumEachMaterialAndItemOverThePeriod)
{
    const Date start = Date::fromYmd(2026, 12, 1);
    // Three rows of 100.000 kg at 25.50 must print as one line of 300.000 and 76.50. With material
    // 3 the totals become 310.000 and 80.50.
    for (int d : {0, 3, 6}) stock(start.addDays(d), 7, "100.000", "25.50");
    // Material 3 is added after material 7 and dated after its first row, yet prints first: the
    // summary follows the material, not the dates or the order of entry.
    stock(start.addDays(2), 3, "10.000", "4.00", 9);   // a row of a material and an item
    stock(start.addDays(30), 7, "999.000", "999.00");  // after the period
    host_.pressPrint([&](ReportOptions& o) {
        o.dates[0].value = start;
        o.dates[1].value = start.addDays(10);
    });
    EXPECT_EQ(Print_ILS_AP_Orders(ctx(), host_, kActionPlanToday), Response::Completed);
    EXPECT_FALSE(host_.optionsShown()->choice.has_value());
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Stock Requirements for the Period: 01/12/2026 to 11/12/2026"), nullptr);
    EXPECT_EQ(bodyRows(page, 30, 270),
              (std::vector<std::string>{"Summary of Feeding/Nutrition Stock Required | Kg | Cost",
                                        "M3 | Material 3 | 10.000 | 4.00", "M7 | Material 7 | 300.000 | 76.50",
                                        "310.000 | 80.50", "Summary of Vaccination & Dosing Stock Required | Units | Cost",
                                        "D9 | Item 9 | 2.5 | 1.10", "2.5 | 1.10"}));

    // A period without stock prints no bands; the preview opens all the same.
    host_.pressPrint([&](ReportOptions& o) {
        o.dates[0].value = start.addDays(100);
        o.dates[1].value = start.addDays(101);
    });
    // An empty period still completes, so the caller cannot tell from the response whether there
    // was any stock.
    EXPECT_EQ(Print_ILS_AP_Orders(ctx(), host_, kActionPlanToday), Response::Completed);
    EXPECT_EQ(bodyRows(previewed().pages.at(0), 30, 270), std::vector<std::string>{});
}

}  // namespace
}  // namespace vlk::test
