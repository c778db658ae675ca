// The group growth analyses: the caller's statistics printed as they stand,
// under a filter line whose group parts come from the selection queues.
#include <gtest/gtest.h>

#include <array>

#include "common/selection/selectionfixture.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/headlesshost.h"
#include "reports/reportfixture.h"
#include "reports/summaries/groupgrowthanalyses.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;
using dict::GQU;

const Date kGroupGrowthToday = Date::fromYmd(2026, 12, 19);

class GroupGrowthAnalyses : public SelectionTest {
protected:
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
    for (std::uint32_t g = 1; g <= 7; ++g) addBreedingGroup(g, std::string(1, static_cast<char>('A' + g - 1)));
    GQU.BGRP = {{1}, {2}, {3}};
    GroupGrowthFilter f;
    f.flock = 2;
    f.breed = "DOR";
    const std::array<std::uint8_t, 10> breeding{0, 0, 0, 0, 1};
    f.flags = breeding;
    EXPECT_EQ(groupGrowthFilterLine(ctx(), f), "Filter Options: Brd Grp (A,B,C)");
    for (std::uint32_t g = 4; g <= 7; ++g) GQU.BGRP.push_back({g});
    EXPECT_EQ(groupGrowthFilterLine(ctx(), f), "Filter Options: Brd Grp (7 Groups)");
    const std::array<std::uint8_t, 10> flockAndBreed{1, 1};
    f.flags = flockAndBreed;
    EXPECT_EQ(groupGrowthFilterLine(ctx(), f), "Filter Options: Flock (2); Breed (DOR)");
    f.flags = {};
    EXPECT_EQ(groupGrowthFilterLine(ctx(), f), "Filter Options: None");
    GQU.BGRP.clear();
}

TEST_F(GroupGrowthAnalyses, AgeGroupsAndMonthsPrintAsTheCallerFilledThem)
{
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
    EXPECT_EQ(countText(*host_.previewed(), "12.5"), 1);
    EXPECT_EQ(countText(*host_.previewed(), "5.2"), 1);
}

TEST_F(GroupGrowthAnalyses, AdgMonthsPrintZeroAndNegativeGains)
{
    addRow("2026-03", [](auto& r) {
        r.IDENNUMB = "03/26";
        r.CNTADG = 2;
        r.MINADG = -15;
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
