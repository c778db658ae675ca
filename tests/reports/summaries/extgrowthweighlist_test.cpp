// The extended growth weigh list: the filter line from the caller's
// switches, a count under every group and the rules for the new values.
#include <gtest/gtest.h>

#include "reports/captionvalues.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reports/reportfixture.h"
#include "reports/summaries/extgrowthweighlist.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// These tests check the filter line on its own, as a plain function of the switches and values,
// and then the printed list built from work-table rows. The rows go in through the fixture's add,
// the print runs on the headless host, and the page is searched for captions, counts and figures.
// The print date is fixed so that the clock plays no part.
const Date kWeighListToday = Date::fromYmd(2026, 12, 19);

TEST(WeighListFilterLine, SetSwitchesJoinWithSemicolonsAfterTheFirst)
{
    struct Case {
        std::array<std::uint8_t, 8> switches;
        const char* line;
    };
    const Case cases[] = {
        {{}, "Filter Options:"},
        {{1, 0, 1, 0, 0, 1, 0, 0}, "Filter Options: Flock Number (2); Lact Number (1-3); Prod Group"},
        {{0, 0, 0, 1, 0, 0, 0, 0}, "Filter Options: Gender (002)"},
        {{0, 1, 0, 0, 1, 0, 1, 1}, "Filter Options: Breed Code (MER); Breeding Group; Feed Group; Where-is-Animal"},
    };
    for (const Case& c : cases) {
        // The values are filled in for every case, so a value may show only where its switch is
        // on. Switches 0, 2 and 5, for example, give flock, lactation range and production group,
        // yet leave out 002 and MER.
        WeighListFilters f;
        f.switches = c.switches;
        f.flock = 2;
        f.lowestLactation = 1;
        f.highestLactation = 3;
        f.gender = "002";
        f.breed = "MER";
        EXPECT_EQ(weighListFilterLine(f), c.line);
    }
}

class ExtGrowthWeighList : public ReportTest {
protected:
    // The group leads the sort key and is also the break value, so a group's rows stand together
    // and a new group code starts a new count. The defaults leave gain and mass at zero, the case
    // that must print blank.
    void add(const std::string& group, const std::string& iden, std::int16_t adg = 0, Decimal mass = {})
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        w.rec().STRSORT = group + "-" + iden;
        w.rec().GRPBREAK = group;
        w.rec().PRODGROUP = group;
        w.rec().IDENNUMB = iden;
        w.rec().ADG = adg;
        w.rec().WEIGHT = mass;
        ASSERT_EQ(w->insert(), 0);
    }
};

TEST_F(ExtGrowthWeighList, EachGroupIsCountedAndTheCountsMakeTheWhole)
{
    // 452 units at one decimal is a mass of 45.2. This is the only row with figures, so the other
    // four show how zeros print.
    add("PG1", "E1", -15, Decimal::fromUnits(452, 1));
    add("PG1", "E2");
    add("PG2", "E3");
    add("PG3", "E4");
    add("PG3", "E5");
    WeighListFilters f;
    f.switches[5] = 1;
    EXPECT_EQ(PrintExtGrowthWeighList(ctx(), host_, f, kWeighListToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Growth Weigh List"), nullptr);
    EXPECT_NE(findText(page, "Filter Options: Prod Group"), nullptr);
    std::vector<std::string> counts;
    // Counts are collected in placing order, each read from beside its own caption, so 2, 1 and 2
    // must follow the order PG1, PG2, PG3 and add up to the five rows.
    for (const TextItem* t : textsOf(page))
        if (t->text == "Total Number of Animals Listed .:") counts.push_back(valueAfterAt(page, t));
    EXPECT_EQ(counts, (std::vector<std::string>{"2", "1", "2"}));
    EXPECT_EQ(countText(previewed(), "______"), 15);   // three rules on every line
    EXPECT_NE(findText(page, "-15"), nullptr);
    EXPECT_NE(findText(page, "45.2"), nullptr);
    EXPECT_EQ(findText(page, "0"), nullptr);           // zero figures blank
    EXPECT_LT(findText(page, "E2")->y, findText(page, "E3")->y);
}

}  // namespace
}  // namespace vlk::test
