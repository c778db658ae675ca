// The master record form's routines: codes carried to another breed, the
// barren animal's culling reasons in her remarks, classification ratings,
// and the questions about an animal's offspring and matings.
#include "animals/masterrecordroutines.h"

#include "animalfixture.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/GUSER01A.h"

namespace vlk::test {
namespace {

using namespace vlk::animals;

// Each barren test goes through barren(), which scripts the dialog answer and the ticked list
// before calling the routine, and compares the result with text built by block(). The message port
// and lookups are shared within a test, so entries left unconsumed by one call would still be
// there for the next.
class RoutinesTest : public AnimalTest {
protected:
    std::string barren(const std::string& remarks, std::vector<std::string> reasons, unsigned answer = Button::Yes)
    {
        port_.answer(answer);
        // Ticks are queued only for a Yes, since after a No the reasons are not asked for. An
        // empty reasons list with Yes still queues an empty selection, which is how the
        // nothing-ticked case is set up.
        if (answer == Button::Yes) {
            std::vector<std::uint16_t> ticked;
            for (const std::string& r : reasons) ticked.push_back(codeNumber("CULC", r));
            lookups_.tick(ticked);
        }
        // The last argument is false for an animal that is barren; true takes the path that only
        // removes the block.
        return AddBarrenReasonsToRemarks(ctx(), lookups_, remarks, false);
    }
    static std::string block(const std::vector<std::string>& lines)
    {
        // Every line gets its CR LF in front, so block({"a", "b"}) is the start marker, CR LF, a,
        // CR LF, b, then the end marker with no break added before it.
        std::string b(BarrenReasonsStart);
        for (const std::string& l : lines) b += "\r\n" + l;
        return b + std::string(BarrenReasonsEnd);
    }
};

TEST_F(RoutinesTest, ACodeIsCarriedToAnotherBreed)
{
    std::uint16_t number = 7;
    EXPECT_EQ(GetBreedColourCode(ctx(), "999", "MER", number), 1);
    EXPECT_EQ(number, codeNumber("COLC", "999", "MER"));
    EXPECT_EQ(GetBreedSectionCode(ctx(), "051", "MER", number), 1);
    EXPECT_EQ(number, codeNumber("SECC", "051", "MER"));
    EXPECT_EQ(GetBreedIdMethodCode(ctx(), "003", "SXS", number), 1);
    EXPECT_EQ(GetBreedEyePigmentCode(ctx(), "999", "DOP", number), 1);
    // Section 051 was found for MER above but has no counterpart in SXS. The result is 0, and
    // number must be cleared instead of keeping the value from the previous lookup.
    EXPECT_EQ(GetBreedSectionCode(ctx(), "051", "SXS", number), 0);
    EXPECT_EQ(number, 0);
}

TEST_F(RoutinesTest, GetAnimalIdenNumb)
{
    addStored(3, "EWE-3", "001");
    EXPECT_EQ(GetAnimalIdenNumb(ctx(), 3), "EWE-3");
    // Neither 0 nor 99 has been stored, and both give an empty string.
    EXPECT_EQ(GetAnimalIdenNumb(ctx(), 0), "");
    EXPECT_EQ(GetAnimalIdenNumb(ctx(), 99), "");
}

TEST_F(RoutinesTest, TheCullingReasonsOfABarrenEwe)
{
    // Kept in a variable because it serves twice: as the expected result here and as the existing
    // block in later remarks.
    const std::string three = block({"[001] - Old age, worn or broken teeth", "[002] - Failed to conceive (infertile)",
                                     "[003] - Repeated abortions or lamb losses"});
    EXPECT_EQ(barren("", {"001", "002", "003"}), three);
    // The message breaks its lines with a bare CR, while the remarks use CR LF.
    EXPECT_EQ(port_.lastMessage().text, "If the Reason(s) for marking the animal barren can be attributed\rto culling "
                                        "reasons, answer, \"Yes\" to this question. The function\rwill then add the "
                                        "selected culling reasons to the remarks field of\rthe animal. If the reason "
                                        "for marking the animal barren has nothing\rto do with culling reason(s), "
                                        "answer, \"No\". You must then add your\rown reasons for marking the animal "
                                        "barren to the remarks field.\r\rIf the function has added culling reason(s) "
                                        "to the remarks field,\rplease DO NOT REMOVE the \"/ ... \\\" characters or "
                                        "anything in between\rfrom the remarks field if you want them to be printed on "
                                        "the Barren\rAttention List report or for the program to allocate them by "
                                        "default\rwhen the animal is actually culled.");
    EXPECT_EQ(port_.lastMessage().caption, "Question");
    EXPECT_EQ(port_.lastMessage().defaultButton, Button::Yes);
    EXPECT_EQ(lookups_.ticked.back(), "CULC");

    // After a remark without a line end: a line break, then the block.
    EXPECT_EQ(barren("Lame", {"001"}), "Lame\r\n" + block({"[001] - Old age, worn or broken teeth"}));
    // A block already there is replaced, not added to.
    EXPECT_EQ(barren("Lame\r\n" + three, {"002"}), "Lame\r\n" + block({"[002] - Failed to conceive (infertile)"}));
    // Nothing ticked: only the line break.
    EXPECT_EQ(barren("Lame", {}), "Lame\r\n");
    // Reasons that are not culling reasons: the block goes.
    EXPECT_EQ(barren("Lame\r\n" + three, {}, Button::No), "Lame\r\n");
    // Fertile again: the block goes without a question.
    const std::size_t asked = port_.messages().size();
    EXPECT_EQ(AddBarrenReasonsToRemarks(ctx(), lookups_, "Lame\r\n" + three, true), "Lame\r\n");
    // An equal message count shows that the fertile path put up no message at all.
    EXPECT_EQ(port_.messages().size(), asked);
    // Every scripted lookup must have been used up, so a call that skipped its tick list would
    // show here.
    EXPECT_EQ(lookups_.unused(), 0u);
}

TEST_F(RoutinesTest, RemarksTooLongForTheReasonsStayAsTheyWere)
{
    // With 1000 characters only 24 of the 1024 are left, and the reason line alone takes 37. The
    // remarks come back untouched, without even the line break that the nothing-ticked case adds.
    const std::string remarks(1000, 'x');
    EXPECT_EQ(barren(remarks, {"001"}), remarks);
    // The reported length is that of the block with its markers, not counting the line break that
    // would join it to the remarks.
    const std::size_t blockLength = block({"[001] - Old age, worn or broken teeth"}).size();
    EXPECT_EQ(port_.lastMessage().text,
              "There is not enough place in the Remarks field to add\rthe selected culling reasons why the animal is "
              "Barren\rLength of Original Remarks = 1000\rLength of Culling Remarks = " +
                  std::to_string(blockLength) + "\rLength of Remarks Field = 1024");
}

// Traits 1 and 3 are rated, trait 2 is blank: two lookups, the second
// chosen from the window, which replaces the character.
TEST_F(RoutinesTest, AClassificationRatingIsLookedUpPerTrait)
{
    // The category is CR followed by the trait number, so trait 1 looks in CR1 and trait 3 in CR3.
    addUserCode(11, "CR1", "A");
    addUserCode(31, "CR3", "B");
    addUserCode(32, "CR3", "C");
    MasterRecord form = newAnimal("E-1", "001");
    // The character at index trait - 1 is the trait's rating: A for trait 1, a blank for trait 2,
    // X for trait 3. X is not a code in CR3, so it cannot be resolved without the window.
    form.rec.CLSRATING = "A X";
    EXPECT_EQ(LookupClassificationRating(ctx(), form, lookups_, 1), 1);
    EXPECT_EQ(form.rec.CLSRATECDE[0], 11);
    lookups_.answer(Chosen{32, "C", "CR3 C"});
    EXPECT_EQ(LookupClassificationRating(ctx(), form, lookups_, 3), 1);
    EXPECT_EQ(form.rec.CLSRATING.substr(0, 3), "A C");
    EXPECT_EQ(form.rec.CLSRATECDE[2], 32);
    // One window for two lookups proves that A was resolved directly. ASSERT stops the test here,
    // before opened[0] could be read from an empty list.
    ASSERT_EQ(lookups_.opened.size(), 1u);
    EXPECT_EQ(lookups_.opened[0].which, Lookup::SelUserCode);
    EXPECT_EQ(lookups_.opened[0].filter.category, "CR3");
    form.rec.CLSRATING = "A Z";
    // No choice is made for the unknown Z: the lookup returns 0 and the stored code number drops
    // from 32 to 0, so no stale code stays beside the new character.
    lookups_.answer(std::nullopt);
    EXPECT_EQ(LookupClassificationRating(ctx(), form, lookups_, 3), 0);
    EXPECT_EQ(form.rec.CLSRATECDE[2], 0);
}

TEST_F(RoutinesTest, OffspringAndMatings)
{
    addStored(1, "RAM-1", "002");
    addStored(2, "EWE-2", "001");
    addStored(3, "EWE-3", "001");
    addStored(4, "RAM-4", "002");
    addStored(6, "EWE-6", "001");
    addLamb(1, 2, Date::fromYmd(2022, 7, 1), 1, "L-1", 0, 1);

    // The ewe's first lamb was born on the date given: that counts.
    EXPECT_TRUE(HasProgenyOnOrBefore(ctx(), 2, Date::fromYmd(2022, 7, 1), true));
    EXPECT_FALSE(HasProgenyOnOrBefore(ctx(), 2, Date::fromYmd(2022, 6, 30), true));
    // The last argument selects the parent's side: true for the ewe, false for the ram. The same
    // lamb answers for both.
    EXPECT_TRUE(HasProgenyOnOrBefore(ctx(), 1, Date::fromYmd(2022, 7, 1), false));
    EXPECT_FALSE(HasProgenyOnOrBefore(ctx(), 1, Date::fromYmd(2022, 6, 30), false));

    EXPECT_TRUE(HasLambsProgenyOrMatings(ctx(), 2));
    EXPECT_FALSE(HasLambsProgenyOrMatings(ctx(), 3));
    // A lambing names the ram as sire, but only pedigrees and matings make him used.
    EXPECT_FALSE(IsUsedAsSire(ctx(), 1));
    // The pedigree names 1 as sire and 3 as dam, so this single entry turns both earlier false
    // answers to true.
    addPedigree(5, 1, 3);
    EXPECT_TRUE(IsUsedAsSire(ctx(), 1));
    EXPECT_TRUE(HasLambsProgenyOrMatings(ctx(), 3));
    // Ram 4 and ewe 6 have no lambs or pedigree entries, so the mating alone must make both of the
    // following answers true.
    addMating(1, 6, 0, Date::fromYmd(2023, 2, 1), 0, Date::fromYmd(2023, 2, 1), 4);
    EXPECT_TRUE(IsUsedAsSire(ctx(), 4));
    EXPECT_TRUE(HasLambsProgenyOrMatings(ctx(), 6));
}

}  // namespace
}  // namespace vlk::test
