#include "common/selection/filterblock.h"

#include <functional>

#include "common/selection/selectionfixture.h"
#include "dictionary/generated/GDATA03A.h"

namespace vlk::test {
namespace {

using namespace vlk::common;
using dict::GQU;
using Then = BlockOutcome::Then;

class FilterBlockTest : public SelectionTest {
protected:
    void systemFlockAndBreed(std::uint16_t flock, const std::string& breed)
    {
        auto p = ctx().access<dict::GDATA03A>();
        p->setPhysicalOrder();
        ASSERT_EQ(p->next(), 0);
        p.rec().HRDNUMB = flock;
        p.rec().BRDCODE = breed;
        ASSERT_EQ(p->update(), 0);
    }
    void SetUp() override
    {
        SelectionTest::SetUp();
        editor_ = std::make_unique<FilterBlockEditor>(ctx(), block);
    }
    FilterBlock block;
    std::unique_ptr<FilterBlockEditor> editor_;
};

// The flock's tick fills in the system's own flock, else the only flock; the
// breed's stands only with the flock's and takes the system's default breed.
TEST_F(FilterBlockTest, TicksFillInTheDefaultsAndTheBreedWaitsForTheFlock)
{
    addFlock(1, "Seven Hills");
    EXPECT_EQ(editor_->tickBreed(true).focus, BlockControl::FlockTick);
    EXPECT_FALSE(block.breed);

    EXPECT_EQ(editor_->tickFlock(true).focus, BlockControl::FlockNumber);
    EXPECT_EQ(block.flockNumber, 1);
    EXPECT_EQ(block.flockName, "Seven Hills");
    editor_->tickFlock(false);
    EXPECT_EQ(block.flockNumber, 0);
    EXPECT_TRUE(block.flockName.empty());

    addFlock(2, "River Bend");
    editor_->tickFlock(true);   // two flocks and none in the system parameters
    EXPECT_EQ(block.flockNumber, 0);

    systemFlockAndBreed(2, "MER");
    editor_->tickFlock(false);
    editor_->tickFlock(true);
    EXPECT_EQ(block.flockNumber, 2);
    EXPECT_EQ(editor_->tickBreed(true).focus, BlockControl::BreedCode);
    EXPECT_EQ(block.breedCode, "MER");
    EXPECT_FALSE(block.breedName.empty());
    editor_->tickBreed(false);
    EXPECT_TRUE(block.breedCode.empty());
}

// Entries left: a flock or breed that is not on file opens its lookup, and
// a cancelled lookup keeps what was typed without its name; the breed
// before a flock ticks the flock and sends the focus there.
TEST_F(FilterBlockTest, EntriesLookUpWhatIsTypedAndOpenTheLookupForWhatIsNot)
{
    addFlock(3, "Dry Creek", "DOR");
    editor_->tickFlock(true);
    EXPECT_EQ(editor_->leaveFlock(3).then, Then::Show);
    EXPECT_EQ(block.flockName, "Dry Creek");
    EXPECT_EQ(editor_->leaveFlock(70000).then, Then::OpenLookup);
    EXPECT_EQ(editor_->leaveFlock(9).then, Then::OpenLookup);
    EXPECT_EQ(editor_->flockLookupCancelled().focus, BlockControl::FlockNumber);
    EXPECT_EQ(block.flockNumber, 9);
    EXPECT_TRUE(block.flockName.empty());
    EXPECT_EQ(editor_->leaveFlock(0).then, Then::Show);
    EXPECT_EQ(block.flockNumber, 0);

    block.breed = true;
    const BlockOutcome first = editor_->leaveBreed("DOR");
    EXPECT_EQ(first.focus, BlockControl::FlockNumber);
    EXPECT_TRUE(block.flock);

    editor_->chooseFlock(3, "Dry Creek");
    EXPECT_EQ(editor_->leaveBreed("dor").then, Then::Show);
    EXPECT_EQ(block.breedCode, "DOR");
    EXPECT_EQ(dict::GBL.FLKNUMB, 3);
    EXPECT_EQ(editor_->leaveBreed("MER").then, Then::OpenLookup);   // the flock keeps no MER
    EXPECT_EQ(editor_->leaveBreed("").then, Then::OpenLookup);
    EXPECT_EQ(editor_->breedLookupCancelled().focus, BlockControl::BreedCode);
}

// A gender typed as a number is looked up with three figures; one that never
// lactates switches the lactation filter off, and the lactation's tick
// clears it again. The highest lactation entered empty takes the lowest and
// may not stand below it.
TEST_F(FilterBlockTest, GenderAndLactationExcludeEachOtherAndTheRangeIsChecked)
{
    editor_->tickLactation(true);
    editor_->setLactation(2, 0);
    editor_->enterMaxLactation();
    EXPECT_EQ(block.maxLactation, 2);
    const BlockOutcome below = editor_->leaveMaxLactation(1);
    EXPECT_EQ(below.warning, std::string(LactationRangeWarning));
    EXPECT_EQ(below.focus, BlockControl::MaxLactation);
    ASSERT_TRUE(editor_->compileRefusal());
    EXPECT_EQ(editor_->compileRefusal()->focus, BlockControl::MinLactation);
    // The lowest is checked as it is left only where the window's rules say.
    EXPECT_TRUE(editor_->leaveMinLactation(2).warning.empty());
    block.rules.minimumChecked = true;
    EXPECT_EQ(editor_->leaveMinLactation(2).focus, BlockControl::MinLactation);
    editor_->setLactation(2, 0);
    EXPECT_TRUE(editor_->leaveMinLactation(2).warning.empty());   // no highest yet
    block.rules.minimumChecked = false;
    editor_->setLactation(2, 1);

    editor_->tickGender(true);
    EXPECT_EQ(editor_->leaveGender("2").then, Then::Show);
    EXPECT_EQ(block.genderCode.code, "002");
    EXPECT_EQ(block.genderCode.number, codeNumber("GENC", "002"));
    EXPECT_FALSE(block.lactation);
    EXPECT_EQ(block.minLactation, 0);
    EXPECT_FALSE(editor_->compileRefusal());

    editor_->tickLactation(true);
    EXPECT_FALSE(block.gender);
    EXPECT_EQ(block.genderCode.number, 0);

    editor_->tickGender(true);
    EXPECT_EQ(editor_->leaveGender("1").then, Then::Show);   // a ewe keeps the lactation filter
    EXPECT_TRUE(block.lactation);
    EXPECT_EQ(editor_->leaveGender("99").then, Then::OpenLookup);
    EXPECT_EQ(block.genderCode.code, "099");
    editor_->genderLookupCancelled();
    EXPECT_EQ(block.genderCode.number, 0);
    EXPECT_EQ(block.genderCode.code, "099");
}

// The per-animal test, one condition at a time.
TEST_F(FilterBlockTest, AnAnimalPassesEveryFilterThatIsOn)
{
    addFlock(1, "Seven Hills");
    addFlock(2, "River Bend", "MER");
    addProductionGroup(5, "P5");
    const std::uint16_t female = codeNumber("GENC", "001");
    addAnimal(1, "EWE-1", "001");
    addAnimal(2, "RAM-1", "002");
    addAnimal(3, "EWE-2", "001", Date::fromYmd(2019, 1, 1), "MER");
    changeAnimal(3, [](dict::ADAMD::Record& a) {
        a.HRDNUMB = 2;
        a.LACTNUMB = 2;
        a.PRODNUMB = 5;
    });
    addAnimal(4, "GONE", "001");
    changeAnimal(4, [&](dict::ADAMD::Record& a) { a.INHRDSTATUS = codeNumber("CANC", "011"); });
    const std::uint16_t females[] = {female};
    const auto passing = [&] {
        std::string ids;
        for (std::uint32_t n = 1; n <= 4; ++n)
            if (passesFilterBlock(ctx(), block, animal(n), females)) ids += std::to_string(n);
        return ids;
    };
    EXPECT_EQ(passing(), "123");   // nothing on: every live animal

    block.flock = true;
    EXPECT_EQ(passing(), "123");   // flock 0: every flock
    block.flockNumber = 2;
    EXPECT_EQ(passing(), "3");
    block.flock = false;

    block.breed = true;            // a blank breed admits none
    EXPECT_EQ(passing(), "");
    block.breedCode = "DOR";
    EXPECT_EQ(passing(), "12");
    block.breed = false;

    block.lactation = true;        // no ram passes the lactation range
    EXPECT_EQ(passing(), "1");
    block.minLactation = block.maxLactation = 2;
    EXPECT_EQ(passing(), "3");
    block.lactation = false;

    block.gender = true;           // no gender chosen: only animals without one
    EXPECT_EQ(passing(), "");
    block.genderCode.number = codeNumber("GENC", "002");
    EXPECT_EQ(passing(), "2");
    block.gender = false;

    block.groups.productionGroups = true;   // nothing chosen: only animals of no group
    EXPECT_EQ(passing(), "12");
    GQU.PGRP = {{5}};
    block.chosen.take(block.groups);
    EXPECT_TRUE(GQU.PGRP.empty());           // the window keeps its own choice
    EXPECT_EQ(passing(), "3");

    EXPECT_FALSE(passesFilterBlock(ctx(), block, animal(4), females));
    block.groups.productionGroups = false;
    EXPECT_TRUE(passesFilterBlock(ctx(), block, animal(4), females, false));
}

// The windows' departures from the common block: the breed without a flock,
// looked up among all the breeds; the lactation range that lets the other
// genders pass; the compulsory flock, breed and gender, preset as the window
// opens, with the flock breed's number kept.
TEST_F(FilterBlockTest, RulesDepartFromTheCommonBlock)
{
    addFlock(1, "Seven Hills", "DOR");
    addFlockBreed(1, "MER");
    block.rules.breedWithoutFlock = true;
    EXPECT_EQ(editor_->tickBreed(true).focus, BlockControl::BreedCode);
    EXPECT_TRUE(block.breed);
    EXPECT_FALSE(block.flock);
    EXPECT_TRUE(editor_->breedFromAllBreeds());
    EXPECT_EQ(editor_->leaveBreed("mer").then, Then::Show);
    EXPECT_EQ(block.breedCode, "MER");
    EXPECT_FALSE(block.breedName.empty());
    EXPECT_EQ(editor_->leaveBreed("QQQ").then, Then::OpenLookup);
    EXPECT_EQ(editor_->lookupBreed().then, Then::OpenLookup);
    EXPECT_FALSE(block.flock);

    const std::uint16_t female = codeNumber("GENC", "001");
    addAnimal(1, "EWE-1", "001");
    addAnimal(2, "RAM-1", "002");
    const std::uint16_t females[] = {female};
    FilterBlock lactating;
    lactating.lactation = true;
    lactating.minLactation = lactating.maxLactation = 3;   // the ewe is in lactation 0
    EXPECT_FALSE(passesFilterBlock(ctx(), lactating, animal(1), females));
    EXPECT_FALSE(passesFilterBlock(ctx(), lactating, animal(2), females));
    lactating.rules.othersPassLactation = true;
    EXPECT_FALSE(passesFilterBlock(ctx(), lactating, animal(1), females));
    EXPECT_TRUE(passesFilterBlock(ctx(), lactating, animal(2), females));

    FilterBlock group;
    group.rules.compulsory = true;
    FilterBlockEditor groups(ctx(), group);
    systemFlockAndBreed(1, "MER");
    groups.presetCompulsory();
    EXPECT_TRUE(group.flock && group.breed && group.gender);
    EXPECT_EQ(group.flockNumber, 1);
    EXPECT_EQ(group.breedCode, "MER");
    EXPECT_EQ(group.breedNumber, 2u);
    EXPECT_EQ(group.genderCode.code, "001");
    EXPECT_EQ(group.genderCode.number, female);
    EXPECT_FALSE(groups.compileRefusal());
    EXPECT_EQ(groups.leaveBreed("DOR").then, Then::Show);
    EXPECT_EQ(group.breedNumber, 1u);
    groups.breedLookupCancelled();
    EXPECT_EQ(group.breedNumber, 0u);
    groups.tickGender(false);
    ASSERT_TRUE(groups.compileRefusal());
    EXPECT_EQ(groups.compileRefusal()->warning, std::string(CompulsoryFilterWarning));
    EXPECT_EQ(groups.compileRefusal()->focus, BlockControl::GenderTick);
    groups.tickBreed(false);
    EXPECT_EQ(groups.compileRefusal()->focus, BlockControl::BreedTick);
    groups.tickFlock(false);
    EXPECT_EQ(groups.compileRefusal()->focus, BlockControl::FlockTick);
}

// Where flock, breed and gender are compulsory, only a row left unticked is
// refused: one ticked and left blank compiles as the block filters it (flock
// 0 lets every flock pass, a blank breed or gender none of the animals).
TEST_F(FilterBlockTest, ACompulsoryRowTickedButLeftBlankCompiles)
{
    addFlock(1, "Seven Hills", "MER");
    systemFlockAndBreed(1, "MER");
    struct Case {
        const char* what;
        std::function<void(FilterBlock&)> blank;
    };
    const Case cases[] = {
        {"flock", [](FilterBlock& b) { b.flockNumber = 0; }},
        {"breed", [](FilterBlock& b) { b.breedCode.clear(); }},
        {"gender", [](FilterBlock& b) { b.genderCode = {}; }},
    };
    for (const Case& c : cases) {
        FilterBlock group;
        group.rules.compulsory = true;
        FilterBlockEditor groups(ctx(), group);
        groups.presetCompulsory();
        c.blank(group);
        ASSERT_TRUE(group.flock && group.breed && group.gender) << c.what;
        EXPECT_FALSE(groups.compileRefusal()) << c.what;
    }
}

// A breed left while the flock is blank is kept as typed, blank included,
// while the flock is filled in first: its name and the flock breed's number
// follow what was typed, never the breed shown before.
TEST_F(FilterBlockTest, ABreedLeftBeforeTheFlockIsKeptAsTyped)
{
    addFlock(1234, "Big Camp", "MER");
    addFlockBreed(1234, "DOP");
    systemFlockAndBreed(1234, "MER");
    block.rules.compulsory = true;
    editor_->presetCompulsory();
    ASSERT_EQ(block.breedNumber, 1u);
    struct Case {
        const char* typed;
        const char* kept;
        std::uint32_t number;
    };
    for (const Case& c : {Case{"", "", 0}, Case{"dop", "DOP", 2}, Case{"XYZ", "XYZ", 0}}) {
        editor_->leaveFlock(0);
        const BlockOutcome first = editor_->leaveBreed(c.typed);
        EXPECT_EQ(first.focus, BlockControl::FlockNumber) << c.typed;
        EXPECT_EQ(block.flockNumber, 1234) << c.typed;
        EXPECT_EQ(block.breedCode, c.kept) << c.typed;
        EXPECT_EQ(block.breedName.empty(), c.number == 0) << c.typed;
        EXPECT_EQ(block.breedNumber, c.number) << c.typed;
    }
}

}  // namespace
}  // namespace vlk::test
