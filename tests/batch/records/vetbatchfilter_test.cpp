/*
 * Checks how a filter becomes the list of animals for a veterinary batch, and how a single row is
 * built from an animal. compileVeterinary reads the filter, the activities or items chosen in the
 * global GQU and the attention entries, then fills WRKTAB02 and proposes an activity and dates, or
 * returns a refusal with the field to go to. A later compile replaces the list of an earlier one.
 * Because GQU outlives a test, the fixture empties it before and after each.
 */
#include "batch/records/vetbatchfilter.h"

#include <gtest/gtest.h>

#include "dictionary/generated/ADATT01A.h"
#include "dictionary/globals.h"
#include "health/healthfixture.h"

namespace vlk::batch {
namespace {

using namespace vlk::dict;

class VetFilterTest : public test::HealthTest {
protected:
    const Date today_ = Date::today();

    void SetUp() override
    {
        HealthTest::SetUp();
        GQU.AHACT.clear();
        GQU.DPITEM.clear();
        addActivity(1, "INO", "VAC", "Y", 1, 1);
        addActivity(2, "INO", "DIP");
    }
    void TearDown() override
    {
        GQU.AHACT.clear();
        GQU.DPITEM.clear();
        HealthTest::TearDown();
    }
    // Adds one attention entry that makes the animal due for the activity on the given day, the
    // source of both the attention list and its proposed dates.
    void due(std::uint32_t animal, const std::string& attention, std::uint32_t activity, Date when)
    {
        auto e = ctx().access<ADATT01A>();
        e->clear();
        e.rec().ANIMNUMB = animal;
        e.rec().SATTCODE = codeNumber("ATTC", attention);
        e.rec().AHNUMBER = activity;
        e.rec().STRDUEDATE = when;
        ASSERT_EQ(e->insert(), 0);
    }
    // Reads the rows in the list's sort order, so tests can compare exact sequences. It also
    // checks that compiled rows arrive unmarked, unlike those added by typing in an animal.
    std::vector<std::string> listed()
    {
        std::vector<std::string> ids;
        auto w = ctx().access<WRKTAB02>();
        w->clear();
        w->setOrder(WRK2::STRSORTK);
        while (w->next() == 0) {
            EXPECT_EQ(w.rec().SELECTED, 0);
            ids.emplace_back(clip(w.rec().IDENNUMB));
        }
        return ids;
    }
};

TEST_F(VetFilterTest, LiveAnimalsOfEveryFlockPassTheFiltersTicked)
{
    VetFilter f;
    f.flock = true;   // flock 0: every flock
    VetCompile out = compileVeterinary(ctx(), f, today_);
    EXPECT_EQ(out.refusal, std::nullopt);
    EXPECT_EQ(listed(), (std::vector<std::string>{"EWE-10", "EWE-11", "RAM-20"}));
    EXPECT_EQ(out.rows, 3U);
    EXPECT_EQ(out.choice.activityDate, today_);

    // The status change takes EWE-11 off the list and the gender filter takes off the ram, leaving
    // one ewe.
    animal(kMaiden, [this](ADAMD::Record& r) { r.INHRDSTATUS = codeNumber("CANC", "003"); });
    f.gender = true;
    takeGender(f, codeNumber("GENC", "001"), "001");
    compileVeterinary(ctx(), f, today_);
    EXPECT_EQ(listed(), (std::vector<std::string>{"EWE-10"}));

    // Lactations and a male gender exclude each other.
    tickLactation(f);
    // Ticking lactations keeps a female gender. With a male one, whichever was chosen last wins
    // and the other is unticked.
    EXPECT_TRUE(f.gender);
    takeGender(f, codeNumber("GENC", "002"), "002");
    EXPECT_FALSE(f.lactation);
    tickLactation(f);
    EXPECT_FALSE(f.gender);
    f.minLactation = 3;
    f.maxLactation = 1;
    // A lowest lactation of 3 above a highest of 1 can match nothing, so the compile is refused
    // and points at the lower bound.
    EXPECT_EQ(compileVeterinary(ctx(), f, today_).focus, VetFilterField::MinLactation);

    VetFilter breed;
    EXPECT_FALSE(tickBreed(breed));
    EXPECT_FALSE(breed.breed);

    // A group filter whose selection chose nothing keeps those without a group.
    VetFilter groups;
    // The ewe is given group 7 and drops out, the maiden is no longer active, and the ram without
    // a group remains.
    groups.productionGroups = true;
    animal(kEwe, [](ADAMD::Record& r) { r.PRODNUMB = 7; });
    compileVeterinary(ctx(), groups, today_);
    EXPECT_EQ(listed(), (std::vector<std::string>{"RAM-20"}));
}

// A gender code typed that its lookup left unchosen stays shown with no
// gender number: the compile is refused rather than listing the animals
// without a gender; a blank code asks for those, and a chosen one passes.
TEST(VetFilterGender, AnUnchosenGenderCodeRefusesTheCompile)
{
    VetFilter f;
    f.gender = true;
    takeGender(f, 3, "001");
    // The number 3 taken before is reset along with the change of code; otherwise the filter would
    // show 009 while selecting by the old gender.
    keepUnchosenGender(f, "009");
    EXPECT_EQ(f.genderCode, "009");
    EXPECT_EQ(f.genderNumber, 0);
    EXPECT_EQ(unchosenGenderRefusal(f), "The value typed is not valid for: Gender Code");
    f.gender = false;
    EXPECT_FALSE(unchosenGenderRefusal(f));
    f.gender = true;
    keepUnchosenGender(f, "");
    EXPECT_FALSE(unchosenGenderRefusal(f));
    takeGender(f, 3, "001");
    EXPECT_FALSE(unchosenGenderRefusal(f));
}

TEST_F(VetFilterTest, TheAttentionListChoosesOneActivityAndTheEarliestDueDate)
{
    VetFilter f;
    f.attention = true;
    EXPECT_EQ(compileVeterinary(ctx(), f, today_).refusal, NoMedicalCategoryText);
    f.category = 'I';
    // The attention list needs exactly one choice of the kind its category asks for: two
    // activities are refused under I, and under T an activity does not stand in for the missing
    // item.
    GQU.AHACT = {AhActRow{1}, AhActRow{2}};
    const VetCompile two = compileVeterinary(ctx(), f, today_);
    EXPECT_EQ(two.refusal, OneActivityText);
    EXPECT_EQ(two.focus, VetFilterField::MedicalCategory);
    f.category = 'T';
    GQU.AHACT = {AhActRow{1}};
    EXPECT_EQ(compileVeterinary(ctx(), f, today_).refusal, OneItemText);

    f.category = 'I';
    due(kEwe, "INO", 1, today_.addDays(5));
    due(kRam, "INO", 1, today_.addDays(-10));
    due(kMaiden, "INO", 2, today_.addDays(-20));   // another activity
    VetCompile out = compileVeterinary(ctx(), f, today_);
    EXPECT_EQ(listed(), (std::vector<std::string>{"EWE-10", "RAM-20"}));
    EXPECT_EQ(out.choice.activity, 1U);
    EXPECT_EQ(out.choice.category, codeNumber("AHAC", "INO"));
    // The proposed date is the earliest due date, here the ram's ten days ago, and not the ewe's
    // five days ahead. The maiden's earlier date belongs to activity 2 and has no say.
    EXPECT_EQ(out.choice.activityDate, today_.addDays(-10));
    EXPECT_EQ(out.choice.treatmentDate, today_.addDays(-10));

    GQU.AHACT = {AhActRow{2}};
    // Activity 2 was due 20 days ago, which is later than the compile day 30 days ago, so the
    // compile day itself is proposed.
    out = compileVeterinary(ctx(), f, today_.addDays(-30));
    EXPECT_EQ(out.choice.activityDate, today_.addDays(-30));   // nothing due before the day
}

TEST_F(VetFilterTest, ARowCarriesTheAnimalsAgeStatusAndGroups)
{
    animal(kRam, [](ADAMD::Record& r) { r.BRTDATE = Date::today().addDays(-100); });
    const WRK2::Record young = vetRow(ctx(), stored(kRam), today_, false, VetFilterProcedure, 21);
    EXPECT_EQ(clip(young.AGE).back(), 'm');   // before puberty: in months
    EXPECT_EQ(young.LACTNUMB, 0);
    // The fourth argument decides whether the row starts marked: false for the ram above, true
    // here.
    const WRK2::Record ewe = vetRow(ctx(), stored(kEwe), today_, true, VetFilterProcedure, 21);
    EXPECT_EQ(ewe.SELECTED, 1);
    EXPECT_EQ(ewe.LACTNUMB, 2);
    EXPECT_EQ(ewe.LAMBDATE, stored(kEwe).LASTCALFDATE);
    EXPECT_NE(clip(ewe.AGE).back(), 'm');   // a ewe that lambed: years and months
}

}  // namespace
}  // namespace vlk::batch
