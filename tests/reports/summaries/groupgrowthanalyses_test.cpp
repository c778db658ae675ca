// The group growth analyses: the caller's statistics printed as they stand,
// under a filter line whose group parts come from the selection queues.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "common/selection/selectionfixture.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/headlesshost.h"
#include "reportengine/textmetrics.h"
#include "reports/reportfixture.h"
#include "reports/summaries/groupgrowthanalyses.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;
using dict::GQU;

// Checks the three group growth printers and their filter line. The print tests write rows into
// WRKTAB02 through addRow, print to a headless host, then read texts and positions back from the
// first previewed page. The rows arrive with their statistics already worked out, so these tests
// concern selection of columns, order and placement, not arithmetic. The filter line test uses no
// work rows: it depends on breeding group records and on the global queue GQU.BGRP, which it must
// leave empty for whatever runs next.
const Date kGroupGrowthToday = Date::fromYmd(2026, 12, 19);

class GroupGrowthAnalyses : public SelectionTest {
protected:
    // The sort key is set before fill runs, so a test could still override it. The ASSERT_EQ needs
    // a void function and returns only from this helper: after a failed insert the calling test
    // carries on.
    void addRow(const std::string& sort, const std::function<void(dict::WRK2::Record&)>& fill)
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        w.rec().STRSORT = sort;
        fill(w.rec());
        ASSERT_EQ(w->insert(), 0);
    }
    HeadlessReportHost host_;
};

TEST_F(GroupGrowthAnalyses, FilterLineListsTheSelectedGroupsOrCountsThem)
{
    // Group numbers become one-letter names, 1 giving "A" and 7 giving "G", so a listed name
    // cannot be mistaken for a number.
    for (std::uint32_t g = 1; g <= 7; ++g) addBreedingGroup(g, std::string(1, static_cast<char>('A' + g - 1)));
    GQU.BGRP = {{1}, {2}, {3}};
    GroupGrowthFilter f;
    f.flock = 2;
    f.breed = "DOR";
    // The flag at index 4 switches on the group part. Flock and breed hold values too, but their
    // flags are zero, so neither may appear in the line.
    const std::array<std::uint8_t, 10> breeding{0, 0, 0, 0, 1};
    f.flags = breeding;
    EXPECT_EQ(groupGrowthFilterLine(ctx(), f), "Filter Options: Brd Grp (A,B,C)");
    // Three queued groups are listed by name and seven are counted. The test does not pin down at
    // which number between them the change happens.
    for (std::uint32_t g = 4; g <= 7; ++g) GQU.BGRP.push_back({g});
    EXPECT_EQ(groupGrowthFilterLine(ctx(), f), "Filter Options: Brd Grp (7 Groups)");
    // Index 0 is the flock and index 1 the breed. The seven groups are still queued here, which
    // shows that a filled queue prints nothing without its flag.
    const std::array<std::uint8_t, 10> flockAndBreed{1, 1};
    f.flags = flockAndBreed;
    EXPECT_EQ(groupGrowthFilterLine(ctx(), f), "Filter Options: Flock (2); Breed (DOR)");
    // With no flags at all the values left in the filter count for nothing.
    f.flags = {};
    EXPECT_EQ(groupGrowthFilterLine(ctx(), f), "Filter Options: None");
    // The queue is global and outlives the test. The checks above are EXPECTs, so a mismatch does
    // not keep this line from running.
    GQU.BGRP.clear();
}

TEST_F(GroupGrowthAnalyses, AgeGroupsAndMonthsPrintAsTheCallerFilledThem)
{
    // Row "02" goes in before "01", so the column check below also proves that the rows print in
    // STRSORT order rather than in the order of insertion.
    addRow("02", [](auto& r) {
        r.CNTMASS = 0;   // too few measurements: only the standard
        r.MINMASSSTD = *Decimal::parse("8.0");
        r.MAXMASSSTD = *Decimal::parse("12.5");
    });
    addRow("01", [](auto& r) {
        r.CNTMASS = 6;
        r.PREVMASS = *Decimal::parse("4.1");
        r.WEIGHT = *Decimal::parse("5.2");
        r.LASTMASS = *Decimal::parse("6.0");
        r.MINMASSSTD = *Decimal::parse("4.0");
        r.MAXMASSSTD = *Decimal::parse("7.0");
    });
    ASSERT_EQ(PrintGroupMassAnalysis(ctx(), host_, {}, kGroupGrowthToday), Response::Completed);
    EXPECT_EQ(host_.procedure(), "PrintGroupMassAnalysis");
    const Page& mass = host_.previewed()->pages.at(0);
    EXPECT_NE(findText(mass, "Group Growth Analysis - Mass"), nullptr);
    EXPECT_EQ(columnAt(mass, 23), (std::vector<std::string>{"01", "02"}));
    // Too few measurements: "0" contributing, the actual values blank, the standard still there.
    EXPECT_EQ(columnAt(mass, 40), (std::vector<std::string>{"6", "0"}));
    // Only row "02" holds 12.5, so finding it once shows that a zero count does not suppress the
    // standard.
    EXPECT_EQ(countText(*host_.previewed(), "12.5"), 1);
    EXPECT_EQ(countText(*host_.previewed(), "5.2"), 1);
}

// Each value of a row, as drawn, stands under the lower heading of its
// column: the middle of the printed figures lies nearer that heading than
// any other, within its text or a figure past it, in all three members.
TEST_F(GroupGrowthAnalyses, EachValueStandsUnderItsHeading)
{
    // One row fills the mass, height and gain fields together, because all three printers read the
    // same work table. The figures differ within each member, so a failure message tells which
    // column has moved.
    addRow("01", [](auto& r) {
        r.IDENNUMB = "03/26";
        r.CNTMASS = 6;
        r.FLDNUMB = 6;
        r.CNTADG = 6;
        r.PREVMASS = *Decimal::parse("104.1");
        r.MINMASSSTD = *Decimal::parse("3.5");
        r.WEIGHT = *Decimal::parse("105.2");
        r.LASTMASS = *Decimal::parse("106.0");
        r.MAXMASSSTD = *Decimal::parse("5.5");
        r.PREVHEIGHT = 51;
        r.MINHEIGHT = 52;
        r.HEIGHT = 53;
        r.LASTHEIGHT = 54;
        r.MAXHEIGHT = 55;
        r.MINADG = -15;
        r.ADG = 120;
        r.MAXADG = 240;
    });
    using Print = Response (*)(DataContext&, ReportHost&, const GroupGrowthFilter&, Date);
    const struct {
        const char* member;
        Print print;
    } members[] = {{"mass", &PrintGroupMassAnalysis},
                   {"height", &PrintGroupHeightAnalysis},
                   {"ADG", &PrintGroupADGAnalysis}};
    const TextMeasure& measure = standardTextMeasure();
    for (const auto& m : members) {
        // A new host for each member keeps the page under test from being the one the previous
        // member left.
        HeadlessReportHost host;
        ASSERT_EQ(m.print(ctx(), host, {}, kGroupGrowthToday), Response::Completed) << m.member;
        const Page& page = host.previewed()->pages.at(0);
        // The lower headings (y 15 of the header at 10) and the one row's values, left to right.
        std::vector<const TextItem*> headings, values;
        for (const TextItem* t : textsOf(page)) {
            if (std::abs(t->y - 25) < 0.01) headings.push_back(t);
            if (std::abs(t->y - 30) < 0.01) values.push_back(t);
        }
        const auto byX = [](const TextItem* a, const TextItem* b) { return a->x < b->x; };
        std::sort(headings.begin(), headings.end(), byX);
        std::sort(values.begin(), values.end(), byX);
        // The loop pairs value i with heading i by their order from left to right. A blank or
        // extra value would shift every later pair and could index past the headings, so unequal
        // counts stop the test.
        ASSERT_EQ(values.size(), headings.size()) << m.member;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const TextItem& v = *values[i];
            const double width = measure.width(v.text, v.font);
            // Right-aligned text ends at the right edge of its box, so its drawn start is that
            // edge less the measured width. A box at 40, 12 wide, with text measuring 5, starts
            // drawing at 47 and has its middle at 49.5.
            const double left = v.align == HAlign::Right ? v.x + v.width - width : v.x;
            const double middle = left + width / 2;
            // Nearer the middle of its own heading than of any other.
            std::size_t nearest = 0;
            double best = 1e9;
            for (std::size_t k = 0; k < headings.size(); ++k) {
                const TextItem& h = *headings[k];
                const double away = std::abs(h.x + measure.width(h.text, h.font) / 2 - middle);
                // The strict comparison keeps the heading further left when two are equally near.
                if (away < best) best = away, nearest = k;
            }
            EXPECT_EQ(nearest, i) << m.member << ": " << v.text << " under " << headings[i]->text << ", nearer "
                                  << headings[nearest]->text;
            // And within the heading's text, or a figure past its end.
            const TextItem& h = *headings[i];
            EXPECT_GE(middle, h.x) << m.member << ": " << v.text;
            // The allowance is the width of one "0" in the value's own font, not the heading's.
            EXPECT_LE(middle, h.x + measure.width(h.text, h.font) + measure.width("0", v.font)) << m.member << ": "
                                                                                               << v.text;
        }
    }
}

TEST_F(GroupGrowthAnalyses, AdgMonthsPrintZeroAndNegativeGains)
{
    // The key puts the year first so that months sort by time, while the page shows the label from
    // IDENNUMB, "03/26".
    addRow("2026-03", [](auto& r) {
        r.IDENNUMB = "03/26";
        r.CNTADG = 2;
        r.MINADG = -15;
        // With two animals counted, a gain of 0 is a result and has to print as "0", not as a
        // blank.
        r.ADG = 0;
        r.MAXADG = 40;
    });
    ASSERT_EQ(PrintGroupADGAnalysis(ctx(), host_, {}, kGroupGrowthToday), Response::Completed);
    const Page& page = host_.previewed()->pages.at(0);
    EXPECT_NE(findText(page, "03/26"), nullptr);
    EXPECT_NE(findText(page, "-15"), nullptr);
    EXPECT_NE(findText(page, "0"), nullptr);
    EXPECT_NE(findText(page, "40"), nullptr);
}

}  // namespace
}  // namespace vlk::test
