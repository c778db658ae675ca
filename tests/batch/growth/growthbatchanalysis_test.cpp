// The growth batch's analysis on the growth forms' flock: the rows completed
// with each animal's mass history, and the mass analysis printed from them
// in a headless host.
#include <gtest/gtest.h>

#include "batch/growth/growthbatchanalysis.h"
#include "batch/growth/growthbatchentry.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "growth/growthfixture.h"
#include "reportengine/headlesshost.h"

namespace vlk::test {
namespace {

using dict::WRK2::Record;

// Stores weighings and batch rows for the flock, runs the analysis fill over those rows and reads
// them back by row id. The order matters: the fill completes rows that already exist from
// weighings that are already stored. Further cases cancel the fill from its step callback, and
// take the print from its two refusals to a previewed report. Every fill and print is given the
// same fixed day, so the expected ages do not move with the calendar.
class GrowthAnalysisTest : public GrowthTest {
protected:
    const Date today = Date::fromYmd(2024, 6, 1);

    std::int64_t add(std::uint32_t animal)
    {
        Record r;
        batch::fillGrowthRow(ctx(), r, stored(animal));
        return batch::addGrowthRow(ctx(), r);
    }
    // The ADA value is not passed to addWeighing, so the stored weighing is fetched again by
    // animal and date, then updated with it. A failed ASSERT leaves this helper only; the calling
    // test goes on.
    void weigh(std::uint32_t animal, Date date, const char* mass, std::uint8_t type, std::int16_t ada)
    {
        addWeighing(animal, date, mass, type);
        auto w = ctx().access<dict::ADGRW01A>();
        w->clear();
        w.rec().ANIMNUMB = animal;
        w.rec().MEASDATE = date;
        ASSERT_EQ(w->fetch(dict::ADAWS::ANIMNUMBMEASDATEK), 0);
        w.rec().ADA = ada;
        ASSERT_EQ(w->update(), 0);
    }
    Record row(std::int64_t rowid)
    {
        auto w = ctx().access<dict::WRKTAB02>();
        // EXPECT is used since ASSERT returns no value and cannot stand in a function that returns
        // a record.
        EXPECT_EQ(w->fetchRowid(rowid), 0);
        return w.rec();
    }
};

TEST_F(GrowthAnalysisTest, EachRowTakesItsLatestAndPreviousWeighingsAndItsBirthMass)
{
    weigh(kLamb, lambed(), "4.0", 1, 0);
    // The gain is 26.5 - 4.0 = 22.5 over 100 days, or 0.225 a day, which matches the 225 given as
    // ADA.
    weigh(kLamb, lambed().addDays(100), "26.5", 3, 225);
    weigh(kMaiden, Date::fromYmd(2023, 1, 9), "4.5", 1, 0);  // 8 days after birth
    weigh(kEwe, Date::fromYmd(2020, 4, 1), "4.2", 1, 0);
    weigh(kEwe, Date::fromYmd(2024, 5, 1), "61.0", 0, 0);  // no gain since birth stored
    const auto lamb = add(kLamb);
    const auto maiden = add(kMaiden);
    const auto ewe = add(kEwe);
    const auto ram = add(kRam);

    batch::fillGrowthAnalysis(ctx(), true, today);
    const Record l = row(lamb);
    EXPECT_EQ(l.LASTMASS, Decimal::fromUnits(265, 1));
    EXPECT_EQ(l.LSTWGHTYPE, "WL");
    EXPECT_EQ(l.ADA, 225);
    EXPECT_EQ(l.PREVMASS, Decimal::fromUnits(40, 1));
    EXPECT_EQ(l.PRVWGHTYPE, "BW");
    EXPECT_EQ(l.MASSVAR, Decimal::fromUnits(225, 1));
    EXPECT_EQ(l.DMGAINPRV, l.MASSVAR);
    EXPECT_EQ(l.DMGDAYSPRV, 100);
    EXPECT_EQ(l.BRTMASS, Decimal::fromUnits(40, 1));
    EXPECT_EQ(l.DMGAINBRT, Decimal::fromUnits(225, 1));
    EXPECT_EQ(l.DMGDAYSBRT, 100);
    EXPECT_EQ(l.BRTDATE, lambed());
    EXPECT_EQ(l.AGEDAYS, today - lambed());
    EXPECT_EQ(clip(l.AGE), "5m");  // a male short of puberty, in whole months

    const Record m = row(maiden);
    EXPECT_EQ(m.LASTMASS, Decimal::fromUnits(45, 1));
    // A single weighing fills the last mass only. It is of type 1, like the lamb's birth weighing,
    // yet 8 days after birth it is not taken as the birth mass.
    EXPECT_TRUE(m.PREVMASS.isZero());
    EXPECT_TRUE(m.BRTMASS.isZero());
    EXPECT_EQ(clip(m.AGE), "17m");

    const Record e = row(ewe);
    EXPECT_EQ(e.BRTMASS, Decimal::fromUnits(42, 1));
    // The masses differ by 61.0 - 4.2 = 56.8, but with an ADA of 0 on the latest weighing the gain
    // and its days stay at zero.
    EXPECT_TRUE(e.DMGAINBRT.isZero());
    EXPECT_EQ(e.DMGDAYSBRT, 0);
    EXPECT_EQ(clip(e.AGE), "4:02");

    const Record r = row(ram);
    // The ram was never weighed, so its row keeps a zero mass, a null date and a blank type.
    EXPECT_TRUE(r.LASTMASS.isZero());
    EXPECT_TRUE(r.LASTWMDATE.isNull());
    EXPECT_EQ(r.LSTWGHTYPE, "");
}

// The fill is a worker's: stepped once a row walked, and a cancel thrown
// from its step after the first row leaves every row as it was.
TEST_F(GrowthAnalysisTest, AFillCancelledPartWayCompletesNoRow)
{
    struct Cancelled {};
    weigh(kLamb, lambed(), "4.0", 1, 0);
    weigh(kEwe, Date::fromYmd(2024, 5, 1), "61.0", 0, 0);
    const auto lamb = add(kLamb);
    const auto ewe = add(kEwe);
    int steps = 0;
    EXPECT_THROW(batch::fillGrowthAnalysis(ctx(), true, today,
                                           [&] {
                                               if (++steps == 2) throw Cancelled{};
                                           }),
                 Cancelled);
    // Both rows are checked, so the test does not depend on which of them the fill walked first.
    EXPECT_TRUE(row(lamb).LASTWMDATE.isNull());
    EXPECT_TRUE(row(ewe).LASTWMDATE.isNull());

    // The count stands at 2 after the cancelled run and must restart, or the whole run would end
    // at 4.
    steps = 0;
    batch::fillGrowthAnalysis(ctx(), true, today, [&] { ++steps; });
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(row(lamb).LASTMASS, Decimal::fromUnits(40, 1));
    EXPECT_EQ(row(ewe).LASTMASS, Decimal::fromUnits(610, 1));
}

TEST_F(GrowthAnalysisTest, PrintNeedsMassAndCapturedDataThenPrintsTheRows)
{
    batch::GrowthCapture c;
    EXPECT_EQ(batch::analysisRefusal(c), "The Batch Data Capturing Process did not Involve Mass Information");
    // Choosing the mass kind only moves the refusal on to its second text; captured must be set as
    // well before the print is allowed.
    batch::setKind(c, batch::GrowthKind::Mass, true);
    EXPECT_EQ(batch::analysisRefusal(c), "New Mass Information was not Captured...\r\rUse the Edit Button to Capture the Mass\r"
                                          "Information before a Growth Analysis\rReport can be Printed for the Animals");
    c.captured = true;
    EXPECT_EQ(batch::analysisRefusal(c), std::nullopt);

    weigh(kLamb, lambed(), "4.0", 1, 0);
    add(kLamb);
    // The ram has no weighing, so the print also meets a row without any mass.
    add(kRam);
    reports::HeadlessReportHost host;
    EXPECT_EQ(batch::printGrowthAnalysis(ctx(), host, true, {}, today), Response::Completed);
    EXPECT_EQ(host.procedure(), "PrintGrowthAnalysisMass");
    ASSERT_TRUE(host.previewed().has_value());
    EXPECT_GE(host.previewed()->pageCount(), 1u);
}

}  // namespace
}  // namespace vlk::test
