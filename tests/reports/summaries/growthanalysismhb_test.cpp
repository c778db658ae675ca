// The growth analysis of mass, height and body condition: each group closed
// by its statistics, the page footer counting the animals listed so far.
#include <gtest/gtest.h>

#include <array>

#include "reports/captionvalues.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reports/referencelistfixture.h"
#include "reports/reportfixture.h"
#include "reports/summaries/growthanalysismhb.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;
using Rows = std::vector<std::string>;

// Prints two groups of animals from WRKTAB02 and compares the body rows, the closing statistics
// and the footer total with figures worked out by hand. The printer derives the statistics, taking
// each column over the animals that have a value in it. The filter line is tested separately and
// needs no table.
const Date kMhbGrowthToday = Date::fromYmd(2026, 12, 19);

class GrowthAnalysisMHB : public ReportTest {
protected:
    // A zero mass, height or score stands for a measurement not taken.
    void add(const char* group, const char* iden, const char* birth, std::uint16_t height, const char* previousScore)
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        auto& r = w.rec();
        r.STRSORT = std::string(group) + iden;
        r.GRPBREAK = group;
        r.IDENNUMB = iden;
        r.BRTMASS = *Decimal::parse(birth);
        r.HEIGHT = height;
        r.PRVCONDSCORE = *Decimal::parse(previousScore);
        ASSERT_EQ(w->insert(), 0);
    }
};

TEST_F(GrowthAnalysisMHB, EachGroupClosesWithItsOwnStatistics)
{
    // Group G1 averages 11.3 / 3 = 3.8 for birth mass, (60 + 64) / 2 = 62 for height and (2.5 +
    // 3.0) / 2 = 2.75, printed 2.8, for the score. Counting the zeros would give a height of 41
    // and a score of 1.8.
    add("G1", "A1", "4.5", 60, "2.5");
    add("G1", "A2", "3.6", 64, "0");   // no previous score: 0.0 on its line, not counted
    add("G1", "A3", "3.2", 0, "3.0");
    add("G2", "B1", "0", 70, "0");      // no birth mass in the group: blank statistics
    const std::array<std::uint8_t, 3> flags{1, 0, 1};
    GrowthMHBFilter filter;
    filter.flags = flags;
    filter.flock = 12;
    filter.lowestLactation = 1;
    filter.highestLactation = 3;
    ASSERT_EQ(PrintGrowthAnalysisMHB(ctx(), host_, filter, kMhbGrowthToday), Response::Completed);
    EXPECT_EQ(host_.procedure(), "PrintGrowthAnalysisMHB");
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 1u);
    const Page& page = doc.pages[0];
    EXPECT_NE(findText(page, "Filter Options: Flock Number (12); Lact Number (1-3)"), nullptr);
    const Rows rows = bodyRows(page, 30, 185);
    // Three animals and four closing lines make rows 0 to 6 for G1; one animal and four closing
    // lines make rows 7 to 11 for G2. Both groups share the page.
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[1], "A2 | 3.6 | 64 | 0.0");
    EXPECT_EQ(rows[3], "Minimums .: | 3.2 | 60 | 2.5");
    EXPECT_EQ(rows[4], "Maximums .: | 4.5 | 64 | 3.0");
    EXPECT_EQ(rows[5], "Averages .: | 3.8 | 62 | 2.8");
    EXPECT_EQ(rows[6], "Number of Animals .: | 3");
    // Only the height remains, as the group has neither a birth mass nor a score.
    EXPECT_EQ(rows[8], "Minimums .: | 70");
    EXPECT_EQ(rows[11], "Number of Animals .: | 1");
    EXPECT_EQ(valueAfter(page, "Total Number of Animals Listed .:"), "4");
}

TEST(GrowthAnalysisMHBFilterLine, NoneOrTheSetFlags)
{
    GrowthMHBFilter f;
    EXPECT_EQ(growthAnalysisMHBFilterLine(f), "Filter Options: None");
    f.breed = "DOR";
    const std::array<std::uint8_t, 2> breed{0, 1};
    f.flags = breed;
    EXPECT_EQ(growthAnalysisMHBFilterLine(f), "Filter Options: Breed Code (DOR)");
    // A flag at index 8 is set, so the line is not "None", yet it adds no part and the bare
    // caption remains.
    const std::array<std::uint8_t, 9> beyond{0, 0, 0, 0, 0, 0, 0, 0, 1};
    f.flags = beyond;
    EXPECT_EQ(growthAnalysisMHBFilterLine(f), "Filter Options:");
}

}  // namespace
}  // namespace vlk::test
