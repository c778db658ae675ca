// The dispensary usage: the treatments of the animals that pass, by date,
// item and operator; the range's date checks with what replaces a refused
// date; and the filters as the print names them.
#include <gtest/gtest.h>

#include "analyses/dispensaryusage.h"
#include "breedingfixture.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/GUSER02B.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;

// Checks the dispensary usage analysis at three points: the date checks, the compile over stored
// records, and the filters handed to the print. The date checks take today as an argument, so this
// fixed day keeps their results from moving with the clock. The compile test stores its records
// through the fixture's helpers, compiles unfiltered and reads the work rows. It then changes the
// same options object step by step and compares row counts, so each later count depends on the
// filters left on before it.
const Date kToday = Date::fromYmd(2023, 6, 30);

TEST(DispensaryDates, RefusedDatesAndTheirReplacements)
{
    // Only July 1 lies after kToday, so May 1 and June 1 test the order of start and end alone.
    const Date may = Date::fromYmd(2023, 5, 1), june = Date::fromYmd(2023, 6, 1), july = Date::fromYmd(2023, 7, 1);
    auto r = dispensaryStartLeft(july, Date(), kToday);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->warning, "The Start Date Cannot be a Date in the Future");
    EXPECT_TRUE(r->replacement.isNull());
    // Both dates are past but reversed: a refused start takes the end's date, and below a refused
    // end takes the start's.
    r = dispensaryStartLeft(june, may, kToday);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->warning, "The Start Date Cannot be After the End Date");
    EXPECT_EQ(r->replacement, may);
    r = dispensaryEndLeft(june, may, kToday);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->warning, "The End Date Cannot be Before the Start Date");
    EXPECT_EQ(r->replacement, june);
    EXPECT_EQ(dispensaryEndLeft(Date(), july, kToday)->warning, "The End Date Cannot be a Date in the Future");
    // An empty result means the date is accepted; a blank start does not count as after the end.
    EXPECT_FALSE(dispensaryStartLeft(Date(), may, kToday));
    EXPECT_FALSE(dispensaryEndLeft(may, june, kToday));
    // The lowest lactation is checked as it is left, against a highest that is not 0.
    DispensaryOptions o;
    EXPECT_TRUE(o.block.rules.minimumChecked);
}

class DispensaryCompile : public BreedingTest {
protected:
    void item(std::uint32_t number, const std::string& code)
    {
        add<dict::GUSER02B>([&](auto& r) {
            r.DPENNUMB = number;
            r.DPENCODE = code;
            r.DPENDESC = "Item " + code;
        });
    }
    // Stores one incident and its one treatment under the same number, so the two rows join on
    // AILNUMB. The dosage is given in tenths: 55 is stored as 5.5.
    void treat(std::uint32_t animal, Date date, std::uint32_t item, std::uint16_t op, int dosageTenths)
    {
        ++incidents_;
        add<dict::ADMED01A>([&](auto& r) {
            r.AILNUMB = incidents_;
            r.ANIMNUMB = animal;
            r.AILDATE = date;
        });
        add<dict::ADMED01B>([&](auto& r) {
            r.TRTNUMB = incidents_;
            r.AILNUMB = incidents_;
            r.TREATDATE = date;
            r.DPENNUMB = item;
            r.HOPRNUMB = op;
            r.DOSAGE = Decimal::fromUnits(dosageTenths, 1);
        });
    }
    // Last number given out; treat() raises it first, so numbering starts at 1 in each test's new
    // fixture.
    std::uint32_t incidents_ = 0;
};

TEST_F(DispensaryCompile, TreatmentsByDateItemAndOperator)
{
    item(1, "PEN");
    item(2, "IVO");
    addOperator(4, "JS", {});
    addAnimal(1, "EWE-1", "001");
    addAnimal(2, "RAM-1", "002");
    treat(1, Date::fromYmd(2023, 3, 1), 1, 4, 55);
    treat(1, Date::fromYmd(2023, 3, 1), 2, 0, 10);   // the same day: both listed
    treat(2, Date::fromYmd(2023, 1, 5), 1, 9, 20);   // an operator not on file: blank
    treat(2, Date::fromYmd(2023, 2, 5), 7, 4, 30);   // an item not on file: blank, told once

    DispensaryOptions o;
    CompileOutcome c = compileDispensaryUsage(ctx(), o, progress);
    ASSERT_EQ(c.rows, 4u);
    EXPECT_FALSE(c.misses.empty());
    auto rows = work1();
    // Rows come by date, not as stored: the third treatment, of January 5, is first.
    EXPECT_EQ(std::string(clip(rows[0].IDENNUMB)), "RAM-1");
    EXPECT_EQ(std::string(clip(rows[0].DPENCODE)), "PEN");
    EXPECT_EQ(std::string(clip(rows[0].PRODGROUP)), "PEN");
    EXPECT_TRUE(std::string(clip(rows[0].HOPRIDEN)).empty());
    EXPECT_EQ(std::string(clip(rows[1].DPENCODE)), "");
    // Joining both cells accepts either order of the two March 1 rows: one has JS, the other a
    // blank operator.
    EXPECT_EQ(std::string(clip(rows[2].HOPRIDEN)) + std::string(clip(rows[3].HOPRIDEN)), "JS");
    EXPECT_EQ(rows[2].TREATDATE, Date::fromYmd(2023, 3, 1));

    o.dates = true;   // ticked with the end blank: nothing passes
    o.start = Date::fromYmd(2023, 2, 1);
    EXPECT_EQ(compileDispensaryUsage(ctx(), o, progress).rows, 0u);
    // The end day itself passes: February 5 and both treatments of March 1 count, January 5 is too
    // early.
    o.end = Date::fromYmd(2023, 3, 1);
    EXPECT_EQ(compileDispensaryUsage(ctx(), o, progress).rows, 3u);
    o.item = true;    // ticked without an item: only treatments without one
    EXPECT_EQ(compileDispensaryUsage(ctx(), o, progress).rows, 0u);
    // Item 1 was given on January 5 and March 1, and the dates still apply, so one row is left.
    o.itemNumber = 1;
    EXPECT_EQ(compileDispensaryUsage(ctx(), o, progress).rows, 1u);
    o.item = false;
    o.flockOperator = true;
    // Operator 4 gave item 1 on March 1 and the unknown item 7 on February 5; an item not on file
    // does not drop the row.
    o.operatorNumber = 4;
    EXPECT_EQ(compileDispensaryUsage(ctx(), o, progress).rows, 2u);
    o.block.gender = true;   // the block still applies
    // February 5 was the ram's treatment, so only the ewe's of March 1 remains.
    o.block.genderCode = {"001", codeNumber("GENC", "001"), "Ewes"};
    EXPECT_EQ(compileDispensaryUsage(ctx(), o, progress).rows, 1u);
}

TEST(DispensaryFilters, FlagsInThePrintsOrderCodesCutAndNamesWhole)
{
    DispensaryOptions o;
    o.block.flock = true;
    o.block.flockNumber = 65535;
    o.block.flockName = std::string(60, 'F');
    o.block.groups.whereIsAnimal = true;
    o.dates = true;
    o.start = Date::fromYmd(2023, 1, 1);
    o.operatorIdentity = "JS";
    const reports::DispensaryUsageFilters f = dispensaryFilters(o);
    // Slot 0 is the flock, 4 the start date and 10 whereIsAnimal. Slot 6 stays 0 because
    // flockOperator is not ticked, though its code is still filled with JS below.
    EXPECT_EQ(f.flags, (std::array<std::uint8_t, 11>{1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(f.codes[0], "65535");
    EXPECT_EQ(f.descriptions[0], std::string(60, 'F'));
    EXPECT_EQ(f.codes[4], std::to_string(Date::fromYmd(2023, 1, 1).count()));
    EXPECT_EQ(f.codes[6], "JS");
}

}  // namespace
}  // namespace vlk::test
