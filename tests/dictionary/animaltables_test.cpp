// The engine on the animal master, pedigree and system-code tables.
#include <limits>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/GDATA02A.h"
#include "enginetest.h"
#include "runtime/relationmanager.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;

class AnimalTablesTest : public EngineTest {
protected:
    // Adds an animal; returns the insert's result.
    int addAnimal(std::uint32_t number, std::uint16_t flock, const std::string& iden)
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        a.rec().HRDNUMB = flock;
        a.rec().IDENNUMB = iden;
        a.rec().STRUCTIDNO = "F";
        return a->insert();
    }
    // The clear keeps fields of an earlier pedigree out of the new row. The row can afterwards be
    // read through ADATA01B or through its alias ZADATA01BA.
    int addPedigree(std::uint32_t animal, std::uint32_t sire, std::uint32_t dam = 0)
    {
        auto p = ctx().access<ADATA01B>();
        p->clear();
        p.rec().ANIMNUMB = animal;
        p.rec().SIRENUMB = sire;
        p.rec().GDAMNUMB = dam;
        return p->insert();
    }
    // Fills the same buffer that a test's own ADATA01A handle shows, so values can be read there
    // after the call. A missing number gives NoRecord.
    int fetchAnimal(std::uint32_t number)
    {
        auto a = ctx().access<ADATA01A>();
        a.rec().ANIMNUMB = number;
        return a->fetch(ADAMD::ANIMNUMBK);
    }
};

TEST_F(AnimalTablesTest, ListChecksWithTheirMessages)
{
    auto a = ctx().access<ADATA01A>();
    // Field numbers passed to validateField() start at 1, the declared index at 0.
    const int structField = ADAMD::STRUCTIDNO.index + 1;
    struct Case {
        const char* value;
        int level;
    };
    // The list compares with case and has no blank entry, so "s" and the empty text fail just as
    // "X" does.
    for (const Case& c : {Case{"S", 0}, Case{"F", 0}, Case{"", 5}, Case{"s", 5}, Case{"X", 5}}) {
        a.rec().STRUCTIDNO = c.value;
        EXPECT_EQ(a->validateField(structField, false), c.level) << "'" << c.value << "'";
    }
    EXPECT_TRUE(port_.messages().empty());   // silent checks show nothing

    a.rec().STRUCTIDNO = " ";
    EXPECT_EQ(a->validateField(structField, true), 5);
    const auto m = port_.lastMessage();
    EXPECT_EQ(m.caption, "Value Error");
    EXPECT_EQ(m.text, "The value of Structured Identity Number flag must be in the list : 'Structured','Free Format'.");

    // validateRecord() looks at the whole record, so the blank flag left from the step above would
    // fail it before the udder fields mattered.
    a.rec().STRUCTIDNO = "S";
    for (const char* v : {"A", "D", "N"}) {
        a.rec().RFQSTATUS = v;
        a.rec().LFQSTATUS = v;
        EXPECT_EQ(a->validateRecord(false), 0) << v;
    }
    // RFQSTATUS still holds the valid "N" from the loop, so the message has to name the left side.
    a.rec().LFQSTATUS = "Q";
    EXPECT_EQ(a->validateRecord(true), 5);
    EXPECT_EQ(port_.lastMessage().text,
              "The value of Animal's Udder Status {Left} must be in the list : 'Active','Dead','Not Applicable'.");
}

TEST_F(AnimalTablesTest, DuplicateIdentityInOneFlockIsRefused)
{
    ASSERT_EQ(addAnimal(1, 10, "ZA123"), 0);
    EXPECT_EQ(addAnimal(2, 11, "ZA123"), 0);   // the same identity in another flock
    // Key texts compare without case: "za123" in flock 10 meets the stored "ZA123", although the
    // number 3 is new.
    EXPECT_EQ(addAnimal(3, 10, "za123"), ErrorCode::DuplicateKey);
    auto m = port_.lastMessage();
    EXPECT_EQ(m.caption, "Duplicate Key Error");
    EXPECT_EQ(m.text, "Adding this record creates a duplicate entry for the key: FlkNumb + IdenNumb");
    // Flock 12 and its identity are unused, so only the number can collide and the message must
    // name that key.
    EXPECT_EQ(addAnimal(1, 12, "OTHER"), ErrorCode::DuplicateKey);
    EXPECT_EQ(port_.lastMessage().text, "Adding this record creates a duplicate entry for the key: AnimNumb");
    // Animals 1 and 2 remain; neither refused insert left a row.
    EXPECT_EQ(count("ADATA01A"), 2);

    // Other numbers admit duplicates; a silent insert shows nothing.
    port_.clear();
    auto a = ctx().access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = 4;
    a.rec().HRDNUMB = 10;
    a.rec().IDENNUMB = "ZA123";
    // tryInsert() returns the same code as insert() but leaves the reporting to its caller.
    EXPECT_EQ(a->tryInsert(), ErrorCode::DuplicateKey);
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(AnimalTablesTest, AnAliasInsertNamesItsOwnKeyPrefix)
{
    ASSERT_EQ(addAnimal(1, 10, "A"), 0);
    ASSERT_EQ(addPedigree(1, 0), 0);
    // The alias has its own buffer over the same stored rows, so the pedigree added through
    // ADATA01B makes this insert a duplicate. The message takes the alias's prefix, ADPSIRE.
    auto p = ctx().access<ZADATA01BA>();
    p->clear();
    p.rec().ANIMNUMB = 1;
    EXPECT_EQ(p->insert(), ErrorCode::DuplicateKey);
    EXPECT_EQ(port_.lastMessage().text, "Adding this record creates a duplicate entry for the key: ADPSIRE:AnimNumbK");
}

// The same delete is tried twice, with the pedigree present and after it is removed, so the
// pedigree alone accounts for the refusal.
TEST_F(AnimalTablesTest, DeleteRefusedWhileAPedigreeRefersToTheAnimal)
{
    ASSERT_EQ(addAnimal(1, 10, "A"), 0);
    ASSERT_EQ(addPedigree(1, 0), 0);
    ASSERT_EQ(fetchAnimal(1), 0);
    EXPECT_EQ(ctx().relate<ADATA01A>().remove(), ErrorCode::Restricted);
    const auto m = port_.lastMessage();
    EXPECT_EQ(m.caption, "Referential Integrity Delete Error");
    EXPECT_EQ(m.text, "This record is referenced from the file ADATA01B. This record cannot be deleted while these "
                      "references exist.");
    // Both rows must survive: a refusal may take neither the animal nor the record that refers to
    // it.
    EXPECT_EQ(count("ADATA01A"), 1);
    EXPECT_EQ(count("ADATA01B"), 1);

    auto p = ctx().access<ADATA01B>();
    // The pedigree is fetched before its removal, since remove() works on the current record.
    p.rec().ANIMNUMB = 1;
    ASSERT_EQ(p->fetch(ADPED::ANIMNUMBK), 0);
    ASSERT_EQ(p->remove(), 0);
    ASSERT_EQ(fetchAnimal(1), 0);
    EXPECT_EQ(ctx().relate<ADATA01A>().remove(), 0);
    EXPECT_EQ(count("ADATA01A"), 0);
}

TEST_F(AnimalTablesTest, ConfirmedDeleteAsksFirst)
{
    ASSERT_EQ(addAnimal(1, 10, "A"), 0);
    ASSERT_EQ(fetchAnimal(1), 0);
    // The answer has to be waiting before the call, because the question is asked and answered
    // inside remove().
    port_.answer(Button::No);
    EXPECT_EQ(ctx().relate<ADATA01A>().remove(true), ErrorCode::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, "Are you sure you want to delete the highlighted record?");
    EXPECT_EQ(count("ADATA01A"), 1);
    // The cancelled delete left the animal current, so the second try needs no fetch.
    port_.answer(Button::Yes);
    EXPECT_EQ(ctx().relate<ADATA01A>().remove(true), 0);
    EXPECT_EQ(count("ADATA01A"), 0);
}

TEST_F(AnimalTablesTest, ChangingTheInternalNumberCascadesToThePedigree)
{
    ASSERT_EQ(addAnimal(1, 10, "A"), 0);
    ASSERT_EQ(addPedigree(1, 0), 0);
    ASSERT_EQ(fetchAnimal(1), 0);
    // The fetch supplied the old number, 1, and the buffer now holds 77. The update carries that
    // change into the pedigree.
    ctx().access<ADATA01A>().rec().ANIMNUMB = 77;
    ASSERT_EQ(ctx().relate<ADATA01A>().update(), 0);
    auto p = ctx().access<ADATA01B>();
    p.rec().ANIMNUMB = 77;
    EXPECT_EQ(p->fetch(ADPED::ANIMNUMBK), 0);
    // The old number finds nothing, so the pedigree row was moved to 77 and not copied.
    p.rec().ANIMNUMB = 1;
    EXPECT_EQ(p->fetch(ADPED::ANIMNUMBK), ErrorCode::NoRecord);
}

TEST_F(AnimalTablesTest, AnAliasRelationAppliesOnlyThroughTheAlias)
{
    // Animal 2 is the sire recorded in animal 1's pedigree.
    ASSERT_EQ(addAnimal(1, 10, "LAMB"), 0);
    ASSERT_EQ(addAnimal(2, 10, "RAM"), 0);
    ASSERT_EQ(addPedigree(1, 2), 0);

    auto sire = ctx().access<ZADATA01BA>();
    sire.rec().ANIMNUMB = 1;
    ASSERT_EQ(sire->fetch(ADPSIRE::ANIMNUMBK), 0);
    // Through this alias the sire number ties the pedigree to a master record. Animal 2 exists, so
    // the pedigree of animal 1 cannot be deleted this way.
    EXPECT_EQ(ctx().relate<ZADATA01BA>().remove(), ErrorCode::Restricted);
    EXPECT_EQ(port_.lastMessage().text, "This record is referenced from the file ADATA01A. This record cannot be "
                                        "deleted while these references exist.");
    EXPECT_EQ(count("ADATA01B"), 1);

    // Through the sire alias a changed sire number is carried into that
    // animal's master record.
    sire.rec().SIRENUMB = 20;
    ASSERT_EQ(ctx().relate<ZADATA01BA>().update(), 0);
    // The master record followed from 2 to 20: it is found under the new number and no longer
    // under the old one.
    EXPECT_EQ(fetchAnimal(20), 0);
    EXPECT_EQ(fetchAnimal(2), ErrorCode::NoRecord);

    // The pedigree table itself has no relations: its delete is plain.
    auto p = ctx().access<ADATA01B>();
    p.rec().ANIMNUMB = 1;
    ASSERT_EQ(p->fetch(ADPED::ANIMNUMBK), 0);
    // The same pedigree row that the alias refused to delete goes at once, although its animal and
    // its sire are both still stored.
    EXPECT_EQ(ctx().relate<ADATA01B>().remove(), 0);
    EXPECT_EQ(count("ADATA01B"), 0);
}

TEST_F(AnimalTablesTest, SystemCodeAliasesGuardTheCodedFields)
{
    auto code = ctx().access<GDATA02A>();
    code->clear();
    code.rec().SCNUMBER = 5;
    code.rec().CATEGORY = "GENC";
    code.rec().BRDCODE = "000";
    code.rec().SYSCODE = "001";
    ASSERT_EQ(code->insert(), 0);
    // The insert leaves the record in the buffer, so the second code takes over "000" and "001"
    // and differs in number and category only.
    code.rec().SCNUMBER = 6;
    code.rec().CATEGORY = "TRTG";
    ASSERT_EQ(code->insert(), 0);
    ASSERT_EQ(addAnimal(1, 10, "A"), 0);
    auto a = ctx().access<ADATA01A>();
    // addAnimal() filled the buffer that this handle shows, so the new animal is already current
    // and can be updated directly.
    a.rec().GENDER = 5;
    ASSERT_EQ(a->update(), 0);

    auto gender = ctx().access<GDSCDE01>();
    gender.rec().SCNUMBER = 5;
    ASSERT_EQ(gender->fetch(GDSCDA::SCNUMBERK), 0);
    // Animal 1 carries 5 as its gender, which is the reference that blocks the delete. Both codes
    // must still be there.
    EXPECT_EQ(ctx().relate<GDSCDE01>().remove(), ErrorCode::Restricted);
    EXPECT_EQ(count("prg.GDATA02A"), 2);

    // Renumbering the code through the alias carries the number into the animal.
    gender.rec().SCNUMBER = 50;
    ASSERT_EQ(ctx().relate<GDSCDE01>().update(), 0);
    ASSERT_EQ(fetchAnimal(1), 0);
    // fetchAnimal() has just read the stored row into this buffer, so 50 is what the update wrote
    // and not a leftover.
    EXPECT_EQ(a.rec().GENDER, 50);

    // The general lookup buffer has no relations.
    auto any = ctx().access<GDSCDE99>();
    any.rec().SCNUMBER = 6;
    ASSERT_EQ(any->fetch(GDSCDZ::SCNUMBERK), 0);
    EXPECT_EQ(ctx().relate<GDSCDE99>().remove(), 0);
    EXPECT_EQ(count("prg.GDATA02A"), 1);
}

// A lookup reads the parent table while a form may have that table open. The test proves that the
// parent's buffer, unsaved edits and walk position come through unchanged.
TEST_F(AnimalTablesTest, ExistsCheckLeavesTheOtherBufferAsItWas)
{
    ASSERT_EQ(addAnimal(1, 10, "FIRST"), 0);
    ASSERT_EQ(addAnimal(2, 10, "SECOND"), 0);
    auto a = ctx().access<ADATA01A>();
    a->setOrder(ADAMD::ANIMNUMBK);
    ASSERT_EQ(a->next(), 0);   // animal 1, with a walk position after it
    // This edit exists in the buffer alone. If the check fetched into it and did not restore it,
    // the text would be lost.
    a.rec().NAME = "edited, not saved";

    auto p = ctx().access<ADATA01B>();
    const int field = ADPED::ANIMNUMB.index + 1;
    // One number that exists and one that does not, because a found and a failed lookup could each
    // disturb the buffer in its own way.
    for (std::uint32_t animal : {2u, 99u}) {
        p.rec().ANIMNUMB = animal;
        EXPECT_EQ(p->validateField(field, false), animal == 2 ? 0 : 5);
        EXPECT_EQ(a.rec().ANIMNUMB, 1u);
        EXPECT_EQ(a.rec().NAME, "edited, not saved");
    }
    // Animal 2 comes next, so the lookups of 2 and 99 neither advanced nor restarted the walk.
    ASSERT_EQ(a->next(), 0);   // the walk goes on where it was
    EXPECT_EQ(a.rec().ANIMNUMB, 2u);

    p.rec().ANIMNUMB = 0;   // blank is looked up like any other value
    EXPECT_EQ(p->validateField(field, true), 5);
    EXPECT_EQ(port_.lastMessage().caption, "Field contents error");
    EXPECT_EQ(port_.lastMessage().text,
              "The value of Unique Internal Number of the Animal must be found in the ADATA01A file.");
}

// The main table's check runs with its message shown, even when the caller
// asked the alias for a silent check.
TEST_F(AnimalTablesTest, AnAliasChecksThroughItsMainTable)
{
    auto main = ctx().access<ADATA01A>();
    // The main buffer gets a valid flag and a marker text. A result of 5 must then come from the
    // alias's "Q", and both values must still stand afterwards.
    main.rec().STRUCTIDNO = "S";
    main.rec().NAME = "main buffer";
    auto z = ctx().access<ZADATA01AZ>();
    z.rec().STRUCTIDNO = "Q";
    for (const bool handleErrors : {true, false}) {
        // Emptied in each round so that the count of one message belongs to a single call.
        port_.clear();
        EXPECT_EQ(z->validateField(ADAMDZ::STRUCTIDNO.index + 1, handleErrors), 5) << handleErrors;
        ASSERT_EQ(port_.messages().size(), 1u) << handleErrors;
        EXPECT_EQ(port_.lastMessage().text,
                  "The value of Structured Identity Number flag must be in the list : 'Structured','Free Format'.");
        EXPECT_EQ(main.rec().STRUCTIDNO, "S");
        EXPECT_EQ(main.rec().NAME, "main buffer");
    }
    port_.clear();
    // Checking the whole record goes the same way: one message appears although a silent check was
    // asked for.
    EXPECT_EQ(z->validateRecord(false), 5);
    EXPECT_EQ(port_.messages().size(), 1u);
    z.rec().STRUCTIDNO = "F";
    EXPECT_EQ(z->validateField(ADAMDZ::STRUCTIDNO.index + 1, false), 0);
}

// Two aliases let a sire and a dam from the same table be current together; the second fetch must
// not replace the first one's record.
TEST_F(AnimalTablesTest, TwoAliasesHoldTwoRecords)
{
    ASSERT_EQ(addAnimal(1, 10, "EWE"), 0);
    ASSERT_EQ(addAnimal(2, 10, "RAM"), 0);
    auto sire = ctx().access<ZADATA01AA>();
    auto dam = ctx().access<ZADATA01AB>();
    sire.rec().ANIMNUMB = 2;
    dam.rec().ANIMNUMB = 1;
    ASSERT_EQ(sire->fetch(ADAMDA::ANIMNUMBK), 0);
    ASSERT_EQ(dam->fetch(ADAMDB::ANIMNUMBK), 0);
    EXPECT_EQ(sire.rec().IDENNUMB, "RAM");
    EXPECT_EQ(dam.rec().IDENNUMB, "EWE");
}

TEST_F(AnimalTablesTest, ValuesAreCutOrRefusedAsTheirFieldsHoldThem)
{
    auto a = ctx().access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = 1;
    // Twenty letters go into a field of 14, so the text ends at "N" and the rest is dropped
    // without an error.
    a.rec().IDENNUMB = "ABCDEFGHIJKLMNOPQRST";   // STRING(14)
    a.rec().RANDVALUE = *Decimal::parse("1234567.891");   // 9 digits, 2 places
    a.rec().Remarks = "A note";
    ASSERT_EQ(a->insert(), 0);
    // Checked before any fetch: the insert itself puts the shortened text back into the buffer, so
    // buffer and stored row agree.
    EXPECT_EQ(a.rec().IDENNUMB, "ABCDEFGHIJKLMN");
    a->clear();
    ASSERT_EQ(fetchAnimal(1), 0);
    EXPECT_EQ(a.rec().IDENNUMB, "ABCDEFGHIJKLMN");
    EXPECT_EQ(a.rec().RANDVALUE.toString(), "1234567.89");
    EXPECT_EQ(a.rec().Remarks, "A note");

    // Nine digits with two places leave seven before the point, so the largest value is
    // 9999999.99. This one needs eight and is refused, not cut.
    a.rec().RANDVALUE = *Decimal::parse("10000000");
    EXPECT_EQ(a->update(), ErrorCode::InvalidValue);
    // The fetch replaces the refused value in the buffer and shows that the stored one did not
    // change.
    ASSERT_EQ(fetchAnimal(1), 0);
    EXPECT_EQ(a.rec().RANDVALUE.toString(), "1234567.89");

    // A change of the record as read cuts and rounds what it changes, and
    // the buffer holds what was stored; a text changed only by a trailing
    // blank is no change.
    a.rec().IDENNUMB = "ZYXWVUTSRQPONMLK";
    a.rec().Remarks = "A note ";
    a.rec().RANDVALUE = *Decimal::parse("12.345");
    ASSERT_EQ(a->update(), 0);
    EXPECT_EQ(a.rec().IDENNUMB, "ZYXWVUTSRQPONM");
    EXPECT_EQ(a.rec().Remarks, "A note");
    a->clear();
    ASSERT_EQ(fetchAnimal(1), 0);
    EXPECT_EQ(a.rec().IDENNUMB, "ZYXWVUTSRQPONM");
    EXPECT_EQ(a.rec().RANDVALUE.toString(), "12.35");
    EXPECT_EQ(a.rec().Remarks, "A note");
}

TEST_F(AnimalTablesTest, WalksAlongKeysWithinRanges)
{
    // Flock 10: identities C, A, B; flock 11: A.
    ASSERT_EQ(addAnimal(1, 10, "C"), 0);
    ASSERT_EQ(addAnimal(2, 10, "a"), 0);
    ASSERT_EQ(addAnimal(3, 10, "B"), 0);
    ASSERT_EQ(addAnimal(4, 11, "A"), 0);
    auto a = ctx().access<ADATA01A>();
    // Walks until the engine reports no further record and joins identity and flock, as in "a10
    // B10 ". The handle is captured by reference, so each call continues from the order, range or
    // position just set.
    auto walk = [&](bool forward) {
        std::string seen;
        while ((forward ? a->next() : a->previous()) == 0) seen += a.rec().IDENNUMB + std::to_string(a.rec().HRDNUMB) + " ";
        return seen;
    };
    a->setOrder(ADAMD::FLKIDENNUMBK);
    EXPECT_EQ(walk(true), "a10 B10 C10 A11 ");
    // Setting the order again discards the finished walk, and previous() then starts from the last
    // entry. "a" sorts before "B" because the key compares without case.
    a->setOrder(ADAMD::FLKIDENNUMBK);
    EXPECT_EQ(walk(false), "A11 C10 B10 a10 ");

    // The range takes its held value from the buffer, and the walk before it has overwritten the
    // flock, so it is set first.
    a.rec().HRDNUMB = 10;
    a->setRange(ADAMD::FLKIDENNUMBK, 1);
    EXPECT_EQ(walk(true), "a10 B10 C10 ");

    a.rec().HRDNUMB = 10;
    a.rec().IDENNUMB = "b";
    a->setRange(ADAMD::FLKIDENNUMBK, 1);
    // Starts inside the range at the first entry not before "b". "B" is equal without case, so it
    // is included and "a" is passed over.
    a->setPosition(ADAMD::FLKIDENNUMBK);
    EXPECT_EQ(walk(true), "B10 C10 ");
    // The forward walk left another record in the buffer, so the key values are set again before
    // positioning. Going backward from "b" also includes "B" itself, then "a".
    a.rec().HRDNUMB = 10;
    a.rec().IDENNUMB = "b";
    a->setPosition(ADAMD::FLKIDENNUMBK);
    EXPECT_EQ(walk(false), "B10 a10 ");

    // A walk goes on correctly past records it deletes and changes.
    a->setOrder(ADAMD::ANIMNUMBK);
    ASSERT_EQ(a->next(), 0);
    // Removes the record the walk stands on; the next step must reach animal 2 without skipping or
    // repeating one.
    ASSERT_EQ(a->remove(), 0);
    ASSERT_EQ(a->next(), 0);
    EXPECT_EQ(a.rec().ANIMNUMB, 2u);
    // A second context has its own buffers over the same data. It changes animal 3 while this walk
    // stands on animal 2, so the next step must read the row as it is now.
    auto other = otherContext();
    Table<ADATA01A> b = other->access<ADATA01A>();
    b.rec().ANIMNUMB = 3;
    ASSERT_EQ(b->fetch(ADAMD::ANIMNUMBK), 0);
    b.rec().NAME = "changed elsewhere";
    ASSERT_EQ(b->update(), 0);
    ASSERT_EQ(a->next(), 0);
    EXPECT_EQ(a.rec().NAME, "changed elsewhere");
}

TEST_F(AnimalTablesTest, AChangeThatCannotGetTheLockChangesNothing)
{
    if (onServer()) GTEST_SKIP() << "the data folder's file lock and busy timeout (a server's writer waits its turn)";
    ASSERT_EQ(addAnimal(1, 10, "A"), 0);
    ASSERT_EQ(fetchAnimal(1), 0);
    // Another user (another program: nothing of this thread's) holds the
    // data set's write lock.
    auto other = Database::open(db().paths(), OpenMode::Existing);
    ASSERT_TRUE(other);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write.
    ASSERT_EQ(other->exec("BEGIN IMMEDIATE"), 0);
    // A short wait lets the update give up quickly while the lock is still held.
    db().setBusyTimeout(50);
    ctx().access<ADATA01A>().rec().NAME = "Bella";
    EXPECT_EQ(ctx().relate<ADATA01A>().update(), ErrorCode::IsLocked);
    EXPECT_EQ(port_.lastMessage().caption, "Transaction cancelled");
    EXPECT_EQ(port_.lastMessage().text,
              "Error: (database is locked) attempting to frame the transaction on ADATA01A.");
    // Frees the lock. The update that follows sets nothing anew, so finding "Bella" stored shows
    // that the failed try left the edit in the buffer.
    other->exec("ROLLBACK");
    ASSERT_EQ(ctx().relate<ADATA01A>().update(), 0);
    EXPECT_EQ(count("ADATA01A WHERE NAME = 'Bella'"), 1);
}

TEST_F(AnimalTablesTest, FieldsByName)
{
    const TableDecl& d = ADATA01A::decl();
    // Names are found with or without their prefix and without regard to case. A prefix that
    // belongs to another table finds nothing and gives -1.
    EXPECT_EQ(findField(d, "ADAMD:IDENNUMB"), ADAMD::IDENNUMB.index);
    EXPECT_EQ(findField(d, "idennumb"), ADAMD::IDENNUMB.index);
    EXPECT_EQ(findField(d, "ADPED:IDENNUMB"), -1);
    EXPECT_EQ(findKey(d, "ADAMD:FLKIDENNUMBK"), ADAMD::FLKIDENNUMBK.index);

    auto a = ctx().access<ADATA01A>();
    void* r = a->record();
    // The fourth argument picks an element of an array field, counted from 0, so this writes the
    // third one.
    EXPECT_TRUE(setFieldValue(d, r, ADAMD::CLSRATECDE.index, 2, FieldValue(std::int64_t{7})));
    EXPECT_EQ(a.rec().CLSRATECDE[2], 7);
    // A 16-bit unsigned field ends at 65535. The value is refused as a whole, not wrapped to 4464.
    EXPECT_FALSE(setFieldValue(d, r, ADAMD::HRDNUMB.index, 0, FieldValue(std::int64_t{70000})));   // USHORT
    // Refused, not thrown: more digits than any field holds.
    for (const FieldId f : {ADAMD::ANIMNUMB, ADAMD::RANDVALUE, ADAMD::BRTDATE})
        EXPECT_FALSE(setFieldValue(d, r, f.index, 0, FieldValue(std::numeric_limits<std::int64_t>::min())))
            << d.fields[static_cast<std::size_t>(f.index)].name;
    // Text for a number must be a number throughout; the leading 12 is not taken by itself.
    EXPECT_FALSE(setFieldValue(d, r, ADAMD::HRDNUMB.index, 0, FieldValue(std::string("12a"))));
    EXPECT_TRUE(setFieldValue(d, r, ADAMD::RANDVALUE.index, 0, FieldValue(std::string("12.345"))));
    EXPECT_EQ(a.rec().RANDVALUE.toString(), "12.35");
    // Text is treated differently from numbers: sixteen characters are accepted and cut to the
    // twelve that the field holds.
    EXPECT_TRUE(setFieldValue(d, r, ADAMD::TATNUMB.index, 0, FieldValue(std::string("1234567890ABCDEF"))));
    EXPECT_EQ(std::get<std::string>(getFieldValue(d, r, ADAMD::TATNUMB.index)), "1234567890AB");
    a.rec().BRTDATE = Date::fromYmd(2024, 3, 5);
    // A date comes out as a plain integer, the same count that the Date object gives.
    EXPECT_EQ(std::get<std::int64_t>(getFieldValue(d, r, ADAMD::BRTDATE.index)), a.rec().BRTDATE.count());
}

TEST_F(AnimalTablesTest, UpdateOfARecordThatWentAwayFails)
{
    ASSERT_EQ(addAnimal(1, 10, "A"), 0);
    ASSERT_EQ(fetchAnimal(1), 0);
    auto other = otherContext();
    Table<ADATA01A> b = other->access<ADATA01A>();
    b.rec().ANIMNUMB = 1;
    ASSERT_EQ(b->fetch(ADAMD::ANIMNUMBK), 0);
    // The first context still holds the animal as read and is not told that the row is gone.
    ASSERT_EQ(b->remove(), 0);
    // Nothing in the buffer was edited, yet the missing row is noticed. The zero count then shows
    // that the update did not bring the animal back.
    EXPECT_EQ(ctx().access<ADATA01A>()->tryUpdate(), ErrorCode::RecordNotAvailable);
    EXPECT_EQ(count("ADATA01A"), 0);
}

}  // namespace
}  // namespace vlk::test
