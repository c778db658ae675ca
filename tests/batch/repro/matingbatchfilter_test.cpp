// The mating filter's compile on the reproduction fixture's flock: which ewes
// become rows, and what a row carries of her services and days in lamb.
#include "batch/repro/matingbatchfilter.h"

#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "reproduction/reproductionfixture.h"
#include "support/storesql.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;

class MatingFilterTest : public ReproductionTest {
protected:
    void SetUp() override
    {
        ReproductionTest::SetUp();
        addSheep(12, 1, "DOP", "EWE-09", "001", "011");  // died
        addEwe(13, "EWE-13", Date::fromYmd(2021, 3, 1), lambed_, 1);
        animal(13, [](dict::ADAMD::Record& r) { r.PRODNUMB = 5; });
        dict::GQU.PGRP.clear();
    }
    void TearDown() override
    {
        dict::GQU.PGRP.clear();
        ReproductionTest::TearDown();
    }
    std::vector<std::string> identities()
    {
        std::vector<std::string> out;
        auto w = ctx().access<dict::WRKTAB02>();
        w->setOrder(dict::WRK2::STRSORTK);
        while (w->next() == 0) out.push_back(std::string(clip(w.rec().IDENNUMB)));
        return out;
    }
    dict::WRK2::Record compiledRow(std::uint32_t animal)
    {
        EXPECT_GT(compileMatings(ctx(), {}), 0u);
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        w.rec().INTNUMB = animal;
        EXPECT_EQ(w->fetch(dict::WRK2::INTNUMBK), 0);
        return w.rec();
    }
};

TEST_F(MatingFilterTest, TheTickedOptionsDecideWhichLiveEwesBecomeRows)
{
    struct Case {
        const char* what;
        MatingFilter filter;
        std::vector<std::string> rows;
    };
    MatingFilter blankBreed;
    blankBreed.flock = blankBreed.breed = true;
    MatingFilter anyFlock;
    anyFlock.flock = true;
    MatingFilter firstLactation;
    firstLactation.lactation = true;
    firstLactation.minLactation = firstLactation.maxLactation = 1;
    MatingFilter noProductionGroup;
    noProductionGroup.productionGroups = true;
    const Case cases[] = {
        {"nothing ticked", {}, {"EWE-10", "EWE-11", "EWE-13"}},
        {"flock 0 passes every flock", anyFlock, {"EWE-10", "EWE-11", "EWE-13"}},
        {"a blank breed passes nobody", blankBreed, {}},
        {"one lactation", firstLactation, {"EWE-13"}},
        {"groups ticked, none chosen", noProductionGroup, {"EWE-10", "EWE-11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        compileMatings(ctx(), c.filter);
        EXPECT_EQ(identities(), c.rows);
    }
    dict::GQU.PGRP.push_back({5});
    compileMatings(ctx(), noProductionGroup);
    EXPECT_EQ(identities(), std::vector<std::string>{"EWE-13"});
}

TEST_F(MatingFilterTest, ARowCarriesHerAgeAndStaysUnselected)
{
    const auto ewe = compiledRow(kEwe);
    EXPECT_EQ(ewe.SELECTED, 0);
    EXPECT_NE(clip(ewe.AGE).find(':'), std::string_view::npos);
    const auto maiden = compiledRow(kMaiden);
    EXPECT_EQ(clip(maiden.AGE).back(), 'm');
    MatingFilter backwards;
    backwards.lactation = true;
    backwards.minLactation = 2;
    backwards.maxLactation = 1;
    EXPECT_TRUE(lactationRangeRefused(backwards));
}

TEST_F(MatingFilterTest, ServicesAndDaysInLambFollowTheLatestMatingAndHeat)
{
    const Date heat = Date::fromYmd(2024, 3, 1);
    const std::uint16_t sinceHeat = static_cast<std::uint16_t>(Date::today() - heat);
    struct Case {
        const char* what;
        bool negative;
        bool recheck;
        const char* laterHeat;  // the code of a later heat without a mating, or none
        std::uint16_t daysInLamb;
    };
    const Case cases[] = {
        {"mated", false, false, nullptr, sinceHeat},
        {"negative diagnosis", true, false, nullptr, 0},
        {"negative diagnosis to recheck", true, true, nullptr, sinceHeat},
        {"a later heat coded 003", false, false, "003", sinceHeat},
        {"a later heat otherwise coded", false, false, "001", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(db().exec(test::onStore(ctx(), "DELETE FROM ADREP02A")), 0);
        auto& r = addRow(1, heat, Time::fromHms(6, 0));
        r.MATDATE = heat;
        r.MATTIME = Time::fromHms(18, 0);
        if (c.negative) {
            r.PDDATE = heat.addDays(30);
            r.PDRESULT = 0;
            r.RECHECK = c.recheck ? 1 : 0;
        }
        store(1);
        if (c.laterHeat != nullptr) {
            auto& later = addRow(2, heat.addDays(17));
            later.OESCODE = codeNumber("OESC", c.laterHeat);
            store(2);
        }
        const auto row = compiledRow(kEwe);
        EXPECT_EQ(row.MATDATE, heat);
        EXPECT_EQ(row.MATINGS, 1);
        EXPECT_EQ(row.DAYSINLAMB, c.daysInLamb);
    }
}

// A mating saved without its time has no heat of its own: the heat before it
// is no return, and the days run from the mating.
TEST_F(MatingFilterTest, AMatingSavedWithoutItsTimeCountsFromItsDate)
{
    const Date heat = Date::fromYmd(2024, 3, 1);
    const Date mating = heat.addDays(20);
    addRow(1, heat);
    store(1);
    addRow(2, Date(), Time()).MATDATE = mating;
    store(2);
    const auto row = compiledRow(kEwe);
    EXPECT_EQ(row.MATDATE, mating);
    EXPECT_EQ(row.MATINGS, 1);
    EXPECT_EQ(row.DAYSINLAMB, static_cast<std::uint16_t>(Date::today() - mating));

    // Diagnosed in lamb by that mating, she counts from it too.
    animal(kEwe, [](dict::ADAMD::Record& r) { r.PREGSTATUS = 1; });
    {
        auto h = ctx().access<dict::ADREP02A>();
        h->clear();
        h.rec().OESNUMB = 2;
        ASSERT_EQ(h->fetch(dict::ADOES::OESNUMBK), 0);
        h.rec().PDDATE = mating.addDays(30);
        h.rec().PDRESULT = 1;
        ASSERT_EQ(h->update(), 0);
    }
    EXPECT_EQ(compiledRow(kEwe).DAYSINLAMB, static_cast<std::uint16_t>(Date::today() - mating));
}

TEST_F(MatingFilterTest, APregnantEweCountsFromHerPositiveDiagnosis)
{
    animal(kEwe, [](dict::ADAMD::Record& r) { r.PREGSTATUS = 1; });
    addRow(1, Date::fromYmd(2024, 2, 1)).MATDATE = Date::fromYmd(2024, 2, 1);
    store(1);
    EXPECT_EQ(compiledRow(kEwe).DAYSINLAMB, 0);  // no positive diagnosis on file
    auto& r = addRow(2, Date::fromYmd(2024, 3, 1));
    r.MATDATE = Date::fromYmd(2024, 3, 1);
    r.PDDATE = Date::fromYmd(2024, 4, 1);
    r.PDRESULT = 1;
    r.NOSERVICES = 2;
    store(2);
    const auto row = compiledRow(kEwe);
    EXPECT_EQ(row.MATINGS, 2);
    EXPECT_EQ(row.DAYSINLAMB, static_cast<std::uint16_t>(Date::today() - Date::fromYmd(2024, 3, 1)));
}

}  // namespace
}  // namespace vlk::test
