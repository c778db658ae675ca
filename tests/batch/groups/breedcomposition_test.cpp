// Rebuilding every animal's breed composition from the pedigrees of a small
// flock: the shares handed down, the cross-breed codes, the order by age, and
// a failed run leaving the table as it stood.
#include "batch/groups/breedcomposition.h"
#include "batch/groups/spilledrows.h"

#include "common/animal/breedcomposition.h"
#include "common/flockfixture.h"
#include "runtime/procedurehalted.h"
#include "support/noscratchfolder.h"
#include "support/refusedwrite.h"
#include "support/storesql.h"

#include <algorithm>
#include <map>
#include <string>
#include <variant>

namespace vlk::test {
namespace {

using namespace vlk::batch;
using Shares = std::vector<std::pair<std::string, std::string>>;

class BreedCompositionTest : public FlockTest {
protected:
    // An animal born on the given day of 2020 with its pedigree.
    std::uint32_t lamb(std::uint32_t number, int day, const std::string& breed, std::uint32_t sire = 0,
                       std::uint32_t dam = 0)
    {
        addAnimal(number, "A" + std::to_string(number), "001", Date::fromYmd(2020, 1, 1).addDays(day), breed);
        addPedigree(number, sire, dam);
        return number;
    }
    // The first column of the first row the query gives; -1 when none.
    std::int64_t single(const std::string& sql)
    {
        const auto rows = db().query(test::onStore(ctx(), sql));
        if (!rows || rows->empty()) return -1;
        return std::get<std::int64_t>(rows->front().front());
    }

    struct Lamb {
        std::uint32_t number;
        int day;   // -1: no birth date
        const char* breed;
        std::uint32_t sire;
        std::uint32_t dam;
    };
    void addFlock(const std::vector<Lamb>& flock)
    {
        WriteScope scope(ctx());
        for (const Lamb& l : flock) {
            addAnimal(l.number, "A" + std::to_string(l.number), "001",
                      l.day < 0 ? Date() : Date::fromYmd(2020, 1, 1).addDays(l.day), l.breed);
            addPedigree(l.number, l.sire, l.dam);
        }
        ASSERT_EQ(scope.commit(), 0);
    }
    // Each animal's rows as the animal record's rule builds them, one animal
    // at a time from the oldest (equal dates by number); a parent not
    // rebuilt yet has none.
    static std::map<std::uint32_t, Shares> builtOneByOne(std::vector<Lamb> flock)
    {
        std::sort(flock.begin(), flock.end(), [](const Lamb& x, const Lamb& y) {
            return x.day != y.day ? x.day < y.day : x.number < y.number;
        });
        std::map<std::uint32_t, std::vector<common::BreedShare>> rebuilt;
        std::map<std::uint32_t, Shares> expected;
        for (const Lamb& l : flock) {
            const auto sharesOf = [&](std::uint32_t parent) {
                const auto it = rebuilt.find(parent);
                return it == rebuilt.end() ? std::vector<common::BreedShare>{} : it->second;
            };
            std::vector<common::BreedShare> rows = common::compositionRows(
                common::halvesOf(sharesOf(l.sire), sharesOf(l.dam)), l.sire != 0 && l.dam != 0, l.breed);
            std::sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) { return x.breed < y.breed; });
            expected[l.number];
            for (const auto& r : rows) expected[l.number].emplace_back(r.breed, r.percentage.toString());
            rebuilt[l.number] = rows;
        }
        return expected;
    }
    void expectBuiltOneByOne(const std::vector<Lamb>& flock, const char* run)
    {
        SCOPED_TRACE(run);
        const auto expected = builtOneByOne(flock);
        for (const Lamb& l : flock) {
            SCOPED_TRACE(l.number);
            EXPECT_EQ(composition(l.number), expected.at(l.number));
        }
    }
};

TEST_F(BreedCompositionTest, HalvesOfEachParentAreSummedByBreedAndRoundedHalfUp)
{
    lamb(1, 0, "AAA");                 // the sire: AAA 100
    lamb(2, 0, "AAA", 0, 0);           // the dam, made AAA 50 BBB 50 by her parents
    lamb(3, -10, "AAA");
    lamb(4, -10, "BBB");
    ASSERT_EQ(db().exec(test::onStore(ctx(), "UPDATE ADATA01B SET SIRENUMB = 3, GDAMNUMB = 4 WHERE ANIMNUMB = 2")), 0);
    lamb(5, 100, "AAA", 1, 2);
    lamb(6, 200, "AAA", 5, 1);         // sire's AAA 75 / BBB 25 halved, with the dam's AAA 50
    const CompositionRebuilt done = rebuildBreedComposition(ctx());
    EXPECT_EQ(done.animals, 6u);
    EXPECT_EQ(composition(2), (Shares{{"AAA", "50.0000"}, {"BBB", "50.0000"}}));
    EXPECT_EQ(composition(5), (Shares{{"AAA", "75.0000"}, {"BBB", "25.0000"}}));
    EXPECT_EQ(composition(6), (Shares{{"AAA", "87.5000"}, {"BBB", "12.5000"}}));

    // A share of a third halves to 16.66665, which rounds up, as the
    // smallest share does; the same rule writes a new lamb's composition.
    const auto halves = common::halvesOf({{"AAA", Decimal::fromUnits(333333, 4)}},
                                         {{"aaa", Decimal::fromUnits(1, 4)}, {"BBB", Decimal::fromUnits(666667, 4)}});
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_EQ(halves[0].percentage.toString(), "16.6668");  // 16.66665 + 0.00005, each up
    EXPECT_EQ(halves[1].percentage.toString(), "33.3334");
    EXPECT_EQ(common::halvesOf({{"AAA", Decimal::fromUnits(333333, 4)}}, {})[0].percentage.toString(), "16.6667");
}

TEST_F(BreedCompositionTest, OwnBreedStandsInWhereAParentIsMissingUnlessTheBreedIsACross)
{
    lamb(1, 0, "AAA");  // sire AAA 100
    struct Case {
        const char* what;
        std::uint32_t animal;
        const char* breed;
        std::uint32_t sire;
        std::uint32_t dam;
        Shares shares;
    };
    const Case cases[] = {
        {"only the sire, a cross keeps his half", 10, "GXG", 1, 0, {{"AAA", "50.0000"}}},
        {"only the sire, a breed of its own", 11, "CCC", 1, 0, {{"CCC", "100.0000"}}},
        {"no parents, a cross", 12, "SXS", 0, 0, {}},
        {"no parents", 13, "AAA", 0, 0, {{"AAA", "100.0000"}}},
        {"both parents without shares", 14, "BBB", 12, 12, {{"BBB", "100.0000"}}},
        {"both parents without shares, a cross", 15, "GXG", 12, 12, {}},
        {"a parent younger than its lamb has nothing yet", 16, "BBB", 17, 1, {{"AAA", "50.0000"}}},
    };
    for (const Case& c : cases) lamb(c.animal, 10, c.breed, c.sire, c.dam);
    lamb(17, 50, "CCC");
    rebuildBreedComposition(ctx());
    const Shares first = composition(16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(composition(c.animal), c.shares);
    }
    // A second run gives the same table.
    rebuildBreedComposition(ctx());
    EXPECT_EQ(composition(16), first);
    EXPECT_EQ(composition(17), (Shares{{"CCC", "100.0000"}}));
}

// A run again writes only what changed: a wrong row mended, the rows of an
// animal no longer there gone, every row that stood as it would be written
// left in its place.
TEST_F(BreedCompositionTest, ARunAgainMendsWhatChangedAndLeavesTheRest)
{
    lamb(1, 0, "AAA");
    lamb(2, 0, "BBB");
    for (std::uint32_t n = 3; n <= 6; ++n) lamb(n, 100, "AAA", 1, 2);
    rebuildBreedComposition(ctx());
    const std::int64_t sireRow = single("SELECT rowid FROM ADATA01D WHERE ANIMNUMB = 1");
    ASSERT_EQ(db().exec(test::onStore(ctx(), "UPDATE ADATA01D SET PERCENTAGE = 900000 WHERE ANIMNUMB = 4 AND BRDCODE = 'AAA'")), 0);
    addComposition(99, "CCC", 1000000);  // an animal no longer there
    const CompositionRebuilt done = rebuildBreedComposition(ctx());
    EXPECT_EQ(done.rows, 10u);
    EXPECT_EQ(composition(4), (Shares{{"AAA", "50.0000"}, {"BBB", "50.0000"}}));
    EXPECT_TRUE(composition(99).empty());
    EXPECT_EQ(single("SELECT rowid FROM ADATA01D WHERE ANIMNUMB = 1"), sireRow);
    EXPECT_EQ(single("SELECT COUNT(*) FROM ADATA01D"), 10);

    // Most animals changed: the table is written whole, to the same end.
    ASSERT_EQ(db().exec(test::onStore(ctx(), "UPDATE ADATA01D SET PERCENTAGE = 1")), 0);
    EXPECT_EQ(rebuildBreedComposition(ctx()).rows, 10u);
    EXPECT_EQ(composition(6), (Shares{{"AAA", "50.0000"}, {"BBB", "50.0000"}}));
    EXPECT_EQ(composition(1), (Shares{{"AAA", "100.0000"}}));
}

// A tangled pedigree rebuilt as the animal record rebuilds a lamb's
// composition, one animal at a time from the oldest: crosses, a breed
// written in small letters, unknown and missing parents, parents younger
// than their lambs, an animal its own sire, two animals each other's, equal
// and missing birth dates. The run from empty, and one over a table partly
// spoilt, both end with those compositions.
TEST_F(BreedCompositionTest, EveryAnimalEndsAsTheAnimalRecordsRuleBuildsItOneByOne)
{
    std::vector<Lamb> flock = {
        {1, 0, "AAA", 0, 0},   {2, 0, "BBB", 0, 0},   {3, 0, "Ccc", 0, 0},  {4, -1, "SXS", 0, 0},
        {5, 10, "AAA", 1, 2},  {6, 10, "SXS", 3, 0},  {7, 10, "GXG", 0, 2}, {8, 20, "BBB", 5, 6},
        {9, 20, "CCC", 9, 3},  {10, 30, "AAA", 11, 8}, {11, 30, "BBB", 10, 5}, {12, 40, "SXS", 7, 99},
        {13, 40, "DDD", 14, 1}, {14, 50, "AAA", 8, 12}, {15, -1, "BBB", 1, 4}, {16, 60, "SXS", 13, 14},
        {17, 60, "ccc", 16, 15}, {18, 70, "AAA", 17, 17},
    };
    // Lambs of lambs, by sires and dams picked across the generations.
    for (std::uint32_t n = 19; n <= 60; ++n) {
        const char* breeds[] = {"AAA", "BBB", "SXS", "Ccc", "GXG"};
        flock.push_back({n, 80 + static_cast<int>(n / 6) * 10, breeds[n % 5], (n * 7) % (n - 1) + 1,
                         n % 9 == 0 ? 0 : (n * 11) % (n - 2) + 1});
    }
    addFlock(flock);
    rebuildBreedComposition(ctx());
    expectBuiltOneByOne(flock, "from empty");
    // Its sire is its own lamb, not rebuilt yet: the dam's halves alone.
    EXPECT_EQ(composition(10), (Shares{{"AAA", "12.5000"}, {"BBB", "12.5000"}, {"CCC", "12.5000"}}));
    ASSERT_EQ(db().exec(test::onStore(ctx(), "UPDATE ADATA01D SET PERCENTAGE = PERCENTAGE + 1 WHERE ANIMNUMB IN (8, 14, 40)")), 0);
    ASSERT_EQ(db().exec(test::onStore(ctx(), "DELETE FROM ADATA01D WHERE ANIMNUMB = 5")), 0);
    addComposition(20, "ZZZ", 10);
    rebuildBreedComposition(ctx());
    expectBuiltOneByOne(flock, "partly spoilt");
}

// A flock of generations numbered as an import numbers them, the youngest
// first, so that every parent comes after its lambs: unknown parents and
// parents not there, lambs of the same day, animals without a birth date,
// crosses, a parent younger than its lamb, an animal its own sire and two
// each other's. Its sorts held to a few rows each, merged two at a time in
// rounds, the rebuild ends as with its usual sizes and as the rule builds
// the animals one by one: from empty, over a table partly spoilt, and with
// most rows changed.
TEST_F(BreedCompositionTest, AFlockSortedAFewRowsAtATimeEndsAsTheRuleBuildsItOneByOne)
{
    constexpr std::uint32_t kGeneration = 60;
    constexpr std::uint32_t kGenerations = 6;
    const auto number = [](std::uint32_t generation, std::uint32_t i) {
        return (kGenerations - 1 - generation) * kGeneration + i + 1;
    };
    const char* founders[] = {"AAA", "BBB", "Ccc", "ddd", "SXS"};
    const char* lambs[] = {"AAA", "AAA", "SXS", "GXG", "BBB", "Ccc", "AAA"};
    std::vector<Lamb> flock;
    for (std::uint32_t g = 0; g < kGenerations; ++g)
        for (std::uint32_t i = 0; i < kGeneration; ++i) {
            Lamb l{number(g, i), static_cast<int>(g * 100 + i % 3), g == 0 ? founders[i % 5] : lambs[i % 7], 0, 0};
            if (i % 17 == 4) l.day = -1;
            if (g > 0) {
                l.sire = number(g - 1, (i * 7) % kGeneration);
                l.dam = number(g - 1 - (i % 4 == 1 && g > 1), (i * 13 + 5) % kGeneration);
                if (i % 11 == 3) l.dam = 0;
                if (i % 13 == 6) l.sire = 9000 + i;  // no such animal
                if (i % 19 == 2) l.sire = number(g, (i + 1) % kGeneration);  // a lamb of the same days
                if (i % 23 == 8 && g + 1 < kGenerations) l.dam = number(g + 1, i);  // younger than its lamb
            }
            flock.push_back(l);
        }
    flock[70].sire = flock[70].number;  // its own sire
    flock[80].sire = flock[81].number;
    flock[81].sire = flock[80].number;
    addFlock(flock);
    SpillSizes few;
    few.runBytes = 200;
    few.fanIn = 2;
    few.mergeBufferBytes = 1;

    const CompositionRebuilt done = rebuildBreedComposition(ctx(), BreedCompositionProcedure, few);
    EXPECT_EQ(done.animals, kGeneration * kGenerations);
    expectBuiltOneByOne(flock, "from empty");
    const std::int64_t rows = single("SELECT COUNT(*) FROM ADATA01D");
    EXPECT_EQ(rows, done.rows);

    ASSERT_EQ(db().exec(test::onStore(ctx(), "UPDATE ADATA01D SET PERCENTAGE = PERCENTAGE + 1 WHERE ANIMNUMB % 29 = 3")), 0);
    ASSERT_EQ(db().exec(test::onStore(ctx(), "DELETE FROM ADATA01D WHERE ANIMNUMB % 31 = 7")), 0);
    addComposition(5000, "ZZZ", 10);  // an animal no longer there
    rebuildBreedComposition(ctx(), BreedCompositionProcedure, few);
    expectBuiltOneByOne(flock, "partly spoilt");
    EXPECT_EQ(single("SELECT COUNT(*) FROM ADATA01D"), rows);

    ASSERT_EQ(db().exec(test::onStore(ctx(), "UPDATE ADATA01D SET PERCENTAGE = 1")), 0);
    rebuildBreedComposition(ctx(), BreedCompositionProcedure, few);
    expectBuiltOneByOne(flock, "written whole");
    rebuildBreedComposition(ctx());
    expectBuiltOneByOne(flock, "run again with the usual sizes");
}

TEST_F(BreedCompositionTest, AnAnimalWithoutAPedigreeEndsTheRunLeavingTheOldCompositions)
{
    lamb(1, 0, "AAA");
    addComposition(1, "BBB", 1000000);
    addAnimal(2, "A2", "001", Date::fromYmd(2021, 1, 1), "AAA");  // no pedigree record
    EXPECT_THROW(rebuildBreedComposition(ctx()), ProcedureHalted);
    EXPECT_EQ(composition(1), (Shares{{"BBB", "100.0000"}}));
    EXPECT_NE(port_.lastMessage().text.find("Unable the Read Pedigree Record (A2 - 2)"), std::string::npos);
}

// A row refused part-way through writing the table whole: the emptying and
// every row written before it are taken back.
TEST_F(BreedCompositionTest, ARowRefusedWhileTheTableIsWrittenWholeLeavesTheOldCompositions)
{
    lamb(1, 0, "AAA");
    lamb(2, 0, "BBB");
    for (std::uint32_t n = 3; n <= 300; ++n) lamb(n, 100, "AAA", 1, 2);
    addComposition(1, "BBB", 1000000);
    addComposition(250, "CCC", 1000000);
    test::RefusedWrite refused(db(), "INSERT", "ADATA01D", "NEW.ANIMNUMB = 200");
    ASSERT_TRUE(refused.made());
    EXPECT_THROW(rebuildBreedComposition(ctx()), ProcedureHalted);
    EXPECT_NE(port_.lastMessage().text.find("Unable to Add Breed Composition record"), std::string::npos);
    EXPECT_EQ(single("SELECT COUNT(*) FROM ADATA01D"), 2);
    EXPECT_EQ(composition(1), (Shares{{"BBB", "100.0000"}}));
    EXPECT_EQ(composition(250), (Shares{{"CCC", "100.0000"}}));

    refused.lift();
    EXPECT_EQ(rebuildBreedComposition(ctx()).rows, 2u + 298u * 2u);
    EXPECT_EQ(composition(200), (Shares{{"AAA", "50.0000"}, {"BBB", "50.0000"}}));
}

// The passes' files go where a report's pages go, beside the run's work
// database. Where none can be made there the run halts as a failed add to its
// queue does, with the system's reason, and the compositions stay as they
// stood: its rows are never kept in memory instead.
TEST_F(BreedCompositionTest, PassesWhoseFilesCannotBeMadeBesideTheWorkDatabaseHaltWithNothingChanged)
{
    lamb(1, 0, "AAA");
    lamb(2, 0, "BBB");
    lamb(3, 100, "AAA", 1, 2);
    addComposition(1, "CCC", 1000000);
    WithoutScratchFolder station(db().paths(), dir_.path());
    ASSERT_TRUE(station.opened()) << station.error();
    EXPECT_THROW(rebuildBreedComposition(station.ctx()), ProcedureHalted);
    station.expectHalted(BreedCompositionProcedure, 13, "Que:BrdComp", "Unable to Add Memory Queue Record");
    EXPECT_EQ(composition(1), (Shares{{"CCC", "100.0000"}}));
    EXPECT_TRUE(composition(3).empty());
}

}  // namespace
}  // namespace vlk::test
