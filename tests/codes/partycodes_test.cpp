// The code tables of other parties without windows: how a row's codes are
// read and matched to the system's, and the copy into another dictionary.
#include <gtest/gtest.h>

#include "codes/isodictionaryfixture.h"
#include "codes/partycodes.h"
#include "dictionary/generated/GDATA01A.h"
#include "runtime/fixedstring.h"
#include "support/refusedwrite.h"

namespace vlk::test {
namespace {

using namespace vlk::codes;
using namespace vlk::dict;

// Writes system codes and breeds straight into their tables, past the form's rules, so a test
// decides exactly which codes there are to match. The rows of the other parties come from the base
// fixture.
class PartyCodes : public IsoDictionaryTest {
protected:
    // A system code of category COLC under breed `breed`.
    std::uint16_t addCode(const std::string& breed, const std::string& code, const std::string& desc)
    {
        auto t = ctx().access<GDATA02A>();
        t->clear();
        // Ordered by number and with a cleared record, the first step backwards lands on the
        // highest number, and the new code gets the one after it: 41 stored gives 42. If there is
        // no row to read, the numbering starts at 1.
        t->setOrder(GDSCD::SCNUMBERK);
        const std::uint16_t number = t->previous() == 0 ? static_cast<std::uint16_t>(t.rec().SCNUMBER + 1) : 1;
        // The read above left a whole row in the record. Without this clear its remaining fields
        // would go into the new code.
        t->clear();
        t.rec().SCNUMBER = number;
        t.rec().CATEGORY = "COLC";
        t.rec().BRDCODE = breed;
        t.rec().SYSCODE = code;
        t.rec().SCDESCRIP = desc;
        EXPECT_EQ(t->insert(), 0);
        return number;
    }
    void addBreed(const std::string& code, const std::string& icar, const std::string& name)
    {
        auto t = ctx().access<GDATA01A>();
        t->clear();
        t.rec().BRDCODE = code;
        // The ICAR code is the way in: a party's row carries it, and the matching goes from it to
        // BRDCODE, under which the system code is stored.
        t.rec().ICARBRDCODE = icar;
        t.rec().BREEDNAME = name;
        EXPECT_EQ(t->insert(), 0);
    }
};

TEST(PartyCodeRules, CategoriesAsTheFormReadsThem)
{
    // The answer has three forms: no value accepts the category, an empty text refuses it without
    // a message, and any other text is the message to show.
    EXPECT_EQ(checkPartyCodeCategory("COLC"), std::nullopt);
    EXPECT_EQ(checkPartyCodeCategory("ZZZZ"), std::nullopt);
    EXPECT_EQ(checkPartyCodeCategory(""), std::string());
    EXPECT_EQ(checkPartyCodeCategory("QQQQ"), std::string("The System Code Category: QQQQ is not valid"));
    // One more than the 37 categories of the system codes themselves; the extra one stands last
    // and marks a code that belongs to no system category.
    EXPECT_EQ(partyCodeCategories().size(), 38u);
    EXPECT_EQ(partyCodeCategories().back().description, "Not a System Code Category");
}

TEST_F(PartyCodes, TheSystemCodeIsMatchedUnderTheBreedOfItsIcarCode)
{
    addBreed("XQA", "Q01", "Test breed");
    const std::uint16_t mine = addCode("XQA", "005", "Speckled");
    // Stored under three blanks, which is the breed the matching falls back to when the ICAR code
    // is unknown. The two codes differ, so a match also tells under which breed it was found.
    const std::uint16_t blank = addCode("   ", "006", "Any breed");
    struct Case {
        const char* category;
        const char* icar;
        const char* code;
        std::optional<std::uint32_t> number;
        const char* stored;
    } cases[] = {
        {"COLC", "Q01", "5", mine, "005"},          // digits get three
        {"COLC", "Q99", "6", blank, "006"},         // no breed has that ICAR code: three blanks
        {"COLC", "Q01", "6", std::nullopt, ""},     // not under that breed
        {"ZZZZ", "", "FREE", 0u, "FREE"},           // any text, no number
        {"COLC", "Q01", "", 0u, ""},                // blank clears
    };
    for (const Case& c : cases) {
        const auto matched = matchSystemCode(ctx(), c.category, c.icar, c.code);
        // Compared first, because the lines below read the matched value, which does not exist in
        // the case that finds nothing.
        ASSERT_EQ(matched.has_value(), c.number.has_value()) << c.category << c.code;
        if (!matched) continue;
        EXPECT_EQ(matched->number, *c.number) << c.code;
        EXPECT_EQ(matched->code, c.stored);
    }
    EXPECT_EQ(matchSystemCode(ctx(), "COLC", "Q01", "005")->description, "Speckled");
    EXPECT_EQ(breedOfIcarCode(ctx(), "Q01"), std::string("Test breed"));
    EXPECT_EQ(breedOfIcarCode(ctx(), "Q99"), std::nullopt);
}

// A row the data set refuses keeps its codes as typed; OK again stores them
// matched to the system's code.
TEST_F(PartyCodes, ARefusedRowKeepsItsCodesAsTypedForOkAgain)
{
    addBreed("XQA", "Q01", "Test breed");
    const std::uint16_t mine = addCode("XQA", "005", "Speckled");
    const std::uint32_t table = addUserTable(addDictionary("ONE", "1"), "000001");
    auto t = ctx().access<GDATA08C>();
    t->clear();
    // Sets the whole record in the order of its fields: table, category, ICAR code, the party's
    // code, the user code, the description and the system code's number. The codes are as typed,
    // and the number is still 0 because the matching has to supply it.
    t.rec() = {table, "COLC", "Q01", "5", "7", "Speckled", 0};
    refuseMemberThenRetry(ctx(), port_, partyCodeMember(table));
    // Read again from the table, so the checks see the stored row and not what the form left in
    // the record. "5" has become "005", "7" has become "000007" and the number 0 that of the
    // system code.
    ASSERT_EQ(t->fetchRowid(t->currentRowid()), 0);
    EXPECT_EQ(t.rec().DDUTNUMB, table);
    EXPECT_EQ(clip(t.rec().PRXCODE), "005");
    EXPECT_EQ(t.rec().PRXSCNUMB, mine);
    EXPECT_EQ(clip(t.rec().USERCODE), "000007");
}

TEST_F(PartyCodes, CopyAddsTheRowsUnderTheDestinationsTablesOfTheSameCode)
{
    const std::uint32_t a = addDictionary("ABC", "1");
    const std::uint32_t colours = addUserTable(a, "000001");
    addPartyCode(colours, "ZZZZ", "A", "000001");
    addPartyCode(colours, "ZZZZ", "B", "000002");
    addPartyCode(addUserTable(a, "000002"), "ZZZZ", "C", "000003");   // no such table in the destination
    const std::uint32_t b = addDictionary("XYZ", "1");
    const std::uint32_t into = addUserTable(b, "000001");

    const CopyOutcome outcome = copyPartyCodes(ctx(), a, b);
    ASSERT_TRUE(outcome.copied) << outcome.refusal;
    // Two of the three source rows arrive. The third belongs to table "000002", which the
    // destination lacks, so it is left out without refusing the copy; a link whose item is lacking
    // does refuse it.
    EXPECT_EQ(count(GDATA08C::decl(), GDUSL::DDUTNUMBCATEGBREEDCODEK, into), 2);
    EXPECT_EQ(count(GDATA08C::decl(), GDUSL::DDUTNUMBCATEGBREEDCODEK, colours), 2);
}

TEST_F(PartyCodes, ARowTheDestinationHoldsRefusesTheCopyAndChangesNothing)
{
    const std::uint32_t a = addDictionary("ABC", "1");
    const std::uint32_t colours = addUserTable(a, "000001");
    addPartyCode(colours, "ZZZZ", "A", "000001");
    // The destination already holds this row, while "000001" before it is free. The unchanged
    // picture therefore also shows that the free row is not left behind when the copy is refused.
    addPartyCode(colours, "ZZZZ", "B", "000002");
    const std::uint32_t b = addDictionary("XYZ", "1");
    addPartyCode(addUserTable(b, "000001"), "ZZZZ", "B", "000002");
    const auto before = picture();

    const CopyOutcome outcome = copyPartyCodes(ctx(), a, b);
    EXPECT_FALSE(outcome.copied);
    EXPECT_NE(outcome.refusal.find("000002"), std::string::npos) << outcome.refusal;
    EXPECT_EQ(picture(), before);
}

}  // namespace
}  // namespace vlk::test
