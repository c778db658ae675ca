// The standard reproduction list: its title and service headings by kind,
// two lines and the remarks for each female, the count once at the end.
#include <gtest/gtest.h>

#include "reportfixture.h"
#include "reports/reproductionlist.h"
#include "runtime/procedurehalted.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Each test fills the work table through addWork1, runs PrintReproductionListStandard on the
// fixture's headless host and reads the finished pages back by their texts and positions. A flock
// number of 0 lists all flocks, while a number without a record must halt the run with an
// exception. The print date is passed in fixed, so no result depends on the day the tests run.
const Date kToday = Date::fromYmd(2026, 12, 19);

class ReproductionList : public ReportTest {};

TEST_F(ReproductionList, TheKindChoosesTheTitleAndServiceHeadings)
{
    addWork1("1", "E-1");
    struct Case {
        std::uint8_t kind;
        const char* title;
        std::vector<std::string> headings;
    };
    const Case cases[] = {
        {1, "Reproduction List - 1st, 2nd and Last Services", {"1st Serv", "2nd Serv", "Last Serv"}},
        {2, "Reproduction List - Last 3 Services", {"Serv Date", "Serv Date", "Serv Date"}},
        {3, "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintReproductionListStandard(ctx(), host_, 0, c.kind, kToday), Response::Completed);
        const Page& page = previewed().pages.at(0);
        EXPECT_NE(findText(page, "All the Flocks"), nullptr);
        if (*c.title) {
            EXPECT_NE(findText(page, c.title), nullptr) << int(c.kind);
        }
        // Headings are picked by place, not by wording: y 22 within 0.01 mm and x between 69 and
        // 118. A missing, extra or reordered heading therefore fails the comparison, and kind 3
        // must leave the list empty.
        std::vector<std::string> headings;
        for (const TextItem* t : textsOf(page))
            if (std::abs(t->y - 22) < 0.01 && t->x > 69 && t->x < 118) headings.push_back(t->text);
        EXPECT_EQ(headings, c.headings) << int(c.kind);
    }
}

TEST_F(ReproductionList, TheCountClosesTheListOnceAndEachPageIsNumbered)
{
    // Keys 100 to 124 all have three digits, so their text order is also their number order. Only
    // the row with i 3 has remarks.
    for (int i = 0; i < 25; ++i) addWork1(std::to_string(100 + i), "E-" + std::to_string(i), i == 3 ? "Lame" : "");
    PrintReproductionListStandard(ctx(), host_, 0, 1, kToday);
    const PageDocument& doc = previewed();
    EXPECT_EQ(countText(doc, "Records Printed:"), 1);
    EXPECT_EQ(countText(doc, "25"), 1);
    EXPECT_EQ(countText(doc, "Lame"), 1);
    EXPECT_EQ(countText(doc, "Page:"), static_cast<int>(doc.pageCount()));
    EXPECT_NE(findText(doc.pages.back(), std::to_string(doc.pageCount())), nullptr);
}

TEST_F(ReproductionList, AFlockWithoutItsRecordEndsTheList)
{
    // With a row waiting in the work table, an empty list cannot be what halts the run.
    addWork1("1", "E-1");
    EXPECT_THROW(PrintReproductionListStandard(ctx(), host_, 9, 1, kToday), ProcedureHalted);
}

}  // namespace
}  // namespace vlk::test
