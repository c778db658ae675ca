/*
 * Drives the animal filter from the user's side and then from the list's side. An
 * AnimalFilterEditor is ticked, typed into and accepted: each check returns whether to accept,
 * move the focus or open a look-up, and accept() returns the place that stops the filter, or
 * nothing when it may be used. The resulting AnimalFilter is a plain value that animalPasses
 * applies to one animal, filterTerms turns into field comparisons, and saveFilter keeps per login
 * and type. Refusals go to the shared message port, so the counts of messages build up within a
 * test.
 */
#include "common/selection/animalfilter.h"

#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/SDATA01A.h"
#include "common/selection/selectionfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::common;
using dict::GBL;

class AnimalFilterTest : public SelectionTest {
protected:
    // The editor uses the fixture's context and message port, so two editors in one test share
    // their messages. The caller is the name of the list that opens the filter and decides which
    // conditions are enabled.
    AnimalFilterEditor editor(const AnimalFilter& f = {}, std::string_view caller = {})
    {
        return AnimalFilterEditor(ctx(), port_, f, caller);
    }
    void addFamily(std::uint32_t number, std::uint16_t flock, const std::string& name)
    {
        auto fam = ctx().access<dict::ADATA01C>();
        fam->clear();
        fam.rec().CFAMNUMB = number;
        fam.rec().HRDNUMB = flock;
        fam.rec().FAMILY = name;
        ASSERT_EQ(fam->insert(), 0);
    }
};

TEST_F(AnimalFilterTest, OpeningShowsTheCodesOfTheSelectedConditions)
{
    addFlock(3, "Hillside");
    addProductionGroup(8, "PG8");
    AnimalFilter f;
    // The arrays count from 0 and the editor's conditions from 1, so index 4 here is condition 5
    // below.
    f.SELFILCAT[0] = 1;
    f.SYSFILNUM[0] = 3;
    f.SELFILCAT[4] = 1;
    f.SYSFILNUM[4] = codeNumber("GENC", "002");
    f.SELFILCAT[14] = 1;
    // For a group, the stored value is the group's own number, not that of a system code.
    f.SYSFILNUM[14] = 8;
    f.SELFILCAT[5] = 1;
    f.SYSFILNUM[5] = 64000;   // gone: stays selected with blanks
    f.SYSFILNUM[11] = codeNumber("TEMC", "001");   // not selected: not shown

    auto e = editor(f);
    EXPECT_EQ(e.description(1), "Hillside");
    EXPECT_EQ(e.code(5), "002");
    EXPECT_EQ(e.code(15), "PG8");
    EXPECT_EQ(e.description(15), "Production PG8");
    EXPECT_TRUE(e.selected(6));
    EXPECT_EQ(e.code(6), "");
    EXPECT_EQ(e.code(12), "");
    EXPECT_TRUE(e.active(5));
    EXPECT_FALSE(e.active(12));
    // Opening must not alter the filter: the missing 64000 and the number of the unselected
    // condition 12 are both still in it.
    EXPECT_EQ(e.filter(), f);
}

TEST_F(AnimalFilterTest, TypedSystemCodesAreNormalisedBeforeTheirLookUp)
{
    auto e = editor();
    e.tick(5);
    EXPECT_EQ(e.checkCode(5, "1").result, CheckResult::Accepted);   // Gender "1" is "001"
    EXPECT_EQ(e.code(5), "001");
    EXPECT_EQ(e.filter().SYSFILNUM[4], codeNumber("GENC", "001"));
    // The check leaves the category and breed it searched with in the global GBL; this code
    // belongs to no single breed, so the breed is "000".
    EXPECT_EQ(GBL.CATEGORY, "GENC");
    EXPECT_EQ(GBL.BRDCODE, "000");

    e.tick(3);
    EXPECT_EQ(e.checkCode(3, "").result, CheckResult::Accepted);   // blank Alive Status is "000"
    EXPECT_EQ(e.code(3), "000");
    EXPECT_EQ(e.filter().SYSFILNUM[2], codeNumber("CANC", "000"));

    // Registration Status: blank keeps what was there, and Filter accepts it.
    e.tick(6);
    ASSERT_EQ(e.checkCode(6, "001").result, CheckResult::Accepted);
    const std::uint32_t reg = e.filter().SYSFILNUM[5];
    ASSERT_NE(reg, 0u);
    EXPECT_EQ(e.checkCode(6, "").result, CheckResult::Accepted);
    EXPECT_EQ(e.filter().SYSFILNUM[5], reg);
    EXPECT_NE(e.description(6), "");

    // Country keeps a numeric code as typed: "1" is no country code.
    e.tick(11);
    const CheckOutcome country = e.checkCode(11, "1");
    EXPECT_EQ(country.result, CheckResult::OpenLookup);
    EXPECT_EQ(e.code(11), "1");
    // Closing the look-up without a choice leaves the condition ticked with number 0 and shows no
    // message. The complaint waits for accept().
    e.lookupCancelled(11, FilterControl::Code);
    EXPECT_EQ(e.filter().SYSFILNUM[10], 0u);
    EXPECT_TRUE(port_.messages().empty());
    // A selected condition without a value stops Filter, saying which and why.
    EXPECT_EQ(e.accept()->condition, 11);
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.messages()[0].text,
              "The ticked condition \"Country\" has no code:\r\rEnter or choose one, or untick the condition.");
    EXPECT_EQ(port_.messages()[0].caption, "Warning");

    // Unticking removes the obstacle, so accept() returns nothing and adds no second message.
    e.untick(11);
    EXPECT_FALSE(e.accept().has_value());
    EXPECT_EQ(port_.messages().size(), 1u);
}

TEST_F(AnimalFilterTest, InFlockFemaleListRefusesStatusesOfAnimalsNotAlive)
{
    // The caller's name alone changes the rules: this list disables conditions 5 and 21 and limits
    // the Alive Status.
    auto e = editor({}, "BrwInFlockFemaleRecords");
    EXPECT_FALSE(e.checkBoxEnabled(5));
    EXPECT_FALSE(e.checkBoxEnabled(21));
    EXPECT_TRUE(e.checkBoxEnabled(3));
    e.tick(3);

    const CheckOutcome refused = e.checkCode(3, "011");
    EXPECT_EQ(refused.result, CheckResult::MoveFocus);
    EXPECT_EQ(refused.focus.condition, 3);
    EXPECT_EQ(refused.focus.control, FilterControl::Code);
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.messages()[0].text, "Only Alive Status Codes '000 and 001' are Applicable");
    EXPECT_EQ(port_.messages()[0].caption, "Warning");
    // Filter pressed straight after the refusal refuses again.
    const auto stop = e.accept();
    ASSERT_TRUE(stop.has_value());
    EXPECT_EQ(stop->condition, 3);
    EXPECT_EQ(port_.messages().size(), 2u);

    // An accepted code also clears the remembered refusal, so accept() passes on the next line.
    EXPECT_EQ(e.checkCode(3, "016").result, CheckResult::Accepted);   // not in the refused list
    EXPECT_FALSE(e.accept().has_value());

    // The male list disables a different set, and 21, barred for females, is open here.
    auto male = editor({}, "BrwInFlockMaleRecords");
    for (int n : {5, 15, 17, 18, 22}) EXPECT_FALSE(male.checkBoxEnabled(n)) << n;
    EXPECT_TRUE(male.checkBoxEnabled(21));
    EXPECT_TRUE(editor({}, "BrwInFlockAnimalRecords").checkBoxEnabled(5));
}

TEST_F(AnimalFilterTest, BreedsAndFamiliesNeedAFlockFirst)
{
    addFlock(3, "Hillside", "DOP");
    addFamily(40, 3, "Rosebud");
    auto e = editor();
    e.tick(2);
    // Without a flock the breed cannot be checked, so the focus goes to condition 1 instead of a
    // look-up opening.
    const CheckOutcome noFlock = e.checkBreed(2, "DOP");
    EXPECT_EQ(noFlock.result, CheckResult::MoveFocus);
    EXPECT_EQ(noFlock.focus.condition, 1);
    EXPECT_TRUE(e.selected(1));   // ticked for the user

    e.tick(23);
    EXPECT_EQ(e.checkFamily("Rosebud").focus.control, FilterControl::CheckBox);

    EXPECT_EQ(e.checkFlock(3).result, CheckResult::Accepted);
    EXPECT_EQ(e.description(1), "Hillside");
    EXPECT_EQ(e.checkBreed(2, "DOP").result, CheckResult::Accepted);
    // The flock is also left in the global GBL, so the breed check depends on the flock having
    // been accepted first.
    EXPECT_EQ(GBL.FLKNUMB, 3);
    EXPECT_NE(e.description(2), "");
    EXPECT_EQ(e.checkBreed(2, "SAM").result, CheckResult::OpenLookup);   // not a breed of flock 3
    // Puts DOP back after the failed SAM, because the default breed checked at the end comes from
    // condition 2.
    e.chooseBreed(2, "DOP");

    EXPECT_EQ(e.checkFamily("Rosebud").result, CheckResult::Accepted);
    EXPECT_EQ(e.filter().SYSFILNUM[22], 40u);
    EXPECT_EQ(e.checkFamily("Nobody").result, CheckResult::OpenLookup);
    // The unknown name is dropped on cancel and the number becomes 0; the 40 accepted before it is
    // not kept.
    e.lookupCancelled(23, FilterControl::Value);
    EXPECT_EQ(e.filter().SYSFILNUM[22], 0u);

    // A breed-bound code waits for its breed, which defaults to condition 2's.
    e.tick(9);
    EXPECT_EQ(e.checkCode(9, "001").focus.control, FilterControl::Breed);
    EXPECT_EQ(e.defaultBreed(), "DOP");
}

TEST_F(AnimalFilterTest, FilterRefusesABreedBoundCodeOfAnotherBreed)
{
    addFlock(3, "Hillside", "DOP");
    // The flock needs both breeds. If SAM were not one of its breeds, the breed check below would
    // refuse it and the mismatch with the code would never be reached.
    addFlockBreed(3, "SAM");
    const std::uint16_t colour = codeNumber("COLC", "000", "DOP");
    ASSERT_NE(colour, 0);
    auto e = editor();
    e.tick(1);
    e.checkFlock(3);
    e.tick(9);
    EXPECT_EQ(e.checkBreed(9, "DOP").result, CheckResult::Accepted);
    EXPECT_EQ(e.checkCode(9, "000").result, CheckResult::Accepted);
    EXPECT_EQ(e.filter().SYSFILNUM[8], colour);
    EXPECT_FALSE(e.accept().has_value());

    // Changing the breed neither clears nor checks the code already chosen, so accept() is where
    // the pair is compared. It points at the code, not at the breed.
    e.checkBreed(9, "SAM");   // the code still belongs to the Dorper
    const auto stop = e.accept();
    ASSERT_TRUE(stop.has_value());
    EXPECT_EQ(stop->condition, 9);
    EXPECT_EQ(stop->control, FilterControl::Code);
    ASSERT_FALSE(port_.messages().empty());
    EXPECT_EQ(port_.messages().back().text, "The ticked condition \"Colour\" has a code that is not one of breed "
                                            "\"SAM\":\r\rEnter or choose one, or untick the condition.");
}

TEST_F(AnimalFilterTest, EraseAndUntickStartConditionsEmpty)
{
    addBreedingGroup(5, "BG5");
    auto e = editor();
    e.tick(14);
    EXPECT_EQ(e.checkCode(14, "BG5").result, CheckResult::Accepted);
    EXPECT_EQ(e.filter().SYSFILNUM[13], 5u);
    EXPECT_EQ(e.chooseCode(14, 5).result, CheckResult::Accepted);   // F4 stores the same number
    e.tick(20);
    e.setStatus(20, 1);
    // Unticking discards the stored number and the text, so ticking the condition again starts it
    // empty and does not bring BG5 back.
    e.untick(14);
    e.tick(14);
    EXPECT_EQ(e.filter().SYSFILNUM[13], 0u);
    EXPECT_EQ(e.code(14), "");
    e.erase();
    // Comparing with a default filter covers every field, including the status set for condition
    // 20.
    EXPECT_EQ(e.filter(), AnimalFilter{});
    EXPECT_FALSE(e.active(20));
    EXPECT_FALSE(e.accept().has_value());
}

// A flock or lactation number the animal's 16-bit field cannot hold is
// refused as typed, where its low 16 bits would have filtered another flock
// (70000 as flock 4464) or lactation (65537 as 1).
TEST_F(AnimalFilterTest, ANumberPastWhatTheFieldHoldsIsRefusedAsTyped)
{
    addFlock(3, "Hillside");
    struct Case {
        int condition;
        const char* typed;
        bool taken;
    };
    // Both sides of the limit are tried: 65535 is taken and 65536 refused. A flock must also
    // exist, hence flock 3 for the accepted case, while a lactation may be any number in range, 0
    // or blank.
    for (const Case c : {Case{1, "70000", false}, Case{1, "65536", false}, Case{1, "3x", false},
                         Case{1, "3", true}, Case{22, "65537", false}, Case{22, "abc", false},
                         Case{22, "65535", true}, Case{22, "0", true}, Case{22, "", true}}) {
        SCOPED_TRACE(std::string(c.typed) + " in condition " + std::to_string(c.condition));
        port_.clear();
        // A new editor and an emptied port for each case keep one refusal from affecting the next
        // and make the count of two messages exact.
        auto e = editor();
        e.tick(c.condition);
        const CheckOutcome left = e.checkNumberTyped(c.condition, c.typed);
        // accept() runs for taken and refused input alike, since a refusal must hold there as well
        // as on leaving the field.
        const std::optional<FilterFocus> stop = e.accept();
        if (c.taken) {
            EXPECT_EQ(left.result, CheckResult::Accepted);
            EXPECT_FALSE(stop.has_value());
            EXPECT_TRUE(port_.messages().empty());
            EXPECT_EQ(e.refusedNumber(c.condition), "");
            continue;
        }
        const std::string why = std::string(c.condition == 1 ? "Flock Number" : "Lactation Number") +
                                " takes a number from 0 to 65535, not \"" + c.typed + "\"";
        EXPECT_EQ(left.result, CheckResult::MoveFocus);
        EXPECT_EQ(left.focus.condition, c.condition);
        ASSERT_TRUE(stop.has_value());   // Filter refuses it too, saying the same
        EXPECT_EQ(stop->condition, c.condition);
        ASSERT_EQ(port_.messages().size(), 2u);
        EXPECT_EQ(port_.messages()[0].text, why);
        EXPECT_EQ(port_.messages()[1].text, why);
        EXPECT_EQ(e.refusedNumber(c.condition), c.typed);   // shown as typed
        // The refused text is kept for display only; the filter itself holds 0, not part of the
        // number typed.
        EXPECT_EQ(e.filter().SYSFILNUM[static_cast<std::size_t>(c.condition - 1)], 0u);
        // Typed again within the range, it is taken.
        EXPECT_EQ(e.checkNumberTyped(c.condition, "3").result, CheckResult::Accepted);
        EXPECT_FALSE(e.accept().has_value());
    }
}

TEST_F(AnimalFilterTest, AnimalsPassEverySelectedConditionWithItsOwnValue)
{
    addAnimal(1, "A1");
    addAnimal(2, "A2");
    addAnimal(3, "A3", "002", Date::fromYmd(2020, 5, 10), "SAM");
    // All three animals share VETSTATUS 1, so it is ACTSTATUS that separates animal 2 from the
    // others. Animal 3 matches animal 1 on both and differs in breed.
    changeAnimal(1, [](auto& a) { a.VETSTATUS = 1; a.ACTSTATUS = 0; });
    changeAnimal(2, [](auto& a) { a.VETSTATUS = 1; a.ACTSTATUS = 1; });
    changeAnimal(3, [](auto& a) { a.VETSTATUS = 1; a.ACTSTATUS = 0; });

    AnimalFilter f;
    EXPECT_TRUE(animalPasses(f, animal(2)));   // the empty filter lets every animal through
    EXPECT_FALSE(f.anySelected());
    f.SELFILCAT[19] = 1;
    f.SELFILSTS[19] = 1;
    f.SELFILCAT[20] = 1;
    // A status of 0 on a ticked condition is a value to match, not the absence of one: animal 2
    // with ACTSTATUS 1 fails on it.
    f.SELFILSTS[20] = 0;
    EXPECT_TRUE(animalPasses(f, animal(1)));
    EXPECT_FALSE(animalPasses(f, animal(2)));
    f.SELFILCAT[1] = 1;
    f.BRDFILVAL[1] = "DOR";
    // Animal 3 meets both status conditions, so only its breed SAM can exclude it. One failing
    // condition is enough.
    EXPECT_FALSE(animalPasses(f, animal(3)));
    EXPECT_TRUE(animalPasses(f, animal(1)));
    EXPECT_TRUE(f.anySelected());

    // A flock number past what the field holds (kept from before) names no
    // flock: not flock 1 by its low 16 bits.
    AnimalFilter flock;
    flock.SELFILCAT[0] = 1;
    flock.SYSFILNUM[0] = 65536 + 1;
    EXPECT_FALSE(animalPasses(flock, animal(1)));
    // The term carries the number as a 64-bit value, so 65537 stays whole and cannot match flock
    // 1.
    EXPECT_EQ(std::get<std::int64_t>(filterTerms(flock).at(0).value), 65537);
    flock.SYSFILNUM[0] = 1;
    EXPECT_TRUE(animalPasses(flock, animal(1)));

    const auto terms = filterTerms(f);
    // Terms come in the order of the conditions, not the order of ticking: the breed was set last
    // but stands first. std::get throws if a term holds the other type, so the value's type is
    // checked too.
    ASSERT_EQ(terms.size(), 3u);
    EXPECT_EQ(terms[0].component, "BrdCode");
    EXPECT_EQ(std::get<std::string>(terms[0].value), "DOR");
    EXPECT_EQ(terms[1].component, "VetStatus");
    EXPECT_EQ(std::get<std::int64_t>(terms[1].value), 1);
    EXPECT_EQ(terms[2].field.index, dict::ADAMD::ACTSTATUS.index);
    EXPECT_EQ(std::get<std::int64_t>(terms[2].value), 0);
}

TEST_F(AnimalFilterTest, SavedFiltersAreKeptPerUpperCasedLoginAndType)
{
    EXPECT_TRUE(keepsSavedFilter("F"));
    EXPECT_FALSE(keepsSavedFilter(" "));
    EXPECT_FALSE(loadSavedFilter(ctx(), "anna", "M").has_value());

    AnimalFilter f;
    f.SELFILCAT[4] = 1;
    f.SYSFILNUM[4] = 509;
    // Condition 9 is not ticked, yet its breed must survive saving and loading, because the loaded
    // filter is compared as a whole.
    f.BRDFILVAL[8] = "DOR";
    saveFilter(ctx(), "anna", "F", f);
    EXPECT_EQ(loadSavedFilter(ctx(), "ANNA", "F"), f);
    EXPECT_FALSE(loadSavedFilter(ctx(), "anna", "M").has_value());
    EXPECT_FALSE(loadSavedFilter(ctx(), "bob", "F").has_value());

    saveFilter(ctx(), "Anna", "F", AnimalFilter{});   // replaced, not added
    EXPECT_EQ(loadSavedFilter(ctx(), "anna", "F"), AnimalFilter{});
    auto rows = ctx().access<dict::SDATA01A>();
    // The saves as "anna" and "Anna" share one row, and looking for types or logins that were
    // never saved adds none.
    EXPECT_EQ(rows->recordCount(), 1);
}

}  // namespace
}  // namespace vlk::test
