// The growth weigh list's rows: the animals the block lets through in
// identity order, their age texts, sire, latest values, and the grouping by
// the first group filter ticked.
#include <gtest/gtest.h>

#include "analyses/growthweighlist.h"
#include "breedingfixture.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/HDATA01B.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;

// The birth dates and the weighing are counted back from this fixed day, so the expected age texts
// do not move with the clock.
const Date kWeighListToday = Date::fromYmd(2026, 12, 30);

class WeighListCompile : public BreedingTest {};

TEST_F(WeighListCompile, RowsAgesAndGrouping)
{
    addFlock(1, "Seven Hills", "DOR");
    auto fb = ctx().access<dict::HDATA01B>();
    fb->clear();
    // The flock and breed row is fetched by its key before the update, so that only PUBERTYMALE
    // changes. The two rams below are about that many months old.
    fb.rec().HRDNUMB = 1;
    fb.rec().BRDCODE = "DOR";
    ASSERT_EQ(fb->fetch(dict::HDHBT::FLKNUMBBRDCODEK), 0);
    fb.rec().PUBERTYMALE = 24;
    ASSERT_EQ(fb->update(), 0);
    addProductionGroup(5, "P5");
    addBreedingGroup(3, "BG3");
    addSubGroup(30, 3);
    addAnimal(1, "EWE-LAMB", "001", kWeighListToday.addDays(-228));
    // 800 days are two years and 70 days, hence the 2:02 expected for this ewe, who has lambed;
    // the maiden's 228 days stay in months, as 7.5m.
    addAnimal(2, "EWE-1", "001", kWeighListToday.addDays(-800));
    changeAnimal(2, [](dict::ADAMD::Record& a) {
        a.LACTNUMB = 1;
        a.PRODNUMB = 5;
        a.BRDGNUMB = 3;
    });
    addEwe(30, 2);
    // The rams are born one day apart at the edge between the two age forms: 732 days read 2:00,
    // 731 days still read 24.0m.
    addAnimal(3, "RAM-1", "002", kWeighListToday.addDays(-732));
    addAnimal(4, "RAM-2", "002", kWeighListToday.addDays(-731));
    addPedigree(1, 3, 2);
    add<dict::ADGRW01A>([&](auto& r) {
        r.ANIMNUMB = 1;
        r.MEASDATE = kWeighListToday.addDays(-1);
        r.WEIGHT = Decimal::fromUnits(215, 1);
        r.ADG = 180;
    });

    common::FilterBlock block;
    EXPECT_EQ(compileGrowthWeighList(ctx(), block, kWeighListToday, progress).rows, 4u);
    auto rows = work2();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(std::string(clip(rows[0].IDENNUMB)), "EWE-1");
    EXPECT_EQ(std::string(clip(rows[0].AGE)), "2:02");
    EXPECT_EQ(std::string(clip(rows[1].IDENNUMB)), "EWE-LAMB");
    EXPECT_EQ(std::string(clip(rows[1].AGE)), "7.5m");
    EXPECT_EQ(std::string(clip(rows[1].SIREIDENNUMB)), "RAM-1");
    EXPECT_EQ(rows[1].WEIGHT.toString(), "21.5");
    EXPECT_EQ(rows[1].ADG, 180);
    EXPECT_EQ(std::string(clip(rows[2].AGE)), "2:00");
    EXPECT_EQ(std::string(clip(rows[3].AGE)), "24.0m");

    // Breeding and production groups on: grouped by the sub-group.
    block.groups.breedingGroups = block.groups.productionGroups = true;
    // The choices are put in the global GQU before take() collects them for the groups ticked;
    // SBGRP pairs a breeding group with its sub-group.
    dict::GQU.BGRP = {{3}};
    dict::GQU.SBGRP = {{3, 30}};
    dict::GQU.PGRP = {{5}};
    block.chosen.take(block.groups);
    // Only EWE-1 is in both production group 5 and breeding group 3, so the other three animals
    // drop out.
    EXPECT_EQ(compileGrowthWeighList(ctx(), block, kWeighListToday, progress).rows, 1u);
    rows = work2();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::string(clip(rows[0].GRPBREAK)), std::string(clip(rows[0].SUBGRPCDE)));
    EXPECT_FALSE(std::string(clip(rows[0].SUBGRPCDE)).empty());
    EXPECT_EQ(std::string(clip(rows[0].PRODGROUP)), "P5");
    // The sort text starts with the break text, which keeps the rows of one sub-group together and
    // in identity order within it.
    EXPECT_EQ(std::string(clip(rows[0].STRSORT)), std::string(clip(rows[0].SUBGRPCDE)) + "-EWE-1");
}

}  // namespace
}  // namespace vlk::test
