// The health and growth tables: ailments, treatments, examinations, hoof care,
// masses, heights and scores; their field checks, unique keys and relations.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW01B.h"
#include "dictionary/generated/ADGRW02A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADGRW04A.h"
#include "dictionary/generated/ADGRW05A.h"
#include "dictionary/generated/ADGRW06A.h"
#include "dictionary/generated/ADGRW08A.h"
#include "dictionary/generated/ADGRW09A.h"
#include "dictionary/generated/ADGRW10A.h"
#include "dictionary/generated/ADGRW11A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01E.h"
#include "dictionary/generated/ADMED01F.h"
#include "dictionary/generated/ADMED11A.h"
#include "dictionary/generated/ADMED11B.h"
#include "dictionary/generated/GDATA02A.h"
#include "enginetest.h"
#include "fieldchecks.h"
#include "refusaltexts.h"
#include "runtime/recordio.h"
#include "runtime/relationmanager.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;

// Widens to 64 bits, so int literals, day counts and the unsigned record numbers used below all
// pass through without loss.
FieldValue n(std::int64_t v) { return FieldValue(v); }
FieldValue s(const char* v) { return FieldValue(std::string(v)); }
// Turns a day of March 2024 into the plain day count that date fields are filled with. Different
// arguments give different dates, so day(1) and day(2) serve as two distinct key values; d has to
// be a day of that month.
std::int64_t day(int d) { return Date::fromYmd(2024, 3, d).count(); }

using Values = std::vector<std::pair<int, FieldValue>>;

// Fixture for every test here. The helpers build on each other: fill prepares a table's record
// buffer, put also inserts it, and rows counts what is stored. Fields are addressed by index,
// which lets one loop drive many different tables.
class HealthTables : public EngineTest {
protected:
    // Clears the table's buffer and sets the given fields (by index).
    TableManager& fill(const TableDecl& decl, const Values& values)
    {
        // The manager is held by reference, and a table's buffer is reused: filling the same table
        // again overwrites the record an earlier call prepared.
        TableManager& m = ctx().manager(decl);
        // Without the clear, fields not named in values would keep what the previous case left
        // behind, and a check could pass or fail on stale data.
        m.clear();
        // A failed assignment is reported with EXPECT because gtest's ASSERT macros need a
        // function returning void. The loop therefore goes on, and the record is returned even
        // when one field could not be set.
        for (const auto& [field, value] : values)
            EXPECT_TRUE(setFieldValue(decl, m.record(), field, 0, value)) << decl.label << " field " << field;
        return m;
    }
    // Returns the insert's result code, 0 when the row was stored. No field checks are called
    // here, and the tests rely on rows being accepted whose parent does not exist, such as an
    // ovary examination for ailment 2 when no ailment was inserted.
    int put(const TableDecl& decl, const Values& values) { return fill(decl, values).insert(); }

    // The condition is pasted into the text handed to count, so it must be written in query syntax
    // with the stored column name, for example "AILNUMB = 40".
    long long rows(const std::string& table, const std::string& where) { return count(table + " WHERE " + where); }
};

// Every row gives a table, a field, a value and the message expected for it; an empty message
// means the value is accepted. Refusals must match the complete text, including the list of
// choices.
TEST_F(HealthTables, ListChecksAcceptTheirCodesAndRefuseOthers)
{
    // The messages list display words while the field stores a short code: "E" is accepted, and
    // "X" is answered with the words, not with the letters.
    const std::string fup = "'Examination','Repeat','None'";
    const std::string udder = "'Dead','Mastitis','Healthy'";
    // The blanks after the opening quotes and the doubled ampersands belong to the expected
    // message. Tidying them would make the comparison fail.
    const std::string ovaExam =
        "' Rectal',' Ult. Scan',' Rectal && Ult. Scan',' Speculum',' Rectal && Speculum'";
    // Shared by the three severity fields, which must refuse with the same description and list.
    // Their codes mix letters and digits: the letter "O" is accepted while the digit "0" is
    // refused, so the two must not be confused when editing rows.
    const std::string severity =
        "' Not Applicable',' Mild, Slight',' Moderate',' Severe',' Circle Treated Lesion'";
    // Six choices for the numeric codes 0 to 5, so 6 is the first value past the list.
    const std::string weighType = "' Reweigh',' Birth Weight ',' Lambing Weight',' Wean Weight (Lam)',"
                                  "' Wean Weight (Ewe)',' Mating Weight'";
    const TableDecl* ail = &ADMED01A::decl();
    const TableDecl* mas = &ADMED01C::decl();
    const TableDecl* ova = &ADMED01D::decl();
    const TableDecl* fol = &ADMED01E::decl();
    // This table has its own, shorter examination list in a different order. "U" is accepted for
    // the ovary examination but refused here, so the two expected texts cannot be shared.
    const TableDecl* ppe = &ADMED01F::decl();
    const TableDecl* hoof = &ADMED11B::decl();
    const TableDecl* wgt = &ADGRW01A::decl();
    // Blank is tested as a refused value for most of these fields, so leaving them empty is an
    // error, not a default. For the foot, "L" and "FL" show that neither part of a code nor its
    // letters in reverse order will do.
    expectFieldChecks(ctx(), port_, {
        {ail, ADMED::FUPTYPE.index, s("E"), ""},
        {ail, ADMED::FUPTYPE.index, s("R"), ""},
        {ail, ADMED::FUPTYPE.index, s("N"), ""},
        {ail, ADMED::FUPTYPE.index, s(""), inList("Follow-up type", fup)},
        {ail, ADMED::FUPTYPE.index, s("X"), inList("Follow-up type", fup)},
        {mas, ADMAS::RFQSTATUS.index, s("D"), ""},
        {mas, ADMAS::RFQSTATUS.index, s("H"), ""},
        {mas, ADMAS::RFQSTATUS.index, s(""), inList("Right Udder Status", udder)},
        {mas, ADMAS::LFQSTATUS.index, s("M"), ""},
        {mas, ADMAS::LFQSTATUS.index, s("A"), inList("Left Udder Status", udder)},
        {ova, ADOVA::EXAMTYPE.index, s("R"), ""},
        {ova, ADOVA::EXAMTYPE.index, s("U"), ""},
        {ova, ADOVA::EXAMTYPE.index, s("B"), ""},
        {ova, ADOVA::EXAMTYPE.index, s("S"), ""},
        {ova, ADOVA::EXAMTYPE.index, s("T"), ""},
        {ova, ADOVA::EXAMTYPE.index, s(""), inList("Examination Type", ovaExam)},
        {ppe, ADPPE::EXAMTYPE.index, s("T"), ""},
        {ppe, ADPPE::EXAMTYPE.index, s("U"),
         inList("Examination Type", "' Speculum',' Rectal',' Speculum && Rectal'")},
        {fol, ADFOL::LOCATION.index, s("R"), ""},
        {fol, ADFOL::LOCATION.index, s(""), inList("Ovary Location", "'(L)eft Ovary','(R)ight Ovary'")},
        {fol, ADFOL::SUBTYPE.index, s("A"), ""},
        {fol, ADFOL::SUBTYPE.index, s(""),
         inList("Substance Type", "'Follicle','Corpus Luteam','Corpus Albicans'")},
        {fol, ADFOL::SUBSIZE.index, s("L"), ""},
        {fol, ADFOL::SUBSIZE.index, s(""), inList("Follicle or Corpus Luteam size", "'Small','Medium','Large'")},
        {fol, ADFOL::CYSTTYPE.index, s("N"), ""},
        {fol, ADFOL::CYSTTYPE.index, s(""), inList("Cyst type", "'Follicular','Luteal','Not Applicable'")},
        {hoof, ADHCD::FOOTID.index, s("RR"), ""},
        {hoof, ADHCD::FOOTID.index, s("L"),
         inList("Foot Identity", "' Left Front',' Left Rear',' Right Front',' Right Rear'")},
        {hoof, ADHCD::FOOTID.index, s("FL"),
         inList("Foot Identity", "' Left Front',' Left Rear',' Right Front',' Right Rear'")},
        {hoof, ADHCD::CLAWID.index, s("O"), ""},
        {hoof, ADHCD::CLAWID.index, s(""), inList("Claw Indentity", "' Inner Claw',' Outer Claw'")},
        {hoof, ADHCD::SEVERITY1.index, s("O"), ""},
        {hoof, ADHCD::SEVERITY1.index, s("4"), inList("Severity of the Ailment", severity)},
        {hoof, ADHCD::SEVERITY2.index, s("N"), ""},
        {hoof, ADHCD::SEVERITY2.index, s("4"), inList("Severity of the Ailment", severity)},
        {hoof, ADHCD::SEVERITY3.index, s("1"), ""},
        {hoof, ADHCD::SEVERITY3.index, s("0"), inList("Severity of the Ailment", severity)},
        // A numeric code is listed by its digits.
        {wgt, ADAWS::WGHTYPE.index, n(0), ""},
        {wgt, ADAWS::WGHTYPE.index, n(5), ""},
        {wgt, ADAWS::WGHTYPE.index, n(6), inList("Weigh Type/Category", weighType)},
    });
}

// Tests the bounds themselves and values just outside them, such as 5.0 against 5.1 and -0.1, so
// that an exclusive comparison or a shifted limit would show up.
TEST_F(HealthTables, ScoreRangesIncludeBothBounds)
{
    const TableDecl* imp = &ADGRW01B::decl();
    const TableDecl* bcs = &ADGRW03A::decl();
    const std::string zeroToFive = "0 .. 5";
    const std::string oneToFive = "1 .. 5";
    // Kept as a variable, not passed directly, because the loop below appends the one-byte scores
    // before everything is checked in one run. The decimal scores are given as text so that the
    // fraction is written exactly.
    std::vector<FieldCheck> cases = {
        {imp, ADAMS::PRVBODYCONDSCORE_2.index, s("5.0"), ""},
        {imp, ADAMS::PRVBODYCONDSCORE_2.index, s("5.1"), inRange("Previous Body Condition Score -2", zeroToFive)},
        {imp, ADAMS::PRVBODYCONDSCORE_1.index, s("0"), ""},
        {imp, ADAMS::PRVBODYCONDSCORE_1.index, s("5.1"), inRange("Previous Body Condition Score -1", zeroToFive)},
        {imp, ADAMS::NEWBODYCONDSCORE.index, s("-0.1"), inRange("New Body Condition Score", zeroToFive)},
        {bcs, ADACS::CONDSCORE.index, s("0.0"), ""},
        {bcs, ADACS::CONDSCORE.index, s("5.0"), ""},
        {bcs, ADACS::CONDSCORE.index, s("5.5"), inRange("Animal's condition score", zeroToFive)},
    };
    // The one-byte scores: 0 is a valid score of some, not of others; 6 never is.
    struct Score {
        // Held by pointer so that one list can mix tables; description has to equal the wording in
        // the refusal message.
        const TableDecl* table;
        const char* description;
        bool zeroValid;
    };
    for (const Score& sc : {Score{&ADGRW04A::decl(), "Animal's Rumen Fill score", true},
                            Score{&ADGRW05A::decl(), "Animal's Faecal Consistency score", true},
                            Score{&ADGRW06A::decl(), "Animal's Faecal Digestibility score", true},
                            Score{&ADGRW08A::decl(), "Animal's famacha score", false},
                            Score{&ADGRW09A::decl(), "Animal's DAG score", true},
                            Score{&ADGRW10A::decl(), "Animal's nose discharge score", false},
                            Score{&ADGRW11A::decl(), "Animal's jaw soft swelling score", false}}) {
        // The lower limit in the message follows zeroValid. For the famacha score it is false, so
        // both 0 and 6 must be refused with "1 .. 5"; for the rumen fill score 0 passes and 6 is
        // refused with "0 .. 5".
        const std::string fails = inRange(sc.description, sc.zeroValid ? zeroToFive : oneToFive);
        // Field 2 is the score in each of these seven tables. The position is written out because
        // the loop has no common field constant; a changed column order would make these rows test
        // another field.
        cases.push_back({sc.table, 2, n(0), sc.zeroValid ? "" : fails});
        cases.push_back({sc.table, 2, n(1), ""});
        cases.push_back({sc.table, 2, n(5), ""});
        cases.push_back({sc.table, 2, n(6), fails});
    }
    expectFieldChecks(ctx(), port_, cases);
}

TEST_F(HealthTables, HeightsAndRuminantScoresCheckNoOperator)
{
    // No operator 999 exists; these tables take the row all the same.
    for (const TableDecl* t : {&ADGRW02A::decl(), &ADGRW03A::decl(), &ADGRW04A::decl(), &ADGRW05A::decl(),
                               &ADGRW06A::decl()}) {
        // The ends of the accepted score range, so that the score itself gives no reason for a
        // refusal.
        for (std::int64_t value : {0, 5}) {
            // No animal is inserted either, so the record passes although animal 1 is missing as
            // well as operator 999.
            TableManager& m = fill(*t, {{0, n(1)}, {1, n(day(1))}, {2, n(value)}, {3, n(999)}});
            EXPECT_EQ(m.validateRecord(true), 0) << t->label << " " << value;
        }
    }
    // 65535 is the largest unsigned 16-bit value, so the height has no narrower upper limit. The
    // other fields are blank after fill, and the record must still pass.
    TableManager& h = fill(ADGRW02A::decl(), {{ADAHS::HEIGHT.index, n(65535)}});
    EXPECT_EQ(h.validateRecord(true), 0);
    // Covers the whole test: a zero result is not enough, none of the records may have left a
    // message.
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(HealthTables, ExistsChecksFindTheirParents)
{
    // Sets up one parent of each kind, numbered 1. No parent numbered 2 exists, so in the checks
    // below 1 is found and 2 is not.
    ASSERT_EQ(put(ADATA01A::decl(), {{ADAMD::ANIMNUMB.index, n(1)}}), 0);
    ASSERT_EQ(put(ADMED01A::decl(), {{ADMED::AILNUMB.index, n(1)}, {ADMED::ANIMNUMB.index, n(1)}}), 0);
    ASSERT_EQ(put(ADMED01D::decl(), {{ADOVA::OVANUMB.index, n(1)}, {ADOVA::AILNUMB.index, n(1)}}), 0);
    // The code is stored in GDATA02A, yet the refusal expected for the treatment location names
    // GDSCDE01: the lookup goes through an alias of the same table.
    ASSERT_EQ(put(GDATA02A::decl(), {{GDSCD::SCNUMBER.index, n(7)}, {GDSCD::CATEGORY.index, s("UQTC")}}), 0);

    const std::string ailment = "Unique number of the animal health transaction";
    // A treatment location of 0 is refused like any other missing code; it does not count as "none
    // given". Each refusal names the parent table searched, which shows that the substances look
    // for their examination and not for the ailment.
    expectFieldChecks(ctx(), port_, {
        {&ADMED01B::decl(), ADMTS::AILNUMB.index, n(1), ""},
        {&ADMED01B::decl(), ADMTS::AILNUMB.index, n(2), notFound(ailment, "ADMED01A")},
        {&ADMED01B::decl(), ADMTS::TREATLOC.index, n(7), ""},
        {&ADMED01B::decl(), ADMTS::TREATLOC.index, n(0), notFound("Treatment Location", "GDSCDE01")},
        {&ADMED01C::decl(), ADMAS::AILNUMB.index, n(1), ""},
        {&ADMED01C::decl(), ADMAS::AILNUMB.index, n(2), notFound(ailment, "ADMED01A")},
        {&ADMED01D::decl(), ADOVA::AILNUMB.index, n(2), notFound(ailment, "ADMED01A")},
        {&ADMED01F::decl(), ADPPE::AILNUMB.index, n(1), ""},
        {&ADMED01F::decl(), ADPPE::AILNUMB.index, n(2), notFound(ailment, "ADMED01A")},
        {&ADMED01E::decl(), ADFOL::OVANUMB.index, n(1), ""},
        {&ADMED01E::decl(), ADFOL::OVANUMB.index, n(2),
         notFound("Unique ovary examination transaction number", "ADMED01D")},
        {&ADMED11A::decl(), ADHCH::ANIMNUMB.index, n(1), ""},
        {&ADMED11A::decl(), ADHCH::ANIMNUMB.index, n(2), notFound("Unique Internal Number of the Animal", "ADATA01A")},
    });
}

TEST_F(HealthTables, OnlyTheUniqueKeysRefuseASecondRow)
{
    // Two rows for one table, inserted in order. The first must be accepted; the second shows
    // whether a key is unique.
    struct Case {
        const TableDecl* table;
        Values first;
        // Differs from first where that isolates the key under test. Examinations 5 with ailment 3
        // and 5 with ailment 4 can only collide on the examination number. The claw row "lf", "i"
        // collides with "LF", "I", so letter case does not make a key different.
        Values second;
        const char* duplicateKey;   // nullptr: the second row is taken
    };
    // Rows stay in the tables from one case to the next, so cases sharing a table need key values
    // that earlier ones have not stored. That is why the ovary examinations move on from ailment 1
    // to 2 and then 3.
    const std::vector<Case> cases = {
        // One row per ailment and date, per claw, per animal and date.
        {&ADMED01C::decl(), {{0, n(1)}, {1, n(day(1))}}, {{0, n(1)}, {1, n(day(1))}}, "AilNumb + MastDate"},
        {&ADMED01D::decl(), {{0, n(1)}, {1, n(1)}, {2, n(day(1))}}, {{0, n(2)}, {1, n(1)}, {2, n(day(1))}},
         "ADOVA:AilNumbExamDateK"},
        {&ADMED01D::decl(), {{0, n(3)}, {1, n(2)}, {2, n(day(1))}}, {{0, n(4)}, {1, n(2)}, {2, n(day(2))}}, nullptr},
        {&ADMED01D::decl(), {{0, n(5)}, {1, n(3)}, {2, n(day(1))}}, {{0, n(5)}, {1, n(4)}, {2, n(day(1))}},
         "ADOVA:OvaNumbK"},
        {&ADMED01F::decl(), {{0, n(1)}, {1, n(1)}, {2, n(day(1))}}, {{0, n(2)}, {1, n(1)}, {2, n(day(1))}},
         "ADPPE:AilNumbExamDateK"},
        {&ADMED11B::decl(), {{0, n(1)}, {1, s("LF")}, {2, s("I")}}, {{0, n(1)}, {1, s("lf")}, {2, s("i")}, {3, n(9)}},
         "HHNumb + FootId + ClawId"},
        {&ADMED11B::decl(), {{0, n(1)}, {1, s("LF")}, {2, s("O")}}, {{0, n(1)}, {1, s("RF")}, {2, s("O")}}, nullptr},
        {&ADGRW01A::decl(), {{0, n(1)}, {1, n(day(1))}, {3, n(0)}}, {{0, n(1)}, {1, n(day(1))}, {3, n(3)}},
         "AnimNumb + MeasDate"},
        {&ADGRW01B::decl(), {{0, n(1)}, {1, s("A")}, {8, n(day(1))}}, {{0, n(1)}, {1, s("B")}, {8, n(day(1))}},
         "AnimNumb + NewMeasDate"},
        // Only the internal numbers are unique.
        {&ADMED01A::decl(), {{0, n(1)}, {1, n(1)}, {2, n(day(1))}, {3, n(2)}},
         {{0, n(2)}, {1, n(1)}, {2, n(day(1))}, {3, n(2)}}, nullptr},
        {&ADMED01B::decl(), {{0, n(1)}, {1, n(1)}, {2, n(day(1))}, {3, n(100)}},
         {{0, n(2)}, {1, n(1)}, {2, n(day(1))}, {3, n(100)}}, nullptr},
        {&ADMED01E::decl(), {{0, n(1)}, {1, n(1)}, {2, s("L")}, {3, s("F")}},
         {{0, n(2)}, {1, n(1)}, {2, s("L")}, {3, s("F")}}, nullptr},
        {&ADMED11A::decl(), {{0, n(1)}, {1, n(1)}, {2, n(day(1))}}, {{0, n(2)}, {1, n(1)}, {2, n(day(1))}}, nullptr},
        {&ADMED11A::decl(), {{0, n(3)}, {1, n(1)}, {2, n(day(2))}}, {{0, n(3)}, {1, n(2)}, {2, n(day(3))}}, "HHNumb"},
        // The heights and scores: one per animal and date.
        {&ADGRW02A::decl(), {{0, n(1)}, {1, n(day(1))}}, {{0, n(1)}, {1, n(day(1))}, {2, n(80)}},
         "ADAHS:AnimNumbMeasDateK"},
        {&ADGRW02A::decl(), {{0, n(2)}, {1, n(day(1))}}, {{0, n(2)}, {1, n(day(2))}}, nullptr},
        {&ADGRW03A::decl(), {{0, n(1)}, {1, n(day(1))}}, {{0, n(1)}, {1, n(day(1))}}, "ADACS:AnimNumbEvalDateK"},
        {&ADGRW04A::decl(), {{0, n(1)}, {1, n(day(1))}}, {{0, n(1)}, {1, n(day(1))}}, "ADARF:AnimNumbEvalDateK"},
        {&ADGRW05A::decl(), {{0, n(1)}, {1, n(day(1))}}, {{0, n(1)}, {1, n(day(1))}}, "ADAFC:AnimNumbEvalDateK"},
        {&ADGRW06A::decl(), {{0, n(1)}, {1, n(day(1))}}, {{0, n(1)}, {1, n(day(1))}}, "ADAFD:AnimNumbEvalDateK"},
        {&ADGRW08A::decl(), {{0, n(1)}, {1, n(day(1))}}, {{0, n(1)}, {1, n(day(1))}}, "ADAFS:AnimNumbEvalDateK"},
        {&ADGRW09A::decl(), {{0, n(1)}, {1, n(day(1))}}, {{0, n(1)}, {1, n(day(1))}}, "ADDAG:AnimNumbEvalDateK"},
        {&ADGRW10A::decl(), {{0, n(1)}, {1, n(day(1))}}, {{0, n(1)}, {1, n(day(1))}}, "ADNDS:AnimNumbEvalDateK"},
        {&ADGRW11A::decl(), {{0, n(1)}, {1, n(day(1))}}, {{0, n(1)}, {1, n(day(1))}}, "ADJSS:AnimNumbEvalDateK"},
    };
    for (const Case& c : cases) {
        // Adds the table to any failure message, since all cases run through the same assertions.
        // Several cases may share a label.
        SCOPED_TRACE(c.table->label);
        ASSERT_EQ(put(*c.table, c.first), 0);
        // Counted after the first insert, so rows left by earlier cases do not matter. In the
        // second ovary case one row remains from the first, before becomes 2, and the accepted
        // second row must make it 3.
        const long long before = count(std::string(c.table->label));
        const int result = put(*c.table, c.second);
        if (c.duplicateKey) {
            EXPECT_EQ(result, ErrorCode::DuplicateKey);
            // The error code alone would not tell which key refused the row. The ovary
            // examinations have two unique keys, and only the text distinguishes them.
            EXPECT_EQ(port_.lastMessage().text,
                      std::string("Adding this record creates a duplicate entry for the key: ") + c.duplicateKey);
            // A refused insert must leave the table as it was.
            EXPECT_EQ(count(std::string(c.table->label)), before);
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(count(std::string(c.table->label)), before + 1);
        }
    }
}

// Each kind of child gets an ailment of its own, so a refusal can come only from the table under
// test.
TEST_F(HealthTables, AnAilmentWithExaminationsOrTreatmentsCannotBeDeleted)
{
    struct Child {
        const TableDecl* table;
        int ailmentField;
        int otherField;   // the child's own number or date, set to 1
    };
    const std::vector<Child> children = {
        {&ADMED01F::decl(), ADPPE::AILNUMB.index, ADPPE::PPENUMB.index},
        {&ADMED01D::decl(), ADOVA::AILNUMB.index, ADOVA::OVANUMB.index},
        {&ADMED01C::decl(), ADMAS::AILNUMB.index, ADMAS::MASTDATE.index},
        {&ADMED01B::decl(), ADMTS::AILNUMB.index, ADMTS::TRTNUMB.index},
    };
    // Gives typed access to the ailment's record. The fetches and the relation calls below work on
    // that same current record.
    auto ailment = ctx().access<ADMED01A>();
    // Goes up by one per child table and is used twice: as the number of the new ailment and,
    // since no removal in the loop may succeed, as the expected count of ailments.
    std::uint32_t number = 0;
    for (const Child& c : children) {
        SCOPED_TRACE(c.table->label);
        ++number;
        ASSERT_EQ(put(ADMED01A::decl(), {{ADMED::AILNUMB.index, n(number)}}), 0);
        ASSERT_EQ(put(*c.table, {{c.ailmentField, n(number)}, {c.otherField, n(1)}}), 0);

        ailment.rec().AILNUMB = number;
        // Reads the ailment by the number just set; the removal then acts on this record.
        ASSERT_EQ(ailment->fetch(ADMED::AILNUMBK), 0);
        EXPECT_EQ(ctx().relate<ADMED01A>().remove(), ErrorCode::Restricted);
        EXPECT_EQ(port_.lastMessage().text, referenced(std::string(c.table->label)));
        // Neither side may change on a refusal: the parent stays and so does its single child.
        EXPECT_EQ(count("ADMED01A"), number);
        EXPECT_EQ(count(std::string(c.table->label)), 1);
    }
    // The counterpart without children, showing that the refusals came from the references and not
    // from the removal as such.
    ASSERT_EQ(put(ADMED01A::decl(), {{ADMED::AILNUMB.index, n(9)}}), 0);
    // No number is set before this fetch. It relies on put having left 9 in the buffer that the
    // accessor reads.
    ASSERT_EQ(ailment->fetch(ADMED::AILNUMBK), 0);
    EXPECT_EQ(ctx().relate<ADMED01A>().remove(), 0);
    EXPECT_EQ(rows("ADMED01A", "AILNUMB = 9"), 0);
}

// Changing the parent's number is allowed where deleting it is refused: the relation carries the
// new number into the children.
TEST_F(HealthTables, ANewAilmentNumberReachesEveryChild)
{
    ASSERT_EQ(put(ADMED01A::decl(), {{ADMED::AILNUMB.index, n(1)}}), 0);
    ASSERT_EQ(put(ADMED01B::decl(), {{ADMTS::TRTNUMB.index, n(1)}, {ADMTS::AILNUMB.index, n(1)}}), 0);
    // A second treatment for the same ailment, so that an update stopping after the first child
    // would be noticed.
    ASSERT_EQ(put(ADMED01B::decl(), {{ADMTS::TRTNUMB.index, n(2)}, {ADMTS::AILNUMB.index, n(1)}}), 0);
    ASSERT_EQ(put(ADMED01C::decl(), {{ADMAS::AILNUMB.index, n(1)}}), 0);
    ASSERT_EQ(put(ADMED01D::decl(), {{ADOVA::OVANUMB.index, n(1)}, {ADOVA::AILNUMB.index, n(1)}}), 0);
    // Tied to ovary examination 1, not directly to the ailment.
    ASSERT_EQ(put(ADMED01E::decl(), {{ADFOL::FOLNUMB.index, n(1)}, {ADFOL::OVANUMB.index, n(1)}}), 0);
    ASSERT_EQ(put(ADMED01F::decl(), {{ADPPE::PPENUMB.index, n(1)}, {ADPPE::AILNUMB.index, n(1)}}), 0);

    auto ailment = ctx().access<ADMED01A>();
    ailment.rec().AILNUMB = 1;
    // The row has to be read under its old number before 40 goes into the buffer; the update then
    // changes that row and moves its children from 1 to 40.
    ASSERT_EQ(ailment->fetch(ADMED::AILNUMBK), 0);
    ailment.rec().AILNUMB = 40;
    ASSERT_EQ(ctx().relate<ADMED01A>().update(), 0);
    EXPECT_EQ(rows("ADMED01B", "AILNUMB = 40"), 2);
    EXPECT_EQ(rows("ADMED01C", "AILNUMB = 40"), 1);
    EXPECT_EQ(rows("ADMED01D", "AILNUMB = 40"), 1);
    EXPECT_EQ(rows("ADMED01F", "AILNUMB = 40"), 1);
    // The substances hang on the examination, whose number stays.
    EXPECT_EQ(rows("ADMED01E", "OVANUMB = 1"), 1);
}

// Here the children belong to their parent completely: they follow a change of number and are
// deleted with it, unlike an ailment's children, which block the deletion. The second parent in
// each half shows that foreign details stay untouched.
TEST_F(HealthTables, ExaminationsAndTrimmingsTakeTheirDetailsAlong)
{
    // An ovary examination with two substances, another with one.
    ASSERT_EQ(put(ADMED01D::decl(), {{ADOVA::OVANUMB.index, n(1)}, {ADOVA::AILNUMB.index, n(1)}}), 0);
    ASSERT_EQ(put(ADMED01D::decl(), {{ADOVA::OVANUMB.index, n(2)}, {ADOVA::AILNUMB.index, n(2)}}), 0);
    // Substances 1 and 2 go to examination 1 and substance 3 to examination 2.
    for (std::int64_t f : {1, 2, 3})
        ASSERT_EQ(put(ADMED01E::decl(), {{ADFOL::FOLNUMB.index, n(f)}, {ADFOL::OVANUMB.index, n(f < 3 ? 1 : 2)}}), 0);
    auto exam = ctx().access<ADMED01D>();
    exam.rec().OVANUMB = 1;
    ASSERT_EQ(exam->fetch(ADOVA::OVANUMBK), 0);
    exam.rec().OVANUMB = 10;
    ASSERT_EQ(ctx().relate<ADMED01D>().update(), 0);
    EXPECT_EQ(rows("ADMED01E", "OVANUMB = 10"), 2);
    // The buffer still holds 10 from the update, so this fetch finds the examination under its new
    // number before it is removed.
    ASSERT_EQ(exam->fetch(ADOVA::OVANUMBK), 0);
    ASSERT_EQ(ctx().relate<ADMED01D>().remove(), 0);
    // Three substances less the two of the removed examination leave one, and the next check
    // confirms that it is the one of examination 2.
    EXPECT_EQ(count("ADMED01E"), 1);
    EXPECT_EQ(rows("ADMED01E", "OVANUMB = 2"), 1);

    // A trimming with two findings, another with one.
    ASSERT_EQ(put(ADMED11A::decl(), {{ADHCH::HHNUMB.index, n(1)}}), 0);
    ASSERT_EQ(put(ADMED11A::decl(), {{ADHCH::HHNUMB.index, n(2)}}), 0);
    // The three findings differ in claw or trimming number, because trimming, foot and claw
    // together must be unique.
    ASSERT_EQ(put(ADMED11B::decl(), {{0, n(1)}, {1, s("LF")}, {2, s("I")}}), 0);
    ASSERT_EQ(put(ADMED11B::decl(), {{0, n(1)}, {1, s("LF")}, {2, s("O")}}), 0);
    ASSERT_EQ(put(ADMED11B::decl(), {{0, n(2)}, {1, s("LF")}, {2, s("I")}}), 0);
    auto trim = ctx().access<ADMED11A>();
    trim.rec().HHNUMB = 1;
    ASSERT_EQ(trim->fetch(ADHCH::HHNUMBK), 0);
    trim.rec().HHNUMB = 10;
    ASSERT_EQ(ctx().relate<ADMED11A>().update(), 0);
    EXPECT_EQ(rows("ADMED11B", "HHNUMB = 10"), 2);
    // As with the examination, the number 10 is still in the buffer from the update.
    ASSERT_EQ(trim->fetch(ADHCH::HHNUMBK), 0);
    ASSERT_EQ(ctx().relate<ADMED11A>().remove(), 0);
    EXPECT_EQ(count("ADMED11B"), 1);
    EXPECT_EQ(rows("ADMED11B", "HHNUMB = 2"), 1);
}

// Each animal has one role: 1 has a trimming, 2 has an ailment, and 3 has only masses, heights and
// scores.
TEST_F(HealthTables, TheAnimalGuardsAilmentsAndTrimmingsButNotMassesOrScores)
{
    auto animal = ctx().access<ADATA01A>();
    // Fetches an animal by number and returns the result of removing it. The fetch uses EXPECT
    // because a lambda that returns a value cannot contain gtest's ASSERT macros.
    auto removeAnimal = [&](std::uint32_t number) {
        animal.rec().ANIMNUMB = number;
        EXPECT_EQ(animal->fetch(ADAMD::ANIMNUMBK), 0);
        return ctx().relate<ADATA01A>().remove();
    };
    for (std::int64_t a : {1, 2, 3})
        ASSERT_EQ(put(ADATA01A::decl(), {{ADAMD::ANIMNUMB.index, n(a)}, {ADAMD::IDENNUMB.index, FieldValue(std::to_string(a))}}), 0);
    ASSERT_EQ(put(ADMED11A::decl(), {{ADHCH::HHNUMB.index, n(1)}, {ADHCH::ANIMNUMB.index, n(1)}}), 0);
    ASSERT_EQ(put(ADMED01A::decl(), {{ADMED::AILNUMB.index, n(1)}, {ADMED::ANIMNUMB.index, n(2)}}), 0);
    // Field 0 holds the animal number in all of these tables, which lets one loop insert a row for
    // animal 3 into each.
    const std::vector<const TableDecl*> unrelated = {
        &ADGRW01A::decl(), &ADGRW01B::decl(), &ADGRW02A::decl(), &ADGRW03A::decl(), &ADGRW04A::decl(),
        &ADGRW05A::decl(), &ADGRW06A::decl(), &ADGRW08A::decl(), &ADGRW09A::decl(), &ADGRW10A::decl(),
        &ADGRW11A::decl()};
    for (const TableDecl* t : unrelated) ASSERT_EQ(put(*t, {{0, n(3)}}), 0) << t->label;

    EXPECT_EQ(removeAnimal(1), ErrorCode::Restricted);
    EXPECT_EQ(port_.lastMessage().text, referenced("ADMED11A"));
    EXPECT_EQ(removeAnimal(2), ErrorCode::Restricted);
    EXPECT_EQ(port_.lastMessage().text, referenced("ADMED01A"));
    EXPECT_EQ(count("ADATA01A"), 3);

    // The removal succeeds despite eleven rows naming the animal, and the loop below requires
    // those rows to remain: they are neither a reason to refuse nor deleted along.
    EXPECT_EQ(removeAnimal(3), 0);
    for (const TableDecl* t : unrelated) EXPECT_EQ(count(std::string(t->label)), 1) << t->label;

    // A new internal number is carried into the trimmings and ailments.
    for (std::uint32_t a : {1u, 2u}) {
        // Animals 1 and 2 still exist because their removals were refused. They become 11 and 12,
        // numbers no other animal holds.
        animal.rec().ANIMNUMB = a;
        ASSERT_EQ(animal->fetch(ADAMD::ANIMNUMBK), 0);
        animal.rec().ANIMNUMB = a + 10;
        ASSERT_EQ(ctx().relate<ADATA01A>().update(), 0);
    }
    EXPECT_EQ(rows("ADMED11A", "ANIMNUMB = 11"), 1);
    EXPECT_EQ(rows("ADMED01A", "ANIMNUMB = 12"), 1);
}

// The aliases all read the system code table, but each guards different child fields. A code in
// use must not be deleted, and a changed code number must reach the field that holds it.
TEST_F(HealthTables, EachSystemCodeAliasGuardsItsOwnCodedField)
{
    struct Case {
        const TableDecl* alias;
        const char* child;
        const char* field;
        // A function and not a fixed row, because the code is chosen only when the loop reaches
        // the case.
        std::function<Values(std::int64_t)> row;   // a child row holding the code in that field only
    };
    // GDSCDE01 appears twice since it guards two fields in different tables. The claw rows share
    // trimming 1 and leave the claw blank, so they need different feet to keep their key unique.
    const std::vector<Case> cases = {
        {&GDSCDE01::decl(), "ADMED11B", "DIAGNOSIS1",
         [](std::int64_t c) { return Values{{0, n(1)}, {1, s("LF")}, {ADHCD::DIAGNOSIS1.index, n(c)}}; }},
        {&GDSCDE02::decl(), "ADMED11B", "DIAGNOSIS2",
         [](std::int64_t c) { return Values{{0, n(1)}, {1, s("LR")}, {ADHCD::DIAGNOSIS2.index, n(c)}}; }},
        {&GDSCDE03::decl(), "ADMED11B", "DIAGNOSIS3",
         [](std::int64_t c) { return Values{{0, n(1)}, {1, s("RF")}, {ADHCD::DIAGNOSIS3.index, n(c)}}; }},
        {&GDSCDE01::decl(), "ADMED01B", "TREATLOC",
         [](std::int64_t c) { return Values{{ADMTS::TRTNUMB.index, n(1)}, {ADMTS::TREATLOC.index, n(c)}}; }},
    };
    std::int64_t code = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.alias->label) + " " + c.field);
        // A fresh code per case, so that child rows from earlier cases do not refer to it and
        // cannot cause the refusal.
        ++code;
        ASSERT_EQ(put(GDATA02A::decl(), {{GDSCD::SCNUMBER.index, n(code)}, {GDSCD::SYSCODE.index, FieldValue(std::to_string(code))}}), 0);
        // Wrapping the name in std::string compares the characters and not the pointers. Any child
        // name other than ADMED11B falls through to ADMED01B, so a case with a third child table
        // needs this line extended.
        ASSERT_EQ(put(c.child == std::string("ADMED11B") ? ADMED11B::decl() : ADMED01B::decl(), c.row(code)), 0);

        TableManager& m = fill(*c.alias, {{GDSCD::SCNUMBER.index, n(code)}});
        // The code was inserted through GDATA02A and is found here through the alias.
        ASSERT_EQ(m.fetch(GDSCD::SCNUMBERK), 0);
        EXPECT_EQ(ctx().relation(*c.alias).remove(), ErrorCode::Restricted);
        EXPECT_EQ(port_.lastMessage().text, referenced(c.child));

        // The alias is known only at run time, so the number is set by field index and not through
        // a typed record. Adding 100 keeps clear of the codes in use: 2 becomes 102, and one
        // finding must then have DIAGNOSIS2 = 102.
        ASSERT_TRUE(setFieldValue(*c.alias, m.record(), GDSCD::SCNUMBER.index, 0, n(code + 100)));
        ASSERT_EQ(ctx().relation(*c.alias).update(), 0);
        EXPECT_EQ(rows(c.child, std::string(c.field) + " = " + std::to_string(code + 100)), 1);
    }
}

}  // namespace
}  // namespace vlk::test
