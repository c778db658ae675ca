// The flock tables: flocks, flock/breed parameters, prefixes, designation
// marks, sequence counters and growth standards, their checks and the rules
// that tie them to each other, to the animals and to the system codes.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA01C.h"
#include "dictionary/generated/HDATA01D.h"
#include "dictionary/generated/HDATA01E.h"
#include "dictionary/generated/HDATA01F.h"
#include "enginetest.h"
#include "fieldchecks.h"
#include "refusaltexts.h"
#include "runtime/relationmanager.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;

// Fixture for the flock tables. Its add helpers insert one small record through ctx() and return
// the insert's result, 0 when it was stored, and its fetch helpers look a row up by key. Both work
// on the buffer that ctx() keeps for the table, so the row they touch stays current there. The
// tests rely on this: they fetch a parent, change the same buffer through access(), then let
// relate() update or remove it under the relation rules.
class FlockTables : public EngineTest {
protected:
    // Fills the number and a name built from it, so flock 10 becomes "Flock 10"; the other fields
    // stay as clear() leaves them. A second call with the same number returns
    // ErrorCode::DuplicateKey.
    int addFlock(std::uint16_t flock)
    {
        auto f = ctx().access<HDATA01A>();
        f->clear();
        f.rec().HRDNUMB = flock;
        f.rec().HERDNAME = "Flock " + std::to_string(flock);
        return f->insert();
    }
    // `brd` is the row's own number, the value that prefixes, marks and standards link to; `flock`
    // is its link upwards. The insert does not look for the flock: two tests below add breeds
    // under flock 10 without ever storing it, and expect 0.
    int addFlockBreed(std::uint32_t brd, std::uint16_t flock, const std::string& breed)
    {
        auto b = ctx().access<HDATA01B>();
        b->clear();
        b.rec().BRDNUMB = brd;
        b.rec().HRDNUMB = flock;
        b.rec().BRDCODE = breed;
        return b->insert();
    }
    // `number` identifies the prefix itself and `brd` the flock/breed it belongs to. The indicator
    // is fixed at "P", one of the two values its list check accepts. `from` may be left out when
    // the period plays no part in a test.
    int addPrefix(std::uint32_t number, std::uint32_t brd, const std::string& text, Date from = {})
    {
        auto p = ctx().access<HDATA01C>();
        p->clear();
        p.rec().INTNUMB = number;
        p.rec().BRDNUMB = brd;
        p.rec().PSINDICATOR = "P";
        p.rec().PRESUFFIX = text;
        p.rec().ACTDATE = from;
        return p->insert();
    }
    // The argument order matches addPrefix: the row's own number first, then the flock/breed it
    // hangs on. Both are plain integers, so swapping them compiles without complaint.
    int addMark(std::uint32_t number, std::uint32_t brd, const std::string& mark)
    {
        auto m = ctx().access<HDATA01D>();
        m->clear();
        m.rec().INTNUMB = number;
        m.rec().BRDNUMB = brd;
        m.rec().HDM = mark;
        return m->insert();
    }
    // A counter has no number of its own: flock and year together form its key, and `last` is
    // merely the value it holds. The tests pass 9999 as a year too, and it is stored as one more
    // row beside the calendar years.
    int addCounter(std::uint16_t flock, std::uint16_t year, std::uint32_t last)
    {
        auto c = ctx().access<HDATA01E>();
        c->clear();
        c.rec().HRDNUMB = flock;
        c.rec().YEAR = year;
        c.rec().SEQNUMB = last;
        return c->insert();
    }
    // Flock/breed, gender and age together make the key, so the same three values cannot be stored
    // twice. `age` is a single byte, which makes 255 the largest age a caller can pass.
    int addStandard(std::uint32_t brd, std::uint16_t gender, std::uint8_t age)
    {
        auto g = ctx().access<HDATA01F>();
        g->clear();
        g.rec().BRDNUMB = brd;
        g.rec().GENDER = gender;
        g.rec().AGE = age;
        return g->insert();
    }
    // Writes to the base table of the system codes, whose rows are also seen through the GDSCDE
    // aliases. SYSCODE is the number as text, so codes 101 and 102 differ there as well even
    // though category and breed code are the same.
    int addCode(std::uint16_t number, const std::string& category)
    {
        auto c = ctx().access<GDATA02A>();
        c->clear();
        c.rec().SCNUMBER = number;
        c.rec().CATEGORY = category;
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = std::to_string(number);
        return c->insert();
    }
    // The identity number is derived from the animal number, "A1" for 1, so two animals added by a
    // test do not share one.
    int addAnimal(std::uint32_t number, std::uint16_t flock)
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        a.rec().HRDNUMB = flock;
        a.rec().IDENNUMB = "A" + std::to_string(number);
        return a->insert();
    }
    // Sets the key field without clearing the buffer first; the fetch by FLKNUMBK then loads the
    // row. Call it before relate<HDATA01A>() updates or removes, because those act on the current
    // flock.
    int fetchFlock(std::uint16_t flock)
    {
        auto f = ctx().access<HDATA01A>();
        f.rec().HRDNUMB = flock;
        return f->fetch(HDHBS::FLKNUMBK);
    }
    // The same step for a flock/breed: after a result of 0 the row is current in ctx()'s buffer,
    // ready for a change of BRDNUMB or a delete.
    int fetchFlockBreed(std::uint32_t brd)
    {
        auto b = ctx().access<HDATA01B>();
        b.rec().BRDNUMB = brd;
        return b->fetch(HDHBT::BRDNUMBK);
    }
};

// Needs no stored rows, since list and range checks depend on the value alone. Lookups in other
// tables are covered by the next test.
TEST_F(FlockTables, ListAndRangeChecksKeepTheirBoundsAndTexts)
{
    // The refusal texts are compared character for character. Spelling, ampersands and blanks in
    // these strings are therefore part of what is tested and must follow the dictionary's own
    // descriptions.
    const std::string psFlag = "Prefix or Suffix indicator";
    const std::string year = "Calendar Year of Sequence Number {9999 - Flock Sequence Number}";
    const std::string regStatus = "Registration Status of the Flock";
    const std::string separator = "Identity Number Seperator";
    // Shared by IDNOSEPER and NAMESEPER. The text offers five choices while the field stores a
    // digit: "1" and "5" pass, "0", "6" and the letter "S" are refused.
    const std::string separators = "'&Space','&Minus','&Plus','Sl&ash','&None'";
    // Ends in three blanks, while the text for PPRDAYS4 ends in four. Trimming either makes its
    // comparison fail.
    const std::string recheck3 = "Days until Recheck after Post Partum Examination   ";
    // The last member decides the outcome: empty expects level 0 and no message, a text expects
    // level 5 and exactly that message. Fields with similar names have limits of their own:
    // LGTHSEQNOH accepts 6 but LGTHSEQNO stops at 4, and "B" passes for UTERUSEXAM but not for
    // PPEXAMTYPE.
    const std::vector<FieldCheck> cases = {
        // The list test is exact and case-sensitive: blanks and lower case fail.
        {&HDATA01C::decl(), "PSINDICATOR", std::string("P"), ""},
        {&HDATA01C::decl(), "PSINDICATOR", std::string("S"), ""},
        {&HDATA01C::decl(), "PSINDICATOR", std::string("X"), inList(psFlag, "'Prefix','Suffix'")},
        {&HDATA01C::decl(), "PSINDICATOR", std::string(""), inList(psFlag, "'Prefix','Suffix'")},
        {&HDATA01C::decl(), "PSINDICATOR", std::string("p"), inList(psFlag, "'Prefix','Suffix'")},
        {&HDATA01B::decl(), "REGSTATUS", std::string("S"), ""},
        {&HDATA01B::decl(), "REGSTATUS", std::string(""), inList(regStatus, "' Grade',' Registered',' Surrogate'")},
        {&HDATA01B::decl(), "REGSTATUS", std::string("g"), inList(regStatus, "' Grade',' Registered',' Surrogate'")},
        {&HDATA01B::decl(), "REGSTATUS", std::string("X"), inList(regStatus, "' Grade',' Registered',' Surrogate'")},
        {&HDATA01B::decl(), "IDNOSEPER", std::string("5"), ""},
        {&HDATA01B::decl(), "IDNOSEPER", std::string("0"), inList(separator, separators)},
        {&HDATA01B::decl(), "IDNOSEPER", std::string("6"), inList(separator, separators)},
        {&HDATA01B::decl(), "IDNOSEPER", std::string(""), inList(separator, separators)},
        {&HDATA01B::decl(), "NAMESEPER", std::string("1"), ""},
        {&HDATA01B::decl(), "NAMESEPER", std::string("S"), inList("Name Seperator", separators)},
        {&HDATA01B::decl(), "UTERUSEXAM", std::string("B"), ""},
        {&HDATA01B::decl(), "UTERUSEXAM", std::string("T"),
         inList("Default pregnancy determination method", "'Rectal','Ult. Scan','Rectal && Ult. Scan','Speculum'")},
        {&HDATA01B::decl(), "PPEXAMTYPE", std::string("B"),
         inList("Default post partum examination method", "' Speculum',' Rectal',' Speculum && Rectal'")},
        {&HDATA01B::decl(), "GRDBULLNFR", std::string("y"),
         inList("Commerinal Ram Not-for-Registration Flag",
                "' Not-for-Registration',' For Registration as Commercial Animal'")},
        {&HDATA01B::decl(), "STRUCTNAME", std::string("&"),
         inList("Default Structured Animal Name Flag", "' &Structured',' &Free Format'")},
        {&HDATA01B::decl(), "BNOTTYPE", std::string("E"), ""},
        // Both bounds pass; one beyond either fails.
        {&HDATA01E::decl(), "YEAR", std::int64_t{1900}, ""},
        {&HDATA01E::decl(), "YEAR", std::int64_t{9999}, ""},
        {&HDATA01E::decl(), "YEAR", std::int64_t{1899}, inRange(year, "1900 .. 9999")},
        {&HDATA01E::decl(), "YEAR", std::int64_t{10000}, inRange(year, "1900 .. 9999")},
        {&HDATA01E::decl(), "SEQNUMB", std::int64_t{0}, ""},
        {&HDATA01E::decl(), "SEQNUMB", std::int64_t{999999}, ""},
        {&HDATA01E::decl(), "SEQNUMB", std::int64_t{1000000}, inRange("Sequence Number Counter", "0 .. 999999")},
        {&HDATA01B::decl(), "IDNOHDM", std::int64_t{3}, ""},
        {&HDATA01B::decl(), "IDNOHDM", std::int64_t{4},
         inRange("Position of FDM in Identity Number Structure", "0 .. 3")},
        {&HDATA01B::decl(), "LGTHSEQNOH", std::int64_t{6}, ""},
        {&HDATA01B::decl(), "LGTHSEQNO", std::int64_t{6},
         inRange("Length of Sequence Number in Identity Number Structure", "0 .. 4")},
        {&HDATA01B::decl(), "NAMEIDNO", std::int64_t{6},
         inRange("Position of Identity Number in Name Structure", "0 .. 5")},
        {&HDATA01B::decl(), "LGTHPRESUF", std::int64_t{25}, ""},
        {&HDATA01B::decl(), "LGTHFAMILY", std::int64_t{26},
         inRange("Length of Family in Name Structure", "0 .. 25")},
        {&HDATA01B::decl(), "LGTHBULL", std::int64_t{14}, ""},
        {&HDATA01B::decl(), "LGTHIDNO", std::int64_t{15},
         inRange("Length of Identity Number in Name Structure", "0 .. 14")},
        // The four re-check descriptions differ only in their trailing blanks.
        {&HDATA01B::decl(), "PPRDAYS1", std::int64_t{255}, ""},
        {&HDATA01B::decl(), "PPRDAYS3", std::int64_t{256}, inRange(recheck3, "0 .. 255")},
        {&HDATA01B::decl(), "PPRDAYS4", std::int64_t{256},
         inRange("Days until Recheck after Post Partum Examination    ", "0 .. 255")},
        {&HDATA01B::decl(), "SOCEXTCNT", std::int64_t{999}, ""},
        {&HDATA01B::decl(), "SOCEXTCNT", std::int64_t{1000},
         inRange("Electronic Lamb Notification File Extention Counter", "0 .. 999")},
    };
    // No caption is passed, so only level and text are compared here. A failing ASSERT inside the
    // helper ends its loop, leaving the cases after it unrun.
    expectFieldChecks(ctx(), port_, cases);
}

// One parent of each kind is stored, then each child field is tried with a number that exists and
// one that does not.
TEST_F(FlockTables, ExistsChecksLookUpTheirParents)
{
    // These three rows decide the verdicts below: flock 10 exists and 11 does not, flock/breed 1
    // exists and 2 does not, code 7 exists and 8 does not.
    ASSERT_EQ(addFlock(10), 0);
    ASSERT_EQ(addFlockBreed(1, 10, "DOR"), 0);
    ASSERT_EQ(addCode(7, "LANC"), 0);   // not a gender code, and still accepted

    const std::string breedNumber = "Unique internal breed number";
    // Zero gets no exemption: BRDNUMB 0 in a mark is looked up like any number and refused. The
    // gender refusal names the alias GDSCDE01 although code 7 was added through GDATA02A, so the
    // lookup goes through the alias to the same rows.
    const std::vector<FieldCheck> cases = {
        {&HDATA01C::decl(), "BRDNUMB", std::int64_t{1}, ""},
        {&HDATA01C::decl(), "BRDNUMB", std::int64_t{2}, notFound(breedNumber, "HDATA01B")},
        {&HDATA01D::decl(), "BRDNUMB", std::int64_t{1}, ""},
        {&HDATA01D::decl(), "BRDNUMB", std::int64_t{0}, notFound(breedNumber, "HDATA01B")},
        {&HDATA01F::decl(), "BRDNUMB", std::int64_t{1}, ""},
        {&HDATA01F::decl(), "BRDNUMB", std::int64_t{2}, notFound(breedNumber, "HDATA01B")},
        {&HDATA01F::decl(), "GENDER", std::int64_t{7}, ""},
        {&HDATA01F::decl(), "GENDER", std::int64_t{8}, notFound("Gender code", "GDSCDE01")},
        {&HDATA01E::decl(), "HRDNUMB", std::int64_t{10}, ""},
        {&HDATA01E::decl(), "HRDNUMB", std::int64_t{11}, notFound("The Flock Number", "HDATA01A")},
        {&HDATA01B::decl(), "HRDNUMB", std::int64_t{10}, ""},
        {&HDATA01B::decl(), "HRDNUMB", std::int64_t{11}, notFound("The Flock Number", "HDATA01A")},
    };
    // With a caption given, each refused case must also show its message under that caption;
    // accepted cases show no message at all.
    expectFieldChecks(ctx(), port_, cases, "Field contents error");
}

// Most refused inserts below clash on one key while their other key values are free, so the text
// shows which key refused. Rows that are accepted stay and serve as the counterpart for later
// steps.
TEST_F(FlockTables, UniqueKeysRefuseDuplicatesWithTheirDescriptions)
{
    // Turns an insert's result into a text to compare. The insert runs first, as the argument, so
    // lastMessage() is the one it raised. Any result other than DuplicateKey gives "accepted",
    // which cannot equal a duplicate text.
    auto refusedWith = [this](int result) {
        return result == ErrorCode::DuplicateKey ? port_.lastMessage().text : std::string("accepted");
    };

    ASSERT_EQ(addFlock(10), 0);
    ASSERT_EQ(addFlock(11), 0);
    EXPECT_EQ(refusedWith(addFlock(10)), duplicate("FlkNumb"));

    ASSERT_EQ(addFlockBreed(1, 10, "DOR"), 0);
    // Number 2 is still free, so the refusal comes from flock plus breed code, and "dor" counts as
    // equal to the stored "DOR".
    EXPECT_EQ(refusedWith(addFlockBreed(2, 10, "dor")), duplicate("FlkNumb + BrdCode"));
    // The reverse case: flock 11 has no "MER" yet, but number 1 is taken. This key is reported by
    // its name, not by a readable description.
    EXPECT_EQ(refusedWith(addFlockBreed(1, 11, "MER")), duplicate("HDHBT:BrdNumbK"));
    ASSERT_EQ(addFlockBreed(2, 11, "DOR"), 0);   // the same breed in another flock

    // A prefix text is used once per flock/breed, whatever its period.
    ASSERT_EQ(addPrefix(1, 1, "Vlakte", Date::fromYmd(2020, 3, 1)), 0);
    // Neither the different case nor the later start date makes the text a new one for flock/breed
    // 1.
    EXPECT_EQ(refusedWith(addPrefix(2, 1, "VLAKTE", Date::fromYmd(2023, 1, 1))), duplicate("HDHPS:BrdNumbPreSuffixK"));
    EXPECT_EQ(addPrefix(2, 2, "Vlakte"), 0);
    // Number 2 went to the prefix just stored under flock/breed 2, so it is refused here although
    // the text "Other" is new.
    EXPECT_EQ(refusedWith(addPrefix(2, 1, "Other")), duplicate("HDHPS:IntNumbK"));

    ASSERT_EQ(addMark(1, 1, "ABC"), 0);
    // Number 2 is free, so the mark itself clashes, again without regard to case. The next line
    // stores the same mark under flock/breed 2.
    EXPECT_EQ(refusedWith(addMark(2, 1, "abc")), duplicate("BrdNumb + FDM"));
    EXPECT_EQ(addMark(2, 2, "ABC"), 0);

    ASSERT_EQ(addCounter(10, 2024, 5), 0);
    // The counter value 6 differs from the stored 5 but is not part of the key, so flock 10 and
    // year 2024 still collide.
    EXPECT_EQ(refusedWith(addCounter(10, 2024, 6)), duplicate("FlkNumb + Year"));
    EXPECT_EQ(addCounter(10, 9999, 12), 0);

    // One row per flock/breed, gender and age; ages 0 and 255 are rows too.
    ASSERT_EQ(addStandard(1, 5, 0), 0);
    ASSERT_EQ(addStandard(1, 5, 255), 0);
    EXPECT_EQ(addStandard(1, 6, 255), 0);
    EXPECT_EQ(refusedWith(addStandard(1, 5, 255)), duplicate("HDGRC:BrdGenderNumbAgeK"));
    // Reads the row back by its full key to show that 255 is kept as an age of its own, apart from
    // the row with age 0 for the same flock/breed and gender.
    auto g = ctx().access<HDATA01F>();
    g.rec().BRDNUMB = 1;
    g.rec().GENDER = 5;
    g.rec().AGE = 255;
    ASSERT_EQ(g->fetch(HDGRC::BRDGENDERNUMBAGEK), 0);
    EXPECT_EQ(g.rec().AGE, 255);

    // Through an alias a key name takes the alias's prefix; a readable text stays.
    auto z = ctx().access<HDHBRB99>();
    z->clear();
    // Only the number clashes here, because flock and breed code are still as clear() left them.
    z.rec().BRDNUMB = 1;
    EXPECT_EQ(refusedWith(z->insert()), duplicate("HDHBBZ:BrdNumbK"));
    // Number 3 is free, but flock 11 already holds "DOR" as flock/breed 2, so now the other key
    // refuses.
    z.rec().BRDNUMB = 3;
    z.rec().HRDNUMB = 11;
    z.rec().BRDCODE = "DOR";
    EXPECT_EQ(refusedWith(z->insert()), duplicate("FlkNumb + BrdCode"));

    // Refused inserts must leave nothing behind, the two through the alias included. The three
    // standards are (1, 5, 0), (1, 5, 255) and (1, 6, 255).
    EXPECT_EQ(count("HDATA01A"), 2);
    EXPECT_EQ(count("HDATA01B"), 2);
    EXPECT_EQ(count("HDATA01C"), 2);
    EXPECT_EQ(count("HDATA01D"), 2);
    EXPECT_EQ(count("HDATA01E"), 2);
    EXPECT_EQ(count("HDATA01F"), 3);
}

// Flock 10 becomes 20. Flock 11 has an animal and a counter of its own, which must keep their
// number.
TEST_F(FlockTables, ANewFlockNumberReachesItsAnimalsFlockBreedsAndCounters)
{
    ASSERT_EQ(addFlock(10), 0);
    ASSERT_EQ(addFlock(11), 0);
    ASSERT_EQ(addAnimal(1, 10), 0);
    ASSERT_EQ(addAnimal(2, 11), 0);
    ASSERT_EQ(addFlockBreed(1, 10, "DOR"), 0);
    ASSERT_EQ(addCounter(10, 2024, 5), 0);
    ASSERT_EQ(addCounter(10, 9999, 40), 0);
    ASSERT_EQ(addCounter(11, 2024, 3), 0);

    ASSERT_EQ(fetchFlock(10), 0);
    // Writes the new number into the buffer that fetchFlock just filled. relate() then updates
    // that same record and carries the number to the children; without the fetch there would be no
    // current flock 10 to renumber.
    ctx().access<HDATA01A>().rec().HRDNUMB = 20;
    ASSERT_EQ(ctx().relate<HDATA01A>().update(), 0);

    EXPECT_EQ(count("ADATA01A WHERE HRDNUMB = 20"), 1);
    EXPECT_EQ(count("ADATA01A WHERE HRDNUMB = 11"), 1);
    EXPECT_EQ(count("HDATA01B WHERE HRDNUMB = 20"), 1);
    // Both counters of the old flock 10 move, the one for 2024 and the one for 9999.
    EXPECT_EQ(count("HDATA01E WHERE HRDNUMB = 20"), 2);
    EXPECT_EQ(count("HDATA01E WHERE HRDNUMB = 11"), 1);
    // Counts cannot be negative, so a sum of 0 proves that none of the three tables still holds
    // flock 10.
    EXPECT_EQ(count("ADATA01A WHERE HRDNUMB = 10") + count("HDATA01B WHERE HRDNUMB = 10")
                  + count("HDATA01E WHERE HRDNUMB = 10"),
              0);
}

// One holder is present at a time, first an animal and then a flock/breed, so the table named in
// the refusal is certain. Counters do not hold the flock back; they go with it.
TEST_F(FlockTables, AFlockIsDeletedWithItsCountersOnlyWhenNothingElseHoldsIt)
{
    ASSERT_EQ(addFlock(10), 0);
    ASSERT_EQ(addFlock(11), 0);
    ASSERT_EQ(addCounter(10, 2024, 5), 0);
    ASSERT_EQ(addCounter(11, 2024, 3), 0);

    ASSERT_EQ(addAnimal(1, 10), 0);
    ASSERT_EQ(fetchFlock(10), 0);
    EXPECT_EQ(ctx().relate<HDATA01A>().remove(), ErrorCode::Restricted);
    EXPECT_EQ(port_.lastMessage().caption, "Referential Integrity Delete Error");
    EXPECT_EQ(port_.lastMessage().text, referenced("ADATA01A"));
    // Takes the animal away through its own table manager, so that the flock/breed added next is
    // the sole reason for the second refusal.
    auto a = ctx().access<ADATA01A>();
    a.rec().ANIMNUMB = 1;
    ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
    ASSERT_EQ(a->remove(), 0);

    ASSERT_EQ(addFlockBreed(1, 10, "DOR"), 0);
    ASSERT_EQ(fetchFlock(10), 0);
    EXPECT_EQ(ctx().relate<HDATA01A>().remove(), ErrorCode::Restricted);
    EXPECT_EQ(port_.lastMessage().text, referenced("HDATA01B"));
    EXPECT_EQ(count("HDATA01A"), 2);
    EXPECT_EQ(count("HDATA01E"), 2);   // the refused delete took no counter with it
    ASSERT_EQ(fetchFlockBreed(1), 0);
    ASSERT_EQ(ctx().access<HDATA01B>()->remove(), 0);

    // With animal and flock/breed gone the delete succeeds. It takes the counter of flock 10 along
    // and leaves that of flock 11.
    ASSERT_EQ(fetchFlock(10), 0);
    EXPECT_EQ(ctx().relate<HDATA01A>().remove(), 0);
    EXPECT_EQ(count("HDATA01A"), 1);
    EXPECT_EQ(count("HDATA01E"), 1);
    EXPECT_EQ(count("HDATA01E WHERE HRDNUMB = 11"), 1);
}

// Flock/breed 1 becomes 9, with two standards, a prefix and a mark following it. The standard
// under flock/breed 2 shows that other rows are left alone.
TEST_F(FlockTables, ANewFlockBreedNumberReachesItsStandardsPrefixesAndMarks)
{
    ASSERT_EQ(addFlockBreed(1, 10, "DOR"), 0);
    ASSERT_EQ(addFlockBreed(2, 10, "MER"), 0);
    ASSERT_EQ(addStandard(1, 5, 0), 0);
    ASSERT_EQ(addStandard(1, 6, 0), 0);
    ASSERT_EQ(addStandard(2, 5, 0), 0);
    ASSERT_EQ(addPrefix(1, 1, "Vlakte"), 0);
    ASSERT_EQ(addMark(1, 1, "ABC"), 0);

    ASSERT_EQ(fetchFlockBreed(1), 0);
    ctx().access<HDATA01B>().rec().BRDNUMB = 9;
    ASSERT_EQ(ctx().relate<HDATA01B>().update(), 0);

    EXPECT_EQ(count("HDATA01F WHERE BRDNUMB = 9"), 2);
    EXPECT_EQ(count("HDATA01F WHERE BRDNUMB = 2"), 1);
    EXPECT_EQ(count("HDATA01C WHERE BRDNUMB = 9"), 1);
    EXPECT_EQ(count("HDATA01D WHERE BRDNUMB = 9"), 1);
    EXPECT_EQ(count("HDATA01F WHERE BRDNUMB = 1") + count("HDATA01C WHERE BRDNUMB = 1")
                  + count("HDATA01D WHERE BRDNUMB = 1"),
              0);
}

TEST_F(FlockTables, AFlockBreedIsDeletedWithItsStandardsOnlyWithoutPrefixesOrMarks)
{
    ASSERT_EQ(addFlockBreed(1, 10, "DOR"), 0);
    ASSERT_EQ(addFlockBreed(2, 10, "MER"), 0);
    ASSERT_EQ(addStandard(1, 5, 0), 0);
    ASSERT_EQ(addStandard(1, 5, 4), 0);
    ASSERT_EQ(addStandard(2, 5, 0), 0);

    // One kind of child that blocks the delete: the table name expected in the message, the insert
    // that creates it, and the declaration used to remove it again.
    struct Holder {
        const char* child;
        std::function<int()> add;
        const TableDecl* decl;
    };
    // The inserts are wrapped in functions so that they run inside the loop, not here. Otherwise
    // prefix and mark would exist together and the message could not be tied to one of them.
    const std::vector<Holder> holders = {
        {"HDATA01C", [this] { return addPrefix(1, 1, "Vlakte"); }, &HDATA01C::decl()},
        {"HDATA01D", [this] { return addMark(1, 1, "ABC"); }, &HDATA01D::decl()},
    };
    for (const Holder& h : holders) {
        ASSERT_EQ(h.add(), 0);
        ASSERT_EQ(fetchFlockBreed(1), 0);
        EXPECT_EQ(ctx().relate<HDATA01B>().remove(), ErrorCode::Restricted) << h.child;
        EXPECT_EQ(port_.lastMessage().text, referenced(h.child));
        EXPECT_EQ(count("HDATA01B"), 2);
        EXPECT_EQ(count("HDATA01F"), 3);   // nothing went, standards included
        // Relies on add() having left its row current in this manager and on the refused delete
        // not moving it. Leaving the row in place would block the next round and the final delete.
        ASSERT_EQ(ctx().manager(*h.decl).remove(), 0);   // the one just added
    }

    // Nothing blocks any more: the two standards of flock/breed 1 go with it, and the one under
    // flock/breed 2 remains.
    ASSERT_EQ(fetchFlockBreed(1), 0);
    EXPECT_EQ(ctx().relate<HDATA01B>().remove(), 0);
    EXPECT_EQ(count("HDATA01B"), 1);
    EXPECT_EQ(count("HDATA01F"), 1);
    EXPECT_EQ(count("HDATA01F WHERE BRDNUMB = 2"), 1);
}

// For each pair of alias and child field, a code in use must refuse deletion through that alias,
// and a new number for it must reach the field.
TEST_F(FlockTables, SystemCodeAliasesGuardTheFlockCodes)
{
    ASSERT_EQ(addFlock(10), 0);
    ASSERT_EQ(addFlockBreed(1, 10, "DOR"), 0);
    // The one standard, with gender 0 until the last guard gives it a code. Each child table must
    // hold exactly one record, because the loop takes the first it finds.
    ASSERT_EQ(addStandard(1, 0, 0), 0);

    // `alias` is the view of the system codes that is deleted from and renumbered, `child` the
    // table that refers to it, and `field` the child's field holding the code.
    struct Guard {
        const TableDecl* alias;
        const TableDecl* child;
        const char* field;
    };
    const std::vector<Guard> guards = {
        {&GDSCDE01::decl(), &HDATA01A::decl(), "MGRLANGUAGE"},
        {&GDSCDE02::decl(), &HDATA01A::decl(), "BRDLANGUAGE"},
        {&GDSCDE01::decl(), &HDATA01B::decl(), "BRTSTATUS"},
        {&GDSCDE02::decl(), &HDATA01B::decl(), "COLOUR"},
        {&GDSCDE03::decl(), &HDATA01B::decl(), "COUNTRY"},
        {&GDSCDE04::decl(), &HDATA01B::decl(), "DYSTOKIA"},
        {&GDSCDE05::decl(), &HDATA01B::decl(), "CALFIDM"},
        {&GDSCDE06::decl(), &HDATA01B::decl(), "MATIDM"},
        {&GDSCDE07::decl(), &HDATA01B::decl(), "IMPREGNATION"},
        {&GDSCDE11::decl(), &HDATA01B::decl(), "HORNPOLL"},
        {&GDSCDE12::decl(), &HDATA01B::decl(), "EYEPIGMENT"},
        {&GDSCDE01::decl(), &HDATA01F::decl(), "GENDER"},
    };
    // Raised before use, so the twelve guards get 101 to 112 and renumber them to 1101 to 1112.
    // The ranges do not overlap, so values left in the child by earlier rounds never match the
    // code under test.
    std::uint16_t code = 100;
    for (const Guard& g : guards) {
        SCOPED_TRACE(std::string(g.alias->label) + " " + std::string(g.child->label) + ":" + g.field);
        ++code;
        ASSERT_EQ(addCode(code, "TEST"), 0);

        // The child's only record takes the code.
        TableManager& child = ctx().manager(*g.child);
        // Several guards share a child, so the order is set again each round to start from the
        // beginning; next() then finds the single record once more.
        child.setOrder(KeyId{0});
        ASSERT_EQ(child.next(), 0);
        const int field = findField(*g.child, g.field);
        ASSERT_GE(field, 0);
        ASSERT_TRUE(setFieldValue(*g.child, child.record(), field, 0, FieldValue(std::int64_t{code})));
        ASSERT_EQ(child.update(), 0);

        TableManager& alias = ctx().manager(*g.alias);
        alias.clear();
        // SCNUMBER is the one field set after the clear, and the alias's first key has to find the
        // code by it. The row was written through GDATA02A.
        ASSERT_TRUE(setFieldValue(*g.alias, alias.record(), findField(*g.alias, "SCNUMBER"), 0,
                                  FieldValue(std::int64_t{code})));
        ASSERT_EQ(alias.fetch(KeyId{0}), 0);
        EXPECT_EQ(ctx().relation(*g.alias).remove(), ErrorCode::Restricted);
        EXPECT_EQ(port_.lastMessage().text, referenced(std::string(g.child->label)));

        // Renumbering the code carries the new number into the child.
        const std::int64_t renumbered = code + 1000;
        // The refused delete leaves the code current in the alias's buffer, so it is changed
        // without another fetch: 101 becomes 1101 in the first round.
        ASSERT_TRUE(setFieldValue(*g.alias, alias.record(), findField(*g.alias, "SCNUMBER"), 0,
                                  FieldValue(renumbered)));
        ASSERT_EQ(ctx().relation(*g.alias).update(), 0);
        // The child is read again from the table by its row id, so the comparison sees what the
        // update stored and not the old code still in the buffer.
        ASSERT_EQ(child.fetchRowid(child.currentRowid()), 0);
        EXPECT_EQ(std::get<std::int64_t>(getFieldValue(*g.child, child.record(), field)), renumbered);
    }
}

}  // namespace
}  // namespace vlk::test
