// The system codes' rules without windows, on a new installation's data set:
// the category check, the reference searches chosen by category, and a
// failed read of the highest number ending the form through the error handler.
#include "codes/systemcodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codes/isodictionaryfixture.h"
#include "common/flockfixture.h"
#include "dictionary/catalogue.h"
#include "dictionary/generated/tables.h"
#include "runtime/database.h"
#include "runtime/fixedstring.h"
#include "runtime/procedurehalted.h"
#include "runtime/tablemanager.h"
#include "support/systemcodemember.h"
#include "runtime/storetable.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::codes;

TEST(SystemCodeCategories, ThirtySevenSortedAndCheckedAsTyped)
{
    const auto& list = systemCodeCategories();
    ASSERT_EQ(list.size(), 37u);
    // Strictly ascending, so the check rules out a code listed twice as well as a wrong order.
    for (std::size_t i = 1; i < list.size(); ++i) EXPECT_LT(list[i - 1].code, list[i].code);
    EXPECT_EQ(*systemCodeCategory("COLC"), "Colour Codes");

    struct Case {
        std::string typed;
        std::optional<std::string> warning;
    };
    // The check tells upper from lower case, so "colc" is not taken for "COLC". The blank after
    // "XYZ" is gone from the message.
    const std::vector<Case> cases = {
        {"COLC", std::nullopt},
        {"UTSC", std::nullopt},
        {"", std::string()},   // refused without a word
        {"XYZ ", "The System Code Category: XYZ is not valid"},
        {"colc", "The System Code Category: colc is not valid"},
    };
    for (const Case& c : cases) EXPECT_EQ(checkSystemCodeCategory(c.typed), c.warning) << c.typed;
}

// Adds and deletes codes through the same form member the program uses, so the rules of numbering
// and of references run as they do for a user, with the questions answered by the scripted port.
class SystemCodeDeleteTest : public FlockTest {
protected:
    // Gives 0 when there is no such code, which a test uses to show that a row is gone.
    std::int64_t rowidOf(const std::string& category, const std::string& code)
    {
        return systemCodeRowid(ctx(), category, code);
    }
    std::int64_t addCode(const std::string& category, const std::string& code)
    {
        auto t = ctx().access<GDATA02A>();
        // SCNUMBER is not set here: the member's insert finds the number. That is why the tests
        // read it back from the record instead of assuming one.
        t->clear();
        t.rec().CATEGORY = category;
        t.rec().BRDCODE = "000";
        t.rec().SYSCODE = code;
        t.rec().SCDESCRIP = "Test " + code;
        EXPECT_EQ(insertRecord(ctx(), member_, WindowRights(nullptr, {})), 0) << port_.lastMessage().text;
        return t->currentRowid();
    }
    Response remove(std::int64_t rowid)
    {
        // The answer has to be waiting before the delete starts, since the question is asked
        // inside the call.
        port_.answer(Button::Yes);
        return deleteRecord(ctx(), member_, WindowRights(nullptr, {}), rowid);
    }

    FormMember member_ = codes::systemCodeMember();
};

// Builds the whole warning from its first sentence. The searches differ in that sentence alone, so
// the shared ending is kept in one place.
std::string warning(const std::string& text)
{
    return text + "...\rThe record cannot be deleted while this reference exist.";
}

TEST_F(SystemCodeDeleteTest, TheSearchesOfTheCodesCategoryRefuseWithTheirMessage)
{
    // A colour a progeny record uses, but no master animal: the progeny search speaks.
    const std::int64_t colour = addCode("COLC", "Z1");
    auto progeny = ctx().access<ADREP01A>();
    progeny->clear();
    progeny.rec().ANIMNUMB = addAnimal(7, "ZA7");
    progeny.rec().STRUCTIDNO = "F";
    // Makes the colour the current row again, so that its number can be read from the shared
    // record on the next line.
    ASSERT_EQ(ctx().access<GDATA02A>()->fetchRowid(colour), 0);
    progeny.rec().COLOUR = ctx().access<GDATA02A>().rec().SCNUMBER;
    ASSERT_EQ(progeny->insert(), 0) << port_.lastMessage().text;

    // A user-code category is found by its three characters, not its number.
    const std::int64_t category = addCode("UCDC", "ZZQ");
    auto users = ctx().access<GUSER01A>();
    users->clear();
    users.rec().CATEGORY = "ZZQ";
    users.rec().USERCODE = "01";
    users.rec().UCDESCRIP = "Paddock";
    ASSERT_EQ(users->insert(), 0) << port_.lastMessage().text;

    // A species a breed carries.
    const std::int64_t species = addCode("SPEC", "ZZ");
    auto breeds = ctx().access<GDATA01A>();
    breeds->clear();
    breeds.rec().BRDCODE = "ZZB";
    breeds.rec().BREEDNAME = "Test breed";
    // The breed names its species by the code's text, unlike the progeny record, which holds the
    // colour's number. The delete must search each table with the value that table stores.
    breeds.rec().SPECIECODE = "ZZ";
    ASSERT_EQ(breeds->insert(), 0) << port_.lastMessage().text;

    struct Case {
        std::int64_t rowid;
        std::string message;
    };
    const std::vector<Case> cases = {
        {colour, warning("The Colour Code is Referenced in the Progeny Record table")},
        {category, warning("The User Code Category is Referenced in the User Code Definition table")},
        {species, warning("The Specie Code is Referenced in the Breed Codes table")},
    };
    for (const Case& c : cases) {
        // No answer is queued for these deletes. Exactly one more message, the warning, shows that
        // the references are checked before the question and that a found reference ends the
        // delete without asking.
        const auto before = port_.messages().size();
        EXPECT_EQ(deleteRecord(ctx(), member_, WindowRights(nullptr, {}), c.rowid), Response::Cancelled);
        ASSERT_EQ(port_.messages().size(), before + 1) << c.message;
        EXPECT_EQ(port_.lastMessage().text, c.message);
        EXPECT_EQ(port_.lastMessage().caption, "Warning");
        EXPECT_TRUE(ctx().access<GDATA02A>()->fetchRowid(c.rowid) == 0) << c.message;
    }
}

TEST_F(SystemCodeDeleteTest, MortalityReasonsAndUnknownCategoriesAreNeverReferenced)
{
    EXPECT_TRUE(systemCodeReferences("MORC").empty());
    EXPECT_TRUE(systemCodeReferences("QQQQ").empty());
    // Stands against the two empty lists above: a category can have several searches, and an empty
    // list is a result for that category and not the state of all of them.
    EXPECT_EQ(systemCodeReferences("IDMC").size(), 7u);

    addAnimal(9, "ZA9");
    for (const char* category : {"MORC", "QQQQ"}) {
        const std::int64_t rowid = addCode(category, "R1");
        EXPECT_EQ(remove(rowid), Response::Completed) << category;
        // The question is the last message, so no warning came after it, and the Yes led straight
        // to the delete.
        EXPECT_EQ(port_.lastMessage().caption, "Confirm Delete...") << category;
        EXPECT_EQ(rowidOf(category, "R1"), 0) << category;
    }
}

// Every relation of the registry by which a table forbids a code's delete is
// read by the delete: by its category's search, or by number for every code.
TEST(SystemCodeReferences, EveryRelationThatForbidsTheDeleteIsSearched)
{
    // A search counts for a relation when it reads the same table by the same key. Tables are
    // compared by address, so both sides must name the main table and not one of its aliases.
    const auto covers = [](const std::vector<ReferenceSearch>& searches, const TableDecl& table, int key) {
        for (const ReferenceSearch& s : searches)
            if (s.table == &table && s.key.index == key) return true;
        return false;
    };
    const FormMember member = codes::systemCodeMember();
    GDSCD::Record code{};
    // MORC has no searches of its own category, so what the member returns for it are the searches
    // made for every code.
    code.CATEGORY = "MORC";
    const std::vector<ReferenceSearch> anyCode = member.searchesFor(&code);
    int relations = 0;
    for (const TableDecl* alias : allTables()) {
        // The relations wanted here hang on the aliases of the system code table, each alias
        // standing for one use of a code, so other tables are passed over.
        if (alias->aliasOf != &GDATA02A::decl()) continue;
        for (const RelationDecl& r : alias->relations) {
            if (r.onDelete != RelationRule::Restrict) continue;
            ++relations;
            // The child of a relation can itself be an alias; main() leads to the table the
            // searches name.
            const TableDecl& child = r.child->main();
            // One search that covers the relation is enough, be it the general one or that of any
            // category. A new restricting relation without a search fails here with the names of
            // both tables.
            bool searched = covers(anyCode, child, r.childKey);
            for (const SystemCodeCategory& c : systemCodeCategories())
                searched = searched || covers(systemCodeReferences(c.code), child, r.childKey);
            EXPECT_TRUE(searched) << alias->label << " to " << child.label;
        }
    }
    // Without this the test would pass with nothing checked if the loops found no restricting
    // relation.
    EXPECT_GT(relations, 0);
}

// Adds nothing of its own; it puts the dictionary helpers behind a separate test name, since the
// other fixture in this namespace lacks them.
class SystemCodeOfOtherPartiesTest : public IsoDictionaryTest {};

// A code another party's code table matches cannot go, whatever its category;
// once the row no longer names it, it can.
TEST_F(SystemCodeOfOtherPartiesTest, ACodeAnotherPartysTableMatchesIsKept)
{
    FormMember member = codes::systemCodeMember();
    const std::uint32_t table = addUserTable(addDictionary("ONE", "1"), "000001");
    // COLC has searches of its own and MORC has none. Both must be refused, which shows that the
    // search in the party table does not depend on the category.
    for (const char* category : {"COLC", "MORC"}) {
        auto codes = ctx().access<GDATA02A>();
        codes->clear();
        codes.rec().CATEGORY = category;
        codes.rec().BRDCODE = "000";
        codes.rec().SYSCODE = "Q9";
        codes.rec().SCDESCRIP = "Matched by the other party";
        ASSERT_EQ(insertRecord(ctx(), member, WindowRights(nullptr, {})), 0) << port_.lastMessage().text;
        const std::int64_t rowid = codes->currentRowid();
        auto rows = ctx().access<GDATA08C>();
        rows->clear();
        rows.rec().DDUTNUMB = table;
        rows.rec().PRXCATEG = category;
        rows.rec().PRXBRDCODE = "000";
        rows.rec().PRXCODE = "Q9";
        rows.rec().USERCODE = "000042";
        // The number the insert has just given the code is still in its record. The row points at
        // the code through this number; the texts above it only repeat what was matched.
        rows.rec().PRXSCNUMB = codes.rec().SCNUMBER;
        ASSERT_EQ(rows->insert(), 0) << port_.lastMessage().text;

        // A Yes is waiting, so the refusal cannot come from a declined question: it is the
        // reference that stops the delete.
        port_.answer(Button::Yes);
        EXPECT_EQ(deleteRecord(ctx(), member, WindowRights(nullptr, {}), rowid), Response::Cancelled) << category;
        EXPECT_EQ(port_.lastMessage().text,
                  "The System Code is Referenced in the 3rd Party User Table Code table...\r"
                  "The record cannot be deleted while this reference exist.")
            << category;
        EXPECT_EQ(ctx().access<GDATA02A>()->fetchRowid(rowid), 0) << category;

        // Takes away the single row that names the code. The same delete with the same answer then
        // succeeds, so that row was the whole reason for the refusal.
        ASSERT_EQ(rows->remove(), 0);
        port_.answer(Button::Yes);
        EXPECT_EQ(deleteRecord(ctx(), member, WindowRights(nullptr, {}), rowid), Response::Completed) << category;
        EXPECT_NE(ctx().access<GDATA02A>()->fetchRowid(rowid), 0) << category;
    }
}

TEST_F(SystemCodeDeleteTest, AFailedReadOfTheHighestNumberEndsTheFormThroughTheErrorHandler)
{
    // The alias reads a table that is no longer there.
    ASSERT_EQ(db().exec("DROP TABLE " + db().storeTable(GDATA02A::decl()).qualifiedName()), 0);
    // The record is filled as for an ordinary new code, so the missing table is what stops the
    // insert.
    auto t = ctx().access<GDATA02A>();
    t->clear();
    t.rec().CATEGORY = "GENC";
    t.rec().SYSCODE = "X";
    // The insert has to read the highest number before it can write. The failed read shows its
    // message and then leaves through the exception, so no error code comes back to compare.
    EXPECT_THROW(insertRecord(ctx(), member_, WindowRights(nullptr, {})), ProcedureHalted);
    EXPECT_NE(port_.lastMessage().text.find("Unable to read System Code Table"), std::string::npos)
        << port_.lastMessage().text;
}

}  // namespace
}  // namespace vlk::test
