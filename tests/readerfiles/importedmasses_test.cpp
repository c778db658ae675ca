/*
 * Follows masses from a scale file until they become weighings. The fixture imports three rows,
 * which wait in ADAMS with the result of a check against the animal's last mass.
 * postImportedMasses then adds a weighing to ADAWS and marks the row 1, or marks it 2 with a
 * remark saying why not. The tests read both tables back, and also check the corrections made to a
 * waiting row and the choice of the default weigher.
 */
#include "readerfiles/importedmasses.h"

#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW01B.h"
#include "dictionary/generated/GDATA03A.h"
#include "readerfiles/readerfixture.h"
#include "readerfiles/scalemassimport.h"
#include "support/runninghere.h"

namespace vlk::test {
namespace {

using readerfiles::postImportedMasses;

// The masses are dated twelve days before the day of posting. Both dates are fixed, so the results
// do not depend on when the tests run.
const Date kWeighDay = Date::fromYmd(2026, 3, 20);
const Date kToday = Date::fromYmd(2026, 4, 1);

class ImportedMasses : public StickReaderTest {
protected:
    void SetUp() override
    {
        StickReaderTest::SetUp();
        // 100 units with one decimal are 10.0, the variance in percent above which a mass is
        // flagged.
        params([](dict::HDHBT::Record& p) { p.MAXMASSVAR = Decimal::fromUnits(100, 1); });
        // This 40.0 kg is what the import compares EWE-10's new mass with, so it has to be stored
        // before the file is read.
        addWeighing(kEwe, Date::fromYmd(2026, 3, 1), 400);
        const auto file = dir_.path() / "mass.csv";
        std::ofstream(file, std::ios::binary) << "ANIMAL NUMBER,MASS\r\nEWE-10,44.1\r\nRAM-20,80\r\nEWE-11,30\r\n";
        ASSERT_EQ(readerfiles::importScaleMasses(ctx(), readerfiles::Scale::Lmi, file, kWeighDay, kToday).rows, 3u);
    }
    // The record is returned as a copy, so a test can change it without touching the stored row.
    dict::ADAMS::Record massRow(const char* iden)
    {
        auto r = ctx().access<dict::ADGRW01B>();
        r->clear();
        r.rec().IDENNUMB = iden;
        EXPECT_EQ(r->fetch(dict::ADAMS::IDENNUMBK), 0) << iden;
        return r.rec();
    }
    // An empty result means that the animal has no weighing on that very day, which is how the
    // tests see that nothing was posted.
    std::optional<dict::ADAWS::Record> weighing(std::uint32_t animal, Date date)
    {
        auto w = ctx().access<dict::ADGRW01A>();
        w->clear();
        w.rec().ANIMNUMB = animal;
        w.rec().MEASDATE = date;
        if (w->fetch(dict::ADAWS::ANIMNUMBMEASDATEK) != 0) return std::nullopt;
        return w.rec();
    }
};

TEST_F(ImportedMasses, RowsPostAsWeighingsOrWaitWithTheirReason)
{
    EXPECT_EQ(massRow("EWE-10").VARFLAG, 2);   // 10.25 % above 40.0
    // Added after the import, so only the posting can notice it: EWE-11 is refused, while EWE-10
    // and RAM-20 go through.
    addWeighing(kMaiden, kWeighDay, 290);             // weighed meanwhile on the day
    const auto r = postImportedMasses(ctx(), users(), 4, "OWNER", kToday, Time::fromHms(10, 0));
    EXPECT_EQ(r.posted, 2u);
    EXPECT_EQ(r.refused, 1u);
    const auto ewe = weighing(kEwe, kWeighDay);
    ASSERT_TRUE(ewe);
    EXPECT_EQ(ewe->WEIGHT.toString(), "44.1");
    EXPECT_EQ(ewe->HOPRNUMB, 4);
    EXPECT_EQ(ewe->USERNAME, "OWNER");
    // The gain is in grams a day: 4100 / 19 is 215.8, rounded to 216.
    EXPECT_EQ(ewe->ADG, 216);   // 4.1 kg in 19 days
    EXPECT_EQ(massRow("EWE-10").POSTED, 1);
    const auto maiden = massRow("EWE-11");
    EXPECT_EQ(maiden.POSTED, 2);
    EXPECT_EQ(maiden.Remarks, "There is already a Mass record on or after the new Measuring Data (20/03/2026)");
    // Only rows marked 1 are counted; the refused one, marked 2, is left out.
    EXPECT_EQ(readerfiles::countPostedMasses(ctx()), 2u);
    // Posted rows are left alone by the next posting.
    EXPECT_EQ(postImportedMasses(ctx(), users(), 4, "OWNER", kToday, Time::fromHms(10, 5)).posted, 0u);
}

// The right asked on the caller's thread, the pass where the window's runner
// puts it (its worker): cancelled there at the second row, once EWE-10's
// weighing was added, no row and no weighing changes; run whole, its bar
// spans the rows.
TEST_F(ImportedMasses, APostingCancelledOnItsWorkerPostsNothing)
{
    const auto cancelled =
        postImportedMasses(ctx(), users(), 4, "OWNER", kToday, Time::fromHms(10, 0), runningHereUntil(ctx(), 2));
    EXPECT_TRUE(cancelled.cancelled);
    // The row handled before the cancelling is not counted either, as its weighing is taken back
    // with the rest.
    EXPECT_EQ(cancelled.posted, 0u);
    EXPECT_FALSE(weighing(kEwe, kWeighDay));
    EXPECT_EQ(massRow("EWE-10").POSTED, 0);
    EXPECT_EQ(readerfiles::countPostedMasses(ctx()), 0u);

    int span = 0;
    // A limit of 0 lets the run finish. It also shows that the cancelled rows can still be posted,
    // and all three are, since EWE-11 has no weighing on the day in this test.
    const auto whole =
        postImportedMasses(ctx(), users(), 4, "OWNER", kToday, Time::fromHms(10, 0), runningHereUntil(ctx(), 0, &span));
    EXPECT_FALSE(whole.cancelled);
    EXPECT_EQ(whole.posted, 3u);
    EXPECT_EQ(span, 4);
    EXPECT_TRUE(weighing(kEwe, kWeighDay));
}

TEST_F(ImportedMasses, CorrectionsAreCheckedAndWorkedOutAgain)
{
    auto row = massRow("EWE-10");
    // The last weighing was on 1 March: the day before it is refused, the day itself is accepted.
    // At the other end, the day after kToday is refused.
    EXPECT_EQ(readerfiles::checkNewMeasuringDate(row, Date::fromYmd(2026, 2, 28), kToday),
              "The new Measuring Date cannot be Before the Last Measuring Date");
    EXPECT_EQ(readerfiles::checkNewMeasuringDate(row, kToday.addDays(1), kToday),
              "The new Measuring Date cannot be a Date in the Future");
    EXPECT_EQ(readerfiles::checkNewMeasuringDate(row, Date::fromYmd(2026, 3, 1), kToday), "");
    // 35.9 is 4.1 below the last mass of 40.0, or 10.25 %, which is over the limit. The flag is 1
    // for too low, where it was 2 for too high.
    row.NEWMASS = Decimal::fromUnits(359, 1);
    EXPECT_EQ(readerfiles::acceptNewMass(ctx(), row), "");
    EXPECT_EQ(row.VARFLAG, 1);
    EXPECT_EQ(row.VARIANCE.toString(), "-4.1");
    // A mass of zero is accepted and clears the flag and the gain.
    row.NEWMASS = Decimal::fromUnits(0, 1);
    EXPECT_EQ(readerfiles::acceptNewMass(ctx(), row), "");
    EXPECT_EQ(row.VARFLAG, 0);
    EXPECT_EQ(row.NEWADG, 0);
    // The mass itself would pass here, so the refusal comes from the empty date alone.
    row.NEWMASS = Decimal::fromUnits(400, 1);
    row.NEWMEASDATE = Date();
    EXPECT_EQ(readerfiles::acceptNewMass(ctx(), row), "The New Measuring Date is Compulsory!");
}

TEST_F(ImportedMasses, TheDefaultWeigherIsTheSystemFlocksGrowthOperator)
{
    EXPECT_EQ(readerfiles::defaultGrowthOperator(ctx()), 0u);   // no flock in the system parameters
    auto system = ctx().access<dict::GDATA03A>();
    system->clear();
    system->setPhysicalOrder();
    const bool stored = system->next() == 0;
    system.rec().HRDNUMB = 1;
    system.rec().BRDCODE = "DOP";
    ASSERT_EQ(stored ? system->update() : system->insert(), 0);
    // The operator in the parameters is changed for each round: 4 is returned as it stands, while
    // 99 and 0 both give 0.
    for (const auto& [growthOperator, expected] : {std::pair<std::uint16_t, std::uint16_t>{4, 4}, {99, 0}, {0, 0}}) {
        params([&](dict::HDHBT::Record& p) { p.GRWHOPRNUMB = growthOperator; });
        EXPECT_EQ(readerfiles::defaultGrowthOperator(ctx()), expected) << growthOperator;
    }
}

}  // namespace
}  // namespace vlk::test
