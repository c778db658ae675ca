// An animal's identity number: the parts proposed from the flock's marks and
// counters, joined by the structure's separator, copied into the record at
// OK, and the counters a saved animal advances.
#include "animals/identitynumbers.h"

#include "animalfixture.h"
#include "animals/masterrecordfields.h"
#include "animals/masterrecordsave.h"
#include "support/storesql.h"

namespace vlk::test {
namespace {

using namespace vlk::animals;
using common::IdentityPart;

class IdentityNumbersTest : public AnimalTest {
protected:
    // A new animal of flock 1, Dorper, born on `born`, with the structure
    // option accepted as "S".
    MasterRecord proposed(Date born)
    {
        MasterRecord form = newAnimal("", "001", born);
        form.rec.STRUCTIDNO = "S";
        form.rec.IDENNUMB.clear();
        lastRefusal = ProposeIdentityParts(ctx(), form);
        return form;
    }
    std::optional<IdentityRefusal> lastRefusal;
};

struct StructureCase {
    std::string name;
    std::array<std::uint8_t, 4> positions;  // mark, year, sequence, flock sequence
    std::array<std::uint8_t, 4> lengths;
    std::string separator;
    std::vector<std::pair<std::uint16_t, std::uint32_t>> counters;  // year, last number
    std::string identity;
    std::uint16_t seqYear;
    std::uint32_t seqNumber;
};

TEST_F(IdentityNumbersTest, EveryStructureProposesJoinsAndCopiesItsParts)
{
    addMark(1, 1, "AB", Date::fromYmd(2005, 1, 1));
    addMark(2, 1, "ABC", Date::fromYmd(2009, 6, 1));  // not yet in force on the birth date below
    const StructureCase cases[] = {
        {"the example", {1, 2, 3, 0}, {2, 2, 4, 0}, "2", {{2009, 11}}, "AB-09-0012", 2009, 12},
        {"a blank between", {1, 2, 3, 0}, {2, 2, 4, 0}, "1", {{2009, 11}}, "AB 09 0012", 2009, 12},
        {"a plus", {1, 2, 3, 0}, {2, 2, 4, 0}, "3", {{2009, 11}}, "AB+09+0012", 2009, 12},
        {"a slash", {1, 2, 3, 0}, {2, 2, 4, 0}, "4", {{2009, 11}}, "AB/09/0012", 2009, 12},
        {"no separator", {1, 2, 3, 0}, {2, 2, 4, 0}, "5", {{2009, 11}}, "AB090012", 2009, 12},
        {"four-digit year, first of its year", {0, 1, 2, 0}, {0, 4, 4, 0}, "2", {}, "2009-0001", 2009, 1},
        {"flock sequence", {1, 0, 0, 2}, {2, 0, 0, 6}, "2", {{9999, 41}, {2009, 3}}, "AB-000042", 9999, 42},
        {"sequence first", {2, 0, 1, 0}, {2, 0, 3, 0}, "2", {{2009, 6}}, "007-AB", 2009, 7},
        {"year sequence without a year part", {1, 0, 2, 0}, {2, 0, 4, 0}, "2", {{2009, 5}}, "AB-0006", 2009, 6},
        {"one digit", {0, 0, 1, 0}, {0, 0, 1, 0}, "2", {{2009, 8}}, "9", 2009, 9},
    };
    for (const StructureCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(db().exec(onStore(ctx(), "DELETE FROM HDATA01E")), 0);
        for (const auto& [year, last] : c.counters) addCounter(1, year, last);
        structure(1, c.positions, c.lengths, c.separator);
        MasterRecord form = proposed(Date::fromYmd(2009, 3, 14));
        EXPECT_FALSE(lastRefusal);
        EXPECT_EQ(clip(form.rec.IDENNUMB), c.identity);
        EXPECT_TRUE(form.state(Control::Identity).locked);
        // A stale sequence year of an earlier OK never survives.
        form.LOC.SEQYEAR = 2005;
        ASSERT_FALSE(copyIdentityParts(form));
        EXPECT_EQ(form.LOC.STRUCTIDNO, "S");
        EXPECT_EQ(form.LOC.SEQYEAR, c.seqYear);
        EXPECT_EQ(form.LOC.SEQNUMB, c.seqNumber);
    }
}

TEST_F(IdentityNumbersTest, PartsAreLaidOutByTheirStructure)
{
    structure(1, {1, 2, 3, 0}, {2, 4, 3, 0});
    MasterRecord form = proposed(Date::fromYmd(2009, 3, 14));
    EXPECT_EQ(form.partLayout[0].tip, "Animal's Flock Designation Mark");
    EXPECT_EQ(form.partLayout[0].picture, "@s2");
    EXPECT_EQ(form.partLayout[1].tip, "Animal's Year Letters");
    EXPECT_EQ(form.partLayout[1].picture, "@n04");
    EXPECT_EQ(form.partLayout[2].tip, "Animal's Sequence Number");
    EXPECT_EQ(form.partLayout[2].picture, "@n03");
    EXPECT_TRUE(form.state(Control::IdentityPart1).required);
    EXPECT_FALSE(form.state(Control::IdentityPart2).required);
    EXPECT_FALSE(form.state(Control::IdentityPart3).locked);

    ClearIdentityFields(form);
    for (Control part : {Control::IdentityPart1, Control::IdentityPart2, Control::IdentityPart3}) {
        EXPECT_TRUE(form.state(part).locked);
        EXPECT_FALSE(form.state(part).required);
    }
    EXPECT_EQ(form.LAR, (common::IdentityFields{"", "", ""}));
    EXPECT_EQ(form.partLayout[1].picture, "@s1");
    EXPECT_FALSE(form.state(Control::Identity).locked);
}

// What the user typed stays; only the gaps are proposed.
TEST_F(IdentityNumbersTest, TypedPartsAreNeverReplaced)
{
    addMark(1, 1, "AB", Date::fromYmd(2005, 1, 1));
    addCounter(1, 2009, 11);
    structure(1, {1, 2, 3, 0}, {2, 2, 4, 0});
    MasterRecord form = newAnimal("", "001", Date::fromYmd(2009, 3, 14));
    form.rec.STRUCTIDNO = "S";
    form.LAR = {"XY", "", "0300"};
    EXPECT_FALSE(ProposeIdentityParts(ctx(), form));
    EXPECT_EQ(clip(form.rec.IDENNUMB), "XY-09-0300");
    EXPECT_TRUE(form.proposedSequence.empty());
}

// No mark is in force on the birth date: the mark stays to be typed, and
// OK refuses it empty.
TEST_F(IdentityNumbersTest, AMarkNotInForceIsLeftToType)
{
    addMark(1, 1, "AB", Date::fromYmd(2005, 1, 1), Date::fromYmd(2008, 12, 31));
    structure(1, {1, 2, 3, 0}, {2, 2, 4, 0});
    MasterRecord form = proposed(Date::fromYmd(2009, 3, 14));
    EXPECT_EQ(form.LAR[0], "");
    const auto refused = copyIdentityParts(form);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, "The Flock Designation Mark of the Identity Number is Compulsory");
    EXPECT_EQ(refused->focus, Control::IdentityPart1);
}

TEST_F(IdentityNumbersTest, ANumberThatDoesNotFitItsLengthIsRefused)
{
    structure(1, {0, 1, 2, 0}, {0, 2, 4, 0});
    addCounter(1, 2009, 9999);
    MasterRecord form = proposed(Date::fromYmd(2009, 3, 14));
    ASSERT_TRUE(lastRefusal);
    EXPECT_EQ(lastRefusal->focus, Control::IdentityPart2);
    EXPECT_NE(lastRefusal->message.find("10000 does not fit in the 4 digit(s)"), std::string::npos);
    EXPECT_EQ(form.LAR[1], "");
    EXPECT_TRUE(form.proposedSequence.empty());

    // Typed: refused when the part is left and again at OK.
    form.LAR[1] = "12345";
    EXPECT_TRUE(checkIdentityPart(form, 2));
    EXPECT_TRUE(copyIdentityParts(form));
    form.LAR[1] = "12a";
    const auto notNumber = checkIdentityPart(form, 2);
    ASSERT_TRUE(notNumber);
    EXPECT_EQ(notNumber->message, "The Sequence Number of the Identity Number must be a number");
    form.LAR[1] = "0";
    const auto zero = copyIdentityParts(form);
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->message, "The Sequence Number of the Identity Number is Compulsory");

    // The flock sequence counts to six digits.
    structure(1, {0, 0, 0, 1}, {0, 0, 0, 6});
    addCounter(1, 9999, 999999);
    proposed(Date::fromYmd(2009, 3, 14));
    ASSERT_TRUE(lastRefusal);
    EXPECT_NE(lastRefusal->message.find("1000000 does not fit in the 6 digit(s)"), std::string::npos);
}

// A mark or year typed longer than the structure lays it out is refused as
// the part is left and at OK: the widest structure fills the 14 characters,
// and a longer part had the join cut the sequence number short.
TEST_F(IdentityNumbersTest, AMarkOrYearLongerThanItsStructureIsRefused)
{
    structure(1, {1, 2, 3, 0}, {4, 4, 4, 0});
    MasterRecord form = proposed(Date::fromYmd(2009, 3, 14));
    ASSERT_FALSE(lastRefusal);
    struct Case {
        common::IdentityFields parts;
        std::uint8_t position;
        std::string message;
    };
    const Case cases[] = {
        {{"ABCDEF", "2009", "0001"}, 1,
         "The Flock Designation Mark ABCDEF does not fit in the 4 character(s) of the Identity Number.\r"
         "Please type it in 4 character(s) or widen the Identity Number structure of the Flock/Breed."},
        {{"ABCD", "20091", "0001"}, 2,
         "The Year 20091 does not fit in the 4 digit(s) of the Identity Number.\r"
         "Please type it in 4 digit(s) or widen the Identity Number structure of the Flock/Breed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        form.LAR = c.parts;
        const auto left = checkIdentityPart(form, c.position);
        ASSERT_TRUE(left);
        EXPECT_EQ(left->message, c.message);
        EXPECT_EQ(left->focus, c.position == 1 ? Control::IdentityPart1 : Control::IdentityPart2);
        const auto atOk = copyIdentityParts(form);
        ASSERT_TRUE(atOk);
        EXPECT_EQ(atOk->message, c.message);
    }
    // Within its length, with the year's leading zeros, each part passes.
    form.LAR = {"ABCD", "02009", "0001"};
    EXPECT_FALSE(checkIdentityPart(form, 1));
    EXPECT_FALSE(checkIdentityPart(form, 2));
    JoinIdentityNumber(form);
    EXPECT_EQ(clip(form.rec.IDENNUMB), "ABCD-2009-0001");
}

TEST_F(IdentityNumbersTest, FreeFormatCopiesNoPartsAndNeedsAnIdentity)
{
    MasterRecord form = newAnimal("E-17", "001");
    form.rec.HDM = "AB";
    form.rec.YEAR = "09";
    form.rec.SEQNUMB = "0012";
    form.rec.SEQNOHRD = "000042";
    EXPECT_FALSE(copyIdentityParts(form));
    EXPECT_EQ(form.LOC.STRUCTIDNO, "F");
    EXPECT_EQ(form.LOC.SEQYEAR, 0);
    EXPECT_EQ(clip(form.rec.HDM), "");
    EXPECT_EQ(clip(form.rec.SEQNUMB), "");
    EXPECT_EQ(form.rec.SEQNOHRD, "000042");

    form.rec.IDENNUMB.clear();
    const auto refused = copyIdentityParts(form);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->focus, Control::Identity);
}

// A year sequence needs the year the animal was born in.
TEST_F(IdentityNumbersTest, AYearSequenceNeedsABirthDate)
{
    structure(1, {1, 0, 2, 0}, {2, 0, 4, 0});
    MasterRecord form = newAnimal("", "001", Date());
    form.rec.STRUCTIDNO = "S";
    form.LAR = {"AB", "0001", ""};
    JoinIdentityNumber(form);
    const auto refused = copyIdentityParts(form);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->focus, Control::BirthDate);
}

// The counter is the one of the animal's own flock, whatever flock the form
// was opened for; a saved new animal raises it, a change never does.
TEST_F(IdentityNumbersTest, TheCounterOfTheAnimalsOwnFlockAdvancesOnInsertOnly)
{
    structure(3, {0, 1, 2, 0}, {0, 2, 4, 0});
    addCounter(1, 2009, 50);
    addCounter(2, 2009, 7);
    MasterRecord form = newAnimal("", "001", Date::fromYmd(2009, 3, 14));
    // Opened for flock 1; the user moves the animal to flock 2.
    form.rec.HRDNUMB = 2;
    ASSERT_TRUE(leaveField(ctx(), form, Control::Flock, port_, lookups_).accepted);
    ASSERT_TRUE(leaveField(ctx(), form, Control::Breed, port_, lookups_).accepted);
    EXPECT_EQ(form.LOC.BRDNUMB, 3u);
    ASSERT_EQ(clip(form.rec.STRUCTIDNO), "S");
    ASSERT_TRUE(leaveField(ctx(), form, Control::Structure, port_, lookups_).accepted);
    EXPECT_EQ(clip(form.rec.IDENNUMB), "09-0008");
    ASSERT_FALSE(copyIdentityParts(form));
    ASSERT_EQ(saveMasterRecord(ctx(), form, "owner"), 0);
    EXPECT_EQ(counter(2, 2009), 8u);
    EXPECT_EQ(counter(1, 2009), 50u);

    // A change of the animal touches no counter.
    MasterRecord change = changing(form.rec.ANIMNUMB);
    change.LAR[1] = "0020";
    JoinIdentityNumber(change);
    ASSERT_FALSE(copyIdentityParts(change));
    ASSERT_EQ(saveMasterRecord(ctx(), change, "owner"), 0);
    EXPECT_EQ(clip(stored(form.rec.ANIMNUMB).IDENNUMB), "09-0020");
    EXPECT_EQ(counter(2, 2009), 8u);
}

// The counter rule: a missing row is added with the number used; a higher
// number raises it, a lower one (a gap filled) leaves it.
TEST_F(IdentityNumbersTest, TheCounterRule)
{
    structure(1, {0, 1, 2, 0}, {0, 2, 4, 0});
    const auto save = [&](const std::string& sequence, const std::string& name) {
        MasterRecord form = newAnimal("", "001", Date::fromYmd(2009, 3, 14));
        form.rec.STRUCTIDNO = "S";
        form.rec.NAME = name;
        ASSERT_TRUE(leaveField(ctx(), form, Control::Structure, port_, lookups_).accepted);
        if (!sequence.empty()) {
            form.LAR[1] = sequence;
            ASSERT_TRUE(leaveField(ctx(), form, Control::IdentityPart2, port_, lookups_).accepted);
        }
        ASSERT_FALSE(copyIdentityParts(form));
        ASSERT_EQ(saveMasterRecord(ctx(), form, "owner"), 0);
    };
    save("", "first");
    EXPECT_EQ(counter(1, 2009), 1u);
    save("", "second");
    EXPECT_EQ(counter(1, 2009), 2u);
    save("0016", "typed higher");
    EXPECT_EQ(counter(1, 2009), 16u);
    save("0012", "gap filled");
    EXPECT_EQ(counter(1, 2009), 16u);
    EXPECT_EQ(rowsOf<dict::ADATA01A>(), 4);
}

}  // namespace
}  // namespace vlk::test
