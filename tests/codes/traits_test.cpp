// The trait lists' rules on a real data set: the reference checks over the
// animals' values, the delete path with its two questions, the trait number
// as stored and the refused breed "000".
#include "codes/traits.h"

#include "common/flockfixture.h"
#include "dictionary/generated/ADGEN01B.h"
#include "dictionary/generated/ADGEN02B.h"
#include "dictionary/generated/ADGEN03B.h"
#include "dictionary/generated/ADGEN04B.h"
#include "dictionary/generated/GDATA00A.h"
#include "dictionary/generated/GDATA04A.h"
#include "dictionary/generated/GDATA04B.h"
#include "dictionary/generated/GDATA04C.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "support/answeredthen.h"
#include "support/refusedwrite.h"

using namespace vlk;
using namespace vlk::codes;
using namespace vlk::dict;

namespace {

// The texts the program shows, word for word.
const std::string kBreedZeroRefused = "The Breed Code \"000\" is not allowed";

// The ending that the reference warnings of all the lists share; a test puts the sentence of its
// own table in front.
const std::string kTail = "...\rThe record cannot be deleted while this reference exist.";

// Writes traits and animals' values directly into their tables, so a test can hold rows that the
// forms would refuse or change, such as a value whose animal does not exist.
class Traits : public test::FlockTest {
protected:
    // Works for each table of values that has ANIMNUMB and TRAITNUMB. The trait here is a 16-bit
    // number, while the RSA list keeps it as text of eight digits, so trait "00000012" is matched
    // by the value 12.
    template <class Values>
    void addValue(std::uint32_t animal, std::uint16_t trait)
    {
        auto v = ctx().access<Values>();
        v->clear();
        v.rec().ANIMNUMB = animal;
        v.rec().TRAITNUMB = trait;
        ASSERT_EQ(v->insert(), 0);
    }
    // Goes past the form, so the number is stored exactly as given and the caller passes all eight
    // digits. The returned row id is what deleteTrait takes.
    std::int64_t addRsaTrait(const std::string& breed, const std::string& number, std::uint16_t seq)
    {
        auto t = ctx().access<GDATA04B>();
        t->clear();
        t.rec().BRDCODE = breed;
        t.rec().TRAITNUMB = number;
        t.rec().TRAITSEQNO = seq;
        t.rec().TRAITGENDER = "B";
        EXPECT_EQ(t->insert(), 0);
        return t->currentRowid();
    }
    // Counts the whole table across all breeds, not the traits of one breed.
    std::int64_t count(const TableDecl& decl) { return ctx().manager(decl).recordCount(); }
    void addDataSetsUpTo(std::int64_t sets)
    {
        auto d = ctx().access<GDATA00A>();
        // Adds just as many data sets as are lacking: with one present, a call for 2 adds number
        // 90 and stops. With enough present it adds none.
        for (std::uint16_t n = 90; d->recordCount() < sets; ++n) {
            d->clear();
            d.rec().DSNUMBER = n;
            d.rec().DSNAME = "Flock " + std::to_string(n);
            d.rec().DSDIRECTORY = (dir_.path() / d.rec().DSNAME).string();
            // A refused insert would leave the count where it is and the loop without an end; the
            // assertion returns from the helper instead.
            ASSERT_EQ(d->insert(), 0);
        }
    }
};

TEST_F(Traits, RsaCheckCountsOnlyValuesOfAnimalsOfTheTraitsBreed)
{
    addAnimal(1, "ALP-1", "002", Date::fromYmd(2020, 5, 10), "ALP");
    addAnimal(2, "AFO-1", "001", Date::fromYmd(2020, 5, 10), "AFO");
    const std::string male = "The RSA BLUP Trait is Referenced in the Male RSA Breeding Value table" + kTail;
    const std::string female = "The RSA BLUP Trait is Referenced in the Female RSA Breeding Value table" + kTail;

    // Another breed's animals and a value whose animal is gone refer to nothing.
    addValue<ADGEN03B>(2, 12);
    addValue<ADGEN02B>(2, 12);
    // There is no animal 77. The check finds a value's breed through its animal, so this value has
    // no breed and cannot hold any trait.
    addValue<ADGEN03B>(77, 12);
    EXPECT_EQ(ChkRSABlupTraitRefInt(ctx(), "ALP", 12), ReferenceResult::Free);
    EXPECT_TRUE(port_.messages().empty());

    // A female value of the breed, and no male one: the female message.
    addValue<ADGEN02B>(1, 12);
    EXPECT_EQ(ChkRSABlupTraitRefInt(ctx(), "ALP", 12), ReferenceResult::Referenced);
    EXPECT_EQ(port_.lastMessage().text, female);
    EXPECT_EQ(port_.lastMessage().caption, "Warning");
    EXPECT_EQ(port_.lastMessage().icon, Icon::Exclamation);

    // The male values are searched first, and only the first reference is told.
    addValue<ADGEN03B>(1, 12);
    // Empties the messages, so the single one counted below proves that the search stops at the
    // first table with a reference, although both now hold one.
    port_.clear();
    EXPECT_EQ(ChkRSABlupTraitRefInt(ctx(), "ALP", 12), ReferenceResult::Referenced);
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.lastMessage().text, male);
    // The same trait number under the other breed: here the values of animal 2 count, which were
    // no reference for ALP above.
    EXPECT_EQ(ChkRSABlupTraitRefInt(ctx(), "AFO", 12), ReferenceResult::Referenced);
}

TEST_F(Traits, ATraitNumberNoValueCanCarryIsNotReadAsAWrappedOne)
{
    addAnimal(1, "ALP-1", "002", Date::fromYmd(2020, 5, 10), "ALP");
    // 20000001 does not fit the values' trait number; wrapped it would be 11393.
    addValue<ADGEN03B>(1, static_cast<std::uint16_t>(20000001 % 65536));
    EXPECT_EQ(ChkRSABlupTraitRefInt(ctx(), "ALP", 20000001), ReferenceResult::Free);
    EXPECT_EQ(ChkMACEBlupTraitRefInt(ctx(), "ALP", 20000001), ReferenceResult::Free);
    // The same number once more by way of the delete, which turns the stored text into a number
    // itself. The row must go, since no value can refer to it.
    const std::int64_t trait = addRsaTrait("ALP", "20000001", 1);
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteTrait(ctx(), users(), TraitKind::Rsa, trait), Response::Completed);
    EXPECT_EQ(count(GDATA04B::decl()), 0);
}

TEST_F(Traits, MaceAndLinearChecks)
{
    addAnimal(1, "ALP-1", "002", Date::fromYmd(2020, 5, 10), "ALP");
    addAnimal(2, "AFO-1", "001", Date::fromYmd(2020, 5, 10), "AFO");
    // The animal is of breed AFO, so the value does not count for ALP, although the trait number
    // is the same.
    addValue<ADGEN04B>(2, 5);
    EXPECT_EQ(ChkMACEBlupTraitRefInt(ctx(), "ALP", 5), ReferenceResult::Free);
    addValue<ADGEN04B>(1, 5);
    EXPECT_EQ(ChkMACEBlupTraitRefInt(ctx(), "ALP", 5), ReferenceResult::Referenced);
    EXPECT_EQ(port_.lastMessage().text,
              "The MACE BLUP Trait is Referenced in the Male MACE Breeding Value table" + kTail);

    // A classification score refers to its trait whatever the animal.
    EXPECT_EQ(ChkLinearClassTraitRefInt(ctx(), "10000001"), ReferenceResult::Free);
    auto score = ctx().access<ADGEN01B>();
    score->clear();
    score.rec().CLASSNUMB = 4;
    score.rec().TRAITNUMB = "10000001";
    ASSERT_EQ(score->insert(), 0);
    EXPECT_EQ(ChkLinearClassTraitRefInt(ctx(), "10000002"), ReferenceResult::Free);
    EXPECT_EQ(ChkLinearClassTraitRefInt(ctx(), "10000001"), ReferenceResult::Referenced);
    EXPECT_EQ(port_.lastMessage().text, "The Trait is Referenced in the Linear Classification table" + kTail);
}

TEST_F(Traits, DeleteAsksTheDataSetQuestionAndKeepsAReferencedTrait)
{
    addAnimal(1, "ALP-1", "002", Date::fromYmd(2020, 5, 10), "ALP");
    const std::int64_t used = addRsaTrait("ALP", "00000012", 1);
    const std::int64_t free = addRsaTrait("ALP", "00000013", 2);
    addValue<ADGEN03B>(1, 12);

    // Referenced: the warning only, no question, the row stays.
    EXPECT_EQ(deleteTrait(ctx(), users(), TraitKind::Rsa, used), Response::Cancelled);
    // No answer was queued and one message was shown, so the references are read before the user
    // is asked anything.
    EXPECT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(count(GDATA04B::decl()), 2);

    // One data set: the short question; No keeps the row.
    port_.clear();
    port_.answer(Button::No);
    EXPECT_EQ(deleteTrait(ctx(), users(), TraitKind::Rsa, free), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, "Are you sure you want to delete the highlighted record?");
    EXPECT_EQ(port_.lastMessage().caption, "Confirm Delete...");
    // No is the button preselected, so a hasty Enter keeps the record.
    EXPECT_EQ(port_.lastMessage().defaultButton, Button::No);
    EXPECT_EQ(count(GDATA04B::decl()), 2);

    // Several: each list's own warning about the other data sets.
    addDataSetsUpTo(2);
    struct Case {
        TraitKind kind;
        const char* thing;
    };
    for (const Case c : {Case{TraitKind::Rsa, "Breeding Value Trait"}, Case{TraitKind::Mace, "Breeding Value Trait"},
                         Case{TraitKind::Linear, "Linear Trait"}}) {
        // Asks for the text alone, so nothing is deleted and no answer is needed. RSA and MACE
        // share their wording, and the linear list has its own.
        EXPECT_EQ(deleteQuestion(ctx(), traitMember(c.kind)),
                  std::string("Did you make sure that the ") + c.thing +
                      " is NOT\rReferenced in one of the other Data Sets...?\r\rAre you sure you want to delete "
                      "the highlighted record?");
    }
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteTrait(ctx(), users(), TraitKind::Rsa, free), Response::Completed);
    // The row left is the referenced trait from the start of the test.
    EXPECT_EQ(count(GDATA04B::decl()), 1);
}

TEST_F(Traits, TheLinearDeleteIsRefusedByAnyScore)
{
    auto t = ctx().access<GDATA04A>();
    t->clear();
    t.rec().BRDCODE = "ALP";
    t.rec().TRAITNUMB = "10000001";
    t.rec().TRAITSEQNO = 1;
    ASSERT_EQ(t->insert(), 0);
    const std::int64_t trait = t->currentRowid();
    auto score = ctx().access<ADGEN01B>();
    // The score is stored with a class number and the trait alone; no animal is added, and the
    // trait is still held, since breed plays no part in this check.
    score->clear();
    score.rec().CLASSNUMB = 9;
    score.rec().TRAITNUMB = "10000001";
    ASSERT_EQ(score->insert(), 0);
    EXPECT_EQ(deleteTrait(ctx(), users(), TraitKind::Linear, trait), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, "The Trait is Referenced in the Linear Classification table" + kTail);
    EXPECT_EQ(count(GDATA04A::decl()), 1);
}

TEST_F(Traits, TraitNumbersAreStoredAsEightDigits)
{
    // Shorter numbers are filled with zeros in front: "12" gives "00000012". Nine digits pass when
    // the first is a zero that can be dropped, so "012345678" gives "12345678" while "123456789"
    // has no stored form. Blank, letters and a sign are refused.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"12", "00000012"}, {"00000012", "00000012"}, {"012345678", "12345678"}, {"99999999", "99999999"},
        {"123456789", std::nullopt}, {"", std::nullopt}, {"12a", std::nullopt}, {"-3", std::nullopt},
    };
    for (const auto& [typed, stored] : cases) EXPECT_EQ(storedTraitNumber(typed), stored) << typed;

    // What the form writes: the number as typed becomes eight digits, on
    // insert and on change; a write the data set refuses keeps it as typed.
    const FormMember member = traitMember(TraitKind::Rsa);
    auto t = ctx().access<GDATA04B>();
    t->clear();
    t.rec().BRDCODE = "ALP";
    t.rec().TRAITNUMB = "7";
    t.rec().TRAITSEQNO = 1;
    t.rec().TRAITGENDER = "M";
    test::refuseMemberThenRetry(ctx(), port_, member);
    RecordPtr asRead = makeRecord(GDATA04B::decl());
    // Read from the table again, so the eight digits checked next are the stored ones and not
    // those left in the record by the form.
    ASSERT_EQ(t->fetchRowid(t->currentRowid()), 0);
    EXPECT_EQ(t.rec().TRAITNUMB, "00000007");
    // The copy must be made before the record is edited: it stands for the row as the user read
    // it, and passing it along is what makes the next write a change and not an insert.
    GDATA04B::decl().copyRecord(asRead.get(), t->record());
    t.rec().TRAITNUMB = "8";
    test::refuseMemberThenRetry(ctx(), port_, member, asRead.get());
    // The record still holds the changed row, so it is cleared first; the fetch then has to find
    // "00000008" in the table by its key.
    t->clear();
    t.rec().TRAITNUMB = "00000008";
    EXPECT_EQ(t->fetch(GDRBT::TRAITNUMBK), 0);
}

TEST_F(Traits, BreedZeroIsRefusedHoweverTyped)
{
    // One, two or three zeros all mean the refused breed. A blank field, another digit, or a zero
    // followed by a letter passes.
    for (const char* typed : {"0", "00", "000"}) EXPECT_EQ(breedCodeRefusal(typed), kBreedZeroRefused);
    for (const char* typed : {"", "7", "ALP", "0A"}) EXPECT_EQ(breedCodeRefusal(typed), std::nullopt) << typed;
}

// A value another station stores for the trait while the question is open
// keeps the trait: the values are read again inside the delete's scope.
TEST_F(Traits, AValueStoredWhileTheQuestionIsOpenKeepsTheTrait)
{
    addAnimal(1, "ALP-1", "002", Date::fromYmd(2020, 5, 10), "ALP");
    const std::int64_t rsa = addRsaTrait("ALP", "00000012", 1);
    auto mace = ctx().access<GDATA04C>();
    mace->clear();
    mace.rec().BRDCODE = "ALP";
    // The MACE list keeps its trait as a number, so the value stored later is compared with 7
    // directly and not with eight digits.
    mace.rec().TRAITNUMB = 7;
    mace.rec().TRAITSEQNO = 1;
    ASSERT_EQ(mace->insert(), 0);
    const std::int64_t maceRow = mace->currentRowid();

    struct Case {
        TraitKind kind;
        std::int64_t rowid;
        // What the other station does, run once the question has been answered. It works on the
        // fixture by reference, so it must run while the test is still active.
        std::function<void()> meanwhile;
        std::string message;
    };
    const std::vector<Case> cases = {
        {TraitKind::Rsa, rsa, [&] { addValue<ADGEN02B>(1, 12); },
         "The RSA BLUP Trait is Referenced in the Female RSA Breeding Value table" + kTail},
        {TraitKind::Mace, maceRow, [&] { addValue<ADGEN04B>(1, 7); },
         "The MACE BLUP Trait is Referenced in the Male MACE Breeding Value table" + kTail},
    };
    for (const Case& c : cases) {
        // A fresh port for each case: it answers Yes and then runs the given step, which places
        // the new value between the first check and the delete.
        test::AnsweredThen asking;
        asking.answer(Button::Yes);
        asking.then = c.meanwhile;
        ctx().errors().setPort(asking);
        EXPECT_EQ(deleteTrait(ctx(), users(), c.kind, c.rowid), Response::Cancelled) << c.message;
        // The fixture's port is put back before the loop body ends, because `asking` is destroyed
        // there and the error handler must not go on using it.
        ctx().errors().setPort(port_);
        // The port empties the step when it runs, so this shows that the value really was stored
        // and the refusal is not owed to something else.
        EXPECT_FALSE(asking.then);
        EXPECT_EQ(asking.lastMessage().text, c.message);
        // The warning is shown with no transaction open, so other stations are not held up while
        // the user reads it.
        EXPECT_EQ(asking.lastMessage().openTransactions, 0);
        // The trait can still be read by its row id, so the delete that had been confirmed left
        // nothing removed.
        EXPECT_EQ(ctx().manager(c.kind == TraitKind::Rsa ? GDATA04B::decl() : GDATA04C::decl()).fetchRowid(c.rowid), 0);
    }
}

}  // namespace
