// The flock/breed row's general settings on a real data set: the checks at
// OK in their order, bad structures refused with nothing stored, the
// examples of the identity and name structures, the breed and the registered
// flock's requirements, and the delete guard.
#include "settings/flockbreedgeneral.h"

#include <functional>

#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/HDATA01D.h"
#include "dictionary/generated/HDATA01F.h"
#include "dictionary/generated/HDATA02A.h"
#include "dictionary/generated/HDATA03A.h"
#include "runtime/userport.h"
#include "settingsfixture.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kBreedInFlockText = "There is already a Record for this Breed in the Selected Flock";
const std::string kBreedNotAllowedText = "The Selected Breed Code is not Allowed";
const std::string kFlockSequenceLengthText = "The Flock Sequence Number Length is Compulsory";
const std::string kIdentityWidthText = "The maximum accumalated length of the Identity Number elements are > 14";
const std::string kMarkLengthText = "The FDM Length is Compulsory";
const std::string kNameWidthText = "The maximum accumalated length of the Name Number elements are > 65";
const std::string kOneSequenceText = "Only one of Sequence Number Elements can be used";
const std::string kSequenceLengthText = "The Year Sequence Number Length is Compulsory";
const std::string kThreePartsText = "A maximum of three elements can be used to construct the Identity Number";
const std::string kUniquePositionText = "Each Identity Number Component must have a Unique Position";
const std::string kYearLengthText = "The Year Length must be \"2\" or \"4\"";

using namespace vlk::dict;
using namespace vlk::settings;

// A grade Merino row of flock 1 with the structures a new row of its species
// gets: HHHH-yyyy-nnnn and prefix, family, family number and sire code.
HDHBT::Record validRow()
{
    // The starting point that tests break in one place at a time. It sits close to the limits on
    // purpose of the numbers: the identity is 4 + 1 + 4 + 1 + 4 = 14 wide, exactly the maximum, so
    // one more character is refused. The name is 25 + 1 + 25 + 1 + 4 + 1 + 4 = 61 of 65.
    HDHBT::Record r;
    primeFlockBreed(r, 1);
    r.BRDCODE = "MER";
    // Status G keeps the society details out of play; with R they would be required as well.
    r.REGSTATUS = "G";
    r.IDNOHDM = 1, r.LGTHHDM = 4, r.IDNOYEAR = 2, r.LGTHYEAR = 4, r.IDNOSEQNO = 3, r.LGTHSEQNO = 4;
    // Identity separator code 2 shows as a dash. The name has its own setting, where code 1 shows
    // as a blank.
    r.IDNOSEPER = "2";
    r.NAMEPRESUF = 1, r.LGTHPRESUF = 25, r.NAMEFAMILY = 2, r.LGTHFAMILY = 25, r.NAMESEQNO = 3, r.LGTHSEQNUMB = 4;
    r.NAMEBULL = 4, r.LGTHBULL = 4;
    r.NAMESEPER = "1";
    return r;
}

// Flock 1 exists but has no breed rows yet, so row counts in the tests start from 0.
class FlockBreedGeneral : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        addFlock(1, "Karoo Flock");
    }
    // Inserts `row` through the member, as the form's OK does.
    int insert(const HDHBT::Record& row)
    {
        // The record is put into the context's buffer for the table, which insertRecord then works
        // from. The caller's row is const, so a number given during the insert does not come back
        // in it.
        auto table = ctx().access<HDATA01B>();
        table.rec() = row;
        const FormMember member = flockBreedMember();
        return insertRecord(ctx(), member, allowed(member));
    }
};

TEST(FlockBreedChecks, RefuseInTheOrderOfTheForm)
{
    using Change = std::function<void(HDHBT::Record&)>;
    // Each change leaves the earlier checks satisfied, so the expected one answers. Clearing the
    // mark's position in "two sequences" leaves positions 1, 2 and 3 used once each, and only the
    // rule on two sequences is broken. "breed BCM" breaks two rules and shows that the breed is
    // checked before the status. In "own code's position" both parts sit on 3 and the ram code is
    // the field named. An empty message means the field is refused without a text.
    const struct {
        const char* what;
        Change change;
        FieldId field;
        std::string_view message;
    } cases[] = {
        {"blank breed", [](auto& r) { r.BRDCODE = ""; }, HDHBT::BRDCODE, kBreedNotAllowedText},
        {"breed 000", [](auto& r) { r.BRDCODE = "000"; }, HDHBT::BRDCODE, kBreedNotAllowedText},
        {"breed MCM", [](auto& r) { r.BRDCODE = "MCM"; }, HDHBT::BRDCODE, kBreedNotAllowedText},
        {"breed BCM", [](auto& r) { r.BRDCODE = "BCM"; r.REGSTATUS = ""; }, HDHBT::BRDCODE, kBreedNotAllowedText},
        {"no status", [](auto& r) { r.REGSTATUS = ""; }, HDHBT::REGSTATUS, ""},
        {"mark's position", [](auto& r) { r.IDNOYEAR = 1; }, HDHBT::IDNOHDM, kUniquePositionText},
        {"year's position", [](auto& r) { r.IDNOHDM = 0; r.IDNOSEQNO = 2; }, HDHBT::IDNOYEAR, kUniquePositionText},
        {"sequence's position", [](auto& r) { r.IDNOHDM = 0; r.IDNOSEQNOH = 3; r.LGTHSEQNOH = 2; },
         HDHBT::IDNOSEQNO, kUniquePositionText},
        {"two sequences", [](auto& r) { r.IDNOHDM = 0; r.IDNOSEQNOH = 1; r.LGTHSEQNOH = 2; }, HDHBT::IDNOSEQNO,
         kOneSequenceText},
        {"mark's length", [](auto& r) { r.LGTHHDM = 0; }, HDHBT::LGTHHDM, kMarkLengthText},
        {"year's length 3", [](auto& r) { r.LGTHYEAR = 3; }, HDHBT::LGTHYEAR, kYearLengthText},
        {"sequence's length", [](auto& r) { r.LGTHSEQNO = 0; }, HDHBT::LGTHSEQNO, kSequenceLengthText},
        {"flock sequence's length", [](auto& r) { r.IDNOSEQNO = 0; r.IDNOSEQNOH = 3; }, HDHBT::LGTHSEQNOH,
         kFlockSequenceLengthText},
        {"too long a number", [](auto& r) { r.LGTHSEQNO = 5; }, HDHBT::LGTHHDM, kIdentityWidthText},
        {"prefix's position", [](auto& r) { r.NAMEBULL = 1; }, HDHBT::NAMEPRESUF,
         "Each Name Component must have a Unique Position"},
        {"own code's position", [](auto& r) { r.NAMEIDNO = 3; r.LGTHIDNO = 4; r.NAMESEQNO = 0; r.NAMEBULL = 3; },
         HDHBT::NAMEBULL, "Each Name Component must have a Unique Position"},
        {"prefix's length", [](auto& r) { r.LGTHPRESUF = 0; }, HDHBT::LGTHPRESUF, "The Prefix/Suffix Length is Compulsory"},
        {"family's length", [](auto& r) { r.LGTHFAMILY = 0; }, HDHBT::LGTHFAMILY, "The Family Length is Compulsory"},
        {"number's length", [](auto& r) { r.LGTHSEQNUMB = 0; }, HDHBT::LGTHSEQNUMB,
         "The Sequence Number Length is Compulsory"},
        {"ram code's length", [](auto& r) { r.LGTHBULL = 0; }, HDHBT::LGTHBULL, "The Ram Code Length is Compulsory"},
        {"own code's length", [](auto& r) { r.NAMEIDNO = 5; }, HDHBT::LGTHIDNO,
         "The Identity Number Length is Compulsory"},
        {"too long a name", [](auto& r) { r.NAMEIDNO = 5; r.LGTHIDNO = 14; }, HDHBT::LGTHPRESUF, kNameWidthText},
    };
    // The unchanged row has to pass first, or a case could be refused for something already wrong
    // in it.
    EXPECT_EQ(checkFlockBreedGeneral(validRow()), std::nullopt);
    for (const auto& c : cases) {
        // A fresh row for each case keeps the changes from adding up.
        HDHBT::Record r = validRow();
        c.change(r);
        const auto refused = checkFlockBreedGeneral(r);
        ASSERT_TRUE(refused) << c.what;
        EXPECT_EQ(refused->field.index, c.field.index) << c.what;
        EXPECT_EQ(refused->message, c.message) << c.what;
    }
}

TEST_F(FlockBreedGeneral, BadStructuresAreRefusedAndNothingIsStored)
{
    using Change = std::function<void(HDHBT::Record&)>;
    // The same kind of mistakes, now taken through the whole insert. The wide case is 4 + 4 + 6
    // and two separators, 16 in all. The expected text is searched for inside the message, because
    // for the separators only the field's label is given here.
    const struct {
        const char* what;
        Change change;
        std::string told;
    } cases[] = {
        {"parts on one position", [](auto& r) { r.IDNOSEQNO = 2; }, kUniquePositionText},
        {"wider than the number", [](auto& r) { r.LGTHHDM = 4, r.LGTHYEAR = 4, r.IDNOSEQNO = 0, r.LGTHSEQNO = 0,
                                                 r.IDNOSEQNOH = 3, r.LGTHSEQNOH = 6; },
         kIdentityWidthText},
        {"a year of 3", [](auto& r) { r.LGTHYEAR = 3; }, kYearLengthText},
        {"a year of 1", [](auto& r) { r.LGTHYEAR = 1; }, kYearLengthText},
        {"separator 7", [](auto& r) { r.IDNOSEPER = "7"; }, "Identity Number Seperator"},
        {"name separator 0", [](auto& r) { r.NAMESEPER = "0"; }, "Name Seperator"},
    };
    for (const auto& c : cases) {
        HDHBT::Record r = validRow();
        c.change(r);
        EXPECT_NE(insert(r), 0) << c.what;
        EXPECT_NE(port_.lastMessage().text.find(c.told), std::string::npos) << c.what << ": " << port_.lastMessage().text;
        // Both tables must still be empty, so a refusal may not leave a part of the insert behind.
        EXPECT_EQ(rowsOf<HDATA01B>(), 0) << c.what;
        EXPECT_EQ(rowsOf<HDATA01F>(), 0) << c.what;
    }
    // The unchanged row goes in after the refusals, which shows that the changes caused them and
    // that they left nothing that blocks a good row.
    EXPECT_EQ(insert(validRow()), 0);
    EXPECT_EQ(rowsOf<HDATA01B>(), 1);
}

TEST_F(FlockBreedGeneral, UnusedPartsAreStoredWithoutALength)
{
    HDHBT::Record r = validRow();
    r.LGTHSEQNOH = 6;   // the flock sequence's position cleared, its length left
    r.LGTHIDNO = 9;
    ASSERT_EQ(insert(r), 0);
    auto stored = ctx().access<HDHBRB99>();
    // The first row in an empty table gets number 1.
    stored.rec().BRDNUMB = 1;
    ASSERT_EQ(stored->fetch(HDHBBZ::BRDNUMBK), 0);
    // Position 0 marks a part as unused, and its length is set to 0 on the way in: 6 and 9 become
    // 0, while the year sequence, in use at position 3, keeps its 4.
    EXPECT_EQ(stored.rec().LGTHSEQNOH, 0);
    EXPECT_EQ(stored.rec().LGTHIDNO, 0);
    EXPECT_EQ(stored.rec().LGTHSEQNO, 4);
}

TEST_F(FlockBreedGeneral, ARegisteredFlockGivesItsSocietyDetails)
{
    // Filled in except for the member number, so the first insert has exactly one reason to fail.
    HDHBT::Record r = validRow();
    r.REGSTATUS = "R";
    r.SOCNAME = "Merino Society";
    r.SOCEMAIL = "office@society.example";
    r.SOCSERVER = "society.example";
    r.SocPosAddr = "PO Box 1";
    EXPECT_NE(insert(r), 0);
    EXPECT_EQ(rowsOf<HDATA01B>(), 0);
    EXPECT_TRUE(port_.messages().empty());   // refused without a word, at the member number
    EXPECT_EQ(registeredFlockRefusal(r)->field.index, HDHBT::MEMNUMB.index);
    r.MEMNUMB = "12345";
    // A blank counts as not filled in, so the address is refused just as an empty one would be.
    r.SocPosAddr = " ";
    // The address is a memo and not an ordinary field. The refusal then has field index -1 and
    // names the memo instead, so code that places the cursor has to look at both.
    EXPECT_EQ(registeredFlockRefusal(r)->field.index, -1);
    EXPECT_EQ(registeredFlockRefusal(r)->memo.index, HDHBT::SocPosAddr.index);
    r.SocPosAddr = "PO Box 1";
    EXPECT_EQ(registeredFlockRefusal(r), std::nullopt);
    EXPECT_EQ(insert(r), 0);
    // A grade flock needs none of it.
    EXPECT_EQ(registeredFlockRefusal(validRow()), std::nullopt);
    EXPECT_TRUE(requiredWhileRegistered(HDHBT::SOCEMAIL));
    // The contact was never filled in above, and the registered row was still accepted.
    EXPECT_FALSE(requiredWhileRegistered(HDHBT::SOCCONTACT));
}

TEST(FlockBreedExamples, IdentityExampleAndItsLimits)
{
    HDHBT::Record r = validRow();
    // The function takes the row by reference and may clear parts of it, which is why the tests
    // start again from validRow() after a refusal.
    EXPECT_EQ(rebuildIdentityExample(r).example, "HHHH-yyyy-nnnn");

    // 4 + 4 + 5 + 2 separators: too long; the sequences are cleared.
    r.LGTHSEQNO = 5;
    auto rebuilt = rebuildIdentityExample(r);
    EXPECT_EQ(rebuilt.example, "");
    ASSERT_TRUE(rebuilt.refusal);
    EXPECT_EQ(rebuilt.refusal->message, kIdentityWidthText);
    EXPECT_EQ(rebuilt.refusal->field.index, HDHBT::LGTHHDM.index);
    // The refusal points at the mark's length, but what gets cleared is the sequence's position
    // and length. The mark keeps position 1 and length 4.
    EXPECT_EQ(std::tuple(r.IDNOSEQNO, r.LGTHSEQNO, r.IDNOHDM, r.LGTHHDM), std::tuple(0, 0, 1, 4));

    // Without a separator 4 + 4 + 4 + 2 fits, the unused length counted.
    r = validRow();
    // Code 5 joins the parts without a separator. The three parts take 12, and the flock
    // sequence's length of 2 is counted although its position is 0, giving 14, just within the
    // limit.
    r.IDNOSEPER = "5";
    r.LGTHSEQNOH = 2;
    EXPECT_EQ(rebuildIdentityExample(r).example, "HHHHyyyynnnn");
    // An accepted structure is not tidied up here; the unused length goes only when the row is
    // inserted.
    EXPECT_EQ(r.LGTHSEQNOH, 2);

    // Four parts with a separator: the flock sequence goes.
    r = validRow();
    // Four parts of 4 + 4 + 4 + 1 are too wide as well once separators are added, and position 1
    // is used twice, yet the number of parts is what gets reported.
    r.IDNOSEQNOH = 1, r.LGTHSEQNOH = 1;
    rebuilt = rebuildIdentityExample(r);
    ASSERT_TRUE(rebuilt.refusal);
    EXPECT_EQ(rebuilt.refusal->message, kThreePartsText);
    EXPECT_EQ(rebuilt.refusal->field.index, HDHBT::IDNOHDM.index);
    EXPECT_EQ(std::tuple(r.IDNOSEQNOH, r.LGTHSEQNOH), std::tuple(0, 0));

    // A separator code the list does not hold shows as a blank.
    r = validRow();
    r.IDNOSEPER = "8";
    // The example does not refuse an unknown separator. That is left to the insert, which turned
    // down code 7 above.
    EXPECT_EQ(rebuildIdentityExample(r).example, "HHHH yyyy nnnn");
}

TEST(FlockBreedExamples, NameExampleAndItsLimit)
{
    HDHBT::Record r = validRow();
    const std::string example = rebuildNameExample(r).example;
    EXPECT_EQ(example, std::string(25, 'P') + " " + std::string(25, 'F') + " nnnn bbbb");
    // 25 + 25 + 4 + 4 for the parts and 3 blanks between them.
    EXPECT_EQ(example.size(), 61u);

    r.NAMEIDNO = 5, r.LGTHIDNO = 4;   // 61 + 1 + 4 = 66
    const auto rebuilt = rebuildNameExample(r);
    ASSERT_TRUE(rebuilt.refusal);
    EXPECT_EQ(rebuilt.refusal->message, kNameWidthText);
    EXPECT_EQ(rebuilt.refusal->field.index, HDHBT::LGTHPRESUF.index);
    // Here the lengths of the number, the ram code and the own code are cleared, but the own code
    // keeps its position 5. The identity example clears position and length together.
    EXPECT_EQ(std::tuple(r.LGTHSEQNUMB, r.LGTHBULL, r.LGTHIDNO, r.NAMEIDNO), std::tuple(0, 0, 0, 5));
}

TEST_F(FlockBreedGeneral, TheBreedOfANewRow)
{
    for (const char* code : {"000", "UNK"}) {
        HDHBT::Record r;
        primeFlockBreed(r, 1);
        r.BRDCODE = code;
        // Both codes are refused as a breed whatever the flock already holds, as flock 1 has no
        // breed row at this point.
        EXPECT_EQ(acceptNewBreed(ctx(), r, "000"), kBreedNotAllowedText) << code;
    }
    addFlockBreed(7, 1, "MER");
    HDHBT::Record r;
    primeFlockBreed(r, 1);
    r.BRDCODE = "MER";
    EXPECT_EQ(acceptNewBreed(ctx(), r, "021"), kBreedInFlockText);
    // The refusal also empties the breed in the record, so the code has to be set again before the
    // next attempt.
    EXPECT_EQ(r.BRDCODE, "");

    // Another flock may keep it: the breed's defaults are applied.
    addFlock(2, "Second Flock");
    primeFlockBreed(r, 2);
    r.BRDCODE = "MER";
    EXPECT_EQ(acceptNewBreed(ctx(), r, "021"), std::nullopt);
    EXPECT_EQ(r.AVGGESTATION, 146);
    // The lookup ignores case: "mer" finds MER. A code that does not exist gives an empty result
    // and no halt.
    EXPECT_EQ(findBreed(ctx(), "mer")->species, "021");
    EXPECT_EQ(findBreed(ctx(), "XYZ"), std::nullopt);
    EXPECT_FALSE(mayInsertFlockBreed(0));
}

TEST_F(FlockBreedGeneral, NewRowsAreNumberedOneAfterTheHighest)
{
    // The gap below 41 is not filled: the next row gets 41 + 1 = 42.
    addFlockBreed(41, 1, "MER");
    HDHBT::Record r = validRow();
    r.BRDCODE = "BAG";
    ASSERT_EQ(insert(r), 0);
    // After the insert the context's buffer still holds the new row, so its number can be read
    // without a fetch.
    EXPECT_EQ(ctx().access<HDATA01B>().rec().BRDNUMB, 42u);
    // The duplicate flock and breed is the unique key's to refuse.
    EXPECT_NE(insert(r), 0);
    EXPECT_EQ(rowsOf<HDATA01B>(), 2);
}

// Adds the breed row that the delete guard is asked about, flock 1 with MER.
class FlockBreedGuard : public FlockBreedGeneral {
protected:
    void SetUp() override
    {
        FlockBreedGeneral::SetUp();
        addFlockBreed(11, 1, "MER");
    }
    ReferenceResult check() { return ChkFlockBreedRefInt(ctx(), 1, "MER"); }
    // Compares the whole warning, so the table name passed in proves which reference was found,
    // not merely that there was one.
    void expectTold(const std::string& table)
    {
        EXPECT_EQ(port_.lastMessage().text, "The Flock/Breed is Referenced in the " + table +
                                                " table...\rThe record cannot be deleted while this reference exist.");
        EXPECT_EQ(port_.lastMessage().caption, "Warning");
    }
};

TEST_F(FlockBreedGuard, FindsEachKindOfReferenceInItsOrder)
{
    // Rows of another flock or breed do not count.
    addSheep(1, 1, "DOP", "ZA1");
    // Sheep 1 shares only the flock and sheep 2 only the breed. A reference has to match on both,
    // so the row is free and nothing is shown.
    addSheep(2, 2, "MER", "ZA2");
    EXPECT_EQ(check(), ReferenceResult::Free);
    EXPECT_TRUE(port_.messages().empty());

    // Each kind added finds itself, ahead of those added before it.
    auto snapshot = ctx().access<HDATA03A>();
    // The kinds are added from the last one checked to the first. The check stops at the first
    // reference it finds, so each addition changes the table named in the message, while the
    // earlier rows stay in place.
    snapshot->clear();
    snapshot.rec().COMPNUMB = 1;
    snapshot.rec().HRDNUMB = 1;
    snapshot.rec().BRDCODE = "MER";
    ASSERT_EQ(snapshot->insert(), 0);
    EXPECT_EQ(check(), ReferenceResult::Referenced);
    expectTold("Composition");

    auto analysis = ctx().access<HDATA02A>();
    analysis->clear();
    analysis.rec().FERTNUMB = 1;
    analysis.rec().HRDNUMB = 1;
    analysis.rec().BRDCODE = "MER";
    ASSERT_EQ(analysis->insert(), 0);
    EXPECT_EQ(check(), ReferenceResult::Referenced);
    expectTold("Fertility Analysis");

    // A lambing holds two flocks, its own and the one the lambs belong to. They are set separately
    // so that a match on the lambs' flock alone can be tested.
    const auto lambing = [&](std::uint32_t number, std::uint16_t flock, std::uint16_t lambFlock, const char* breed) {
        auto l = ctx().access<ADREP01A>();
        l->clear();
        l.rec().BNOTNUMB = number;
        l.rec().HRDNUMB = flock;
        l.rec().PROGHRDNUMB = lambFlock;
        l.rec().BRDCODE = breed;
        ASSERT_EQ(l->insert(), 0);
    };
    // Lambs born into the flock: not only the first of them is looked at.
    lambing(1, 2, 1, "DOP");
    // Both lambings are in flock 2 with lambs in flock 1, and the first is DOP. A check that
    // stopped at the first row for flock 1 would miss this MER one.
    lambing(2, 2, 1, "MER");
    EXPECT_EQ(check(), ReferenceResult::Referenced);
    expectTold("Lambing");

    // Unlike the two sheep at the start, this one matches flock and breed together, and it is
    // reported ahead of the lambing.
    addSheep(3, 1, "MER", "ZA3");
    EXPECT_EQ(check(), ReferenceResult::Referenced);
    expectTold("Master Animal");
}

TEST_F(FlockBreedGuard, ADeleteTheMarksHoldBackLeavesEverything)
{
    auto mark = ctx().access<HDATA01D>();
    mark->clear();
    // The mark belongs to breed row 11, the row about to be deleted.
    mark.rec() = {1, 11, "AB", Date::fromYmd(2020, 1, 1), Date()};
    ASSERT_EQ(mark->insert(), 0);
    const FormMember member = flockBreedMember();
    auto row = ctx().access<HDATA01B>();
    row.rec().BRDNUMB = 11;
    // The delete is given a row id, so the row has to be fetched first to make it the current one.
    ASSERT_EQ(row->fetch(HDHBT::BRDNUMBK), 0);
    // The answer is set before the delete asks for confirmation. With Yes given, the Cancelled
    // result comes from the mark and not from the user.
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteRecord(ctx(), member, allowed(member), row->currentRowid()), Response::Cancelled);
    EXPECT_EQ(rowsOf<HDATA01B>(), 1);
    // Row and mark are both counted, because a delete that stopped halfway could have removed one
    // of them.
    EXPECT_EQ(rowsOf<HDATA01D>(), 1);
}

}  // namespace
}  // namespace vlk::test
