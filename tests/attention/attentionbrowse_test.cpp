// The browse's rules: its filters as conditions, the mark of one entry and
// the user entry form's checks, on a real data set.
#include <gtest/gtest.h>

#include "attention/attentionbrowse.h"
#include "attentionfixture.h"

using namespace vlk;
using namespace vlk::attention;

namespace {

// Checks the attention browse against records the fixture writes to a real data set. BrowseFilters
// turns ticked options into named filters, and filterConditions turns those into field and value
// pairs, which the first test compares without reading an entry. The second test marks a stored
// entry by its rowid and reads the table again after each call. The last one covers the typed user
// code and the check on an animal's flock status.
class AttentionBrowseTest : public test::AttentionTest {};

TEST_F(AttentionBrowseTest, TheFiltersKeepACodeTheUserEntriesOrAnAnimal)
{
    const CodeNumbers codes = resolveAttentionCodes(ctx());
    BrowseFilters f;
    EXPECT_FALSE(f.filtered());
    EXPECT_TRUE(f.inForce(codes).empty());
    struct Case {
        std::size_t option;
        std::string_view name;
        int field;
        std::uint32_t value;
    };
    const Case cases[] = {
        {1, "1stPDExamination", dict::ADATT::SATTCODE.index, codes[0]},
        {29, "SemenStock", dict::ADATT::SATTCODE.index, codes[28]},
        {30, "UserAttention", dict::ADATT::SATTCODE.index, 0},
        {31, "AnimalNumber", dict::ADATT::ANIMNUMB.index, 77},
    };
    // Options count from 1 and the array from 0, so option 29 sits at options[28] and takes
    // codes[28]. The animal is set in every case, yet one filter comes back each time: a number
    // alone filters nothing until option 31 is ticked.
    for (const auto& c : cases) {
        BrowseFilters one;
        one.animal = 77;
        one.options[c.option - 1] = 1;
        EXPECT_TRUE(one.filtered());
        const auto filters = one.inForce(codes);
        ASSERT_EQ(filters.size(), 1u) << c.option;
        EXPECT_EQ(filters[0].name, c.name);
        const auto conditions = filterConditions(filters);
        EXPECT_EQ(conditions[0].field, c.field) << c.option;
        EXPECT_EQ(conditions[0].value, SqlValue(std::int64_t{c.value})) << c.option;
    }
}

TEST_F(AttentionBrowseTest, AMarkIsSetClearedAndTurnedOverAndNothingIsWrittenForNoEntry)
{
    addEwe(10);
    addOldEntry(10, "1PD");
    const std::int64_t rowid = ctx().access<dict::ADATT01A>()->rowidsWhere(dict::ADATT::ANIMNUMBK.index,
                                                                         {SqlValue(std::int64_t{10})})->at(0);
    // Reads the stored entry afresh at each call, so the checks see what was written.
    const auto mark = [&] { return entries("1PD").at(0).FULLPRNT; };
    // Without a value the mark turns over, 0 to 1 and then back to 0; with a value, repeating the
    // call changes nothing.
    EXPECT_TRUE(markEntry(ctx(), rowid, std::nullopt));
    EXPECT_EQ(mark(), 1);
    EXPECT_TRUE(markEntry(ctx(), rowid, std::nullopt));
    EXPECT_EQ(mark(), 0);
    EXPECT_TRUE(markEntry(ctx(), rowid, 1));
    EXPECT_TRUE(markEntry(ctx(), rowid, 1));
    EXPECT_EQ(mark(), 1);
    EXPECT_TRUE(markEntry(ctx(), rowid, 0));
    EXPECT_EQ(mark(), 0);
    EXPECT_FALSE(markEntry(ctx(), 0, 1));
    // The table holds a single entry here, so rowid + 100 matches none.
    EXPECT_FALSE(markEntry(ctx(), rowid + 100, 1));
}

TEST_F(AttentionBrowseTest, TheUserEntryFormReadsAUserCodeAsThreeFiguresAndListsOnlyAnimalsInTheFlock)
{
    EXPECT_EQ(userCodeAsTyped("5"), "005");
    // Blanks go before the zeros are added: " 12 " becomes "12", then "012". Text that is no
    // number, and empty text, come back unchanged.
    EXPECT_EQ(userCodeAsTyped(" 12 "), "012");
    EXPECT_EQ(userCodeAsTyped("AB"), "AB");
    EXPECT_EQ(userCodeAsTyped(""), "");

    addEwe(10);
    EXPECT_TRUE(mayBeListed(ctx(), 10));
    animal(10, [&](dict::ADAMD::Record& r) { r.INHRDSTATUS = codeNumber("CANC", "002"); });
    EXPECT_FALSE(mayBeListed(ctx(), 10));
    animal(10, [&](dict::ADAMD::Record& r) { r.INHRDSTATUS = 0; });
    EXPECT_TRUE(mayBeListed(ctx(), 10));   // no in-flock code to read
    EXPECT_TRUE(compiledEntry(3));
    EXPECT_FALSE(compiledEntry(0));
}

}  // namespace
