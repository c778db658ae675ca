#include "analyses/lambingregisteroptions.h"

#include "analyses/breedingfixture.h"
#include "dictionary/globals.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;
using namespace vlk::dict;

class LambingRegisterOptionsTest : public BreedingTest {
protected:
    void SetUp() override
    {
        BreedingTest::SetUp();
        addFlock(1, "Seven Hills");
        addFlock(2, "River Bend");
        addAnimal(10, "DAM-B", "001");
        addAnimal(11, "DAM-A", "001");
        changeAnimal(11, [](ADAMD::Record& a) { a.HRDNUMB = 2; });
        addAnimal(20, "SIRE", "002");
        changeAnimal(20, [](ADAMD::Record& a) { a.REGNUMB = "987654"; });
        addAnimal(30, "LAMB-30", "001", first);
        addProductionGroup(5, "WEANERS");
        changeAnimal(30, [&](ADAMD::Record& a) {
            a.PRODNUMB = 5;
            a.INHRDSTATUS = codeNumber("CANC", "000");
        });
    }
    std::vector<WRK1::Record> compile()
    {
        compiled = compileLambingRegister(ctx(), options, progress);
        return work1();
    }
    const Date first = Date::fromYmd(2024, 2, 1);
    const Date last = Date::fromYmd(2024, 2, 29);
    LambingRegisterOptions options = [this] {
        LambingRegisterOptions o;
        o.first = first;
        o.last = last;
        return o;
    }();
    CompileOutcome compiled;
};

// The lambs of the period, both limits in, twins together, in date and dam
// order; a lamb with a master record shows its identity, status and groups,
// one without shows none; the sire with his registration number.
TEST_F(LambingRegisterOptionsTest, ListsTheLambsOfThePeriodInDateAndDamOrder)
{
    addLambing(1, 10, last, 30, "001", 20, 2);
    addLambing(2, 11, first, 0, "002");
    addLambing(3, 11, first, 0, "001");
    addLambing(4, 10, first.addDays(-1));
    addLambing(5, 10, last.addDays(1));
    const std::vector<WRK1::Record> rows = compile();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(compiled.rows, 3u);
    EXPECT_EQ(rows[0].STRSORT, "20240201-DAM-A");
    EXPECT_EQ(rows[1].STRSORT, "20240201-DAM-A");
    EXPECT_EQ(rows[0].INTNUMB, 2u);
    EXPECT_EQ(rows[1].INTNUMB, 3u);
    EXPECT_EQ(rows[0].SYSCODE01, "002");
    EXPECT_TRUE(clip(rows[0].IDENNUMB).empty());
    const WRK1::Record& lamb = rows[2];
    EXPECT_EQ(lamb.STRSORT, "20240229-DAM-B");
    EXPECT_EQ(lamb.INTNUMB, 1u);
    EXPECT_EQ(clip(lamb.DAMIDEN), "DAM-B");
    EXPECT_EQ(clip(lamb.IDENNUMB), "LAMB-30");
    EXPECT_EQ(lamb.SYSCODE03, "000");
    EXPECT_EQ(clip(lamb.PRODGROUP), "WEANERS");
    EXPECT_EQ(clip(lamb.SIREIDEN), "SIRE");
    EXPECT_EQ(clip(lamb.SIREREGNO), "987654");
    EXPECT_EQ(clip(lamb.BDAMIDEN), "DAM-B");
    EXPECT_EQ(lamb.LACTNUMB, 2);
    EXPECT_EQ(lamb.FLKNUMB, 1);
    EXPECT_EQ(lamb.SYSCODE01, "001");
    EXPECT_FALSE(lamb.SCDESC01.empty());
    EXPECT_TRUE(compiled.misses.empty());
}

// The flock and breed filters test the dam (the flock listed is the
// lamb's); a gender row ticked without a code lists only lambs without a
// gender; the required status compares its number; a breeding group row
// with nothing chosen lists only dams in no group.
TEST_F(LambingRegisterOptionsTest, TheFiltersTestTheDamAndTheLamb)
{
    addLambing(1, 10, first, 0, "001");
    addLambing(2, 11, first, 0, "002");
    changeLambing(2, [&](ADREP::Record& l) { l.REQREGSTS = codeNumber("REQC", "001"); });
    addLambing(3, 10, first, 0, "001");
    changeLambing(3, [](ADREP::Record& l) { l.GENDER = 0; });
    options.block.flock = true;
    options.block.flockNumber = 2;
    EXPECT_EQ(compile().size(), 1u);
    EXPECT_EQ(work1()[0].FLKNUMB, 1);   // the lamb's flock

    options.block.flock = false;
    options.block.gender = true;
    ASSERT_EQ(compile().size(), 1u);
    EXPECT_TRUE(work1()[0].SYSCODE01.empty());
    options.block.genderCode.number = codeNumber("GENC", "002");
    EXPECT_EQ(compile().size(), 1u);
    options.block.gender = false;

    options.status = true;
    options.statusCode.number = codeNumber("REQC", "001");
    EXPECT_EQ(compile().size(), 1u);
    options.status = false;

    addBreedingGroup(7, "AUTUMN");
    changeAnimal(11, [](ADAMD::Record& a) { a.BRDGNUMB = 7; });
    options.block.groups.breedingGroups = true;
    EXPECT_EQ(compile().size(), 2u);
    options.block.breed = true;
    options.block.breedCode = "MER";
    EXPECT_TRUE(compile().empty());
}

TEST_F(LambingRegisterOptionsTest, DaysLactatingRunTheirPeriodUpToToday)
{
    const Date today = Date::fromYmd(2024, 3, 10);
    choosePeriod(options, 'D');
    EXPECT_TRUE(options.first.isNull());
    EXPECT_TRUE(options.last.isNull());
    acceptDaysLactating(options, 0, today);
    EXPECT_EQ(options.first, today);
    EXPECT_EQ(options.last, today);
    acceptDaysLactating(options, 38, today);
    EXPECT_EQ(options.first, Date::fromYmd(2024, 2, 1));
    choosePeriod(options, 'S');
    EXPECT_EQ(options.daysLactating, 0);
    EXPECT_EQ(options.first, Date::fromYmd(2024, 2, 1));

    EXPECT_EQ(startDateLeft(today.addDays(1), today)->warning, "The Period Start Date cannot be a Date in the Future");
    EXPECT_EQ(endDateLeft(Date(), today, today)->warning, "");
    EXPECT_EQ(endDateLeft(Date(), today, today)->focus, PeriodField::Start);
    EXPECT_EQ(endDateLeft(today, today.addDays(-1), today)->warning,
              "The Period End Date cannot be Before the Start Date");
    EXPECT_FALSE(periodAtCompile(Date(), Date()));
}

// A lambing whose dam, lamb or codes are not on file is still listed, with
// those fields blank, and the compile says once what was missing.
TEST_F(LambingRegisterOptionsTest, WhatIsNotOnFileLeavesItsFieldsBlankAndIsToldOnce)
{
    addLambing(1, 99, first, 98, "001");
    changeLambing(1, [](ADREP::Record& l) { l.DYSTOKIA = 65000; });
    addLambing(2, 99, first);
    const std::vector<WRK1::Record> rows = compile();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(clip(rows[0].DAMIDEN).empty());
    EXPECT_TRUE(rows[0].SYSCODE06.empty());
    EXPECT_TRUE(clip(rows[0].IDENNUMB).empty());
    const std::string told = compiled.misses.text();
    EXPECT_NE(told.find("Master Animal record of a Dam (2)"), std::string::npos) << told;
    EXPECT_NE(told.find("Master Animal record of a Lamb (1)"), std::string::npos) << told;
    EXPECT_NE(told.find("System Code record (65000) (1)"), std::string::npos) << told;

    options.block.flock = true;   // a dam not on file is of no flock asked for
    EXPECT_TRUE(compile().empty());
}

TEST_F(LambingRegisterOptionsTest, AnEmptyPeriodCompilesNothingAndCancelTakesTheRowsBack)
{
    addLambing(1, 10, first);
    options.first = options.last = Date();
    EXPECT_TRUE(compile().empty());
    options.first = first;
    options.last = last;
    EXPECT_EQ(compile().size(), 1u);

    WorkerProgress cancelled;
    cancelled.cancel();
    EXPECT_THROW(compileLambingRegister(ctx(), options, cancelled), WorkCancelled);
    EXPECT_TRUE(work1().empty());
}

}  // namespace
}  // namespace vlk::test
