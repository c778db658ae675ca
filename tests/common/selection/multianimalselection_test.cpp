/*
 * Compiles the work list of animals that meet a set of criteria, then turns the ticked rows into
 * the global queue of selected animals. The tests open the criteria, compile, read the rows back
 * from the work table and compare identities and warnings. Group criteria also depend on global
 * queues, so a test sets those before it compiles. The rest covers the rules between gender and
 * lactation, a ewe's reproduction status, her age text, and postings made while another process
 * compiles.
 */
#include "common/selection/multianimalselection.h"

#include <unistd.h>

#include <vector>

#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/WRKTAB09.h"
#include "common/selection/selectionfixture.h"
#include "runtime/scripteduserport.h"
#include "runtime/writescope.h"
#include "support/secondstation.h"

namespace vlk::test {
namespace {

using namespace vlk::common;
using dict::GQU;

class MultiAnimalTest : public SelectionTest {
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        addFlock(1, "Home", "DOR");
    }
    // Rows come back in identity order, so expected lists are written alphabetically whatever
    // order the animals were added in.
    std::vector<std::string> listed()
    {
        auto w = ctx().access<dict::WRKTAB09>();
        w->setOrder(dict::WRK9::IDENNUMBK);
        std::vector<std::string> rows;
        while (w->next() == 0) rows.push_back(w.rec().IDENNUMB);
        return rows;
    }
    dict::WRK9::Record row(const std::string& iden)
    {
        auto w = ctx().access<dict::WRKTAB09>();
        w->clear();
        w.rec().IDENNUMB = iden;
        // EXPECT is used because an ASSERT returns without a value and so does not compile in a
        // function that returns a record.
        EXPECT_EQ(w->fetch(dict::WRK9::IDENNUMBK), 0) << iden;
        return w.rec();
    }
    void tickRow(const std::string& iden)
    {
        auto w = ctx().access<dict::WRKTAB09>();
        // The row is fetched by identity before the tick is set, so the update writes the compiled
        // fields back along with it.
        w->clear();
        w.rec().IDENNUMB = iden;
        ASSERT_EQ(w->fetch(dict::WRK9::IDENNUMBK), 0);
        w.rec().SELECTED = 1;
        ASSERT_EQ(w->update(), 0);
    }
    // An empty code stores OESCODE 0 and a default Date leaves the mating unset, so one helper can
    // write a heat alone, a heat with its mating, or a mating with no heat.
    void addHeat(std::uint32_t oes, std::uint32_t ewe, Date heat, const std::string& code, Date mating = Date())
    {
        auto r = ctx().access<dict::ADREP02A>();
        r->clear();
        r.rec().OESNUMB = oes;
        r.rec().ANIMNUMB = ewe;
        r.rec().OESDATE = heat;
        r.rec().OESCODE = code.empty() ? 0 : codeNumber("OESC", code);
        r.rec().MATDATE = mating;
        ASSERT_EQ(r->insert(), 0);
    }
    // Ewe 1 and ram 2 alive, ewe 3 dead.
    void addFlockAnimals()
    {
        addAnimal(1, "E1", "001");
        addAnimal(2, "R2", "002");
        addAnimal(3, "E3", "001");
        // Status 011 takes ewe 3 out of the living, so she must be missing from the compiled lists
        // although her record still exists.
        changeAnimal(3, [this](auto& a) { a.INHRDSTATUS = codeNumber("CANC", "011"); });
    }
};

TEST_F(MultiAnimalTest, CompileListsTheLivingAnimalsThatPassEveryTickedCriterion)
{
    addFlockAnimals();
    addAnimal(4, "L4", "001");
    addPedigree(4, 2, 1);
    addProductionGroup(6, "PG6");
    // Group 6 and lactation 3 set L4 apart from E1 and R2, which lets the later criteria pick her
    // out or drop her alone.
    changeAnimal(4, [](auto& a) { a.PRODNUMB = 6; a.LACTNUMB = 3; });

    MultiAnimalCriteria c = openMultiAnimalCriteria(ctx(), "");
    EXPECT_TRUE(CmpMultiAnimalSelectionList(ctx(), port_, c));
    EXPECT_EQ(listed(), (std::vector<std::string>{"E1", "L4", "R2"}));
    // The pedigree was given as animal numbers 2 and 1 and the group as 6; the row carries their
    // identities and code instead, so the list can be shown without further reads.
    const auto lamb = row("L4");
    EXPECT_EQ(lamb.SIREIDENNUMB, "R2");
    EXPECT_EQ(lamb.BDAMIDENNUMB, "E1");
    EXPECT_EQ(lamb.PGRP_CODE, "PG6");
    EXPECT_EQ(lamb.FLKNUMB, 1);
    EXPECT_EQ(lamb.SELECTED, 0);

    // A production-group criterion whose tick-list left the queue empty asks
    // for the animals without a production group.
    c.FILTERS[FilterProductionGroups] = 1;
    EXPECT_TRUE(CmpMultiAnimalSelectionList(ctx(), port_, c));
    EXPECT_EQ(listed(), (std::vector<std::string>{"E1", "R2"}));
    // The criterion stays ticked and only the queue changes. With 6 in it the result turns round,
    // from the two animals outside a group to the one inside group 6.
    GQU.PGRP = {{6}};
    EXPECT_TRUE(CmpMultiAnimalSelectionList(ctx(), port_, c));
    EXPECT_EQ(listed(), (std::vector<std::string>{"L4"}));

    // Lactation limits never exclude a male.
    c.FILTERS[FilterProductionGroups] = 0;
    tickLactation(c);
    // L4 at lactation 3 lies above the range 1 to 2, and E1 was given no lactation here, so both
    // ewes go and the ram stays.
    c.MINLACTNUMB = 1;
    c.MAXLACTNUMB = 2;
    EXPECT_TRUE(CmpMultiAnimalSelectionList(ctx(), port_, c));
    EXPECT_EQ(listed(), (std::vector<std::string>{"R2"}));
    EXPECT_TRUE(port_.messages().empty());

    closeMultiAnimalCriteria();
    // Group 6 was still queued, so closing the criteria is what empties the queue. Otherwise the
    // next window would start with this choice.
    EXPECT_TRUE(GQU.PGRP.empty());
}

// Another station posts while this one compiles the list in a process of
// its own: the compile lets the postings in, and neither waits out the other
// (a compile that took its read locks back one database at a time could
// hold one while the posting held the other, both waiting until one gave up).
TEST_F(MultiAnimalTest, PostingsGoOnWhileAnotherProcessCompiles)
{
    {
        // One scope holds all 5000 inserts, and it must commit before the second station starts,
        // because another process sees only committed rows.
        WriteScope bulk(ctx());
        for (std::uint32_t i = 1; i <= 5000; ++i) addAnimal(i, "A" + std::to_string(i), i % 2 ? "001" : "002");
        ASSERT_EQ(bulk.commit(), 0);
    }
    SecondStation<ScriptedUserPort> compiling(
        db().paths(),
        [](DataContext& context, UserPort& port) {
            // The result becomes the exit code of the other process, 0 for a compiled list, which
            // wait() hands back below.
            return CmpMultiAnimalSelectionList(context, port, MultiAnimalCriteria{}) ? 0 : 1;
        },
        "compiling.db");
    ASSERT_TRUE(compiling.started());
    int refused = 0;
    // Postings repeat for as long as the compile runs, so their number depends on the machine. The
    // value n % 3 runs 0, 1, 2, so a posting normally changes the stored field.
    for (std::uint16_t n = 0; !compiling.ended(); ++n) {
        WriteScope posting(ctx());
        auto a = ctx().access<dict::ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = 1;
        // The steps are chained: the first that fails skips the rest, and the posting counts as
        // one refusal whichever step it was.
        bool done = posting.started() && a->fetch(dict::ADAMD::ANIMNUMBK) == 0;
        if (done) {
            a.rec().NUMBSIBL = static_cast<std::uint16_t>(n % 3);
            done = a->tryUpdate() == 0 && posting.commit() == 0;
        }
        refused += done ? 0 : 1;
        ::usleep(5000);
    }
    EXPECT_EQ(compiling.wait(), 0) << "the compile gave up";
    EXPECT_EQ(refused, 0);
}

TEST_F(MultiAnimalTest, CompileWarnsWhenNothingQualifiesOrTheLactationRangeIsReversed)
{
    addFlockAnimals();
    MultiAnimalCriteria c;
    c.FILTERS[FilterBreed] = 1;   // blank breed: nobody
    EXPECT_FALSE(CmpMultiAnimalSelectionList(ctx(), port_, c));
    EXPECT_TRUE(listed().empty());
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.messages()[0].text, "There is not any Animals that Qualify");

    // The range 3 to 1 could match nobody, but it gets its own message instead of the one for an
    // empty result, and only one message is added.
    MultiAnimalCriteria reversed;
    reversed.FILTERS[FilterLactation] = 1;
    reversed.MINLACTNUMB = 3;
    reversed.MAXLACTNUMB = 1;
    EXPECT_FALSE(CmpMultiAnimalSelectionList(ctx(), port_, reversed));
    ASSERT_EQ(port_.messages().size(), 2u);
    EXPECT_EQ(port_.messages()[1].text,
              "The Maximum Lactation Number cannot be\rSmaller then the Minimum Lactation Number.");
}

TEST_F(MultiAnimalTest, GenderAndLactationCriteriaExcludeEachOther)
{
    MultiAnimalCriteria c = openMultiAnimalCriteria(ctx(), "M");
    EXPECT_TRUE(c.ticked(FilterGender));
    EXPECT_TRUE(c.genderFixed);
    EXPECT_EQ(c.FERT_ACT, 1);
    EXPECT_EQ(c.GENCODE, "002");
    EXPECT_EQ(fertileActiveLabel(c.GENCODE), "Active Breeding Sire .:");
    // Ticking lactation takes the gender criterion away and clears its number, even though the
    // gender came from the caller.
    tickLactation(c);
    EXPECT_FALSE(c.ticked(FilterGender));
    EXPECT_EQ(c.GENNUMB, 0);

    // The typed 1 is padded to 001 before it is looked up. A female code goes together with
    // lactation limits, so that tick survives; code 004 below removes it.
    EXPECT_TRUE(acceptGenderCode(ctx(), c, "1"));
    EXPECT_EQ(c.GENCODE, "001");
    EXPECT_TRUE(c.ticked(FilterLactation));
    EXPECT_TRUE(acceptGenderCode(ctx(), c, "4"));
    EXPECT_FALSE(c.ticked(FilterLactation));
    EXPECT_FALSE(acceptGenderCode(ctx(), c, "77"));   // opens the lookup
}

TEST_F(MultiAnimalTest, AGenderCodeLeftUnchosenRefusesTheCompile)
{
    MultiAnimalCriteria c = openMultiAnimalCriteria(ctx(), "");
    c.FILTERS[FilterGender] = 1;
    EXPECT_FALSE(acceptGenderCode(ctx(), c, "77"));   // its lookup then cancelled
    // Zeroing GENNUMB plays the cancelled lookup. The typed code stays behind as 077 with no
    // number to it, and that pair is what the refusal looks for.
    c.GENNUMB = 0;
    EXPECT_EQ(c.GENCODE, "077");
    EXPECT_EQ(unchosenGenderRefusal(c), "The value typed is not valid for: Gender Code");
    EXPECT_TRUE(acceptGenderCode(ctx(), c, "1"));
    EXPECT_FALSE(unchosenGenderRefusal(c));
    // A gender given by the caller is not the user's to choose.
    MultiAnimalCriteria fixed = openMultiAnimalCriteria(ctx(), "M");
    fixed.GENNUMB = 0;
    EXPECT_FALSE(unchosenGenderRefusal(fixed));
}

TEST_F(MultiAnimalTest, ReproductionStatusOfAEwe)
{
    const Date may = Date::fromYmd(2024, 5, 1);
    addAnimal(1, "E1", "001");
    addAnimal(5, "E5", "001");
    addAnimal(6, "E6", "001");
    addAnimal(7, "E7", "001");
    changeAnimal(5, [](auto& a) { a.PREGSTATUS = 1; });
    addHeat(1, 1, may, "002");                   // heat, no mating
    addHeat(2, 5, may, "002");                   // pregnant whatever her records say
    addHeat(3, 7, may, "002", may.addDays(1));   // mated
    // Mated after a heat by a mating saved without its time, so without a
    // heat of its own: served, not returned.
    addAnimal(8, "E8", "001");
    addHeat(4, 8, may, "001");
    addHeat(5, 8, Date(), "", may.addDays(20));

    // Ewe 1 has a heat without a mating and gives 5. Ewe 5 has the same heat, but her PREGSTATUS
    // comes first and gives 1. Ewe 6 has no heat record and gives 2. Ewes 7 and 8 were mated and
    // give 3.
    EXPECT_EQ(reproductionStatus(ctx(), animal(1)), 5);
    EXPECT_EQ(reproductionStatus(ctx(), animal(5)), 1);
    EXPECT_EQ(reproductionStatus(ctx(), animal(6)), 2);
    EXPECT_EQ(reproductionStatus(ctx(), animal(7)), 3);
    EXPECT_EQ(reproductionStatus(ctx(), animal(8)), 3);
}

// The list's age column holds five characters, so a young ewe's months keep
// their unit.
TEST_F(MultiAnimalTest, AYoungEwesAgeInMonthsKeepsItsUnit)
{
    addAnimal(1, "E1", "001");
    const Date today = Date::fromYmd(2026, 6, 1);
    // The day is passed in, so the result does not hang on the clock. 520 days are about 17.1
    // average months, and with the unit the text fills exactly five characters.
    changeAnimal(1, [&](auto& a) { a.BRTDATE = today.addDays(-520); });
    const std::string age = multiAnimalAge(ctx(), animal(1), codeNumber("GENC", "001"), today);
    EXPECT_EQ(age, "17.1m");
}

TEST_F(MultiAnimalTest, OkHandsTheTickedAnimalsOverAndEmptiesTheWorkTable)
{
    addFlockAnimals();
    EXPECT_EQ(selMultipleAnimalCaption("F"), "Select Multiple Female Animal Records...");
    // A leftover entry shows that opening the window empties the queue, so an old choice cannot
    // pass for a new one.
    GQU.SELANIM = {{99}};
    openSelMultipleAnimalRecords();
    EXPECT_TRUE(GQU.SELANIM.empty());

    ASSERT_TRUE(CmpMultiAnimalSelectionList(ctx(), port_, MultiAnimalCriteria{}));
    // OK without a tick counts as a cancel: the user is warned, the queue stays empty and the work
    // table is emptied all the same.
    EXPECT_EQ(okSelMultipleAnimalRecords(ctx(), port_), Response::Cancelled);
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.messages()[0].text, "Not one Animal Record was Selected!");
    EXPECT_EQ(port_.messages()[0].caption, "Warning...");
    EXPECT_TRUE(GQU.SELANIM.empty());
    EXPECT_TRUE(listed().empty());

    // The list has to be compiled again because the OK before it removed the rows.
    ASSERT_TRUE(CmpMultiAnimalSelectionList(ctx(), port_, MultiAnimalCriteria{}));
    tickRow("R2");
    tickRow("E1");
    EXPECT_EQ(okSelMultipleAnimalRecords(ctx(), port_), Response::Completed);
    ASSERT_EQ(GQU.SELANIM.size(), 2u);
    EXPECT_TRUE(listed().empty());
}

}  // namespace
}  // namespace vlk::test
