// The project plans, project plan templates and nominated-animal lists:
// their checks, unique keys and the rules that tie headers, activities,
// elements, orders and covered activities together.
#include <string>
#include <utility>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GUSER14A.h"
#include "dictionary/generated/GUSER14B.h"
#include "dictionary/generated/GUSER20A.h"
#include "dictionary/generated/GUSER20B.h"
#include "dictionary/generated/GUSER20C.h"
#include "dictionary/generated/GUSER20D.h"
#include "dictionary/generated/GUSER20E.h"
#include "dictionary/generated/GUSER20F.h"
#include "dictionary/generated/GUSER20G.h"
#include "dictionary/generated/GUSER20H.h"
#include "dictionary/generated/GUSER20I.h"
#include "dictionary/generated/GUSER21A.h"
#include "dictionary/generated/GUSER21B.h"
#include "dictionary/generated/GUSER21C.h"
#include "dictionary/generated/GUSER21D.h"
#include "dictionary/generated/GUSER21E.h"
#include "enginetest.h"
#include "runtime/recordio.h"
#include "runtime/relationmanager.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;

using Values = std::vector<std::pair<std::string, FieldValue>>;

// The values followed by more of them; a field named twice takes the later value.
Values with(Values v, const Values& more)
{
    // Appending is enough because set() writes the pairs from front to back, so a repeated field
    // is written twice and the second write stands: GENDER "1" followed by GENDER "2" leaves "2"
    // in the record. The list is taken by value, so a caller can extend the same base list many
    // times.
    v.insert(v.end(), more.begin(), more.end());
    return v;
}

// The messages are compared as whole strings, so the blank after each opening quote counts.
const std::string kGenders = "' Not Applicable',' Ewes',' Rams',' Lambs',' Ewes & Rams',' Ewes & Lambs'";

// The message a restricted delete shows, with the child table's label put in; it is compared
// whole.
std::string restrictText(const std::string& child)
{
    return "This record is referenced from the file " + child
           + ". This record cannot be deleted while these references exist.";
}

// The helpers work on the context's one manager per table. What set(), add() or fetch() leaves in
// its buffer is therefore the record that ctx().access and ctx().relation act on next, and the
// tests rely on this to change or delete a row they have just fetched.
class PlansTables : public EngineTest {
protected:
    // Clears the table's buffer and sets the named fields.
    TableManager& set(const TableDecl& d, const Values& values)
    {
        TableManager& t = ctx().manager(d);
        // Without the clear, fields not named here would keep the values of the record used
        // before.
        t.clear();
        // EXPECT and not ASSERT, since a fatal assertion needs a function returning void and this
        // one returns the manager. The message names the table and field that could not be set.
        for (const auto& [name, value] : values)
            EXPECT_TRUE(setFieldValue(d, t.record(), findField(d, name), 0, value)) << d.label << " " << name;
        return t;
    }
    // Returns the insert's code, 0 when the row is stored, and leaves the new record current in
    // the table's manager.
    int add(const TableDecl& d, const Values& values) { return set(d, values).insert(); }
    int fetch(const TableDecl& d, const std::string& key, const Values& values)
    {
        // The named values need to cover just the fields of the key; on success the buffer holds
        // the whole stored row, ready to be changed or deleted.
        return set(d, values).fetch(KeyId{findKey(d, key)});
    }

    // One plan with an activity holding one of each element, and a
    // stock-control activity holding one order of each kind with one covered
    // activity each; a second activity 2.00 stands empty beside them.
    void addPlan(std::int64_t plan)
    {
        // PROJCODE is a unique key of its own, so the code is made from the number: plan 1 gets
        // "P1", plan 2 gets "P2".
        ASSERT_EQ(add(GUSER20A::decl(), {{"PROJNUMB", plan}, {"PROJCODE", "P" + std::to_string(plan)}}), 0);
        // Activity numbers are given as text and kept with two decimals; the raw column holds
        // hundredths, so "0.50" is counted as 50 in the queries further down.
        for (const char* act : {"0.50", "1.00", "2.00"})
            ASSERT_EQ(add(GUSER20B::decl(), {{"PROJNUMB", plan}, {"ACTNUMB", act}}), 0);
        const Values activity{{"PROJNUMB", plan}, {"ACTNUMB", "1.00"}};
        const Values stock{{"PROJNUMB", plan}, {"ACTNUMB", "0.50"}};
        ASSERT_EQ(add(GUSER20C::decl(), with(activity, {{"MATNUMB", 7}, {"GENDER", "1"}})), 0);
        ASSERT_EQ(add(GUSER20D::decl(), with(activity, {{"DPENNUMB", 8}, {"GENDER", "1"}})), 0);
        ASSERT_EQ(add(GUSER20E::decl(), with(activity, {{"GENDER", "1"}})), 0);
        ASSERT_EQ(add(GUSER20F::decl(), with(stock, {{"MATNUMB", 7}})), 0);
        ASSERT_EQ(add(GUSER20G::decl(), with(stock, {{"DPENNUMB", 8}})), 0);
        // ASSACTNO names the covered activity 1.00, while PROJNUMB, ACTNUMB and MATNUMB tie the
        // row to the order stored two lines above.
        ASSERT_EQ(add(GUSER20H::decl(), with(stock, {{"MATNUMB", 7}, {"ASSACTNO", "1.00"}})), 0);
        ASSERT_EQ(add(GUSER20I::decl(), with(stock, {{"DPENNUMB", 8}, {"ASSACTNO", "1.00"}})), 0);
    }
};

// Sets one field at a time to values inside and outside its list and runs the field's check
// directly, without storing a record.
TEST_F(PlansTables, ListChecksAcceptTheirValuesAndNameTheRest)
{
    struct Case {
        const TableDecl& table;
        const char* field;
        std::vector<FieldValue> valid;
        std::vector<FieldValue> invalid;   // the last one is shown
        std::string message;
    };
    const std::string planTypes = "' 8-Month',' 9-Month',' 10-Month',' 11-Month',' 12-Month'";
    const std::string rams = "' Without (Excluding) Follow-Up Rams',' With (Including) Follow-Up Rams'";
    const std::string actTypes = "' General',' Mating',' PD Examination',' Lambing',' Weaning'";
    const std::vector<FieldValue> genders{"0", "3", "5"};
    const std::vector<FieldValue> badGenders{"6", "a", ""};
    // The lists do not all start at the same number. The five plan types run from 1 to 5, so 0 is
    // refused, while the five activity types run from 0 to 4, so 0 passes and 5 is refused.
    // Genders are text codes, and a letter or a blank is refused like a number past the end.
    const std::vector<Case> cases{
        {GUSER20A::decl(), "PLANTYPE", {1, 5}, {6, 0}, "Project Plan Type/Period must be in the list : " + planTypes},
        {GUSER20A::decl(), "FUP_RAMS", {1, 2}, {3, 0}, "Follow-Up Rams Option must be in the list : " + rams},
        {GUSER21A::decl(), "PLANTYPE", {1, 5}, {6, 0}, "Project Plan Template Type must be in the list : " + planTypes},
        {GUSER21A::decl(), "FUP_RAMS", {1, 2}, {0, 3}, "Follow-Up Rams Option must be in the list : " + rams},
        {GUSER20B::decl(), "ACTTYPE", {0, 4}, {5}, "Activity Type must be in the list : " + actTypes},
        {GUSER21B::decl(), "ACTTYPE", {0, 4}, {5}, "Activity Type must be in the list : " + actTypes},
        {GUSER20C::decl(), "GENDER", genders, badGenders, "Nutrition for Gender must be in the list : " + kGenders},
        {GUSER21C::decl(), "GENDER", genders, badGenders, "Nutrition for Gender must be in the list : " + kGenders},
        {GUSER20D::decl(), "GENDER", genders, badGenders,
         "Vaccinations/Dosing for Gender must be in the list : " + kGenders},
        {GUSER21D::decl(), "GENDER", genders, badGenders,
         "Vaccinations/Dosing for Gender must be in the list : " + kGenders},
        {GUSER20E::decl(), "GENDER", genders, badGenders, "Activty for Gender must be in the list : " + kGenders},
        {GUSER21E::decl(), "GENDER", genders, badGenders, "Activty for Gender must be in the list : " + kGenders},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table.label) + " " + c.field);
        // findField gives a position counted from 0 and validateField expects one counted from 1,
        // hence the + 1 in the calls below.
        const int field = findField(c.table, c.field);
        TableManager& t = ctx().manager(c.table);
        for (const FieldValue& v : c.valid) {
            // The buffer is not cleared between values; each write replaces the one before it in
            // the same field.
            ASSERT_TRUE(setFieldValue(c.table, t.record(), field, 0, v));
            EXPECT_EQ(t.validateField(field + 1, true), 0);
        }
        for (const FieldValue& v : c.invalid) {
            ASSERT_TRUE(setFieldValue(c.table, t.record(), field, 0, v));
            // 5 is the code of a refused field. The false asks for the verdict without the
            // message; the call after the loop asks for both.
            EXPECT_EQ(t.validateField(field + 1, false), 5);
        }
        // Emptied so that the single message counted below can come from the next call alone.
        port_.clear();
        // The record still holds the last invalid value, so nothing is set again: for PLANTYPE,
        // with 6 and 0 refused, it is the 0 that is reported.
        EXPECT_EQ(t.validateField(field + 1, true), 5);
        ASSERT_EQ(port_.messages().size(), 1u);
        EXPECT_EQ(port_.lastMessage().caption, "Value Error");
        EXPECT_EQ(port_.lastMessage().text, "The value of " + c.message + ".");
    }
}

// Checks the lookups of a field in another table. Where the target is an activity table, the check
// on either field reads both halves of the pair from the record.
TEST_F(PlansTables, ExistsChecksLookUpThePlanActivityPairOrTheParent)
{
    // One row in each target table, all numbered 1, so that each valid case below has something to
    // find.
    ASSERT_EQ(add(GUSER20A::decl(), {{"PROJNUMB", 1}}), 0);
    ASSERT_EQ(add(GUSER21A::decl(), {{"PROJNUMB", 1}}), 0);
    ASSERT_EQ(add(GUSER20B::decl(), {{"PROJNUMB", 1}, {"ACTNUMB", "1.50"}}), 0);
    ASSERT_EQ(add(GUSER21B::decl(), {{"PROJNUMB", 1}, {"ACTNUMB", "1.50"}}), 0);
    ASSERT_EQ(add(GUSER14A::decl(), {{"REPNUMB", 1}}), 0);
    ASSERT_EQ(add(ADATA01A::decl(), {{"ANIMNUMB", 1}}), 0);

    // Every pair check must fail when either half names no activity.
    const Values pair{{"PROJNUMB", 1}, {"ACTNUMB", "1.50"}};
    // Each stray pair has one half that does exist: plan 1 is there without an activity 1.00, and
    // activity 1.50 is there but not under plan 2. A lookup by PROJNUMB alone would let the first
    // through, and one by ACTNUMB alone the second.
    const std::vector<Values> strayPairs{{{"PROJNUMB", 1}, {"ACTNUMB", "1.00"}},
                                         {{"PROJNUMB", 2}, {"ACTNUMB", "1.50"}}};
    struct Case {
        const TableDecl& table;
        const char* field;
        std::string description;
        std::string target;
        Values valid;
        std::vector<Values> invalid;
    };
    // The wording belongs to the single field and does not follow the kind of table: for PROJNUMB,
    // GUSER20C speaks of a template, GUSER20E of a production plan and GUSER20F of a project plan.
    // Pick the text by the table's own message when adding a case.
    const std::string templ = "Project Plan Template Internal Number";
    const std::string production = "Production Plan Internal Number";
    const std::string plan = "Project Plan Internal Number";
    const std::string planAct = "Project Plan Activity Number";
    const std::string act = "Activity Number";
    const std::vector<Case> cases{
        {GUSER20C::decl(), "PROJNUMB", templ, "GUSER20B", pair, strayPairs},
        {GUSER20C::decl(), "ACTNUMB", act, "GUSER20B", pair, strayPairs},
        {GUSER20D::decl(), "PROJNUMB", templ, "GUSER20B", pair, strayPairs},
        {GUSER20D::decl(), "ACTNUMB", act, "GUSER20B", pair, strayPairs},
        {GUSER20E::decl(), "PROJNUMB", production, "GUSER20B", pair, strayPairs},
        {GUSER20E::decl(), "ACTNUMB", act, "GUSER20B", pair, strayPairs},
        {GUSER20F::decl(), "PROJNUMB", plan, "GUSER20B", pair, strayPairs},
        {GUSER20F::decl(), "ACTNUMB", planAct, "GUSER20B", pair, strayPairs},
        {GUSER20G::decl(), "PROJNUMB", plan, "GUSER20B", pair, strayPairs},
        {GUSER20G::decl(), "ACTNUMB", planAct, "GUSER20B", pair, strayPairs},
        {GUSER21C::decl(), "PROJNUMB", templ, "GUSER21B", pair, strayPairs},
        {GUSER21C::decl(), "ACTNUMB", act, "GUSER21B", pair, strayPairs},
        {GUSER21D::decl(), "PROJNUMB", templ, "GUSER21B", pair, strayPairs},
        {GUSER21D::decl(), "ACTNUMB", act, "GUSER21B", pair, strayPairs},
        {GUSER21E::decl(), "PROJNUMB", production, "GUSER21B", pair, strayPairs},
        {GUSER20B::decl(), "PROJNUMB", plan, "GUSER20A", {{"PROJNUMB", 1}}, {{{"PROJNUMB", 2}}}},
        {GUSER21B::decl(), "PROJNUMB", templ, "GUSER21A", {{"PROJNUMB", 1}}, {{{"PROJNUMB", 0}}}},
        {GUSER14B::decl(), "REPNUMB", "Nominated Animal User Report Internal Number", "GUSER14A", {{"REPNUMB", 1}},
         {{{"REPNUMB", 2}}}},
        {GUSER14B::decl(), "ANIMNUMB", "Unique Internal Number of the Animal", "ADATA01A", {{"ANIMNUMB", 1}},
         {{{"ANIMNUMB", 2}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table.label) + " " + c.field);
        // Here the + 1 is already in the number, unlike in the list checks above.
        const int field = findField(c.table, c.field) + 1;
        // set() fills the whole record before the check runs, because a pair check needs the other
        // half as well as the field it is asked about.
        EXPECT_EQ(set(c.table, c.valid).validateField(field, true), 0);
        for (const Values& v : c.invalid) {
            // Cleared for each stray value, or the count of one message would fail from the second
            // value on.
            port_.clear();
            EXPECT_EQ(set(c.table, v).validateField(field, true), 5);
            ASSERT_EQ(port_.messages().size(), 1u);
            EXPECT_EQ(port_.lastMessage().caption, "Field contents error");
            EXPECT_EQ(port_.lastMessage().text,
                      "The value of " + c.description + " must be found in the " + c.target + " file.");
        }
    }

    // A template's general element has its activity looked up only through
    // its template number.
    TableManager& general = set(GUSER21E::decl(), strayPairs[0]);
    // The record holds template 1 with activity 1.00, and template 1 has 1.50 alone. The activity
    // field passes all the same, and the next line shows the template field refusing the very same
    // record.
    EXPECT_EQ(general.validateField(findField(GUSER21E::decl(), "ACTNUMB") + 1, false), 0);
    EXPECT_EQ(general.validateField(findField(GUSER21E::decl(), "PROJNUMB") + 1, false), 5);
}

// Stores a record, then a variant of it, and expects either a refusal naming the key or a second
// row.
TEST_F(PlansTables, UniqueKeysRefuseDuplicatesWithTheirDescriptions)
{
    // The second record is the first with the fields of `change` altered.
    struct Case {
        const TableDecl& table;
        Values first;
        // An empty list repeats the first record exactly, which shows either that a full duplicate
        // is refused or, with an empty key, that the table has no unique key on these fields.
        Values change;
        std::string key;   // empty: the second record is accepted
    };
    const Values act{{"PROJNUMB", 1}, {"ACTNUMB", "1.00"}};
    // All cases share one database and their rows stay, so a first record must avoid the keys used
    // before it: GUSER20B goes on with plan 2 because 1 / 1.00 is taken. A change leaves just the
    // key under test clashing: "SPRING" and "spring" under two numbers clash on the code, which
    // ignores case, and "1" clashes with "1.00" as the same decimal. A changed GENDER still
    // clashes, as it is no part of the key.
    const std::vector<Case> cases{
        {GUSER20A::decl(), {{"PROJNUMB", 1}, {"PROJCODE", "SPRING"}}, {{"PROJNUMB", 2}, {"PROJCODE", "spring"}},
         "ProjCode"},
        {GUSER20A::decl(), {{"PROJNUMB", 3}, {"PROJCODE", "A"}}, {{"PROJCODE", "B"}}, "ProjNumb"},
        {GUSER21A::decl(), {{"PROJNUMB", 1}, {"PROJCODE", "SPRING"}}, {{"PROJNUMB", 2}, {"PROJCODE", "Spring"}},
         "ProjCode"},
        {GUSER21A::decl(), {{"PROJNUMB", 3}, {"PROJCODE", "A"}}, {{"PROJCODE", "B"}}, "ProjNumb"},
        {GUSER20B::decl(), act, {}, "ProjNumb + ActNumb"},
        {GUSER20B::decl(), {{"PROJNUMB", 2}, {"ACTNUMB", "1.00"}}, {{"PROJNUMB", 3}}, ""},
        {GUSER21B::decl(), act, {{"ACTNUMB", "1"}}, "ProjNumb + ActNumb"},
        {GUSER20C::decl(), with(act, {{"MATNUMB", 7}, {"GENDER", "1"}}), {{"GENDER", "2"}},
         "ProjNumb + ActNumb + MatNumb"},
        {GUSER21C::decl(), with(act, {{"MATNUMB", 7}, {"GENDER", "1"}}), {{"GENDER", "3"}},
         "ProjNumb + ActNumb + MatNumb"},
        {GUSER20D::decl(), with(act, {{"DPENNUMB", 8}, {"GENDER", "1"}}), {{"GENDER", "2"}},
         "ProjNumb + ActNumb + DPenNumb"},
        {GUSER21D::decl(), with(act, {{"DPENNUMB", 8}, {"GENDER", "1"}}), {{"GENDER", "2"}},
         "ProjNumb + ActNumb + DPenNumb"},
        {GUSER20E::decl(), with(act, {{"GENDER", "1"}}), {}, ""},
        {GUSER21E::decl(), with(act, {{"GENDER", "1"}}), {}, ""},
        {GUSER20F::decl(), with(act, {{"MATNUMB", 7}}), {}, "ProjNumb + ActNumb + MatNumb"},
        {GUSER20G::decl(), with(act, {{"DPENNUMB", 8}}), {}, "ProjNumb + ActNumb + DPenNumb"},
        {GUSER20H::decl(), with(act, {{"MATNUMB", 7}, {"ASSACTNO", "2.00"}}), {},
         "ProjNumb + ActNumb + MatNumb + AssActNo"},
        {GUSER20I::decl(), with(act, {{"DPENNUMB", 8}, {"ASSACTNO", "2.00"}}), {},
         "ProjNumb + ActNumb + DPenNumb + AssActNo"},
        {GUSER14A::decl(), {{"REPNUMB", 1}, {"REPIDEN", "Show ewes"}}, {{"REPNUMB", 2}}, ""},
        {GUSER14A::decl(), {{"REPNUMB", 3}}, {}, "GUNAH:RepNumbK"},
        {GUSER14AZ::decl(), {{"REPNUMB", 4}}, {}, "GUNAHZ:RepNumbK"},
        {GUSER14B::decl(), {{"REPNUMB", 1}, {"ANIMNUMB", 5}}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table.label) + " " + c.key);
        // An insert does not look up the parent: the activity of plan 2 is stored although the
        // only attempt to add a plan 2 was refused.
        ASSERT_EQ(add(c.table, c.first), 0);
        // Placed between the two inserts so that the last message read below belongs to the
        // second.
        port_.clear();
        const int result = add(c.table, with(c.first, c.change));
        if (c.key.empty()) {
            EXPECT_EQ(result, 0);
            // An accepted second record has no message to compare.
            continue;
        }
        EXPECT_EQ(result, ErrorCode::DuplicateKey);
        EXPECT_EQ(port_.lastMessage().caption, "Duplicate Key Error");
        EXPECT_EQ(port_.lastMessage().text, "Adding this record creates a duplicate entry for the key: " + c.key);
    }
    // A template may share its code with a plan.
    EXPECT_EQ(add(GUSER20A::decl(), {{"PROJNUMB", 9}, {"PROJCODE", "AUTUMN"}}), 0);
    EXPECT_EQ(add(GUSER21A::decl(), {{"PROJNUMB", 9}, {"PROJCODE", "AUTUMN"}}), 0);
}

// For each parent and child pair, deletes a parent that has a child, which must fail and change
// nothing, and then a sibling without one, which must succeed.
TEST_F(PlansTables, DeletesAreRestrictedByEveryChildOnAllLinkedFields)
{
    struct Case {
        const TableDecl& parent;
        const char* key;
        Values held;      // a parent with the child below
        Values sibling;   // shares all but the last linked field: no children
        const TableDecl& child;
        Values childValues;
    };
    // The two activities differ in ACTNUMB alone. A restriction that matched on PROJNUMB only
    // would find the child of 1.00 and refuse to delete 2.00 as well.
    const Values act{{"PROJNUMB", 1}, {"ACTNUMB", "1.00"}};
    const Values otherAct{{"PROJNUMB", 1}, {"ACTNUMB", "2.00"}};
    // The order counts, because the held parent of a case stays behind. The GUSER20F and GUSER20G
    // rows kept by their own cases would be extra children of activity 1.00 if those cases came
    // before the GUSER20B ones, and the count of one child row would no longer hold.
    const std::vector<Case> cases{
        {GUSER20A::decl(), "PROJNUMBK", {{"PROJNUMB", 1}, {"PROJCODE", "A"}}, {{"PROJNUMB", 2}, {"PROJCODE", "B"}},
         GUSER20B::decl(), act},
        {GUSER20B::decl(), "PROJACTNUMBK", act, otherAct, GUSER20C::decl(), act},
        {GUSER20B::decl(), "PROJACTNUMBK", act, otherAct, GUSER20D::decl(), act},
        {GUSER20B::decl(), "PROJACTNUMBK", act, otherAct, GUSER20E::decl(), act},
        {GUSER20B::decl(), "PROJACTNUMBK", act, otherAct, GUSER20F::decl(), act},
        {GUSER20B::decl(), "PROJACTNUMBK", act, otherAct, GUSER20G::decl(), act},
        {GUSER20F::decl(), "PROJACTMATNUMBK", {{"PROJNUMB", 1}, {"ACTNUMB", "1.00"}, {"MATNUMB", 7}},
         {{"PROJNUMB", 1}, {"ACTNUMB", "1.00"}, {"MATNUMB", 8}}, GUSER20H::decl(),
         {{"PROJNUMB", 1}, {"ACTNUMB", "1.00"}, {"MATNUMB", 7}, {"ASSACTNO", "2.00"}}},
        {GUSER20G::decl(), "PROJACTDPENNUMBK", {{"PROJNUMB", 1}, {"ACTNUMB", "1.00"}, {"DPENNUMB", 7}},
         {{"PROJNUMB", 1}, {"ACTNUMB", "1.00"}, {"DPENNUMB", 8}}, GUSER20I::decl(),
         {{"PROJNUMB", 1}, {"ACTNUMB", "1.00"}, {"DPENNUMB", 7}, {"ASSACTNO", "2.00"}}},
        {GUSER21A::decl(), "PROJNUMBK", {{"PROJNUMB", 1}, {"PROJCODE", "A"}}, {{"PROJNUMB", 2}, {"PROJCODE", "B"}},
         GUSER21B::decl(), act},
        {GUSER21B::decl(), "PROJACTNUMBK", act, otherAct, GUSER21C::decl(), act},
        {GUSER21B::decl(), "PROJACTNUMBK", act, otherAct, GUSER21D::decl(), act},
        {GUSER21B::decl(), "PROJACTNUMBK", act, otherAct, GUSER21E::decl(), act},
        {ADATA01A::decl(), "ANIMNUMBK", {{"ANIMNUMB", 5}, {"IDENNUMB", "EWE"}}, {{"ANIMNUMB", 6}, {"IDENNUMB", "RAM"}},
         GUSER14B::decl(),
         {{"REPNUMB", 1}, {"ANIMNUMB", 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.parent.label) + " " + std::string(c.child.label));
        TableManager& child = ctx().manager(c.child);
        for (const Values* v : {&c.held, &c.sibling}) {
            // The held parent may be there from an earlier case, while the sibling was deleted at
            // its end. GUSER20B is the parent five times running: 1 / 1.00 is added once, 1 / 2.00
            // each time.
            if (fetch(c.parent, c.key, *v) != 0) {
                ASSERT_EQ(add(c.parent, *v), 0);
            }
        }
        ASSERT_EQ(add(c.child, c.childValues), 0);
        // Tables of the data database are counted without a prefix, other parents under the schema
        // prg, where the children are counted too.
        const std::string parentTable =
            (c.parent.location == Location::Data ? "" : "prg.") + std::string(c.parent.label);
        const long long parents = count(parentTable);

        // Fetched again because the loop above left the sibling in the parent's buffer, and
        // remove() deletes the current record.
        ASSERT_EQ(fetch(c.parent, c.key, c.held), 0);
        port_.clear();
        // The delete goes through the relation manager, which looks for children first; the plain
        // manager's remove() at the end of the loop is used for a row that has none.
        EXPECT_EQ(ctx().relation(c.parent).remove(), ErrorCode::Restricted);
        EXPECT_EQ(port_.lastMessage().caption, "Referential Integrity Delete Error");
        EXPECT_EQ(port_.lastMessage().text, restrictText(std::string(c.child.label)));
        EXPECT_EQ(count(parentTable), parents);
        // Exactly one: the child survived the refused delete, and no earlier case left another.
        EXPECT_EQ(count("prg." + std::string(c.child.label)), 1);

        ASSERT_EQ(fetch(c.parent, c.key, c.sibling), 0);
        // With the child still stored, this success shows that the restriction compares the last
        // linked field too.
        EXPECT_EQ(ctx().relation(c.parent).remove(), 0);
        EXPECT_EQ(count(parentTable), parents - 1);

        // Takes the child away so that the next case with the same parent is restricted by its own
        // child alone, and the message names the right file.
        ASSERT_EQ(child.remove(), 0);   // the child just added is still current
    }
}

// Changes linked key values through the relation manager and counts the raw rows that followed, at
// one and at two levels below the changed record.
TEST_F(PlansTables, RenumberingAPlanOrActivityReachesEveryDescendant)
{
    addPlan(1);
    // Plan 2 is built exactly like plan 1 and never changed, so it serves as the control in the
    // counts below.
    addPlan(2);
    const std::vector<std::string> below{"GUSER20B", "GUSER20C", "GUSER20D", "GUSER20E",
                                         "GUSER20F", "GUSER20G", "GUSER20H", "GUSER20I"};
    // The condition travels with the table name in count()'s one argument. Numbers in it are raw
    // column values, so activity 0.25 is written as 25.
    auto rows = [&](const std::string& table, const std::string& where) {
        return count("prg." + table + " WHERE " + where);
    };

    // Stock-control activity 0.50 becomes 0.25: its orders and their covered
    // activities follow, on every linked field; plan 2 and activity 1.00 stay.
    auto act = ctx().access<GUSER20B>();
    // Fills the buffer that act reads, since both use the context's manager for GUSER20B; setting
    // the number next turns the fetched row into the changed one.
    ASSERT_EQ(fetch(GUSER20B::decl(), "PROJACTNUMBK", {{"PROJNUMB", 1}, {"ACTNUMB", "0.50"}}), 0);
    // 25 units at two decimals is 0.25.
    act.rec().ACTNUMB = Decimal::fromUnits(25, 2);
    // The change passes through two levels: the activity's orders in GUSER20F and GUSER20G, then
    // their covered activities in GUSER20H and GUSER20I.
    ASSERT_EQ(ctx().relate<GUSER20B>().update(), 0);
    for (const char* t : {"GUSER20F", "GUSER20G", "GUSER20H", "GUSER20I"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(rows(t, "PROJNUMB = 1 AND ACTNUMB = 25"), 1);
        EXPECT_EQ(rows(t, "PROJNUMB = 2 AND ACTNUMB = 50"), 1);
    }
    // Two rows are one per plan: ASSACTNO keeps its 1.00 while ACTNUMB in the same row has moved.
    for (const char* t : {"GUSER20H", "GUSER20I"}) EXPECT_EQ(rows(t, "ASSACTNO = 100"), 2) << t;   // not linked
    EXPECT_EQ(rows("GUSER20C", "PROJNUMB = 1 AND ACTNUMB = 100"), 1);

    // Activity 1.00 becomes 3.00: its elements follow.
    ASSERT_EQ(fetch(GUSER20B::decl(), "PROJACTNUMBK", {{"PROJNUMB", 1}, {"ACTNUMB", "1.00"}}), 0);
    act.rec().ACTNUMB = Decimal::fromUnits(300, 2);
    ASSERT_EQ(ctx().relate<GUSER20B>().update(), 0);
    for (const char* t : {"GUSER20C", "GUSER20D", "GUSER20E"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(rows(t, "PROJNUMB = 1 AND ACTNUMB = 300"), 1);
        EXPECT_EQ(rows(t, "PROJNUMB = 2 AND ACTNUMB = 100"), 1);
    }

    // Plan 1 becomes plan 9, down to the covered activities.
    auto plan = ctx().access<GUSER20A>();
    // PROJNUMBK is a key on PROJNUMB alone, so this one field is enough for the fetch.
    plan.rec().PROJNUMB = 1;
    ASSERT_EQ(plan->fetch(GUPPH::PROJNUMBK), 0);
    plan.rec().PROJNUMB = 9;
    ASSERT_EQ(ctx().relate<GUSER20A>().update(), 0);
    for (const std::string& t : below) {
        SCOPED_TRACE(t);
        EXPECT_EQ(rows(t, "PROJNUMB = 1"), 0);
        // Compared with the untouched plan 2 instead of a fixed number, since the tables differ:
        // three activities in GUSER20B, one row in each of the others. Equal counts show that no
        // row was lost or added on the way.
        EXPECT_EQ(rows(t, "PROJNUMB = 9"), rows(t, "PROJNUMB = 2"));
    }
}

// The template side of the same rule, with one level less: elements hang directly on the activity
// and there are no orders.
TEST_F(PlansTables, RenumberingATemplateOrActivityReachesItsElements)
{
    for (std::int64_t tpl : {1, 2}) {
        ASSERT_EQ(add(GUSER21A::decl(), {{"PROJNUMB", tpl}, {"PROJCODE", "T" + std::to_string(tpl)}}), 0);
        for (const char* a : {"1.00", "2.00"}) {
            const Values act{{"PROJNUMB", tpl}, {"ACTNUMB", a}};
            // A copy, because ACTDAYS is set on the activity alone; the elements below are built
            // from the plain pair.
            Values withDays = act;
            withDays.emplace_back("ACTDAYS", -30);
            ASSERT_EQ(add(GUSER21B::decl(), withDays), 0);
            Values element = act;
            element.emplace_back("GENDER", "1");
            // MATNUMB and DPENNUMB stay cleared in these rows. Their unique keys still hold, as
            // each row has its own pair of template and activity.
            for (const TableDecl* t : {&GUSER21C::decl(), &GUSER21D::decl(), &GUSER21E::decl()})
                ASSERT_EQ(add(*t, element), 0);
        }
    }
    auto rows = [&](const std::string& table, const std::string& where) {
        return count("prg." + table + " WHERE " + where);
    };

    auto act = ctx().access<GUSER21B>();
    ASSERT_EQ(fetch(GUSER21B::decl(), "PROJACTNUMBK", {{"PROJNUMB", 1}, {"ACTNUMB", "1.00"}}), 0);
    // A negative number of days must come back from the store with its sign.
    EXPECT_EQ(act.rec().ACTDAYS, -30);
    act.rec().ACTNUMB = Decimal::fromUnits(150, 2);
    ASSERT_EQ(ctx().relate<GUSER21B>().update(), 0);
    for (const char* t : {"GUSER21C", "GUSER21D", "GUSER21E"}) {
        SCOPED_TRACE(t);
        // Three rows to tell apart: the renumbered activity's element at 1.50, its neighbour at
        // 2.00 in the same template, and activity 1.00 of template 2, which must not follow.
        EXPECT_EQ(rows(t, "PROJNUMB = 1 AND ACTNUMB = 150"), 1);
        EXPECT_EQ(rows(t, "PROJNUMB = 1 AND ACTNUMB = 200"), 1);
        EXPECT_EQ(rows(t, "PROJNUMB = 2 AND ACTNUMB = 100"), 1);
    }

    auto tpl = ctx().access<GUSER21A>();
    tpl.rec().PROJNUMB = 1;
    ASSERT_EQ(tpl->fetch(GUPPP::PROJNUMBK), 0);
    tpl.rec().PROJNUMB = 7;
    ASSERT_EQ(ctx().relate<GUSER21A>().update(), 0);
    for (const char* t : {"GUSER21B", "GUSER21C", "GUSER21D", "GUSER21E"}) {
        SCOPED_TRACE(t);
        // Two rows per table, one for each of the template's activities, including the one already
        // renumbered to 1.50.
        EXPECT_EQ(rows(t, "PROJNUMB = 7"), 2);
        EXPECT_EQ(rows(t, "PROJNUMB = 1"), 0);
        EXPECT_EQ(rows(t, "PROJNUMB = 2"), 2);
    }
    // Finding 7 / 1.50 needs both changes to have reached the row, the activity's own and the
    // template's; the days read next show that the fields outside the link were left as they were.
    ASSERT_EQ(fetch(GUSER21B::decl(), "PROJACTNUMBK", {{"PROJNUMB", 7}, {"ACTNUMB", "1.50"}}), 0);
    EXPECT_EQ(act.rec().ACTDAYS, -30);
}

// Unlike plans and animals, whose children block a delete, a list takes its GUSER14B rows with it.
TEST_F(PlansTables, AListCarriesItsAnimalsAlongAndTakesThemWhenDeleted)
{
    for (std::int64_t list : {1, 2}) {
        ASSERT_EQ(add(GUSER14A::decl(), {{"REPNUMB", list}, {"REPIDEN", "Sale ewes"}}), 0);
        // Three rows per list, as animal 5 is stored twice; a cascade that handled each animal
        // once would leave a row behind and show in the counts of 3.
        for (std::int64_t animal : {5, 6, 5})   // an animal may stand twice on a list
            ASSERT_EQ(add(GUSER14B::decl(), {{"REPNUMB", list}, {"ANIMNUMB", animal}}), 0);
    }
    auto list = ctx().access<GUSER14A>();
    list.rec().REPNUMB = 1;
    ASSERT_EQ(list->fetch(GUNAH::REPNUMBK), 0);
    list.rec().REPNUMB = 3;
    ASSERT_EQ(ctx().relate<GUSER14A>().update(), 0);
    EXPECT_EQ(count("prg.GUSER14B WHERE REPNUMB = 3"), 3);
    EXPECT_EQ(count("prg.GUSER14B WHERE REPNUMB = 1"), 0);

    // No new fetch is needed: after the update the buffer still holds the list, now numbered 3.
    ASSERT_EQ(ctx().relate<GUSER14A>().remove(), 0);
    EXPECT_EQ(count("prg.GUSER14A"), 1);
    // Six rows were stored and three remain; the next line places all three on list 2, so none is
    // left under the deleted number.
    EXPECT_EQ(count("prg.GUSER14B"), 3);
    EXPECT_EQ(count("prg.GUSER14B WHERE REPNUMB = 2"), 3);
}

}  // namespace
}  // namespace vlk::test
