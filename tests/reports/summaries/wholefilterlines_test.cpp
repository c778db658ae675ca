// The growth and hoof-trimming prints head their pages with the whole line
// of the filters the user chose: ten production and ten feeding groups of
// eight-letter codes, a flock, a breed and a where-is code make a line of
// over 200 characters, which wraps under the title and moves the column
// captions and the rows down by the lines it took.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "common/selection/selectionfixture.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/headlesshost.h"
#include "reportengine/textmetrics.h"
#include "reports/reportfixture.h"
#include "reports/summaries/extgrowthweighlist.h"
#include "reports/summaries/groupgrowthanalyses.h"
#include "reports/summaries/growthanalysismass.h"
#include "reports/summaries/growthanalysismhb.h"
#include "reports/summaries/hooftrimming.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;
using dict::GQU;

const Date kFilterToday = Date::fromYmd(2026, 12, 19);

class WholeFilterLines : public SelectionTest {
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        for (std::uint32_t g = 1; g <= 10; ++g) {
            addProductionGroup(g, "PRODGR" + std::to_string(10 + g));
            addFeedingGroup(g, "FEEDGR" + std::to_string(10 + g));
            GQU.PGRP.push_back({g});
            GQU.FGRP.push_back({g});
        }
        addUserCode(7, "WIA", "KMP");
        GQU.WISA = {{7}};
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        w.rec().STRSORT = "01";
        w.rec().IDENNUMB = "ZA-0001";
        ASSERT_EQ(w->insert(), 0);
    }

    // The page header's filter line on the first page, its lines joined,
    // checked to move what stands below it in the header by the lines it
    // took and to start the body below them; a landscape page holds some
    // lines whole on one.
    void expectWholeAndPushing(const ReportLayout& layout, const std::string& line, const std::string& bodyText,
                               std::size_t leastLines = 2)
    {
        SCOPED_TRACE(layout.name);
        ASSERT_TRUE(host_.previewed().has_value());
        const Page& page = host_.previewed()->pages.at(0);
        const Band* header = layout.band(BandKind::PageHeader);
        ASSERT_NE(header, nullptr);
        const Control* filter = nullptr;
        for (const Control& c : header->controls)
            if (c.kind == ControlKind::Field && c.text == "LOC:HEAD01") filter = &c;
        ASSERT_NE(filter, nullptr);
        const double x = layout.header.x + filter->x;
        const double top = layout.header.y + filter->y;
        const double lineHeight = standardTextMeasure().lineHeight(filter->font.value_or(layout.font));
        std::string whole;
        std::size_t lines = 0;
        for (const TextItem* t : textsOf(page))
            if (std::abs(t->x - x) < 0.01 && t->y > top - 0.01 && t->y < top + 6 * lineHeight &&
                std::abs(t->y - (top + static_cast<double>(lines) * lineHeight)) < 0.01) {
                whole += (whole.empty() ? "" : " ") + t->text;
                ++lines;
            }
        EXPECT_EQ(whole, line);
        ASSERT_GE(lines, leastLines);
        const double grown = static_cast<double>(lines - 1) * lineHeight;
        for (const Control& c : header->controls) {
            if (c.kind != ControlKind::Text || c.y < filter->y + 3) continue;
            const TextItem* caption = nullptr;
            for (const TextItem* t : textsOf(page))
                if (!caption && t->text == c.text && std::abs(t->x - (layout.header.x + c.x)) < 0.01) caption = t;
            ASSERT_NE(caption, nullptr) << c.text;
            EXPECT_NEAR(caption->y, layout.header.y + c.y + grown, 1e-9) << c.text;
        }
        const TextItem* body = findText(page, bodyText);
        ASSERT_NE(body, nullptr) << bodyText;
        EXPECT_GE(body->y, layout.body.y + grown - 1e-9);
    }

    HeadlessReportHost host_;
};

TEST_F(WholeFilterLines, HoofTrimmingPrintsNameEveryChosenGroup)
{
    HoofTrimmingFilter f;
    f.flags[0] = f.flags[1] = f.flags[5] = f.flags[6] = f.flags[7] = 1;
    f.flock = 12;
    f.breed = "DOR";
    f.animals = 1;
    const std::string line = hoofTrimmingFilterLine(ctx(), f);
    EXPECT_GT(line.size(), 200u);
    EXPECT_TRUE(line.ends_with("; Feed Grp (FEEDGR11,FEEDGR12,FEEDGR13,FEEDGR14,FEEDGR15,FEEDGR16,FEEDGR17,FEEDGR18,"
                               "FEEDGR19,FEEDGR20); WisA (KMP)"))
        << line;

    ASSERT_EQ(PrintHoofTrimmingDetail(ctx(), host_, f, kFilterToday), Response::Completed);
    expectWholeAndPushing(hoofTrimmingDetailLayout(), line, "ZA-0001");
    ASSERT_EQ(PrintHoofTrimmingSummary(ctx(), host_, f, kFilterToday), Response::Completed);
    expectWholeAndPushing(hoofTrimmingSummaryLayout(), line, "Animals .:");
}

TEST_F(WholeFilterLines, GroupGrowthAnalysesNameEveryChosenGroup)
{
    const std::array<std::uint8_t, 10> flags{1, 1, 0, 0, 0, 1, 1, 1, 0, 0};
    GroupGrowthFilter f;
    f.flags = flags;
    f.flock = 12;
    f.breed = "DOR";
    const std::string line = groupGrowthFilterLine(ctx(), f);
    EXPECT_GT(line.size(), 200u);
    EXPECT_TRUE(line.ends_with("FEEDGR20); WisA (KMP)")) << line;
    const std::pair<Response (*)(DataContext&, ReportHost&, const GroupGrowthFilter&, Date),
                    const ReportLayout& (*)()>
        prints[] = {{PrintGroupMassAnalysis, groupMassAnalysisLayout},
                    {PrintGroupHeightAnalysis, groupHeightAnalysisLayout},
                    {PrintGroupADGAnalysis, groupADGAnalysisLayout}};
    for (const auto& [print, layout] : prints) {
        ASSERT_EQ(print(ctx(), host_, f, kFilterToday), Response::Completed);
        expectWholeAndPushing(layout(), line, layout().name == "PrintGroupADGAnalysis" ? "ZA-00" : "01");
    }
}

// The analyses that name a group filter by its word alone still pass their
// old fixed lengths with every filter set.
TEST_F(WholeFilterLines, GrowthAnalysesAndTheWeighListNameEverySetFilter)
{
    // The values both kinds of filter take alike, at their widest.
    const auto widest = [](auto& filter) {
        filter.flock = 65535;
        filter.lowestLactation = 1;
        filter.highestLactation = 12;
        filter.gender = "002";
        filter.breed = "DOR";
    };
    const std::array<std::uint8_t, 10> flags{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    GrowthAnalysisFilter g;
    g.flags = flags;
    widest(g);
    const std::string mass = growthAnalysisFilterLine(g);
    EXPECT_GT(mass.size(), 128u);
    EXPECT_TRUE(mass.ends_with("; Weigh Date; Weigh Type")) << mass;
    ASSERT_EQ(PrintGrowthAnalysisMass(ctx(), host_, g, kFilterToday), Response::Completed);
    expectWholeAndPushing(growthAnalysisMassLayout(), mass, "ZA-0001", 1);
    ASSERT_EQ(PrintGrowthAnalysisProgeny(ctx(), host_, g, kFilterToday), Response::Completed);
    expectWholeAndPushing(growthAnalysisProgenyLayout(), mass, "ZA-0001", 1);

    const std::string mhb = growthAnalysisMHBFilterLine(g);
    EXPECT_GT(mhb.size(), 100u);
    EXPECT_TRUE(mhb.ends_with("; Weigh Date")) << mhb;
    ASSERT_EQ(PrintGrowthAnalysisMHB(ctx(), host_, g, kFilterToday), Response::Completed);
    expectWholeAndPushing(growthAnalysisMHBLayout(), mhb, "ZA-0001", 1);

    WeighListFilters w;
    w.switches = {1, 1, 1, 1, 1, 1, 1, 1};
    widest(w);
    const std::string list = weighListFilterLine(w);
    EXPECT_GT(list.size(), 100u);
    EXPECT_TRUE(list.ends_with("; Where-is-Animal")) << list;
    ASSERT_EQ(PrintExtGrowthWeighList(ctx(), host_, w, kFilterToday), Response::Completed);
    expectWholeAndPushing(extGrowthWeighListLayout(), list, "ZA-0001");
}

}  // namespace
}  // namespace vlk::test
