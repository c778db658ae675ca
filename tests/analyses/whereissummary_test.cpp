// The where-is-animal summary: a row per code with live animals, its counts,
// sums and averages in code order; nothing counted writes no row.
#include <gtest/gtest.h>

#include "analyses/whereissummary.h"
#include "breedingfixture.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "support/animalrows.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;

// Stores animals under where-is codes, compiles the summary for this fixed day and compares the
// rows read back through work2() with hand-worked figures. Stored dates are offsets from this day,
// so the expected day counts are exact whenever the tests run. The first test covers the averages
// and what is left out of them, the second the width of the counts.
const Date kWhereIsToday = Date::fromYmd(2026, 12, 30);

class WhereisSummary : public BreedingTest {
protected:
    // Without a mass the animal gets no weighing at all, which is different from a weighing of
    // zero.
    void at(std::uint32_t animal, std::uint16_t code, const char* mass = nullptr)
    {
        addAnimal(animal, "W-" + std::to_string(animal), "001");
        changeAnimal(animal, [&](dict::ADAMD::Record& a) {
            a.WISA = code;
            a.LACTNUMB = 1;
        });
        if (mass)
            add<dict::ADGRW01A>([&](auto& r) {
                r.ANIMNUMB = animal;
                r.MEASDATE = kWhereIsToday.addDays(-2);
                r.WEIGHT = *Decimal::parse(mass);
            });
    }
};

TEST_F(WhereisSummary, CountsAndAveragesPerCode)
{
    EXPECT_EQ(compileWhereisAnimalSummary(ctx(), kWhereIsToday, progress).rows, 0u);
    EXPECT_TRUE(work2().empty());

    // Code 41 is stored before code 40, so the expected K01 row can't come from insertion order.
    addUserCode(41, "WIA", "K02", "Kraal two");
    addUserCode(40, "WIA", "K01", "Kraal one");
    at(1, 40, "50.0");
    changeAnimal(1, [&](dict::ADAMD::Record& a) {
        a.LACTSTATUS = 1;
        a.LASTCALFDATE = kWhereIsToday.addDays(-30);
    });
    at(2, 40, "40.0");
    // Never weighed: it counts among the three animals but not in CNTMASS, so the average is 90.0
    // / 2 = 45.0, not 90.0 / 3 = 30.0.
    at(3, 40);
    changeAnimal(3, [&](dict::ADAMD::Record& a) { a.PREGSTATUS = 1; });
    add<dict::ADREP02A>([&](auto& r) {
        r.ANIMNUMB = 3;
        r.LACTNUMB = 1;
        // Heat and mating lie 60 days back and the diagnosis 20, so an AVGDIL of 60 shows that the
        // days don't run from the diagnosis.
        r.OESDATE = kWhereIsToday.addDays(-60);
        r.MATDATE = kWhereIsToday.addDays(-60);
        r.PDDATE = kWhereIsToday.addDays(-20);
        r.PDRESULT = 1;
    });
    at(4, 41);
    // The only animal of code 41 leaves the count by this status, so K02 writes no row and the
    // total stays at one.
    changeAnimal(4, [&](dict::ADAMD::Record& a) { a.INHRDSTATUS = codeNumber("CANC", "011"); });

    EXPECT_EQ(compileWhereisAnimalSummary(ctx(), kWhereIsToday, progress).rows, 1u);
    const auto rows = work2();
    ASSERT_EQ(rows.size(), 1u);
    const dict::WRK2::Record& k = rows[0];
    EXPECT_EQ(std::string(clip(k.PRODGROUP)), "K01");
    EXPECT_EQ(k.INTNUMB, 40u);
    EXPECT_EQ(k.ANIMNUMB, 3u);
    EXPECT_EQ(k.AVGDL, 30);
    EXPECT_EQ(k.AVGDIL, 60);
    EXPECT_EQ(k.AVGMASS.toString(), "45.0");
    EXPECT_EQ(k.SUMMASS.toString(), "90.0");
    EXPECT_EQ(k.CNTMASS, 2);
    EXPECT_EQ(k.AVGLACT.toString(), "1.0");
}

// A code of a large flock may hold more than 65,535 lactating and pregnant
// ewes: its row keeps their whole counts beside its whole animal count and
// sums. The ewes are added in one write.
TEST_F(WhereisSummary, ACodeOfMoreThan65535EwesKeepsItsWholeCounts)
{
    addUserCode(40, "WIA", "K01", "Kraal one");
    at(1, 40);
    changeAnimal(1, [&](dict::ADAMD::Record& a) {
        a.LACTSTATUS = 1;
        a.PREGSTATUS = 1;
        a.LASTCALFDATE = kWhereIsToday.addDays(-30);
    });
    const dict::ADAMD::Record ewe = storedAnimal(ctx(), 1);
    constexpr std::uint32_t kEwes = 70000;
    // Copies take the numbers 2 to 70000, which with animal 1 makes 70,000 ewes.
    addCopiesOfAnimal(ctx(), ewe, 2, kEwes, "W-");
    // A fatal failure inside a helper only leaves the helper, so the test has to stop itself here.
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_EQ(compileWhereisAnimalSummary(ctx(), kWhereIsToday, progress).rows, 1u);
    const auto rows = work2();
    ASSERT_EQ(rows.size(), 1u);
    const dict::WRK2::Record& k = rows[0];
    EXPECT_EQ(k.ANIMNUMB, kEwes);
    // A 16-bit count would wrap to 70000 - 65536 = 4464.
    EXPECT_EQ(k.ANIMLACTAT, kEwes);
    EXPECT_EQ(k.ANIMPREG, kEwes);
    EXPECT_EQ(k.CNTLACT, kEwes);
    EXPECT_EQ(k.SUMDL, kEwes * 30);
    EXPECT_EQ(k.AVGDL, 30);
}

}  // namespace
}  // namespace vlk::test
