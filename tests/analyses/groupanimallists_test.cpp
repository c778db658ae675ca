// The group animal lists: the ages they show, the rows of a production list
// (only the in-flock animals, the ewe's newest mating, measurements and
// mastitis marks, the ram's age by his flock breed's puberty), the feeding
// list's grouping, and the breeding list's rows from the sub-groups' lists.
#include <gtest/gtest.h>

#include <functional>

#include "analyses/groupanimallists.h"
#include "breedingfixture.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER02A.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;

// Ages, days in lamb and row dates below are counted back from this fixed day, so the expected
// texts do not drift with the calendar.
const Date kGroupListsToday = Date::fromYmd(2026, 12, 30);

TEST(GroupListAges, MonthsUntilLambingOrPuberty)
{
    // The same age is read twice: a ewe's text turns on her lactation number, a ram's on the
    // puberty age passed in, 24 months here.
    struct Case {
        int days;
        std::uint16_t lactation;
        const char* female;
        const char* male;   // puberty at 24 months: 731 days
    };
    // At about 30.44 days a month, 228 days are 7.49 months and show as 7.5m. Day 732 is the first
    // past puberty, so the ram turns to years and months while the ewe without a lactation stays
    // in months; lactation 1 alone turns her. 3053 days are 100.3 months, whose decimal would need
    // a sixth character, and 8:04 is the same 100 months as 8 * 12 + 4.
    const Case cases[] = {
        {228, 0, "7.5m", "7.5m"},
        {731, 0, "24.0m", "24.0m"},
        {732, 0, "24.0m", "2:00"},
        {732, 1, "2:00", "2:00"},
        {3044, 0, "100m", "8:04"},   // 100.0 months: whole months keep their "m" in five places
        {3053, 0, "100m", "8:04"},
    };
    for (const Case& c : cases) {
        const Date born = kGroupListsToday.addDays(-c.days);
        EXPECT_EQ(femaleAgeText(born, c.lactation, kGroupListsToday), c.female) << c.days;
        EXPECT_EQ(maleAgeText(born, 24, kGroupListsToday), c.male) << c.days;
    }
}

// The production group and the feeding group have different numbers and codes, so a list that
// grouped by the wrong one would show in its rows.
class GroupListCompile : public BreedingTest {
protected:
    void SetUp() override
    {
        BreedingTest::SetUp();
        addFlock(1, "Seven Hills", "DOR");
        addProductionGroup(1, "P1");
        addFeedingGroup(7, "F7");
        // Must be set before the first member() call, which copies it into the animal's status.
        inFlock = codeNumber("CANC", "000");
    }
    // Puts an animal in both groups at once, so the same animals serve the production and the
    // feeding list. It is born 800 days before the lists' day, which is 26 whole months.
    void member(std::uint32_t number, const std::string& gender, std::uint16_t lactation = 0)
    {
        addAnimal(number, "A-" + std::to_string(number), gender, kGroupListsToday.addDays(-800));
        changeAnimal(number, [&](dict::ADAMD::Record& a) {
            a.PRODNUMB = 1;
            a.FEEDNUMB = 7;
            a.LACTNUMB = lactation;
            a.INHRDSTATUS = inFlock;
        });
    }
    std::uint16_t inFlock = 0;
};

TEST_F(GroupListCompile, ProductionRowsOfTheInFlockAnimals)
{
    member(1, "001", 2);
    member(2, "002");
    member(3, "001");
    // Animal 3 stays in production group 1 with another status, so its status is all that can keep
    // it out of the count of one ewe.
    changeAnimal(3, [&](dict::ADAMD::Record& a) { a.INHRDSTATUS = codeNumber("CANC", "001"); });
    // Her own record has both halves at N; the examination added below has to win over it on the
    // right half.
    changeAnimal(1, [&](dict::ADAMD::Record& a) {
        a.PREGSTATUS = 1;
        a.RFQSTATUS = "N";
        a.LFQSTATUS = "N";
    });
    // The lactation number matches the ewe's current one, and the mating 40 days back gives the 40
    // days in lamb expected below.
    add<dict::ADREP02A>([&](auto& r) {
        r.ANIMNUMB = 1;
        r.LACTNUMB = 2;
        r.OESDATE = kGroupListsToday.addDays(-40);
        r.MATDATE = kGroupListsToday.addDays(-40);
        r.PDRESULT = 1;
    });
    add<dict::ADGRW01A>([&](auto& r) {
        r.ANIMNUMB = 2;
        r.MEASDATE = kGroupListsToday.addDays(-3);
        r.WEIGHT = Decimal::fromUnits(615, 1);
    });
    // A mastitis ailment of her lactation, its newest examination on the right half.
    const std::uint16_t mas = codeNumber("AHAC", "MAS");
    // Without the code's number the ailment below could not be tied to mastitis, and the failure
    // would surface far from its cause.
    ASSERT_NE(mas, 0);
    // Three rows make the chain: this definition is tied to the ewe's ailment by AHNUMBER 5, and
    // the ailment to its examination by AILNUMB 9.
    add<dict::GUSER02A>([&](auto& r) {
        r.AHNUMBER = 5;
        r.AHACODE = mas;
        r.ACTCODE = "MAST";
    });
    add<dict::ADMED01A>([&](auto& r) {
        r.AILNUMB = 9;
        r.ANIMNUMB = 1;
        r.LACTNUMB = 2;
        r.AILDATE = kGroupListsToday.addDays(-5);
        r.AHNUMBER = 5;
    });
    add<dict::ADMED01C>([&](auto& r) {
        r.AILNUMB = 9;
        r.MASTDATE = kGroupListsToday.addDays(-5);
        r.RFQSTATUS = "M";
        r.LFQSTATUS = "N";
    });

    const std::uint32_t groups[] = {1};
    // The pair of flags asks for females, then males; ewes' rows go to the second work table and
    // rams' to the first.
    const ListCompiled both = compileGroupAnimalList(ctx(), ListKind::Production, {true, true}, groups, kGroupListsToday, progress);
    EXPECT_EQ(both.females, 1u);
    EXPECT_EQ(both.males, 1u);
    EXPECT_TRUE(both.misses.empty());
    const auto ewes = work2();
    ASSERT_EQ(ewes.size(), 1u);
    EXPECT_EQ(std::string(clip(ewes[0].STRSORT)), "P1-A-1");
    EXPECT_EQ(std::string(clip(ewes[0].GRPBREAK)), "P1");
    EXPECT_EQ(std::string(clip(ewes[0].PREGSTS)), "P");
    // She is in lactation 2 but has no lactating status set, which gives D.
    EXPECT_EQ(std::string(clip(ewes[0].LACTSTS)), "D");
    EXPECT_EQ(ewes[0].MATDATE, kGroupListsToday.addDays(-40));
    EXPECT_EQ(ewes[0].DAYSINLAMB, 40);
    // M can come only from the examination, since the animal's record says N.
    EXPECT_EQ(std::string(clip(ewes[0].RFQSTATUS)), "M");
    EXPECT_EQ(std::string(clip(ewes[0].LFQSTATUS)), "N");
    // 800 days are 26 months, and a ewe with a lactation is shown in years and months.
    EXPECT_EQ(std::string(clip(ewes[0].AGE)), "2:02");
    EXPECT_EQ(std::string(clip(ewes[0].FEEDGROUP)), "F7");
    const auto rams = work1();
    ASSERT_EQ(rams.size(), 1u);
    EXPECT_EQ(rams[0].WEIGHT.toString(), "61.5");
    EXPECT_EQ(std::string(clip(rams[0].PRODGROUP)), "P1");

    const std::uint32_t feeding[] = {7};
    // The ram is in feeding group 7 too, so his absence comes from the flag. The empty first work
    // table also shows that the production list's rows were cleared by this compile.
    const ListCompiled ewesOnly = compileGroupAnimalList(ctx(), ListKind::Feeding, {true, false}, feeding, kGroupListsToday, progress);
    EXPECT_EQ(ewesOnly.males, 0u);
    ASSERT_EQ(work2().size(), 1u);
    EXPECT_EQ(std::string(clip(work2()[0].GRPBREAK)), "F7");
    EXPECT_TRUE(work1().empty());
}

TEST_F(GroupListCompile, BreedingRowsFromTheSubGroupsLists)
{
    addBreedingGroup(3, "BG3");
    addSubGroup(30, 3);
    member(1, "001", 1);
    member(2, "002");
    addEwe(30, 1);
    addSire(30, 2);
    addEwe(30, 99);   // an animal no longer on file is passed over
    // Each pair is a breeding group and one of its sub-groups.
    const std::pair<std::uint32_t, std::uint32_t> subs[] = {{3, 30}};
    const ListCompiled c = compileBreedingGroupAnimalList(ctx(), {true, true}, subs, progress);
    EXPECT_EQ(c.females, 1u);
    EXPECT_EQ(c.males, 1u);
    // Ewe 99 is listed in the sub-group without an animal record: she adds nothing to the count of
    // females but is reported among the misses.
    EXPECT_FALSE(c.misses.empty());
    const auto ewes = work2();
    ASSERT_EQ(ewes.size(), 1u);
    EXPECT_EQ(ewes[0].INTNUMB, 0u);
    EXPECT_EQ(std::string(clip(ewes[0].BRD_GROUP)), "BG3");
    // member() sets no pregnancy status, so the ewe reads as open.
    EXPECT_EQ(std::string(clip(ewes[0].PRGSTSCDE)), "Open");
    EXPECT_EQ(std::string(clip(ewes[0].WRNFLGCDE)), "FALSE");
    EXPECT_EQ(std::string(clip(ewes[0].PRODGROUP)), "P1");
    EXPECT_EQ(work1().size(), 1u);
}

// One group may hold the whole flock: the bar steps with each animal read,
// so a Cancel part way through a single group stops the compile there, its
// rows taken back, where it was looked at only between groups.
TEST_F(GroupListCompile, CancelPartWayThroughOneGroupKeepsNoRows)
{
    addBreedingGroup(3, "BG3");
    addSubGroup(30, 3);
    // The same six ewes fill the one group of each of the three lists, so a single setup serves
    // all the compiles.
    for (std::uint32_t n = 1; n <= 6; ++n) {
        member(n, "001", 1);
        addEwe(30, n);
    }
    const std::uint32_t production[] = {1};
    const std::uint32_t feeding[] = {7};
    const std::pair<std::uint32_t, std::uint32_t> subs[] = {{3, 30}};
    // Wrapping the calls gives the three compiles one signature, so each meets the same cancel and
    // the same checks.
    const std::function<void(WorkerProgress&)> compiles[] = {
        [&](WorkerProgress& p) {
            compileGroupAnimalList(ctx(), ListKind::Production, {true, false}, production, kGroupListsToday, p);
        },
        [&](WorkerProgress& p) {
            compileGroupAnimalList(ctx(), ListKind::Feeding, {true, false}, feeding, kGroupListsToday, p);
        },
        [&](WorkerProgress& p) { compileBreedingGroupAnimalList(ctx(), {true, false}, subs, p); },
    };
    for (std::size_t i = 0; i < std::size(compiles); ++i) {
        WorkerProgress cancelling;
        // Four is below the six ewes of the group, so the cancel falls inside it, after some
        // animals have been read.
        cancelling.cancelAfter(4);
        EXPECT_THROW(compiles[i](cancelling), WorkCancelled) << i;
        // Males were not asked for, so the ewes' table is the one that could hold leftover rows.
        EXPECT_TRUE(work2().empty()) << i;
    }
}

}  // namespace
}  // namespace vlk::test
