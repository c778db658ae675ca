// The flock composition snapshot: the mating status of a female, and a
// compile of a small flock whose ewes, theaves and rams are counted into
// their classes with their sire's progeny, replaced whole on a second
// compile of the day.
#include <gtest/gtest.h>

#include "analyses/breedingfixture.h"
#include "analyses/compositioncompile.h"
#include "dictionary/generated/ADREP02A.h"

namespace vlk::analyses {
namespace {

using namespace vlk::dict;

Date compositionDate(int y, int m, int day) { return Date::fromYmd(y, m, day); }

TEST(FemaleMatingStatus, EachStatus)
{
    const Date today = compositionDate(2024, 6, 1);
    MatingFacts theave;
    theave.minimumBredAge = 13;   // 395.69 days
    theave.minimumBredMass = Decimal::fromUnits(400, 1);
    theave.birth = today.addDays(-395);
    EXPECT_EQ(FemaleMatingStatus(theave, today), 'N');
    theave.birth = today.addDays(-396);
    EXPECT_EQ(FemaleMatingStatus(theave, today), 'X');
    theave.latestMass = Decimal::fromUnits(400, 1);
    EXPECT_EQ(FemaleMatingStatus(theave, today), 'Z');
    theave.birth = today.addDays(-100);
    EXPECT_EQ(FemaleMatingStatus(theave, today), 'Y');
    theave.matedThisLactation = true;
    EXPECT_EQ(FemaleMatingStatus(theave, today), 'M');
    MatingFacts ewe;
    ewe.lactation = 2;
    ewe.minimumWaitingPeriod = 40;
    ewe.lastLambing = today.addDays(-40);
    EXPECT_EQ(FemaleMatingStatus(ewe, today), 'N');
    ewe.lastLambing = today.addDays(-41);
    EXPECT_EQ(FemaleMatingStatus(ewe, today), 'V');
}

TEST(CompositionAgeClass, Limits)
{
    const Date today = compositionDate(2024, 6, 1);
    const std::pair<int, std::size_t> cases[] = {{183, 1}, {184, 2}, {365, 2}, {366, 3}, {548, 3},
                                                 {549, 4}, {731, 4}, {732, 5}};
    for (const auto& [days, element] : cases) EXPECT_EQ(compositionAgeClass(today.addDays(-days), today), element) << days;
    EXPECT_EQ(compositionAgeClass(Date(), today), 5u);
}

class CompositionCompileTest : public test::BreedingTest {
protected:
    const Date today = compositionDate(2024, 1, 15);

    void SetUp() override
    {
        BreedingTest::SetUp();
        addFlock(1, "Hill Flock");
        addAnimal(201, "SIRE-ONE", "002", today.addDays(-800));
        // A ewe in her second lactation, lambed twins at 730 days and again a year later.
        addAnimal(101, "EWE-1", "001", compositionDate(2020, 1, 1));
        changeAnimal(101, [&](ADAMD::Record& a) {
            a.LACTNUMB = 2;
            a.LASTCALFDATE = compositionDate(2023, 1, 1);
            a.LACTSTATUS = 1;
            a.FERTSTATUS = 1;
        });
        const Date first = compositionDate(2020, 1, 1).addDays(730);
        addLambing(1, 101, first, 0, "001", 201, 1);
        addLambing(2, 101, first, 0, "001", 201, 1);
        addLambing(3, 101, compositionDate(2023, 1, 1), 0, "001", 201, 2);
        // A theave by the sire, and a ram lamb.
        addAnimal(102, "THEAVE-1", "001", today.addDays(-300));
        addPedigree(102, 201, 101);
        addAnimal(103, "RAM-1", "002", today.addDays(-100));
        addPedigree(103, 201, 101);
    }
    std::vector<HDSNP::Record> headers() { return rowsOf<HDATA03A>(HDSNP::COMPNUMBK); }
};

TEST_F(CompositionCompileTest, OneFlockCountedAndReplacedWhole)
{
    ASSERT_EQ(CmpFlockCompositionSummary(ctx(), today, progress), 1u);   // one flock/breed: no all-flocks row
    auto h = headers();
    ASSERT_EQ(h.size(), 1u);
    const HDSNP::Record& r = h[0];
    EXPECT_EQ(r.NOMALES, 2u);
    EXPECT_EQ(r.NORAMS[1], 1u);   // the ram lamb
    EXPECT_EQ(r.NORAMS[5], 1u);   // the sire
    EXPECT_EQ(r.NOFEMALES, 2u);
    EXPECT_EQ(r.NOTHEAVES[2], 1u);
    EXPECT_EQ(r.NOEWES[2], 1u);
    EXPECT_EQ(r.NOLACTEWES[0], 1u);
    EXPECT_EQ(r.NOLOEWESNMVWP[2], 1u);   // not mated, beyond the waiting period
    EXPECT_EQ(r.NOLACTSTAGE[4], 1u);     // 379 days in milk
    EXPECT_EQ(r.AVGLACTEWEDL[0], 379u);
    EXPECT_EQ(r.SUMAGE1STLAMB[1], 2u);   // twins count twice
    EXPECT_EQ(r.AVGAGE1STLAMB.toString(), "24.0");
    EXPECT_EQ(r.SUMILP[0][1], 1u);       // and the interval once
    EXPECT_EQ(r.SUMILP[1][1], 1u);       // in the class of her lactation now
    EXPECT_EQ(r.AVGLACTNUMB.toString(), "2.0");
    const auto sires = rowsOf<HDATA03D>(HDSPC::COMPNUMBK);
    ASSERT_EQ(sires.size(), 1u);
    EXPECT_EQ(sires[0].ANIMNUMB, 201u);
    EXPECT_EQ(sires[0].NOMALES[0], 1u);
    EXPECT_EQ(sires[0].NOTHEAVES[0], 1u);

    addFlock(2, "Low Flock");
    addAnimal(104, "RAM-2", "002", today.addDays(-1000));
    changeAnimal(104, [&](ADAMD::Record& a) { a.HRDNUMB = 2; });
    progress.keepTexts();
    ASSERT_EQ(CmpFlockCompositionSummary(ctx(), today, progress), 3u);   // two flocks and all of them
    EXPECT_EQ(progress.textsKept(), (std::vector<std::string>{"Compile Flock Composition...",
                                                              "Sum All Flocks and All Breeds...",
                                                              "Calculate Averages..."}));
    h = headers();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].COMPNUMB, 2u);
    EXPECT_EQ(h[2].HRDNUMB, 0u);
    EXPECT_EQ(clip(h[2].BRDCODE), "000");
    EXPECT_EQ(h[2].NOMALES, 3u);
    EXPECT_EQ(h[2].AVGAGE1STLAMB.toString(), "24.0");
    EXPECT_EQ(rowsOf<HDATA03D>(HDSPC::COMPNUMBK).size(), 2u);   // the sire under his flock and under all
}

// The compile walks each animal's services along their heats' dates: of
// two positive PDs on one date the first stored still gives the conceiving
// heat, and a pedigree naming a sire not on file counts under no sire.
TEST_F(CompositionCompileTest, TiesGoToTheFirstStoredAndAMissingSireIsPassedOver)
{
    addAnimal(105, "THEAVE-2", "001", today.addDays(-400));
    changeAnimal(105, [&](ADAMD::Record& a) { a.PREGSTATUS = 1; });
    addPedigree(105, 299, 101);
    for (const int daysAgo : {60, 90})
        addCycle(105, 0, today.addDays(-daysAgo), Time(), "001", [&](ADOES::Record& c) {
            c.MATDATE = today.addDays(-daysAgo);
            c.PDDATE = today.addDays(-20);
            c.PDRESULT = 1;
        });
    ASSERT_EQ(CmpFlockCompositionSummary(ctx(), today, progress), 1u);
    const HDSNP::Record r = headers().at(0);
    EXPECT_EQ(r.NOPREGTHEAVES[0], 1u);
    EXPECT_EQ(r.SUMDILTHEAVES, 60u);   // from the heat stored first
    EXPECT_EQ(r.NOFEMALES, 3u);
    const auto sires = rowsOf<HDATA03D>(HDSPC::COMPNUMBK);
    ASSERT_EQ(sires.size(), 1u);
    EXPECT_EQ(sires[0].ANIMNUMB, 201u);
    EXPECT_EQ(sires[0].NOTHEAVES[0], 1u);
}

}  // namespace
}  // namespace vlk::analyses
