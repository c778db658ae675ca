// The production and feeding groups as members of the form kit: numbered in
// the inserting write, the limits refused in their order, the age unit stored
// "N" while no age limit is set, and the delete guards with their searches in
// each table's own order; every group form's refused write.
#include <gtest/gtest.h>

#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER20A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "groupsfixture.h"
#include "runtime/recordio.h"
#include "settings/breedinggroupforms.h"
#include "settings/feedinggroups.h"
#include "settings/grouplimits.h"
#include "settings/productiongroups.h"
#include "support/refusedwrite.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kGroupCodeBlankText = "The Group Code cannot be blank";
const std::string kAgeUnitText = "The Age Unit cannot be \"Not Applicable\" when an age limit is defined";
const std::string kMinAgeText = "Minimum Age cannot be bigger than Maximum Age";
const std::string kMinCondScoreText = "Minimum Condition Score cannot be bigger than Maximum Condition Score";
const std::string kMinHeightText = "Minimum Height cannot be bigger than Maximum Height";
const std::string kMinLactNoText = "Minimum Lactation Number cannot be bigger than Maximum Lactation Number";
const std::string kMinLactText = "Minimum Lactation Length cannot be bigger than Maximum Lactation Length";
const std::string kMinMassText = "Minimum Mass cannot be bigger than Maximum Mass";

using namespace vlk::settings;
using namespace vlk::dict;

// The count is in tenths at scale 1, so tenths(120) is 12.0 and tenths(5) is 0.5.
Decimal tenths(std::int64_t n)
{
    return Decimal::fromUnits(n, 1);
}

// Works the production group form without a window. The record is not passed to insertRecord: it
// is filled in the table access the context holds, and the form kit takes it from there, so
// nothing may refill HDATA06A between the filling and the call.
class ProductionGroups : public GroupsTest {
protected:
    // Primes the record as the form does on opening, then gives it a code, and runs the case's
    // fill last so that a case can overwrite either, as the blank code case does. Returns 0 when
    // stored, anything else when refused.
    int insert(const std::function<void(HDPGT::Record&)>& fill)
    {
        auto g = ctx().access<HDATA06A>();
        primeProductionGroup(g.rec());
        g.rec().GROUPCODE = "PG" + std::to_string(++codes_);
        fill(g.rec());
        return insertRecord(ctx(), member_, allowed(member_));
    }
    // Reads back through HDGRTP99 and its own key, not through HDATA06A, the access the inserts
    // fill. The record is returned by value. A number not on file fails the expectation but does
    // not stop the test.
    HDPGT::Record storedGroup(std::uint32_t number)
    {
        auto g = ctx().access<HDGRTP99>();
        g->clear();
        g.rec().GROUPNUMB = number;
        EXPECT_EQ(g->fetch(HDPGTZ::GROUPNUMBK), 0);
        return g.rec();
    }
    // Fetches the row first because the delete goes by rowid. A test that expects the delete to go
    // through must queue its Yes beforehand; one stopped by a reference needs no answer.
    Response remove(std::uint32_t number)
    {
        auto g = ctx().access<HDATA06A>();
        g->clear();
        g.rec().GROUPNUMB = number;
        EXPECT_EQ(g->fetch(HDPGT::GROUPNUMBK), 0);
        return deleteRecord(ctx(), member_, allowed(member_), g->currentRowid());
    }
    FormMember member_ = productionGroupMember();
    // Raised on each attempt, refused ones included, so two inserts in one test do not share a
    // code unless the case sets it.
    int codes_ = 0;
};

TEST_F(ProductionGroups, LimitsAreRefusedInTheirOrderBeforeAnythingIsWritten)
{
    // Where a case breaks two rules, the message shows which is checked first: the blank code
    // before the ages, the minimum age (5.0 with no maximum) before the missing age unit, the
    // lactation number before the mass. A minimum with its maximum left as primed is refused too,
    // so an unset maximum does not mean unlimited.
    const struct {
        std::function<void(HDPGT::Record&)> fill;
        std::string_view message;
    } cases[] = {
        {[](HDPGT::Record& r) { r.GROUPCODE = " "; r.MINAGE = tenths(50); }, kGroupCodeBlankText},
        {[](HDPGT::Record& r) { r.MINAGE = tenths(50); }, kMinAgeText},
        {[](HDPGT::Record& r) { r.MAXAGE = tenths(120); }, kAgeUnitText},
        {[](HDPGT::Record& r) { r.MINLACTNO = 3; r.MINMASS = tenths(10); }, kMinLactNoText},
        {[](HDPGT::Record& r) { r.MINLACT = 5; }, kMinLactText},
        {[](HDPGT::Record& r) { r.MINMASS = tenths(10); }, kMinMassText},
        {[](HDPGT::Record& r) { r.MINHEIGHT = 5; }, kMinHeightText},
        {[](HDPGT::Record& r) { r.MINCONDSCORE = tenths(30); r.MAXCONDSCORE = tenths(25); }, kMinCondScoreText},
    };
    for (const auto& c : cases) {
        // Without this, a case that showed nothing could pass on the message the case before it
        // left.
        port_.clear();
        EXPECT_NE(insert(c.fill), 0) << c.message;
        ASSERT_FALSE(port_.messages().empty());
        EXPECT_EQ(port_.lastMessage().text, c.message);
    }
    EXPECT_EQ(rowsOf<HDATA06A>(), 0);
    expectNothingShownInTransaction();
}

TEST_F(ProductionGroups, AreNumberedFromOneAndKeepTheUnitOnlyWithAnAgeLimit)
{
    ASSERT_EQ(insert([](HDPGT::Record& r) { r.AGEUNIT = "M"; }), 0);   // both ages 0: stored "N"
    ASSERT_EQ(insert([](HDPGT::Record& r) {
                  r.AGEUNIT = "M";
                  r.MAXAGE = tenths(120);
              }),
              0);
    EXPECT_EQ(storedGroup(1).AGEUNIT, "N");
    EXPECT_EQ(storedGroup(2).AGEUNIT, "M");
    // The unit is locked only while both ages are zero; a maximum of 0.5 alone is enough to free
    // it.
    EXPECT_TRUE(ageUnitLocked(tenths(0), tenths(0)));
    EXPECT_FALSE(ageUnitLocked(tenths(0), tenths(5)));

    // The highest number deleted is given again.
    port_.answer(Button::Yes);
    EXPECT_EQ(remove(2), Response::Completed);
    ASSERT_EQ(insert([](HDPGT::Record&) {}), 0);
    // With group 2 deleted the highest number left is 1, so the next insert takes 2 again.
    EXPECT_EQ(storedGroup(2).GROUPNUMB, 2u);
}

TEST_F(ProductionGroups, TheGuardNamesTheFirstTableThatRefersToTheGroup)
{
    // Numbered 1 to 3. Group 3 is given no reference, so that the guard has one to report as free.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(insert([](HDPGT::Record&) {}), 0);
    // Group 1 is only a flock/breed's default dry-ewe group; group 2 only a dam's group on a lambing.
    auto b = ctx().access<HDATA01B>();
    b->clear();
    b.rec().BRDNUMB = 1;
    // The row is fetched before the one field is set, so the update writes the flock/breed's other
    // values back unchanged.
    ASSERT_EQ(b->fetch(HDHBT::BRDNUMBK), 0);
    b.rec().DPGNUMB = 1;
    ASSERT_EQ(b->update(), 0);
    auto l = ctx().access<ADREP01A>();
    l->clear();
    l.rec().BNOTNUMB = 1;
    l.rec().DAMPGNUMB = 2;
    ASSERT_EQ(l->insert(), 0);

    // This one goes through the form's delete, which shows that the member has the guard wired in;
    // the later checks call the guard directly.
    EXPECT_EQ(remove(1), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, "The Production Group is Referenced in the Flock/Breed Parameters "
                                        "table...\rThe record cannot be deleted while this reference exist.");
    EXPECT_EQ(ChkProdGroupRefInt(ctx(), 2), ReferenceResult::Referenced);
    EXPECT_EQ(port_.lastMessage().text,
              "The Production Group is Referenced in the Lambing table...\rThe record cannot be deleted while this "
              "reference exist.");
    // An animal in the group is found first.
    addSheep(5, 1, "DOP", "EWE-5");
    // Group 2 now has two references, the lambing and this animal. The message names one table, so
    // it tells which search ran first.
    animal(5, [](ADAMD::Record& r) { r.PRODNUMB = 2; });
    EXPECT_EQ(ChkProdGroupRefInt(ctx(), 2), ReferenceResult::Referenced);
    EXPECT_NE(port_.lastMessage().text.find("Master Animal table"), std::string::npos);
    EXPECT_EQ(ChkProdGroupRefInt(ctx(), 3), ReferenceResult::Free);
    // Neither the refused delete nor the direct checks took a row away.
    EXPECT_EQ(rowsOf<HDATA06A>(), 3);
}

TEST_F(ProductionGroups, ShowTheirProjectPlanAndWhereIsCode)
{
    auto plans = ctx().access<GUSER20A>();
    plans->clear();
    plans.rec().PROJNUMB = 4;
    plans.rec().PROJCODE = "P4";
    plans.rec().PROJNAME = "Autumn lambing";
    ASSERT_EQ(plans->insert(), 0);
    auto codes = ctx().access<GUSER01A>();
    codes->clear();
    codes.rec().UCNUMBER = 9;
    codes.rec().CATEGORY = "WIA";
    codes.rec().USERCODE = "005";
    codes.rec().UCDESCRIP = "North camp";
    ASSERT_EQ(codes->insert(), 0);

    // A record of its own, never stored: the accept call writes the plan's number into it, and the
    // shown values are looked up from the numbers it holds.
    HDPGT::Record g;
    g.PROJDATE = Date::fromYmd(2024, 3, 1);
    EXPECT_TRUE(acceptProjectPlanName(ctx(), g, "Autumn lambing"));
    EXPECT_EQ(g.PROJNUMB, 4u);
    // The group keeps the code's UCNUMBER, 9, while the form shows its USERCODE, "005".
    g.PGWISA = 9;
    const ProductionGroupShown shown = productionGroupShown(ctx(), g);
    EXPECT_EQ(shown.projectName, "Autumn lambing");
    EXPECT_EQ(shown.whereIsCode, "005");
    EXPECT_EQ(shown.whereIsDescription, "North camp");
    // An unknown name is refused and also clears the number 4 accepted before, so the group is not
    // left on a plan the form no longer names.
    EXPECT_FALSE(acceptProjectPlanName(ctx(), g, "Spring"));
    EXPECT_EQ(g.PROJNUMB, 0u);
    // A blank name is accepted as no plan, and by then the project date set above is gone as well.
    EXPECT_TRUE(acceptProjectPlanName(ctx(), g, ""));
    EXPECT_TRUE(g.PROJDATE.isNull());
    g.PGWISA = 77;   // a code no longer on file shows blank
    EXPECT_TRUE(productionGroupShown(ctx(), g).whereIsCode.empty());
}

TEST_F(GroupsTest, FeedingGroupsHaveNoLactationNumberAndGuardTheirDefaults)
{
    const FormMember member = feedingGroupMember();
    auto g = ctx().access<HDATA07A>();
    // One record is carried through all four attempts. Each refusal must leave it as typed, since
    // the next step corrects only the field last complained of and relies on the rest.
    primeFeedingGroup(g.rec());
    EXPECT_NE(insertRecord(ctx(), member, allowed(member)), 0);
    EXPECT_EQ(port_.lastMessage().text, kGroupCodeBlankText);
    g.rec().GROUPCODE = "FG1";
    g.rec().MAXAGE = tenths(10);
    EXPECT_NE(insertRecord(ctx(), member, allowed(member)), 0);
    EXPECT_EQ(port_.lastMessage().text, kAgeUnitText);
    g.rec().AGEUNIT = "W";
    g.rec().MINMASS = tenths(20);
    EXPECT_NE(insertRecord(ctx(), member, allowed(member)), 0);
    EXPECT_EQ(port_.lastMessage().text, kMinMassText);
    // A minimum equal to the maximum, 2.0 and 2.0, is accepted; only a bigger one is refused.
    g.rec().MAXMASS = tenths(20);
    ASSERT_EQ(insertRecord(ctx(), member, allowed(member)), 0);
    // The number is put in the form's own record by the insert that succeeded; the three refused
    // before it used none up.
    EXPECT_EQ(g.rec().GROUPNUMB, 1u);

    // The default steam-up feeding group of a flock/breed.
    auto b = ctx().access<HDATA01B>();
    b->clear();
    b.rec().BRDNUMB = 1;
    ASSERT_EQ(b->fetch(HDHBT::BRDNUMBK), 0);
    b.rec().SFGNUMB = 1;
    ASSERT_EQ(b->update(), 0);
    EXPECT_EQ(ChkFeedGroupRefInt(ctx(), 1), ReferenceResult::Referenced);
    EXPECT_EQ(port_.lastMessage().text, "The Feeding Group is Referenced in the Flock/Breed Parameters "
                                        "table...\rThe record cannot be deleted while this reference exist.");
    // No group 2 was ever stored: the check looks for references only, not for the group itself.
    EXPECT_EQ(ChkFeedGroupRefInt(ctx(), 2), ReferenceResult::Free);
}

// Each group form's insert and change refused by the data set: the form as
// typed, its number not taken; OK again stores what was typed.
TEST_F(GroupsTest, EveryGroupFormsRefusedWriteLeavesItAsTypedForOkAgain)
{
    // The sub-breeding group below is primed to belong to group 1, so that group has to exist
    // first.
    addGroup(1, "BG24", Date(), Date());
    const struct {
        const char* what;
        FormMember member;
        // The four records have different types, so each is passed untyped; the cast in a case
        // must match the table of the member beside it.
        std::function<void(void*)> prime;
        const char* code;
        const char* description;
    } cases[] = {
        {"breeding group", breedingGroupMember(), [](void*) {}, "GROUPCODE", "GROUPDESC"},
        {"sub-breeding group", subBreedingGroupMember(),
         [](void* r) { primeSubBreedingGroup(*static_cast<HDSBG::Record*>(r), 1); }, "SUBGRPCDE", "SUBGRPDESC"},
        {"production group", productionGroupMember(),
         [](void* r) { primeProductionGroup(*static_cast<HDPGT::Record*>(r)); }, "GROUPCODE", "GROUPDESC"},
        {"feeding group", feedingGroupMember(),
         [](void* r) { primeFeedingGroup(*static_cast<HDFGT::Record*>(r)); }, "GROUPCODE", "GROUPDESC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TableDecl& decl = *c.member.table;
        // The manager is found by the member's own table, so the record filled here is the one the
        // form's write takes.
        TableManager& t = ctx().manager(decl);
        const int description = findField(decl, c.description);
        t.clear();
        c.prime(t.record());
        setFieldValue(decl, t.record(), findField(decl, c.code), 0, std::string("NEW1"));
        setFieldValue(decl, t.record(), description, 0, std::string("Typed"));
        refuseMemberThenRetry(ctx(), port_, c.member);
        const std::int64_t rowid = t.currentRowid();
        // Fetching by rowid overwrites the record in memory, so the comparison is with what was
        // stored and not with what was typed.
        ASSERT_EQ(t.fetchRowid(rowid), 0);
        EXPECT_EQ(std::get<std::string>(getFieldValue(decl, t.record(), description)), "Typed");

        // The copy has to be taken after the fetch and before the description is altered: it
        // stands for the row as the form read it, and passing it makes the next call a change
        // instead of an insert.
        RecordPtr asRead = makeRecord(decl);
        decl.copyRecord(asRead.get(), t.record());
        setFieldValue(decl, t.record(), description, 0, std::string("Changed"));
        refuseMemberThenRetry(ctx(), port_, c.member, asRead.get());
        ASSERT_EQ(t.fetchRowid(rowid), 0);
        EXPECT_EQ(std::get<std::string>(getFieldValue(decl, t.record(), description)), "Changed");
    }
}

}  // namespace
}  // namespace vlk::test
