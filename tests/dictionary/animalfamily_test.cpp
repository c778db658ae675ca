// The checks and relations of the tables around the animal master record:
// ewe families, breed composition, group histories, history transactions,
// the attention list and feed allowances.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/ADATA01D.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADATA01F.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/ADFAS01A.h"
#include "dictionary/generated/ADFAS01B.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADHIS01B.h"
#include "dictionary/generated/ADHIS01C.h"
#include "dictionary/generated/ADHIS01D.h"
#include "dictionary/generated/GDATA02A.h"
#include "enginetest.h"
#include "fieldchecks.h"
#include "runtime/recordio.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;

using Values = std::vector<std::pair<const char*, FieldValue>>;

// Makes the std::int64_t alternative of FieldValue explicit. The value lists below mix such
// numbers with plain text literals, and std::get<std::int64_t> reads numbers back as this type.
FieldValue n(std::int64_t v) { return FieldValue(v); }

// The text names the table that blocks the delete. Comparing the whole message therefore also
// checks which relation refused, not just that one did.
std::string refusedDelete(std::string_view child)
{
    return "This record is referenced from the file " + std::string(child)
           + ". This record cannot be deleted while these references exist.";
}

// Most cases run alike over several tables, so records are filled by name.
class AnimalFamilyTables : public EngineTest {
protected:
    // Repeated calls for one table must reach the same record buffer: set() fills the buffer that
    // add() then inserts and fetch() then searches with.
    TableManager& table(const TableDecl& d) { return ctx().manager(d); }
    // Gives the zero-based index of the field. An unknown name is reported as a failure but the
    // test goes on, and the negative index goes back to the caller.
    static int field(const TableDecl& d, const char* name)
    {
        const int f = findField(d, name);
        EXPECT_GE(f, 0) << d.label << " has no " << name;
        return f;
    }
    // Writes the named fields into the table's buffer, as element 0, and leaves the others as they
    // were. Callers that want a blank record must clear it first. A refused value fails the test
    // but does not stop the loop.
    void set(const TableDecl& d, const Values& values)
    {
        for (const auto& [name, value] : values)
            EXPECT_TRUE(setFieldValue(d, table(d).record(), field(d, name), 0, value)) << d.label << ":" << name;
    }
    // Returns the insert's result unchecked, so that a test can also expect a refusal. After a
    // success the buffer still holds the new record, which lets a caller remove it without a
    // fetch.
    int add(const TableDecl& d, const Values& values)
    {
        // Without this, fields left from an earlier record would be stored with the new one
        // wherever the list does not name them.
        table(d).clear();
        set(d, values);
        return table(d).insert();
    }
    // Makes the record with these key values current.
    int fetch(const TableDecl& d, const char* key, const Values& values)
    {
        // Key parts that the list does not name are then searched as cleared values, not as
        // leftovers of the last record.
        table(d).clear();
        set(d, values);
        return table(d).fetch(KeyId{findKey(d, key)});
    }
    // Walks the table along its first key and deletes as it goes, relying on the walk to continue
    // past a removed record. A failed assertion leaves this helper only, so the calling test runs
    // on.
    void removeAll(const TableDecl& d)
    {
        TableManager& t = table(d);
        t.setOrder(KeyId{0});
        while (t.next() == 0) ASSERT_EQ(t.remove(), 0);
    }
    // The flock stays cleared, so these animals all share one flock. The identity is made from the
    // number, 101 giving "A101", because flock and identity together form a unique key.
    int addAnimal(std::uint32_t number, std::uint32_t family = 0)
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        a.rec().IDENNUMB = "A" + std::to_string(number);
        // "F" is one of the two values the list check of this field admits. The insert itself does
        // not depend on it here.
        a.rec().STRUCTIDNO = "F";
        a.rec().FAMILY = family;
        return a->insert();
    }
    // Only the key field is set before the search; on success the animal becomes the current
    // record that a later relate().remove() or update() works on.
    int fetchAnimal(std::uint32_t number)
    {
        auto a = ctx().access<ADATA01A>();
        a.rec().ANIMNUMB = number;
        return a->fetch(ADAMD::ANIMNUMBK);
    }
};

// Runs each check twice against a missing parent, silent and then shown, and once more after the
// parent is added. Level 5 means refused and 0 means accepted.
TEST_F(AnimalFamilyTables, ExistsChecksLookUpTheirParents)
{
    struct Case {
        const TableDecl& child;
        const char* field;
        const char* description;
        const TableDecl& parent;
        const char* parentField;
    };
    const Case cases[] = {
        {ADATA01D::decl(), "ANIMNUMB", "Unique Internal Number of the Animal", ADATA01A::decl(), "ANIMNUMB"},
        {ADATA01E::decl(), "ANIMNUMB", "Unique Internal Number of the Animal", ADATA01A::decl(), "ANIMNUMB"},
        {ADATA01F::decl(), "ANIMNUMB", "Unique Internal Number of the Animal", ADATA01A::decl(), "ANIMNUMB"},
        {ADHIS01B::decl(), "HISNUMB", "Unique number of the animal history transaction", ADHIS01A::decl(), "HISNUMB"},
        {ADHIS01C::decl(), "HISNUMB", "Unique number of the transaction", ADHIS01A::decl(), "HISNUMB"},
        {ADHIS01D::decl(), "HISNUMB", "Unique number of the transaction", ADHIS01A::decl(), "HISNUMB"},
        {ADFAS01B::decl(), "FEEDNUMB", "Unique Internal Feeding Number", ADFAS01A::decl(), "FEEDNUMB"},
    };
    // Raised before use, so the seven cases run with 101 to 107.
    std::int64_t value = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.child.label) + ":" + c.field);
        ++value;   // parents added for earlier cases must not satisfy this one
        // validateField() counts fields from 1 while findField() counts from 0, so index 0 is
        // passed as 1.
        const int number = field(c.child, c.field) + 1;
        table(c.child).clear();
        set(c.child, {{c.field, n(value)}});
        port_.clear();
        // The silent check must reach the same verdict as the shown one and differ only in leaving
        // the message port empty.
        EXPECT_EQ(table(c.child).validateField(number, false), 5);
        EXPECT_TRUE(port_.messages().empty());
        EXPECT_EQ(table(c.child).validateField(number, true), 5);
        EXPECT_EQ(port_.lastMessage().caption, "Field contents error");
        EXPECT_EQ(port_.lastMessage().text, std::string("The value of ") + c.description + " must be found in the "
                                                + std::string(c.parent.label) + " file.");

        // decl() returns one object per table, so comparing addresses tells the tables apart.
        // Animals go through addAnimal() because the three animal cases need different identities
        // to satisfy the unique key.
        if (&c.parent == &ADATA01A::decl())
            ASSERT_EQ(addAnimal(static_cast<std::uint32_t>(value)), 0);
        else
            ASSERT_EQ(add(c.parent, {{c.parentField, n(value)}}), 0);
        // The child's buffer has not been touched since the refusal; only the new parent record
        // turns the result from 5 to 0.
        EXPECT_EQ(table(c.child).validateField(number, true), 0);
    }
}

TEST_F(AnimalFamilyTables, ListAndRangeChecks)
{
    struct Case {
        const TableDecl& t;
        const char* field;
        const char* caption;
        const char* message;
        std::vector<FieldValue> valid;
        std::vector<FieldValue> invalid;
    };
    // List values compare with case, so "P" passes and "p" fails, and an empty value is refused
    // too. The ranges are tried at both ends and just outside: 9999 passes and 10000 fails, 5.0
    // passes and 5.1 fails.
    const Case cases[] = {
        {ADHIS01A::decl(), "CNOTTYPE", "Value Error",
         "The value of Cancellation notification type must be in the list : "
         "'Printed Document','Electronic Medium','None'.",
         {"P", "E", "N"}, {"", "p", "X", "["}},
        {ADHIS01A::decl(), "CNOTFLAG", "Value Error",
         "The value of Cancellation notification flag must be in the list : "
         "'Unresolved','Transmitted','Accepted','Rejected'.",
         {"U", "T", "A", "R"}, {"", "u", "P"}},
        {ADATA01C::decl(), "SEQNO", "Range Error",
         "The value of Ewe Family Sequency Number Counter must be in range 0 .. 9999.",
         {n(0), n(9999)}, {n(10000), n(65535)}},
        {ADFAS01B::decl(), "CONDSCORE", "Range Error",
         "The value of Animal's condition score must be in range 0 .. 5.",
         {"0.0", "2.5", "5.0"}, {"5.1", "-0.1"}},
    };
    for (const Case& c : cases) {
        // An empty expected message marks a value that should pass. Both groups go to the shared
        // helper in one list, with the caption that a refusal must carry.
        std::vector<FieldCheck> checks;
        for (const FieldValue& v : c.valid) checks.push_back({c.t, c.field, v, ""});
        for (const FieldValue& v : c.invalid) checks.push_back({c.t, c.field, v, c.message});
        expectFieldChecks(ctx(), port_, checks, c.caption);
    }
}

TEST_F(AnimalFamilyTables, UniqueKeysRefuseDuplicatesAndOtherKeysAdmitThem)
{
    // Each refused row collides on a single key, so the expected name does not depend on the order
    // in which keys are tried. Family number 3 in flock 10 fails on flock and name, number 1 in
    // flock 12 on the number.
    struct Refused {
        Values values;
        const char* key;
    };
    struct Case {
        const TableDecl& t;
        // Stored first and in this order, since the refused rows collide with them. They also show
        // which repeats are allowed.
        std::vector<Values> accepted;
        std::vector<Refused> refused;
    };
    const Case cases[] = {
        // The same family name in another flock; names compare without case.
        {ADATA01C::decl(),
         {{{"CFAMNUMB", n(1)}, {"HRDNUMB", n(10)}, {"FAMILY", "Merino Line"}},
          {{"CFAMNUMB", n(2)}, {"HRDNUMB", n(11)}, {"FAMILY", "Merino Line"}}},
         {{{{"CFAMNUMB", n(3)}, {"HRDNUMB", n(10)}, {"FAMILY", "MERINO LINE"}}, "FlkNumb + Family"},
          {{{"CFAMNUMB", n(1)}, {"HRDNUMB", n(12)}, {"FAMILY", "Other"}}, "ADFAM:CFamNumbK"}}},
        // Equal shares of one animal are kept; a breed only once per animal.
        {ADATA01D::decl(),
         {{{"ANIMNUMB", n(1)}, {"BRDCODE", "MER"}, {"PERCENTAGE", "50.0000"}},
          {{"ANIMNUMB", n(1)}, {"BRDCODE", "DOR"}, {"PERCENTAGE", "50.0000"}},
          {{"ANIMNUMB", n(2)}, {"BRDCODE", "MER"}, {"PERCENTAGE", "50.0000"}}},
         {{{{"ANIMNUMB", n(1)}, {"BRDCODE", "mer"}, {"PERCENTAGE", "25"}}, "ADBCP:AnimNumbBrdCodeK"}}},
        {ADFAS01A::decl(),
         {{{"FEEDNUMB", n(1)}, {"FEEDDATE", n(80000)}}, {{"FEEDNUMB", n(2)}, {"FEEDDATE", n(80001)}}},
         {{{{"FEEDNUMB", n(3)}, {"FEEDDATE", n(80000)}}, "ADFAH:FeedDateDK"},
          {{{"FEEDNUMB", n(1)}, {"FEEDDATE", n(80005)}}, "ADFAH:FeedNumbK"}}},
        {ADFAS01B::decl(),
         {{{"FEEDNUMB", n(1)}, {"ANIMNUMB", n(1)}},
          {{"FEEDNUMB", n(1)}, {"ANIMNUMB", n(2)}},
          {{"FEEDNUMB", n(2)}, {"ANIMNUMB", n(1)}}},
         {{{{"FEEDNUMB", n(1)}, {"ANIMNUMB", n(1)}}, "ADFAD:FeedAnimNumbK"}}},
        // Several transactions of one animal on one day.
        {ADHIS01A::decl(),
         {{{"HISNUMB", n(1)}, {"ANIMNUMB", n(1)}, {"TRNDATE", n(80000)}},
          {{"HISNUMB", n(2)}, {"ANIMNUMB", n(1)}, {"TRNDATE", n(80000)}}},
         {{{{"HISNUMB", n(1)}, {"ANIMNUMB", n(2)}}, "ADHIS:HisNumbK"}}},
        // Two primary owners of one sale are the buyer form's business.
        {ADHIS01C::decl(),
         {{{"HISNUMB", n(1)}, {"BUYNUMB", n(7)}, {"PRMOWNER", n(1)}},
          {{"HISNUMB", n(1)}, {"BUYNUMB", n(7)}, {"PRMOWNER", n(1)}}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t.label);
        // Rows here may name animals or feedings that do not exist: the insert looks at the unique
        // keys, while the missing parent is a matter for validateField().
        for (const Values& v : c.accepted) EXPECT_EQ(add(c.t, v), 0);
        for (const Refused& r : c.refused) {
            EXPECT_EQ(add(c.t, r.values), ErrorCode::DuplicateKey);
            EXPECT_EQ(port_.lastMessage().caption, "Duplicate Key Error");
            EXPECT_EQ(port_.lastMessage().text,
                      std::string("Adding this record creates a duplicate entry for the key: ") + r.key);
        }
        // The count shows that a refused insert stored nothing. For the buyers it is 2, although
        // both rows are the same in the fields given.
        EXPECT_EQ(count(std::string(c.t.label)), static_cast<long long>(c.accepted.size()));
    }
}

// First tries the children one by one as an obstacle to the delete, then attaches all five and
// changes the animal's number once.
TEST_F(AnimalFamilyTables, AnAnimalIsHeldByEachChildAndRenumbersThemAll)
{
    const TableDecl* children[] = {&ADATA01F::decl(), &ADATA01E::decl(), &ADFAS01B::decl(), &ADATA01D::decl(),
                                   &ADATT01A::decl()};
    ASSERT_EQ(addAnimal(1), 0);
    for (const TableDecl* child : children) {
        // With a single child record present, the refusal can name no other table, so each
        // relation is proved by itself.
        ASSERT_EQ(add(*child, {{"ANIMNUMB", n(1)}}), 0);
        ASSERT_EQ(fetchAnimal(1), 0);
        EXPECT_EQ(ctx().relate<ADATA01A>().remove(), ErrorCode::Restricted) << child->label;
        EXPECT_EQ(port_.lastMessage().text, refusedDelete(child->label));
        EXPECT_EQ(count("ADATA01A"), 1);
        // Acts on the child record that add() left in the buffer. Removing it clears the way, as
        // otherwise the next round could be refused by the wrong table.
        ASSERT_EQ(table(*child).remove(), 0);
    }

    for (const TableDecl* child : children) ASSERT_EQ(add(*child, {{"ANIMNUMB", n(1)}}), 0);
    ASSERT_EQ(fetchAnimal(1), 0);
    // Changed after the fetch, so the update goes from the number as read, 1, to 2 and can find
    // the children that still hold 1.
    ctx().access<ADATA01A>().rec().ANIMNUMB = 2;
    ASSERT_EQ(ctx().relate<ADATA01A>().update(), 0);
    // The text after the table's label becomes part of the query. One row with the new number in
    // each table means that none was left behind.
    for (const TableDecl* child : children)
        EXPECT_EQ(count(std::string(child->label) + " WHERE ANIMNUMB = 2"), 1) << child->label;
}

// Follows one family through a refused delete, a renumbering that reaches its animal, and a delete
// that succeeds once the animal lets go.
TEST_F(AnimalFamilyTables, AFamilyIsHeldByItsAnimals)
{
    ASSERT_EQ(add(ADATA01C::decl(), {{"CFAMNUMB", n(1)}, {"HRDNUMB", n(10)}, {"FAMILY", "Merino Line"}}), 0);
    ASSERT_EQ(addAnimal(1, 1), 0);
    ASSERT_EQ(fetch(ADATA01C::decl(), "CFAMNUMBK", {{"CFAMNUMB", n(1)}}), 0);
    EXPECT_EQ(ctx().relate<ADATA01C>().remove(), ErrorCode::Restricted);
    EXPECT_EQ(port_.lastMessage().text, refusedDelete("ADATA01A"));
    EXPECT_EQ(count("ADATA01C"), 1);

    // The refused delete left the family current, so it can be renumbered from 1 to 5 without
    // another fetch.
    ctx().access<ADATA01C>().rec().CFAMNUMB = 5;
    ASSERT_EQ(ctx().relate<ADATA01C>().update(), 0);
    // The update wrote to the stored animal; the fetch brings that value into the buffer, which
    // could otherwise still show family 1.
    ASSERT_EQ(fetchAnimal(1), 0);
    auto a = ctx().access<ADATA01A>();
    EXPECT_EQ(a.rec().FAMILY, 5u);

    // Zero detaches the animal. No animal then holds number 5, and the same delete that was
    // refused before goes through.
    a.rec().FAMILY = 0;
    ASSERT_EQ(a->update(), 0);
    ASSERT_EQ(fetch(ADATA01C::decl(), "CFAMNUMBK", {{"CFAMNUMB", n(5)}}), 0);
    EXPECT_EQ(ctx().relate<ADATA01C>().remove(), 0);
    EXPECT_EQ(count("ADATA01C"), 0);
}

// The relations differ in what a delete does: reasons go with the transaction, while a seller or a
// buyer blocks it. A changed number is carried into all three.
TEST_F(AnimalFamilyTables, AHistoryTransactionTakesItsReasonsButNotItsBuyersOrSeller)
{
    ASSERT_EQ(addAnimal(1), 0);
    ASSERT_EQ(add(ADHIS01A::decl(), {{"HISNUMB", n(2)}, {"ANIMNUMB", n(1)}}), 0);
    for (int reason : {11, 12}) ASSERT_EQ(add(ADHIS01B::decl(), {{"HISNUMB", n(2)}, {"CULLREASON", n(reason)}}), 0);
    for (int buyer : {7, 8}) ASSERT_EQ(add(ADHIS01C::decl(), {{"HISNUMB", n(2)}, {"BUYNUMB", n(buyer)}}), 0);
    ASSERT_EQ(add(ADHIS01D::decl(), {{"HISNUMB", n(2)}, {"SELNUMB", n(9)}}), 0);

    // A new transaction number reaches reasons, buyers and seller.
    ASSERT_EQ(fetch(ADHIS01A::decl(), "HISNUMBK", {{"HISNUMB", n(2)}}), 0);
    // Two reasons, two buyers and one seller hold 2 at this point, and the counts below expect the
    // same 2, 2 and 1 under 3.
    ctx().access<ADHIS01A>().rec().HISNUMB = 3;
    ASSERT_EQ(ctx().relate<ADHIS01A>().update(), 0);
    EXPECT_EQ(count("ADHIS01B WHERE HISNUMB = 3"), 2);
    EXPECT_EQ(count("ADHIS01C WHERE HISNUMB = 3"), 2);
    EXPECT_EQ(count("ADHIS01D WHERE HISNUMB = 3"), 1);

    // The seller is looked at first, then the buyers; a refusal keeps the reasons.
    for (const TableDecl* holder : {&ADHIS01D::decl(), &ADHIS01C::decl()}) {
        // Fetched anew in each round, so the delete starts from a current transaction whatever the
        // last round left in the buffer.
        ASSERT_EQ(fetch(ADHIS01A::decl(), "HISNUMBK", {{"HISNUMB", n(3)}}), 0);
        EXPECT_EQ(ctx().relate<ADHIS01A>().remove(), ErrorCode::Restricted);
        // In the first round both holders have records, so naming the seller's table proves the
        // order. With the seller gone, the second round must name the buyers' table.
        EXPECT_EQ(port_.lastMessage().text, refusedDelete(holder->label));
        EXPECT_EQ(count("ADHIS01A"), 1);
        // The reasons would be deleted along with the transaction, so finding both of them shows
        // that a refusal leaves no half-done delete.
        EXPECT_EQ(count("ADHIS01B"), 2);
        removeAll(*holder);
    }
    ASSERT_EQ(fetch(ADHIS01A::decl(), "HISNUMBK", {{"HISNUMB", n(3)}}), 0);
    // With seller and buyers gone nothing blocks the delete, and the two reasons disappear
    // although the test never removes them itself.
    EXPECT_EQ(ctx().relate<ADHIS01A>().remove(), 0);
    EXPECT_EQ(count("ADHIS01A"), 0);
    EXPECT_EQ(count("ADHIS01B"), 0);

    // The animal is no parent of its history.
    ASSERT_EQ(add(ADHIS01A::decl(), {{"HISNUMB", n(4)}, {"ANIMNUMB", n(1)}}), 0);
    ASSERT_EQ(fetchAnimal(1), 0);
    // Transaction 4 still names animal 1, yet the delete succeeds and the transaction stays.
    EXPECT_EQ(ctx().relate<ADATA01A>().remove(), 0);
    EXPECT_EQ(count("ADHIS01A"), 1);
}

TEST_F(AnimalFamilyTables, SystemCodesGuardHistoryAndAttentionCodes)
{
    struct Case {
        const TableDecl& child;
        const char* field;
    };
    const Case cases[] = {
        {ADHIS01D::decl(), "TRFCODE"}, {ADHIS01C::decl(), "TRFCODE"}, {ADHIS01A::decl(), "CANCODE"},
        {ADHIS01B::decl(), "CULLREASON"}, {ADATT01A::decl(), "SATTCODE"},
    };
    auto code = ctx().access<GDATA02A>();
    code->clear();
    code.rec().SCNUMBER = 5;
    code.rec().CATEGORY = "TRFC";
    ASSERT_EQ(code->insert(), 0);
    // Reads the code through the alias GDSCDE01, because the relations tested here are applied
    // through that alias. The result is returned so that the caller can assert it.
    auto codeOf = [&](std::uint16_t number) {
        auto alias = ctx().access<GDSCDE01>();
        alias.rec().SCNUMBER = number;
        return alias->fetch(GDSCDA::SCNUMBERK);
    };
    for (const Case& c : cases) {
        // Only the code field is filled; the rest stays cleared, which is enough for the relation
        // to match on number 5.
        ASSERT_EQ(add(c.child, {{c.field, n(5)}}), 0);
        ASSERT_EQ(codeOf(5), 0);
        EXPECT_EQ(ctx().relate<GDSCDE01>().remove(), ErrorCode::Restricted) << c.child.label;
        EXPECT_EQ(port_.lastMessage().text, refusedDelete(c.child.label));
        // Takes the blocking row away again, so the next round's message can come from the next
        // table alone.
        ASSERT_EQ(table(c.child).remove(), 0);
    }

    for (const Case& c : cases) ASSERT_EQ(add(c.child, {{c.field, n(5)}}), 0);
    ASSERT_EQ(codeOf(5), 0);
    // One update has to reach five fields with three different names, TRFCODE being used in two
    // tables.
    ctx().access<GDSCDE01>().rec().SCNUMBER = 50;
    ASSERT_EQ(ctx().relate<GDSCDE01>().update(), 0);
    for (const Case& c : cases)
        EXPECT_EQ(count(std::string(c.child.label) + " WHERE " + c.field + " = 50"), 1) << c.child.label;
}

// Checks the order of the lines within a feeding, then that deleting the header takes its own
// lines and spares those of the other feeding.
TEST_F(AnimalFamilyTables, AFeedHeaderTakesItsLines)
{
    ASSERT_EQ(add(ADFAS01A::decl(), {{"FEEDNUMB", n(1)}, {"FEEDDATE", n(80000)}}), 0);
    ASSERT_EQ(add(ADFAS01A::decl(), {{"FEEDNUMB", n(2)}, {"FEEDDATE", n(80001)}}), 0);
    const std::pair<int, const char*> lines[] = {{1, "40.5"}, {2, "60.0"}, {3, "60.0"}};
    for (const auto& [animal, weight] : lines)
        ASSERT_EQ(add(ADFAS01B::decl(), {{"FEEDNUMB", n(1)}, {"ANIMNUMB", n(animal)}, {"WEIGHT", weight}}), 0);
    ASSERT_EQ(add(ADFAS01B::decl(), {{"FEEDNUMB", n(2)}, {"ANIMNUMB", n(1)}, {"WEIGHT", "99.9"}}), 0);

    auto line = ctx().access<ADFAS01B>();
    line->clear();
    line.rec().FEEDNUMB = 1;
    // One component is held, the feeding number from the buffer, so the 99.9 line of feeding 2
    // stays out. Within feeding 1 the key runs from the heaviest down, and both 60.0 lines appear.
    line->setRange(ADFAD::FEEDWEIGHTDK, 1);
    std::string weights;
    while (line->next() == 0) weights += line.rec().WEIGHT.toString() + " ";
    EXPECT_EQ(weights, "60.0 60.0 40.5 ");

    ASSERT_EQ(fetch(ADFAS01A::decl(), "FEEDNUMBK", {{"FEEDNUMB", n(1)}}), 0);
    // Three lines go with header 1. The one line left belongs to feeding 2, which the last count
    // confirms.
    EXPECT_EQ(ctx().relate<ADFAS01A>().remove(), 0);
    EXPECT_EQ(count("ADFAS01A"), 1);
    EXPECT_EQ(count("ADFAS01B"), 1);
    EXPECT_EQ(count("ADFAS01B WHERE FEEDNUMB = 2"), 1);
}

TEST_F(AnimalFamilyTables, DescendingKeysGiveTheLatestFirst)
{
    struct Case {
        const TableDecl& t;
        const char* key;
        int fixed;   // components held to animal 1
        const char* date;
        const char* time;
    };
    const Case cases[] = {
        {ADATA01E::decl(), "ANIMNUMBPGDATETIMEDK", 1, "PGDATE", "PGTIME"},
        {ADATA01F::decl(), "ANIMNUMBFGDATETIMEDK", 1, "FGDATE", "FGTIME"},
        {ADATT01A::decl(), "STRDUEDATETIMEDK", 0, "STRDUEDATE", "STRDUETIME"},
    };
    // Equal entries are both kept; an entry with nothing set is kept too.
    const std::pair<int, int> entries[] = {{80000, 100}, {80000, 100}, {79999, 900}, {80000, 300}, {0, 0}};
    // The entries are added out of order, so the expected sequence can come only from the key.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t.label);
        for (const auto& [date, time] : entries)
            ASSERT_EQ(add(c.t, {{"ANIMNUMB", n(1)}, {c.date, n(date)}, {c.time, n(time)}}), 0);
        // With the animal held, this row belongs to animal 2 and carries the latest date, 90000,
        // so it would come first if the range leaked. Otherwise it is dated 1 and must fall
        // between 79999 and 0.
        ASSERT_EQ(add(c.t, {{"ANIMNUMB", n(c.fixed ? 2 : 1)}, {c.date, n(c.fixed ? 90000 : 1)}}), 0);

        TableManager& t = table(c.t);
        t.clear();
        set(c.t, {{"ANIMNUMB", n(1)}});
        // Holding one component limits the walk to animal 1; holding none walks the whole key.
        t.setRange(KeyId{findKey(c.t, c.key)}, c.fixed);
        std::string seen;
        // Dates and times are read back as plain integers, giving pieces such as "80000/300 ". The
        // time descends too: 300 comes before the two entries at 100.
        while (t.next() == 0) {
            seen += std::to_string(std::get<std::int64_t>(getFieldValue(c.t, t.record(), field(c.t, c.date)))) + "/"
                    + std::to_string(std::get<std::int64_t>(getFieldValue(c.t, t.record(), field(c.t, c.time)))) + " ";
        }
        EXPECT_EQ(seen, c.fixed ? "80000/300 80000/100 80000/100 79999/900 0/0 "
                                : "80000/300 80000/100 80000/100 79999/900 1/0 0/0 ");
    }
}

}  // namespace
}  // namespace vlk::test
