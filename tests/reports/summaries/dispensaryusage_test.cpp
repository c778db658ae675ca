// The dispensary usage print: detail lines with item totals or in date order,
// the summary per item with its stock and cost, and the filter page, which
// reads the caller's selections without reordering them.
#include <gtest/gtest.h>

#include "reports/captionvalues.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02C.h"
#include "dictionary/generated/GUSER02S.h"
#include "dictionary/generated/GUSER02T.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/globals.h"
#include "reports/referencelistfixture.h"
#include "reports/summaries/dispensaryusage.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

const Date kDispensaryUsageToday = Date::fromYmd(2026, 12, 19);
const Date kUsageStart = Date::fromYmd(2026, 11, 1);

class DispensaryUsage : public ReferenceListTest {
protected:
    void treated(const std::string& code, const std::string& animal, int day, const char* dosage)
    {
        add<dict::WRKTAB01>([&](auto& r) {
            r.DPENCODE = code;
            r.PRODGROUP = code;
            r.DPENDESC = "Item " + code;
            r.TREATDATE = Date::fromYmd(2026, 11, day);
            r.IDENNUMB = animal;
            r.DOSAGE = dec(dosage, 1);
        });
    }
    void item(std::uint32_t number, const std::string& code, const char* units, const char* price = nullptr)
    {
        add<dict::GUSER02B>([&](auto& r) {
            r.DPENNUMB = number;
            r.DPENCODE = code;
            r.DPENDESC = "Item " + code;
            r.DPENUNITS = dec(units, 1);
        });
        if (price)
            add<dict::GUSER02C>([&](auto& r) {
                r.DPENNUMB = number;
                r.PURDATE = Date::fromYmd(2026, 10, 1);
                r.UNITPRICE = dec(price, 4);
            });
    }
    Response print(const char* type, const char* sort, const DispensaryUsageFilters& f = {})
    {
        return PrintDispensaryUsage(ctx(), host_, kUsageStart, kDispensaryUsageToday, type, sort, f, kDispensaryUsageToday);
    }
    void TearDown() override
    {
        dict::GQU.PGRP.clear();
        dict::GQU.WISA.clear();
        ReferenceListTest::TearDown();
    }
};

TEST_F(DispensaryUsage, ByCodeEachItemCloseWithItsTotalThenTheSummaryValuesTheStock)
{
    empty<dict::GUSER02B>();
    treated("BBB", "E1", 3, "2.0");
    treated("AAA", "E1", 2, "1.5");
    treated("AAA", "E1", 5, "1.0");   // the same animal again: counted once
    treated("AAA", "E2", 4, "0.5");
    treated("CCC", "E3", 1, "4.0");
    item(1, "AAA", "10.0", "1.2350");
    item(2, "BBB", "0.0", "2.0000");
    item(3, "CCC", "-2.0");   // never bought: no value
    add<dict::GUSER02S>([](auto& r) { r.STOCKDATE = kUsageStart; });
    add<dict::GUSER02T>([](auto& r) {
        r.STOCKDATE = kUsageStart;
        r.DPENNUMB = 1;
        r.DPENUNITS = dec("12.0", 1);
        r.TOTVALUE = dec("14.82", 2);
    });
    EXPECT_EQ(print("B", "C"), Response::Completed);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 3u);

    const Page& detail = doc.pages[0];
    EXPECT_NE(findText(detail, "Dispensary Usage - Detail"), nullptr);
    EXPECT_NE(findText(detail, "Dosage"), nullptr);
    EXPECT_EQ(findText(detail, "Current Stock"), nullptr);
    std::vector<std::string> totals;
    for (const TextItem* t : textsOf(detail))
        if (t->text == "Totals:") totals.push_back(valueAfterAt(detail, t));
    EXPECT_EQ(totals, (std::vector<std::string>{"3.0", "2.0", "4.0"}));

    const Page& summary = doc.pages[1];
    EXPECT_NE(findText(summary, "Dispensary Usage - Summary"), nullptr);
    EXPECT_EQ(findText(summary, "Dosage"), nullptr);
    const auto lines = bodyRows(summary, 30);
    ASSERT_GE(lines.size(), 4u);
    // Opening 12.0 worth 14.82, 3.0 used by 2 animals at 1.2350, 10.0 left worth 12.35.
    EXPECT_EQ(lines[0], "AAA | Item AAA | 12.0 | 14.82 | 2 | 3.0 | 3.71 | 10.0 | 12.35");
    EXPECT_EQ(lines[1], "BBB | Item BBB | 1 | 2.0 | 4.00");   // no stock left: stock and value blank
    EXPECT_EQ(lines[2], "CCC | Item CCC | 1 | 4.0 | -2.0");   // no purchase: no cost
    EXPECT_EQ(valueAfter(summary, "Individual Animals Treated .:"), "3");
    EXPECT_EQ(valueAfter(summary, "Total Cost .:"), "7.71");

    const Page& filters = doc.pages[2];
    EXPECT_NE(findText(filters, "Dispensary Usage - Filter Settings"), nullptr);
    EXPECT_NE(findText(filters, "Report Filters Selected"), nullptr);
    EXPECT_EQ(bodyRows(filters, 30).size(), 0u);   // no filter set: only the closing rule
}

// The usage and the stock are valued at the latest purchase's price to its
// four places, as the stock print and a treatment's cost are: 5.0 units at
// 0.4762 cost 2.38 and 1,016.0 are worth 483.82; tablets at 0.0040 are not
// worth nothing.
TEST_F(DispensaryUsage, UsageAndStockAreValuedAtTheWholePrice)
{
    empty<dict::GUSER02B>();
    treated("OXY", "E1", 3, "5.0");
    treated("TAB", "E2", 4, "2500.0");
    item(1, "OXY", "1016.0", "0.4762");
    item(2, "TAB", "10000.0", "0.0040");
    EXPECT_EQ(print("S", "C"), Response::Completed);
    const Page& summary = previewed().pages[0];
    const auto lines = bodyRows(summary, 30);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "OXY | Item OXY | 1 | 5.0 | 2.38 | 1,016.0 | 483.82");
    EXPECT_EQ(lines[1], "TAB | Item TAB | 1 | 2,500.0 | 10.00 | 10,000.0 | 40.00");
    EXPECT_EQ(valueAfter(summary, "Total Cost .:"), "12.38");
}

// The longest description an item takes and the longest name an operator
// takes print whole, in the detail lines and in the summary.
TEST_F(DispensaryUsage, TheLongestDescriptionAndOperatorNamePrintWhole)
{
    empty<dict::GUSER02B>();
    const std::string description = "Oxytetracycline Long Acting Injectable Solution Two Hundred Mg WWWWW";
    const std::string name = "Wilhelmina Wolmarans-Westhuize";
    ASSERT_EQ(description.size(), 68u);
    ASSERT_EQ(name.size(), 30u);
    add<dict::WRKTAB01>([&](auto& r) {
        r.DPENCODE = "WWWWWW";
        r.PRODGROUP = "WWWWWW";
        r.DPENDESC = description;
        r.TREATDATE = Date::fromYmd(2026, 11, 3);
        r.IDENNUMB = "E100001";
        r.HOPRIDEN = "WWWWWW";
        r.HOPRNAME = name;
        r.DOSAGE = dec("5.0", 1);
    });
    item(1, "WWWWWW", "10.0", "0.4762");
    EXPECT_EQ(print("B", "C"), Response::Completed);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 3u);
    for (std::size_t page : {0u, 1u}) {
        std::string shown;
        for (const TextItem* t : textsOf(doc.pages[page])) shown += t->text + " ";
        EXPECT_NE(shown.find(description), std::string::npos) << "page " << page + 1 << ": " << shown;
        if (page == 0) {
            EXPECT_NE(shown.find(name), std::string::npos) << shown;
        }
    }
}

// A stock take's line keeps a value too large for it as 0; its units and
// price still give the opening value, printed whole as are the others.
TEST_F(DispensaryUsage, AnOpeningValueTooLargeForItsLineIsWorkedFromItsUnitsAndPrice)
{
    empty<dict::GUSER02B>();
    treated("BIG", "E1", 3, "2.0");
    item(1, "BIG", "999999.9", "15.2590");
    add<dict::GUSER02S>([](auto& r) { r.STOCKDATE = kUsageStart; });
    add<dict::GUSER02T>([](auto& r) {
        r.STOCKDATE = kUsageStart;
        r.DPENNUMB = 1;
        r.DPENUNITS = dec("999999.9", 1);
        r.COSTDATE = Date::fromYmd(2026, 10, 1);
        r.UNITPRICE = dec("15.2590", 4);
        r.TOTVALUE = dec("0", 2);
    });
    EXPECT_EQ(print("S", "C"), Response::Completed);
    const auto lines = bodyRows(previewed().pages.at(0), 30);
    ASSERT_GE(lines.size(), 1u);
    // Opening worth 15,258,998.47; 2.0 used at 15.2590; 999,999.9 left worth as much as the opening.
    EXPECT_EQ(lines[0], "BIG | Item BIG | 999,999.9 | 15,258,998.47 | 1 | 2.0 | 30.52 | 999,999.9 | 15,258,998.47");
}

TEST_F(DispensaryUsage, ByDateHasNoItemTotalsAndNoOpeningStockWithoutAHistoryOnTheStartDate)
{
    treated("BBB", "E1", 3, "2.0");
    treated("AAA", "E2", 2, "1.5");
    add<dict::GUSER02S>([](auto& r) { r.STOCKDATE = Date::fromYmd(2026, 10, 31); });
    EXPECT_EQ(print("D", "D"), Response::Completed);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 2u);   // no summary section
    EXPECT_EQ(countText(doc, "Totals:"), 0);
    EXPECT_EQ(columnAt(doc.pages[0], 41), (std::vector<std::string>{"AAA", "BBB"}));
}

TEST_F(DispensaryUsage, TheFilterPageSortsItsOwnCopyOfTheSelection)
{
    treated("AAA", "E1", 2, "1.0");
    for (auto [number, code] : {std::pair{7u, "PG-B"}, {3u, "PG-A"}})
        add<dict::HDATA06A>([&](auto& r) {
            r.GROUPNUMB = number;
            r.GROUPCODE = code;
            r.GROUPDESC = std::string("Group ") + code;
        });
    dict::GQU.PGRP = {{7}, {3}, {99}};   // 99 is no longer on file
    DispensaryUsageFilters f;
    f.flags[4] = 1;
    f.codes[4] = std::to_string(Date::fromYmd(2026, 11, 1).count());
    f.descriptions[4] = std::to_string(Date::fromYmd(2026, 11, 30).count());
    f.flags[8] = 1;
    EXPECT_EQ(print("S", "C", f), Response::Completed);
    const Page& page = previewed().pages.back();
    EXPECT_EQ(bodyRows(page, 30), (std::vector<std::string>{
                                      "Date Range .: | Start .: | 01/11/2026 | End .: | 30/11/2026",
                                      "Production Group .: | PG-A | Group PG-A",
                                      "PG-B | Group PG-B",
                                  }));
    ASSERT_EQ(dict::GQU.PGRP.size(), 3u);
    EXPECT_EQ(dict::GQU.PGRP[0].GROUPNUMB, 7u);
    EXPECT_EQ(dict::GQU.PGRP[1].GROUPNUMB, 3u);
}

// A filter's description of its full 68 characters prints whole on the
// filter page, a chosen gender's and a where-is code's alike.
TEST_F(DispensaryUsage, TheFilterPageShowsEveryDescriptionWhole)
{
    treated("AAA", "E1", 2, "1.0");
    const std::string gender = "Ewes kept for breeding on the home farm, the long gender description";
    const std::string camp = "North camp by the river, the long description of the where-is code X";
    ASSERT_EQ(gender.size(), 68u);
    ASSERT_EQ(camp.size(), 68u);
    add<dict::GUSER01A>([&](auto& r) {
        r.UCNUMBER = 58;
        r.CATEGORY = "WIA";
        r.USERCODE = "CAM";
        r.UCDESCRIP = camp;
    });
    dict::GQU.WISA = {{58}};
    DispensaryUsageFilters f;
    f.flags[3] = 1;
    f.codes[3] = "001";
    f.descriptions[3] = gender;
    f.flags[10] = 1;
    EXPECT_EQ(print("S", "C", f), Response::Completed);
    std::string shown;
    for (const TextItem* t : textsOf(previewed().pages.back())) shown += t->text + " ";
    EXPECT_NE(shown.find(gender), std::string::npos) << shown;
    EXPECT_NE(shown.find(camp), std::string::npos) << shown;
}

}  // namespace
}  // namespace vlk::test
