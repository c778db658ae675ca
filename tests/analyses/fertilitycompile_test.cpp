// The fertility analysis compile on a real data set: five ewes whose
// services, PDs and lambings are written out here and whose group and sire
// figures were worked by hand, the checks Compile makes, and the stored
// analysis replaced whole or kept whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

#include "analyses/breedingfixture.h"
#include "analyses/fertilitycompile.h"
#include "analyses/fertilityentries.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA02A.h"
#include "dictionary/generated/HDATA02B.h"
#include "dictionary/generated/HDATA02C.h"
#include "dictionary/generated/HDATA02F.h"
#include "runtime/procedurehalted.h"
#include "support/refusedwrite.h"

namespace vlk::analyses {
namespace {

using namespace vlk::dict;

Date fertilityDate(int y, int m, int day) { return Date::fromYmd(y, m, day); }

class FertilityCompileTest : public test::BreedingTest {
protected:
    void SetUp() override
    {
        BreedingTest::SetUp();
        addFlock(1, "Hill Flock");
        auto b = ctx().access<HDATA01B>();
        b->clear();
        b.rec().HRDNUMB = 1;
        b.rec().BRDCODE = "DOR";
        ASSERT_EQ(b->fetch(HDHBT::FLKNUMBBRDCODEK), 0);
        b.rec().DAYSPD1 = 0;
        b.rec().MINVWP = 40;
        ASSERT_EQ(b->update(), 0);
        addAnimal(201, "SIRE-ONE");
        addAnimal(202, "SIRE-TWO");
    }

    // A ewe in her first lactation, lambed on `lambed`; pregnant when `due` is set.
    void addServedEwe(std::uint32_t n, Date lambed, Date due = Date())
    {
        addAnimal(n, "EWE-" + std::to_string(n), "001", fertilityDate(2020, 5, 1));
        changeAnimal(n, [&](ADAMD::Record& a) {
            a.LACTNUMB = 1;
            a.LASTCALFDATE = lambed;
            a.EXPCALFDATE = due;
            a.PREGSTATUS = due.isNull() ? 0 : 1;
        });
    }
    void addService(std::uint32_t ewe, Date date, std::uint32_t sire, bool pregnant)
    {
        auto h = ctx().access<ADREP02A>();
        h->clear();
        h.rec().OESNUMB = ++heats_;
        h.rec().ANIMNUMB = ewe;
        h.rec().LACTNUMB = 1;
        h.rec().OESDATE = date;
        h.rec().OESCODE = codeNumber("OESC", "001");
        h.rec().MATDATE = date;
        h.rec().SIRENUMB = sire;
        h.rec().PDDATE = date.addDays(35);
        h.rec().PDRESULT = pregnant ? 1 : 0;
        ASSERT_EQ(h->insert(), 0);
    }
    // The five served ewes of the tests: each with the day she lambed, the
    // day she is due (blank: not pregnant) and her services in date order.
    struct Served {
        std::uint32_t ewe;
        Date lambed, due;
        std::vector<std::tuple<Date, std::uint32_t, bool>> services;   // date, sire, pregnant
    };
    static const std::vector<Served>& servedEwes()
    {
        static const std::vector<Served> ewes{
            {101, fertilityDate(2023, 1, 10), fertilityDate(2023, 9, 1),
             {{fertilityDate(2023, 3, 1), 201, false}, {fertilityDate(2023, 3, 22), 201, true}}},
            {102, fertilityDate(2023, 2, 1), fertilityDate(2023, 10, 15), {{fertilityDate(2023, 3, 20), 201, true}}},
            {103, fertilityDate(2023, 1, 20), Date(),
             {{fertilityDate(2023, 3, 5), 202, false}, {fertilityDate(2023, 3, 26), 202, false}}},
            {104, fertilityDate(2023, 2, 10), fertilityDate(2023, 10, 20), {{fertilityDate(2023, 4, 1), 202, true}}},
            {105, fertilityDate(2023, 1, 5), fertilityDate(2023, 9, 20),
             {{fertilityDate(2023, 2, 20), 201, false},
              {fertilityDate(2023, 3, 13), 201, false},
              {fertilityDate(2023, 4, 5), 201, true}}}};
        return ewes;
    }
    // The five ewes stored in their numbers' order, or (`reversed`) the last
    // ewe first and each ewe's services against their dates' order.
    void fiveEwes(bool reversed = false)
    {
        std::vector<Served> ewes = servedEwes();
        if (reversed) {
            std::reverse(ewes.begin(), ewes.end());
            for (Served& e : ewes) std::reverse(e.services.begin(), e.services.end());
        }
        for (const Served& e : ewes) {
            addServedEwe(e.ewe, e.lambed, e.due);
            for (const auto& [date, sire, pregnant] : e.services) addService(e.ewe, date, sire, pregnant);
        }
    }
    std::uint32_t compile(Date start = fertilityDate(2023, 1, 1), Date end = fertilityDate(2023, 12, 31))
    {
        return CompileFertilityAnalysis(ctx(), FertilityChoice{1, "DOR", start, end}, progress);
    }
    std::vector<HDHFA::Record> groups() { return rowsOf<HDATA02B>(HDHFA::FERTNUMBSORTFIELDK); }

    std::uint32_t heats_ = 0;
};

TEST_F(FertilityCompileTest, FiveEwesWorkedByHand)
{
    fiveEwes();
    ASSERT_EQ(compile(), 1u);
    const auto g = groups();
    ASSERT_EQ(g.size(), 2u);
    const HDHFA::Record& ewes = g[0];
    EXPECT_EQ(clip(ewes.ANIMGRP), "Ewes");
    EXPECT_EQ(ewes.ANIMALS, 5u);
    EXPECT_EQ(ewes.SERVICES, 9u);
    EXPECT_EQ(ewes.CONCEPTIONS, 4u);
    EXPECT_EQ(ewes.NOTCONCEIVED, 5u);
    EXPECT_EQ(ewes.TSPC.toString(), "2.25");        // 9 / 4
    EXPECT_EQ(ewes.PERPOSCON.toString(), "44.44");  // 4 / 9
    EXPECT_EQ(ewes.FSCR.toString(), "50.00");       // 102 and 104 at their first service
    EXPECT_EQ(ewes.SSCR.toString(), "25.00");
    EXPECT_EQ(ewes.TSCR.toString(), "25.00");
    EXPECT_EQ(ewes.LTCD, 65u);                      // (71 + 47 + 50 + 90) / 4 = 64.5
    EXPECT_EQ(ewes.ICP, 250u);                      // (234 + 256 + 252 + 258) / 4
    EXPECT_EQ(ewes.SRM2.toString(), "140.00");      // 7 services / ((258 - 4 x 40) / 21 = 5)
    EXPECT_EQ(ewes.PRM2.toString(), "70.00");       // 50 x 140 / 100
    const HDHFA::Record& total = g[1];
    EXPECT_EQ(clip(total.ANIMGRP), "Total Flock");
    EXPECT_EQ(total.SERVICES, 9u);
    EXPECT_EQ(total.TSPC.toString(), "2.25");
    EXPECT_TRUE(total.SR.isZero());
    EXPECT_TRUE(total.SRM2.isZero());

    const auto sires = rowsOf<HDATA02C>(HDSFA::FERTIDENNUMBK);
    ASSERT_EQ(sires.size(), 2u);
    EXPECT_EQ(clip(sires[0].IDENNUMB), "SIRE-ONE");
    EXPECT_EQ(sires[0].SERVICES, 6u);
    EXPECT_EQ(sires[0].CONCEPTIONS, 3u);
    EXPECT_EQ(sires[0].TSPC.toString(), "2.00");
    EXPECT_EQ(sires[0].PERPOSCON.toString(), "50.00");
    EXPECT_EQ(sires[0].STPC.toString(), "2.00");
    EXPECT_EQ(sires[0].PEREWESERV.toString(), "100.00");
    EXPECT_EQ(sires[1].TSPC.toString(), "3.00");
    EXPECT_EQ(sires[1].PERPOSCON.toString(), "33.33");
    const auto months = rowsOf<HDATA02F>(HDSMF::FERTNUMBSORTFIELDK);
    ASSERT_EQ(months.size(), 3u);   // February, March, April
    EXPECT_EQ(clip(months[1].PERIOD), "Mar 2023");
    EXPECT_EQ(months[1].SERVICES, 6u);
}

// The compile walks the animals and their records along the animal's
// number: animals stored out of their numbers' order, services stored
// against their dates' order and a sire not on file give what the ewes
// stored in order give.
TEST_F(FertilityCompileTest, RecordsStoredOutOfOrderGiveTheSameAnalysis)
{
    fiveEwes(true);
    addServedEwe(106, fertilityDate(2023, 1, 10));
    addService(106, fertilityDate(2023, 3, 1), 299, false);   // a sire not on file
    ASSERT_EQ(compile(), 1u);
    const auto g = groups();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].ANIMALS, 6u);
    EXPECT_EQ(g[0].SERVICES, 10u);
    EXPECT_EQ(g[0].CONCEPTIONS, 4u);
    EXPECT_EQ(g[0].TSPC.toString(), "2.50");    // 10 / 4
    EXPECT_EQ(g[0].FSCR.toString(), "50.00");   // 102 and 104 at their first service
    EXPECT_EQ(g[0].SSCR.toString(), "25.00");
    EXPECT_EQ(g[0].LTCD, 65u);
    EXPECT_EQ(g[0].ICP, 250u);
    const auto sires = rowsOf<HDATA02C>(HDSFA::FERTIDENNUMBK);
    ASSERT_EQ(sires.size(), 2u);   // the sire not on file names no row
    EXPECT_EQ(clip(sires[0].IDENNUMB), "SIRE-ONE");
    EXPECT_EQ(sires[0].SERVICES, 6u);
    EXPECT_EQ(sires[0].CONCEPTIONS, 3u);
    EXPECT_EQ(clip(sires[1].IDENNUMB), "SIRE-TWO");
    EXPECT_EQ(sires[1].TSPC.toString(), "3.00");
}

TEST_F(FertilityCompileTest, ASecondCompileReplacesTheFirstAndAFailureKeepsIt)
{
    fiveEwes();
    ASSERT_EQ(compile(), 1u);
    // Another start, the same end: the replaced analysis goes before the
    // new one is numbered, so a lone analysis is 1 again.
    ASSERT_EQ(compile(fertilityDate(2023, 3, 1)), 1u);
    auto headers = rowsOf<HDATA02A>(HDFER::FERTNUMBK);
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].FERTNUMB, 1u);
    EXPECT_EQ(headers[0].SRTDATE, fertilityDate(2023, 3, 1));
    for (const auto& r : groups()) EXPECT_EQ(r.FERTNUMB, 1u);

    test::RefusedWrite refused(db(), "INSERT", "HDATA02C");
    ASSERT_TRUE(refused.made());
    EXPECT_THROW(compile(), ProcedureHalted);
    headers = rowsOf<HDATA02A>(HDFER::FERTNUMBK);
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].FERTNUMB, 1u);
    EXPECT_EQ(groups().size(), 2u);
    EXPECT_EQ(rowsOf<HDATA02C>(HDSFA::FERTIDENNUMBK).size(), 2u);

    refused.lift();
    EXPECT_TRUE(deleteFertilityAnalysis(ctx(), 1, "BrwFlockFertilityAnalysis"));
    EXPECT_TRUE(rowsOf<HDATA02A>(HDFER::FERTNUMBK).empty());
    EXPECT_TRUE(groups().empty());
    EXPECT_TRUE(rowsOf<HDATA02C>(HDSFA::FERTIDENNUMBK).empty());
    EXPECT_FALSE(deleteFertilityAnalysis(ctx(), 1, "BrwFlockFertilityAnalysis"));
}

TEST_F(FertilityCompileTest, NoFemaleAnalysedStoresNothingAndOthersAreLeftOut)
{
    fiveEwes();
    changeAnimal(103, [&](ADAMD::Record& a) { a.INHRDSTATUS = codeNumber("CANC", "020"); });
    addFlock(2, "Low Flock", "");
    addServedEwe(106, fertilityDate(2023, 1, 10));
    changeAnimal(106, [&](ADAMD::Record& a) { a.HRDNUMB = 2; });
    std::vector<std::string> warnings;
    ASSERT_EQ(CompileFertilityAnalysis(
                  ctx(), FertilityChoice{0, "000", fertilityDate(2023, 1, 1), fertilityDate(2023, 12, 31)}, progress,
                  &warnings),
              1u);
    EXPECT_EQ(groups()[0].ANIMALS, 4u);   // 103 has left the flock
    ASSERT_EQ(warnings.size(), 1u);       // 106's flock keeps no parameters of her breed
    EXPECT_EQ(warnings[0].rfind("Unable to Read Flock/Breed Parameter record for: EWE-106\r", 0), 0u);
    EXPECT_EQ(compile(fertilityDate(2024, 1, 1), fertilityDate(2024, 12, 31)), 0u);
    EXPECT_EQ(rowsOf<HDATA02A>(HDFER::FERTNUMBK).size(), 1u);
}

// What a compile must not start from: a flock the flocks do not hold, a
// breed its flock does not keep (the flock changed after the breed was
// left), or a breed that is none.
TEST_F(FertilityCompileTest, AFlockOrBreedNotOnFileIsNoChoiceToCompile)
{
    addFlock(2, "Vale Flock", "MER");
    struct Case {
        std::uint16_t flock;
        const char* breed;
        std::optional<FlockBreedField> unsettled;
    };
    const Case cases[] = {
        {1, "DOR", std::nullopt},
        {0, "000", std::nullopt},
        {7, "DOR", FlockBreedField::Flock},
        {2, "DOR", FlockBreedField::Breed},
        {1, "", FlockBreedField::Breed},
        {0, "ZZZ", FlockBreedField::Breed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unsettledFlockBreed(ctx(), FertilityChoice{c.flock, c.breed, Date(), Date()}), c.unsettled)
            << c.flock << " " << c.breed;
}

TEST(FertilityChecks, PeriodAndBreed)
{
    const Date today = fertilityDate(2024, 6, 1);
    struct Case {
        Date start, end;
        const char* warning;   // nullptr: accepted
    };
    const Case cases[] = {
        {fertilityDate(2023, 1, 1), fertilityDate(2023, 4, 1), nullptr},
        {fertilityDate(2023, 1, 1), fertilityDate(2023, 3, 31),
         "The Analysis Period (89) Should be Between 90 and 366 days"},
        {fertilityDate(2023, 1, 1), fertilityDate(2024, 1, 2), nullptr},
        {fertilityDate(2023, 1, 1), fertilityDate(2024, 1, 3),
         "The Analysis Period (367) Should be Between 90 and 366 days"},
        {fertilityDate(2024, 1, 1), today, nullptr},
        {fertilityDate(2024, 1, 1), today.addDays(1), "The End Date cannot be a Date in the Future"},
        {fertilityDate(2024, 1, 1), fertilityDate(2023, 12, 1), "The Start Date must be before the End Date"},
    };
    for (const Case& c : cases) {
        const auto refusal = fertilityPeriodRefusal(c.start, c.end, today);
        if (!c.warning)
            EXPECT_FALSE(refusal) << refusal->warning;
        else
            EXPECT_EQ(refusal ? refusal->warning : "", c.warning);
    }
    const auto blank = fertilityPeriodRefusal(Date(), today, today);
    ASSERT_TRUE(blank);
    EXPECT_TRUE(blank->warning.empty());
    EXPECT_EQ(typedBreedCode("7"), "007");
    EXPECT_EQ(typedBreedCode("  "), "000");
    EXPECT_EQ(typedBreedCode("DOR"), "DOR");
}

}  // namespace
}  // namespace vlk::analyses
