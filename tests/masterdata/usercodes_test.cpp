// The user codes' rules without windows, on a new installation's data set:
// the code as stored per category, the number taken inside the write, and the
// reference check chosen by the code's category.
#include "masterdata/usercodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/flockfixture.h"
#include "dictionary/generated/tables.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "support/refusedwrite.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::masterdata;

std::string warning(const std::string& first)
{
    return first + "...\rThe record cannot be deleted while this reference exist.";
}

TEST(UserCodeForm, TheCodeIsStoredInItsCategorysForm)
{
    struct Case {
        std::string category, typed, stored;
    };
    const std::vector<Case> cases = {
        {"ATT", "5", "005"}, {"ATT", "42", "042"}, {"ATT", "123", "123"}, {"WIA", "XY", "XY"},
        {"WIA", "7a", "7a"}, {"CR2", "ab", "a"},   {"CR2", " b", "b"},    {"CR6", "12", "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(storedUserCode(c.category, c.typed), c.stored) << c.category << c.typed;
}

class UserCodeTest : public FlockTest {
protected:
    // A code inserted as the form does; its rowid.
    std::int64_t addCode(const std::string& category, const std::string& code)
    {
        auto t = ctx().access<GUSER01A>();
        t->clear();
        t.rec().CATEGORY = category;
        t.rec().USERCODE = code;
        t.rec().UCDESCRIP = "Test " + code;
        EXPECT_EQ(insertRecord(ctx(), member_, WindowRights(nullptr, {})), 0) << port_.lastMessage().text;
        return t->currentRowid();
    }
    GUUCD::Record stored(std::int64_t rowid)
    {
        GUUCD::Record r;
        EXPECT_EQ(ctx().manager(GUSER01A::decl()).readStored(rowid, &r), 0);
        return r;
    }
    Response remove(std::int64_t rowid)
    {
        port_.answer(Button::Yes);
        return deleteUserCode(ctx(), users(), rowid);
    }

    FormMember member_ = userCodeMember();
};

TEST_F(UserCodeTest, TheFirstCodeIsNumberOneAndTheCodeIsStoredAsItsCategoryWants)
{
    const std::int64_t first = addCode("ATT", "5");
    const std::int64_t second = addCode("CR2", "ab");
    EXPECT_EQ(stored(first).UCNUMBER, 1);
    EXPECT_EQ(clip(stored(first).USERCODE), "005");
    EXPECT_EQ(stored(second).UCNUMBER, 2);
    EXPECT_EQ(clip(stored(second).USERCODE), "a");

    // The same code again in its category is refused by the key; in another category it is free.
    auto t = ctx().access<GUSER01A>();
    t->clear();
    t.rec().CATEGORY = "ATT";
    t.rec().USERCODE = "005";
    EXPECT_NE(insertRecord(ctx(), member_, WindowRights(nullptr, {})), 0);
    addCode("BLK", "5");
}

// The internal number is 16 bits: with 65535 taken no further code is
// numbered (as 65535 again or as 0, the number of none), and the user is told why.
TEST_F(UserCodeTest, NoCodeIsNumberedPastTheNumbersHighest)
{
    auto t = ctx().access<GUSER01A>();
    t->clear();
    t.rec().UCNUMBER = 65535;
    t.rec().CATEGORY = "ATT";
    t.rec().USERCODE = "001";
    ASSERT_EQ(t->insert(), 0);
    t->clear();
    t.rec().CATEGORY = "ATT";
    t.rec().USERCODE = "002";
    EXPECT_NE(insertRecord(ctx(), member_, WindowRights(nullptr, {})), 0);
    EXPECT_EQ(port_.lastMessage().text, "No new record can be added to GUSER01A: it holds a record numbered 65535, "
                                         "the highest number its records can have");
    EXPECT_EQ(port_.lastMessage().caption, "Warning");
    EXPECT_EQ(port_.lastMessage().icon, Icon::Exclamation);
    EXPECT_EQ(t->recordCount(), 1);
    EXPECT_EQ(clip(t.rec().USERCODE), "002");   // as typed, to be saved once a number is free
}

// A code left blank, in a rating's category too, is refused with a warning
// before anything is written.
TEST_F(UserCodeTest, ABlankCodeIsRefusedWithAWarning)
{
    auto t = ctx().access<GUSER01A>();
    for (const char* category : {"ATT", "CR2"}) {
        SCOPED_TRACE(category);
        t->clear();
        t.rec().CATEGORY = category;
        t.rec().USERCODE = "  ";
        t.rec().UCDESCRIP = "No code";
        std::optional<RecordRefusal> refused;
        EXPECT_NE(insertRecord(ctx(), member_, WindowRights(nullptr, {}), refused), 0);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->field.index, GUUCD::USERCODE.index);
        EXPECT_EQ(port_.lastMessage().text, "The User Code cannot be blank");
        EXPECT_EQ(port_.lastMessage().caption, "Warning");
        EXPECT_EQ(t->recordCount(), 0);
    }
}

// The code stays as typed when the data set refuses its write, and is
// stored in its category's form when OK is pressed again.
TEST_F(UserCodeTest, ARefusedWriteLeavesTheCodeAsTypedForOkAgain)
{
    auto t = ctx().access<GUSER01A>();
    t->clear();
    t.rec().CATEGORY = "ATT";
    t.rec().USERCODE = "5";
    t.rec().UCDESCRIP = "Typed";
    refuseMemberThenRetry(ctx(), port_, member_);
    const std::int64_t rowid = t->currentRowid();
    EXPECT_EQ(clip(stored(rowid).USERCODE), "005");

    ASSERT_EQ(t->fetchRowid(rowid), 0);
    GUUCD::Record asRead = t.rec();
    t.rec().USERCODE = "7";
    refuseMemberThenRetry(ctx(), port_, member_, &asRead);
    EXPECT_EQ(clip(stored(rowid).USERCODE), "007");
}

TEST_F(UserCodeTest, AReferencedCodeIsRefusedWithItsCategorysMessageAndAFreeOneGoes)
{
    addAnimal(1, "A-1");
    struct Case {
        std::string category;
        std::function<void(std::uint16_t number)> refer;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"ATT",
         [&](std::uint16_t n) {
             auto a = ctx().access<ADATT01A>();
             a->clear();
             a.rec().ANIMNUMB = 1;
             a.rec().UATTCODE = n;
             ASSERT_EQ(a->insert(), 0);
         },
         "The User Attention Code is Referenced in the Animal Attention table"},
        {"BLK",
         [&](std::uint16_t n) {
             auto a = ctx().access<ADATA01A>();
             a->clear();
             a.rec().ANIMNUMB = 1;
             ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
             a.rec().BLACKMARK3 = n;
             ASSERT_EQ(a->update(), 0);
         },
         "The User Black Mark Code is Referenced in the Master Animal table"},
        {"CLS",
         [&](std::uint16_t n) {
             auto p = ctx().access<ADMED01F>();
             p->clear();
             p.rec().PPENUMB = 1;
             p.rec().ROCLSTS = n;
             ASSERT_EQ(p->insert(), 0);
         },
         "The Corpus Luteam Status Code is Referenced in the Post Partum Statistics table"},
        // Only as the dam's location of a lambing.
        {"WIA",
         [&](std::uint16_t n) {
             auto l = ctx().access<ADREP01A>();
             l->clear();
             l.rec().ANIMNUMB = 1;
             l.rec().DAMWISA = n;
             ASSERT_EQ(l->insert(), 0);
         },
         "The Where-is-Animal Code is Referenced in the Lambings table"},
        {"WIA",
         [&](std::uint16_t n) {
             auto g = ctx().access<HDATA06A>();
             g->clear();
             g.rec().PGWISA = n;
             ASSERT_EQ(g->insert(), 0);
         },
         "The Where-is-Animal Code is Referenced in the Production Group table"},
        {"MUS",
         [&](std::uint16_t n) {
             auto c = ctx().access<ADHIS01B>();
             c->clear();
             c.rec().HISNUMB = 1;
             c.rec().MORTREASON = n;
             ASSERT_EQ(c->insert(), 0);
         },
         "The Mortality User Code is Referenced in the Cancellation/Mortality table"},
        // Rating 3 set while rating 1 is blank.
        {"CR3",
         [&](std::uint16_t n) {
             auto a = ctx().access<ADATA01A>();
             a->clear();
             a.rec().ANIMNUMB = 1;
             ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
             a.rec().CLSRATING = "  B";
             a.rec().CLSRATECDE[2] = n;
             ASSERT_EQ(a->update(), 0);
         },
         "The Classification Rating is Referenced in the Master Animal table"},
    };
    // Codes of one letter each, as a rating keeps only one.
    char code = 'A';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::int64_t used = addCode(c.category, std::string(1, code++));
        const std::int64_t free = addCode(c.category, std::string(1, code++));
        c.refer(stored(used).UCNUMBER);
        port_.clear();
        EXPECT_EQ(remove(used), Response::Cancelled);
        ASSERT_FALSE(port_.messages().empty());
        EXPECT_EQ(port_.lastMessage().text, warning(c.message));
        EXPECT_EQ(port_.lastMessage().caption, "Warning");
        EXPECT_EQ(clip(stored(used).CATEGORY), c.category);

        EXPECT_EQ(remove(free), Response::Completed);
        EXPECT_EQ(port_.lastMessage().text, "Are you sure you want to delete the highlighted record?");
        GUUCD::Record gone;
        EXPECT_NE(ctx().manager(GUSER01A::decl()).readStored(free, &gone), 0);
    }
}

// A category typed in small letters is found all the same; the code is
// stored under the category as its system code holds it, in the form that
// category wants, and is guarded by its searches. A code an earlier version
// stored under a category in small letters is guarded too.
TEST_F(UserCodeTest, ACategoryTypedInSmallLettersIsStoredAsItsSystemCodeAndGuarded)
{
    addAnimal(1, "A-1");
    const std::int64_t rating = addCode("cr2", "ab");
    EXPECT_EQ(clip(stored(rating).CATEGORY), "CR2");
    EXPECT_EQ(clip(stored(rating).USERCODE), "a");
    const std::int64_t located = addCode("wia", "7");
    EXPECT_EQ(clip(stored(located).CATEGORY), "WIA");
    EXPECT_EQ(clip(stored(located).USERCODE), "007");

    auto a = ctx().access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = 1;
    ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
    a.rec().CLSRATING = " a";
    a.rec().CLSRATECDE[1] = stored(rating).UCNUMBER;
    a.rec().WISA = stored(located).UCNUMBER;
    ASSERT_EQ(a->update(), 0);
    EXPECT_EQ(remove(rating), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, warning("The Classification Rating is Referenced in the Master Animal table"));
    EXPECT_EQ(remove(located), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, warning("The Where-is-Animal Code is Referenced in the Master Animal table"));

    // Stored so before: the same searches, the same refusals.
    auto t = ctx().access<GUSER01A>();
    ASSERT_EQ(t->fetchRowid(located), 0);
    t.rec().CATEGORY = "wia";
    ASSERT_EQ(t->update(), 0);
    ASSERT_EQ(t->fetchRowid(rating), 0);
    t.rec().CATEGORY = "cr2";
    ASSERT_EQ(t->update(), 0);
    for (const std::int64_t rowid : {located, rating}) {
        port_.clear();
        EXPECT_EQ(remove(rowid), Response::Cancelled);
        ASSERT_FALSE(port_.messages().empty());
        EXPECT_NE(port_.lastMessage().text.find("is Referenced in the Master Animal table"), std::string::npos);
    }
    EXPECT_EQ(storedUserCode("cr4", "xy"), "x");
}

TEST_F(UserCodeTest, ACategoryOutsideTheKnownOnesRunsNoSearch)
{
    addAnimal(1, "A-1");
    const std::int64_t rowid = addCode("ZZZ", "1");
    auto a = ctx().access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = 1;
    ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
    a.rec().WISA = stored(rowid).UCNUMBER;
    ASSERT_EQ(a->update(), 0);
    port_.clear();
    EXPECT_EQ(ChkUserCodeRefInt(ctx(), stored(rowid).UCNUMBER, "001", "ZZZ"), ReferenceResult::Free);
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_TRUE(userCodeReferences("ZZZ").empty());
    EXPECT_EQ(remove(rowid), Response::Completed);
}

}  // namespace
}  // namespace vlk::test
