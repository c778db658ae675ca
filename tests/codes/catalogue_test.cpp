// The catalogue's rules without windows: the names a report evaluates, the
// field form's checks, aliases and marks.
#include <gtest/gtest.h>

#include "codes/catalogue.h"
#include "common/flockfixture.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GDATA08B.h"
#include "runtime/fixedstring.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kAliasNameTaken = "There is already a Table with the Alias Name";
const std::string kAliasPrefixTaken = "There is already a Table with the Alias Prefix";
const std::string kMissingRelatedField = "There is not a Field Definition record with the entered Prefix/Name";
// Joined to a sentence that names the use, as in AFieldInUseStays, so the refusal is compared as
// one whole text.
const std::string kReferenceTail = "...\rThe record cannot be deleted while this reference exist.";
const std::string kSameTableRelatedField = "Fields in the same table are not allowed to reference each other";
const std::string kSumOfNonNumber = "Only Numerical Fields can be Averaged or Summed";
const std::string kUnknownAlias = "The Alias Name and Prefix are not those of an Alias of this Table in this program";
const std::string kUnknownComputedField = "The Calculated Field Function Name is not the name of a Computed Report Field";
const std::string kUnknownFieldName = "The Prefix/Name is not a Field of a Table of this program";

using namespace vlk::codes;
using namespace vlk::dict;

// Catalogue tests that read or write rows build on the flock fixture. Those that need only the
// program's own declarations are plain TESTs under CatalogueNames.
class Catalogue : public FlockTest {
protected:
    // Looks the table up by its name key and gives its number, or 0 when the fetch fails. A caller
    // that needs a real table has to rule out 0 itself.
    std::uint32_t tableNumber(const std::string& label)
    {
        auto t = ctx().access<GDATA00C>();
        t->clear();
        t.rec().TABNAME = label;
        return t->fetch(GDTAB::TABNAMEK) == 0 ? t.rec().TABNUMB : 0;
    }
    // Counts by walking the rows in physical order through the context's manager for the
    // declaration, so whatever position that manager had is lost. Any non-zero result of next()
    // ends the count.
    long long count(const TableDecl& decl)
    {
        auto& t = ctx().manager(decl);
        t.setPhysicalOrder();
        long long n = 0;
        while (t.next() == 0) ++n;
        return n;
    }
};

TEST(CatalogueNames, ResolveOnlyDeclaredFieldsOfTablesAndAliases)
{
    const auto animal = resolveFieldName("ADAMD:ANIMNUMB");
    ASSERT_TRUE(animal);
    // The addresses are compared: the result must point to the program's one declaration of the
    // table, not to an equal copy.
    EXPECT_EQ(animal->table, &ADATA01A::decl());
    EXPECT_EQ(animal->field, ADAMD::ANIMNUMB.index);
    // As stored: padded with blanks, in any case.
    EXPECT_TRUE(resolveFieldName("adamd:animnumb        "));
    // An alias's prefix names the alias.
    const auto alias = resolveFieldName("GDFLDZ:PREFIXFIELD");
    ASSERT_TRUE(alias);
    // An alias has a declaration of its own, whose aliasOf points back to the table it stands for.
    EXPECT_EQ(alias->table->aliasOf, &GDATA00D::decl());

    // The name must match as a whole: a missing part, an unknown prefix or field, a second colon
    // or anything after the field name gives no result. Blanks are forgiven only at the end, so a
    // leading blank or one after the colon is refused.
    for (const char* hostile : {
             "",
             "ADAMD",
             "ADAMD:",
             ":ANIMNUMB",
             "ADAMD:NOSUCHFIELD",
             "NOSUCH:ANIMNUMB",
             " ADAMD:ANIMNUMB",
             "ADAMD: ANIMNUMB",
             "ADAMD::ANIMNUMB",
             "ADAMD:ANIMNUMB:ANIMNUMB",
             "ADAMD:*",
             "ADAMD:ANIMNUMB; DROP TABLE ADATA01A",
             "ADAMD:ANIMNUMB' OR '1'='1",
             "ADAMD:ANIMNUMB--",
             "(SELECT 1)",
             "ADATA01A.ANIMNUMB",
             "ADAMD:ANIMNUMB\n",
             "ADAMD:ANIM%",
         })
        EXPECT_FALSE(resolveFieldName(hostile)) << hostile;
    // The length is given because a plain literal would end at the zero character and leave the
    // valid name. 14 characters of name, the zero and the X make 16.
    EXPECT_FALSE(resolveFieldName(std::string_view("ADAMD:ANIMNUMB\0X", 16)));
}

TEST(CatalogueNames, TypeWordsAndTheirClasses)
{
    // Words match exactly, in capitals and without padding; anything else gives 0. UNKNOWN is
    // itself a listed word with class U, so it differs from an unlisted one such as BFLOAT4.
    for (const auto& [word, typeClass] : std::vector<std::pair<std::string, char>>{
             {"DATE", 'D'}, {"BYTE", 'L'}, {"DECIMAL", 'N'}, {"SREAL", 'N'}, {"MEMO", 'S'},
             {"PSTRING", 'S'}, {"TIME", 'T'}, {"UNKNOWN", 'U'}, {"date", 0}, {"DATE ", 0}, {"BFLOAT4", 0}, {"", 0}})
        EXPECT_EQ(typeClassOf(word), typeClass) << word;
    EXPECT_EQ(fieldTypeWarning(),
              "The Valid Field Types are:\r\"SHORT\", \"USHORT\", \"LONG\", \"ULONG\", \"REAL\", \"SREAL\", \"DECIMAL\",\r"
              "\"STRING\", \"CSTRING\", \"PSTRING\", \"MEMO\", \"DATE\", \"TIME\", \"BYTE\", \"UNKNOWN\"");
    // The first argument is the sum or average choice, the second the type class. S or A requires
    // class N, while a choice of N passes with any class; the letter S thus means different things
    // in the two places.
    EXPECT_EQ(checkSumAverage("S", "S"), kSumOfNonNumber);
    EXPECT_EQ(checkSumAverage("A", "D"), kSumOfNonNumber);
    EXPECT_FALSE(checkSumAverage("S", "N"));
    EXPECT_FALSE(checkSumAverage("N", "S"));
}

TEST_F(Catalogue, RelatedFieldsMustBeKnownFieldsOfAnotherTable)
{
    const std::uint32_t animals = tableNumber("ADATA01A");
    ASSERT_NE(animals, 0u);
    // An empty related field is no reference at all and passes.
    EXPECT_FALSE(checkRelatedField(ctx(), "", animals));
    EXPECT_FALSE(checkRelatedField(ctx(), "GDBRD:BRDCODE", animals));
    // ADAMD is the prefix of ADATA01A, the very table whose number is passed, so a known field is
    // still refused.
    EXPECT_EQ(checkRelatedField(ctx(), "ADAMD:ANIMNUMB", animals), kSameTableRelatedField);
    EXPECT_EQ(checkRelatedField(ctx(), "GDBRD:NOSUCH", animals), kMissingRelatedField);
    EXPECT_EQ(checkRelatedField(ctx(), "GDBRD:BRDCODE' OR 1=1 --", animals), kMissingRelatedField);

    // A catalogue row whose name the program does not know (an import of a
    // foreign dictionary) is refused all the same.
    auto f = ctx().access<GDATA00D>();
    f->clear();
    // The row is filed under GDATA01A, not the animal table, so the same-table rule cannot be what
    // refuses it below.
    f.rec().TABNUMB = tableNumber("GDATA01A");
    f.rec().FLDNUMB = 900000;
    f.rec().FLDNAME = "FOREIGN";
    f.rec().FLDTYPE = "S";
    f.rec().FLDSTATUS = "I";
    f.rec().SUMAVGFLD = "N";
    f.rec().PREFIXFIELD = "GDBRD:FOREIGN";
    ASSERT_EQ(f->tryInsert(), 0);
    // GDBRD:NOSUCH, which has no row, got the missing-definition text above. With a row stored the
    // lookup succeeds and the check goes on to the program's own declarations, which gives the
    // other warning.
    EXPECT_EQ(checkRelatedField(ctx(), "GDBRD:FOREIGN", animals), kUnknownFieldName);
    EXPECT_EQ(checkFieldName("GDBRD:FOREIGN"), kUnknownFieldName);
    EXPECT_FALSE(checkFieldName("GDBRD:BRDCODE"));
}

TEST_F(Catalogue, AnAliasCopiesItsTablesFieldsUnderItsPrefix)
{
    const std::uint32_t base = tableNumber("GDATA00D");
    const long long tablesBefore = count(GDATA00C::decl());
    const long long fieldsBefore = count(GDATA00D::decl());
    // Taken from the compiled declaration, not from stored rows, so the later count also shows
    // that the catalogue lists the base table completely.
    const long long baseFields = static_cast<long long>(GDATA00D::decl().fields.size());

    struct Refusal {
        AliasEntries entries;
        std::string_view warning;
    };
    // The first two rows are no declared aliases either, yet they get the "already a Table" texts:
    // names and prefixes in use are looked for before the alias is matched with the program's.
    for (const Refusal& r : std::vector<Refusal>{
             {{"GDATA00C", "GDNEW", 0, ""}, kAliasNameTaken},
             {{"NEWNAME", "GDTAB", 0, ""}, kAliasPrefixTaken},
             {{"GDTABLES", "GDTABZ", 0, ""}, kUnknownAlias},   // an alias of another table
             {{"GDFIELDS", "GDFLDX", 0, ""}, kUnknownAlias},   // its prefix is not the alias's
             {{"MYALIAS", "MYAL", 0, ""}, kUnknownAlias},
         }) {
        const AliasOutcome refused = addAlias(ctx(), base, r.entries);
        EXPECT_EQ(refused.warning, std::string(r.warning)) << r.entries.name;
    }
    // A refusal must come before anything is written, so no table row is left behind.
    EXPECT_EQ(count(GDATA00C::decl()), tablesBefore);

    // The name is typed in small letters and still matches the declared alias.
    const AliasOutcome added = addAlias(ctx(), base, {"gdfields", "GDFLDZ", 1, "Second field buffer"});
    ASSERT_FALSE(added.warning);
    // This expects the catalogue's tables to be numbered from 1 without gaps: with n rows the next
    // number is n + 1. A seeded catalogue with a gap would break it.
    EXPECT_EQ(added.tableNumber, tablesBefore + 1);
    EXPECT_EQ(count(GDATA00C::decl()), tablesBefore + 1);
    EXPECT_EQ(count(GDATA00D::decl()), fieldsBefore + baseFields);
    auto f = ctx().access<GDATA00D>();
    f->clear();
    f.rec().TABNUMB = added.tableNumber;
    f.rec().FLDNAME = "RELFIELD";
    ASSERT_EQ(f->fetch(GDFLD::TABNUMBFLDNAMEK), 0);
    EXPECT_EQ(clip(f.rec().PREFIXFIELD), "GDFLDZ:RELFIELD");
    // The stored value is passed without clipping, so the copied name must resolve just as the
    // record holds it.
    EXPECT_TRUE(resolveFieldName(f.rec().PREFIXFIELD));
    EXPECT_EQ(clip(f.rec().CFFNAME), "");
    // Field numbers go on after the highest of the whole catalogue.
    EXPECT_GT(f.rec().FLDNUMB, static_cast<std::uint32_t>(fieldsBefore));
    // The same alias a second time.
    EXPECT_EQ(addAlias(ctx(), base, {"GDFIELDS", "GDFLDZ", 0, ""}).warning, kAliasNameTaken);
}

TEST_F(Catalogue, MarksAreSetForAllOrOneTable)
{
    // Starting with every mark set gives the toggle below a known value to turn, 1 to 0.
    markAllTables(ctx(), true);
    auto t = ctx().access<GDATA00C>();
    t->setPhysicalOrder();
    while (t->next() == 0) ASSERT_EQ(t.rec().TABSELECT, 1);
    t->clear();
    t.rec().TABNAME = "ADATA01A";
    ASSERT_EQ(t->fetch(GDTAB::TABNAMEK), 0);
    const std::int64_t rowid = t->currentRowid();
    toggleTableMark(ctx(), rowid);
    // The mark is changed by rowid outside this accessor, so the row is fetched again before its
    // buffer is compared.
    ASSERT_EQ(t->fetchRowid(rowid), 0);
    EXPECT_EQ(t.rec().TABSELECT, 0);
    // Unlike the toggle, this sets the value it is given, whatever the row held.
    markTable(ctx(), rowid, true);
    ASSERT_EQ(t->fetchRowid(rowid), 0);
    EXPECT_EQ(t.rec().TABSELECT, 1);
    markAllTables(ctx(), false);
    // The fetches above left the accessor on a single row; setting the order again starts a new
    // walk over the whole table.
    t->setPhysicalOrder();
    while (t->next() == 0) ASSERT_EQ(t.rec().TABSELECT, 0);
}

// The totals under the field list count the fields of one table only, and
// an alias that copies a table's fields totals as its table does.
TEST_F(Catalogue, FieldTotalsCountOneTable)
{
    const std::uint32_t fields = tableNumber("GDATA00D");
    const FieldTotals base = fieldTotals(ctx(), fields);
    EXPECT_GT(base.fields, 10);
    EXPECT_GT(base.width, base.fields);
    // A table number without fields totals zero in both figures instead of failing.
    EXPECT_EQ(fieldTotals(ctx(), 999999).fields, 0);
    EXPECT_EQ(fieldTotals(ctx(), 999999).width, 0);

    const AliasOutcome alias = addAlias(ctx(), fields, {"GDFIELDS", "GDFLDZ", 0, "Fields again"});
    ASSERT_FALSE(alias.warning);
    const FieldTotals copy = fieldTotals(ctx(), alias.tableNumber);
    EXPECT_EQ(copy.fields, base.fields);
    EXPECT_EQ(copy.width, base.width);

    auto f = ctx().access<GDATA00D>();
    f->clear();
    f.rec().TABNUMB = alias.tableNumber;
    f.rec().FLDNUMB = 900000;
    f.rec().FLDNAME = "EXTRA";
    f.rec().FLDTYPE = "N";
    f.rec().FLDSTATUS = "I";
    f.rec().SUMAVGFLD = "N";
    // The width total is the sum of this value over the table's fields, so one more field of 7
    // raises the count by 1 and the width by 7.
    f.rec().PRTWIDTH = 7;
    ASSERT_EQ(f->insert(), 0);
    EXPECT_EQ(fieldTotals(ctx(), alias.tableNumber).fields, base.fields + 1);
    EXPECT_EQ(fieldTotals(ctx(), alias.tableNumber).width, base.width + 7);
    // The extra row belongs to the alias alone; the base table's total must not move with it.
    EXPECT_EQ(fieldTotals(ctx(), fields).fields, base.fields);
}

TEST(CatalogueNames, ComputedFieldNamesAreNamesNeverText)
{
    // An empty or blank name means no computed field and is accepted.
    for (const char* good : {"", "   ", "AGEINDAYS", "EWE_LAMBS_2", "X"})
        EXPECT_FALSE(checkComputedFieldName(good)) << good;
    // A name starts with a capital letter and goes on with capitals, digits or underscores. Small
    // letters, a leading digit or underscore, blanks and punctuation are all refused.
    for (const char* bad : {"ageindays", "2LAMBS", "_X", "AGE IN DAYS", "AGE()", "ADAMD:ANIMNUMB", "X;DROP", "X'--"})
        EXPECT_EQ(checkComputedFieldName(bad), kUnknownComputedField) << bad;
}

// A new field takes its class from its type word and its prefix-and-field
// name from its table, unless they were given.
TEST(CatalogueNames, ANewFieldIsCompletedFromWhatWasTyped)
{
    struct Case {
        const char* typeWord;
        const char* typeClass;
        const char* prefixField;
        const char* wantClass;
        const char* wantName;
    };
    for (const Case& c : std::vector<Case>{
             {"DATE", "", "", "D", "ADAMD:BORN"},
             {"BYTE", "", "", "L", "ADAMD:BORN"},
             {"PSTRING", "", "", "S", "ADAMD:BORN"},
             {"DATE", "N", "ADAMD:OTHER", "N", "ADAMD:OTHER"},   // a class chosen stays
             {"date", "", "", "", "ADAMD:BORN"},                 // not a type word
         }) {
        // A bare record is enough here: the completion works on the buffer, with no row stored or
        // read.
        GDFLD::Record r;
        r.FLDNAME = "BORN";
        r.FIELDTYPE = c.typeWord;
        r.FLDTYPE = c.typeClass;
        r.PREFIXFIELD = c.prefixField;
        // The prefix comes padded, as from a record; its blank must go before the colon is added,
        // or the name would read "ADAMD :BORN".
        completeNewField(&r, "ADAMD ");
        EXPECT_EQ(clip(r.FLDTYPE), c.wantClass) << c.typeWord;
        EXPECT_EQ(clip(r.PREFIXFIELD), c.wantName) << c.typeWord;
    }
}

// A field that a link, a report column or a selection line names cannot be
// deleted, nor its table; one nothing names goes with its table.
TEST_F(Catalogue, AFieldInUseStays)
{
    auto f = ctx().access<GDATA00D>();
    // Gives the field's number, which references use, and its rowid, which the delete takes. Each
    // call moves the shared accessor f.
    const auto fieldRow = [&](const char* name) {
        f->clear();
        f.rec().PREFIXFIELD = name;
        EXPECT_EQ(f->fetch(GDFLD::PREFIXFIELDK), 0) << name;
        return std::make_pair(f.rec().FLDNUMB, f->currentRowid());
    };
    const auto [used, usedRow] = fieldRow("GDBRD:BRDCODE");
    // Checked before the link exists, so that the link alone accounts for the change to true.
    EXPECT_FALSE(fieldInUse(ctx(), used));
    auto link = ctx().access<GDATA08B>();
    link->clear();
    link.rec().DDSNUMB = 1;
    link.rec().DDINUMBER = 1;
    link.rec().FLDNUMB = used;
    ASSERT_EQ(link->tryInsert(), 0);
    EXPECT_TRUE(fieldInUse(ctx(), used));

    const WindowRights everyone(nullptr, {});
    // No answer is prepared for this call: the reference is found and warned of without a question
    // being put.
    EXPECT_EQ(deleteRecord(ctx(), fieldDefinitionMember(), everyone, usedRow), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().caption, "Warning");
    EXPECT_EQ(port_.lastMessage().text,
              "The Field Definition is Referenced in the ISO Data Dictionary Link table" + kReferenceTail);
    EXPECT_EQ(fieldRow("GDBRD:BRDCODE").second, usedRow);

    // Gives the rowid, or 0 when no table has that name, which the checks below read as deleted.
    const auto tableRow = [&](const char* label) {
        auto t = ctx().access<GDATA00C>();
        t->clear();
        t.rec().TABNAME = label;
        return t->fetch(GDTAB::TABNAMEK) == 0 ? t->currentRowid() : 0;
    };
    // With Yes as the prepared answer, a delete that does not complete is not due to the user
    // declining. The link made above names a field of this table, and that keeps the table.
    port_.answer(Button::Yes);
    EXPECT_NE(deleteRecord(ctx(), tableDefinitionMember(), everyone, tableRow("GDATA01A")), Response::Completed);
    EXPECT_NE(tableRow("GDATA01A"), 0);

    // Read before the delete, since afterwards the name no longer leads to a number.
    const std::uint32_t species = tableNumber("GDATA01B");
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteRecord(ctx(), tableDefinitionMember(), everyone, tableRow("GDATA01B")), Response::Completed);
    EXPECT_EQ(tableRow("GDATA01B"), 0);
    f->clear();
    f.rec().TABNUMB = species;
    // Only the first part of the key, the table number, bounds the range, so next() would find any
    // field left under that table, whatever its name.
    f->setRange(GDFLD::TABNUMBFLDNAMEK, 1);
    EXPECT_NE(f->next(), 0);   // its fields went with it
}

}  // namespace
}  // namespace vlk::test
