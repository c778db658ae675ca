// The growth batch's checks and posting on the growth forms' flock: the
// lactating ewe of two lambings, her lamb, the ram, with the batch's rows
// written into the context's own work table as the window leaves them.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "batch/growth/growthbatch.h"
#include "common/animal/grouphistory.h"
#include "common/animal/growth.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW08A.h"
#include "dictionary/generated/ADGRW09A.h"
#include "dictionary/generated/ADGRW10A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "growth/growthfixture.h"
#include "runtime/picture.h"
#include "runtime/procedurehalted.h"
#include "runtime/workerprogress.h"
#include "support/deletedmeanwhile.h"
#include "support/refusedread.h"

namespace vlk::test {
namespace {

using batch::GrowthKind;
using dict::WRK2::Record;

// Fixture for the growth batch tests. A test ticks kinds on the shared capture, writes work-table
// rows with addRow, runs post and then reads back the rows, the measurement tables and the
// animals' stored records.
class GrowthBatchTest : public GrowthTest {
protected:
    static constexpr std::uint16_t kScout = 8;  // the four parasite scores

    // The ewe's recommended wean day: her second lactation of 100 days.
    Date weanDay() const { return lambed().addDays(100); }

    void SetUp() override
    {
        // The base set-up has to come first, because the operator added next is written into the
        // flock it prepares.
        GrowthTest::SetUp();
        addOperator(kScout, "SCT", {"021", "022", "023", "024"});
        // Puts the default measuring date 100 days after the lambing of 10/01/2024, which is
        // 19/04/2024, the date quoted in several expected refusals.
        capture.measDate = weanDay();
    }
    // Switches the given kinds on in the capture and fills in an operator number for those that
    // are measured. Kinds ticked earlier stay ticked, so a test that wants one kind alone resets
    // the capture first.
    void tick(std::initializer_list<GrowthKind> kinds)
    {
        for (const GrowthKind k : kinds) {
            batch::setKind(capture, k, true);
            // The kind's own number is the index of its operator slot, as with Mass in slot 0 and
            // Height in slot 1. Kinds at or above kGrowthMeasurements get no operator and must not
            // be used as an index here.
            if (static_cast<std::size_t>(k) < batch::kGrowthMeasurements)
                capture.operators[static_cast<std::size_t>(k)].number =
                    k == GrowthKind::Mass ? kWeigher : (k == GrowthKind::Height ? kMeasurer : kScout);
        }
    }
    // Inserts one work-table row and returns its row id, which the tests keep to look at the row
    // after posting. The row starts with the groups and where-is code the animal holds now, so it
    // asks for no move unless fill changes them. Animal 0 gives a row without an animal.
    std::int64_t addRow(std::uint32_t animal, const std::string& iden, const std::function<void(Record&)>& fill = {})
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        w.rec().INTNUMB = batch::nextGrowthRowNumber(ctx());
        w.rec().ANIMNUMB = animal;
        w.rec().IDENNUMB = iden;
        w.rec().FLKNUMB = 1;
        // Number 0 has no stored animal to read, so the group and where-is fields stay as clear
        // left them.
        if (animal != 0) {
            const dict::ADAMD::Record a = stored(animal);
            w.rec().PGNUMB = a.PRODNUMB;
            w.rec().FGNUMB = a.FEEDNUMB;
            w.rec().WISANUMB = a.WISA;
        }
        // Runs after the defaults so that a test can override any of them, including the row
        // number, as the numbering test does with 300.
        if (fill) fill(w.rec());
        // EXPECT and not ASSERT, since the ASSERT macros return without a value and do not compile
        // in a function that returns one. The same holds in row below.
        EXPECT_EQ(w->insert(), 0);
        return w->currentRowid();
    }
    // Reads the row again from the table, so POSTED and Rejections are what the posting stored and
    // not what the test first wrote.
    Record row(std::int64_t rowid)
    {
        auto w = ctx().access<dict::WRKTAB02>();
        EXPECT_EQ(w->fetchRowid(rowid), 0);
        return w.rec();
    }
    // Adds a production group history record directly. The animal's own record is left alone, so a
    // test needing both to agree sets PRODNUMB and PGDATE itself.
    void addPgMove(std::uint32_t animal, std::uint32_t group, Date date)
    {
        auto h = ctx().access<dict::ADATA01E>();
        h->clear();
        h.rec() = {animal, 0, group, date, Time::fromHms(8, 0)};
        ASSERT_EQ(h->insert(), 0);
    }
    // The animal's record as it stands: no field changed since `before`.
    std::vector<std::string> changed(const dict::ADAMD::Record& before, std::uint32_t number)
    {
        const dict::ADAMD::Record now = stored(number);
        // Compares by the table's declaration, so an empty result covers each declared field, not
        // just the ones a test thinks of.
        return differingFields(dict::ADATA01A_decl, before, now);
    }
    // Posts under the fixed user name CLERK, which the tests look for in USERNAME, and without a
    // step callback. Tests that stop a pass call postGrowth directly.
    batch::GrowthPosting post() { return batch::postGrowth(ctx(), capture, "CLERK"); }
    template <class Table>
    std::int64_t count()
    {
        return ctx().access<Table>()->recordCount();
    }

    // Shared by tick, post and the test bodies. The posting also writes to it, setting posted and
    // clearing captured. GoogleTest builds a new fixture for each test, so nothing carries over
    // between tests.
    batch::GrowthCapture capture;
};

// The posting reads each animal's weighings once for both gains: each is
// the one its procedure, reading for itself, gives.
TEST_F(GrowthBatchTest, AWeighingsGainsAreTheOnesEachProcedureReadsForItself)
{
    tick({GrowthKind::Mass});
    addWeighing(kLamb, lambed(), "5.2");                    // at birth
    addWeighing(kLamb, lambed().addDays(30), "14.0");
    addWeighing(kEwe, Date::fromYmd(2023, 11, 1), "61.0");  // beyond her first lambing
    const std::pair<std::uint32_t, const char*> weighed[] = {
        {kLamb, "31.5"}, {kEwe, "64.0"}, {kRam, "80.0"}, {kMaiden, "40.5"}};
    // What each procedure gives before the day's weighing is stored.
    std::vector<std::pair<std::int16_t, std::int16_t>> gains;
    for (const auto& [animal, mass] : weighed) {
        addRow(animal, stored(animal).IDENNUMB, [mass](Record& r) { r.WEIGHT = kg(mass); });
        const dict::ADAMD::Record a = stored(animal);
        gains.emplace_back(common::CALCADG(ctx(), animal, kg(mass), weanDay()),
                           common::CalcADA(ctx(), animal, a.LACTNUMB, a.GENDER, a.BRTDATE, kg(mass), weanDay()));
    }
    ASSERT_EQ(post().posted, 4u);
    // The gains were collected in the order of weighed, so one index serves both lists.
    for (std::size_t n = 0; n < std::size(weighed); ++n) {
        SCOPED_TRACE(weighed[n].first);
        auto w = ctx().access<dict::ADGRW01A>();
        w->clear();
        w.rec().ANIMNUMB = weighed[n].first;
        w.rec().MEASDATE = weanDay();
        ASSERT_EQ(w->fetch(dict::ADAWS::ANIMNUMBMEASDATEK), 0);
        EXPECT_EQ(w.rec().ADG, gains[n].first);
        EXPECT_EQ(w.rec().ADA, gains[n].second);
    }
    // Grams gained per day, rounded to a whole number, with both weights given in grams.
    const auto gramsADay = [](std::int64_t gained, std::int32_t days) {
        return static_cast<std::int16_t>(Decimal::divide(Decimal::fromInt(gained), Decimal::fromInt(days), 0).units());
    };
    auto w = ctx().access<dict::ADGRW01A>();
    w->clear();
    w.rec().ANIMNUMB = kLamb;
    w.rec().MEASDATE = weanDay();
    ASSERT_EQ(w->fetch(dict::ADAWS::ANIMNUMBMEASDATEK), 0);
    // Measured from the latest earlier weighing: 31500 - 14000 = 17500 g over 100 - 30 = 70 days
    // gives 250 g a day.
    EXPECT_EQ(w.rec().ADG, gramsADay(31500 - 14000, weanDay() - lambed().addDays(30)));
    // Measured over the whole life: 31500 - 5200 = 26300 g over 100 days gives 263 g a day, so the
    // two gains cannot be mistaken for each other.
    EXPECT_EQ(w.rec().ADA, gramsADay(31500 - 5200, weanDay() - lambed()));   // from the birth weighing
    // Asked again after the posting, the procedure still reads the lamb's own weighings.
    EXPECT_EQ(common::CALCADG(ctx(), kLamb, kg("31.5"), weanDay()), w.rec().ADG);
    w->clear();
    w.rec().ANIMNUMB = kMaiden;
    w.rec().MEASDATE = weanDay();
    ASSERT_EQ(w->fetch(dict::ADAWS::ANIMNUMBMEASDATEK), 0);
    EXPECT_EQ(w.rec().ADG, 0);   // never weighed before
}

// Calls the row check directly for the limits of each range, then posts two rows to see what a
// score of 0 stores. Dag accepts 0, while the other three scores tested start at 1.
TEST_F(GrowthBatchTest, EachScoreIsHeldToItsRangeAndDagNoughtWritesNothing)
{
    struct Case {
        GrowthKind kind;
        std::uint8_t score;
        const char* reason;  // empty: the row passes
    };
    const Case cases[] = {
        {GrowthKind::Famacha, 0, "The Eye Anaemia (Famacha) Score Must be in the Range 1-5"},
        {GrowthKind::Famacha, 6, "The Eye Anaemia (Famacha) Score Must be in the Range 1-5"},
        {GrowthKind::NoseDischarge, 0, "The Nose Discharge Score Must be in the Range 1-5"},
        {GrowthKind::JawSoftSwelling, 0, "The Jaw Soft Swelling Score Must be in the Range 1-5"},
        {GrowthKind::Dag, 6, "The Tail Soiling (DAG) Score Must be in the Range 0-5"},
        {GrowthKind::Dag, 0, ""},
        {GrowthKind::Famacha, 5, ""},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case leaves one kind ticked. It also drops the measuring date,
        // which is therefore set again.
        capture = {};
        capture.measDate = weanDay();
        tick({c.kind});
        Record r;
        // Scores of the other kinds stay 0. The Famacha 5 case passes with a nose discharge of 0,
        // which shows that a kind not ticked is not checked.
        r.FAMACHA = c.kind == GrowthKind::Famacha ? c.score : 0;
        r.DAGSCORE = c.kind == GrowthKind::Dag ? c.score : 0;
        r.DISCSCORE = c.kind == GrowthKind::NoseDischarge ? c.score : 0;
        r.JSSSCORE = c.kind == GrowthKind::JawSoftSwelling ? c.score : 0;
        const auto reasons = batch::growthRowReasons(ctx(), capture, r, stored(kEwe));
        // An empty reason begins with the terminating zero, so this selects the cases that must
        // pass.
        if (*c.reason == 0)
            EXPECT_TRUE(reasons.empty()) << static_cast<int>(c.kind) << " " << int(c.score);
        else
            EXPECT_EQ(reasons, std::vector<std::string>{c.reason}) << static_cast<int>(c.kind) << " " << int(c.score);
    }

    capture = {};
    capture.measDate = weanDay();
    tick({GrowthKind::Dag, GrowthKind::Famacha});
    // The Dag score of 0 would pass, but the Famacha of 0 refuses the whole row.
    const auto nothing = addRow(kEwe, "EWE-10", [](Record& r) { r.FAMACHA = 0; });
    const auto scored = addRow(kRam, "RAM-20", [](Record& r) { r.FAMACHA = 2; });
    const auto out = post();
    EXPECT_EQ(out.refused, 1u);
    EXPECT_EQ(out.posted, 1u);
    // POSTED reads 2 for a refused row and 1 for a posted one; a row not dealt with stays at 0.
    EXPECT_EQ(row(nothing).POSTED, 2);
    EXPECT_EQ(row(scored).POSTED, 1);
    // The ram's row was posted with Dag ticked and a score of 0, yet no Dag record exists: 0 is
    // valid but is not stored.
    EXPECT_EQ(count<dict::ADGRW09A>(), 0);
    auto f = ctx().access<dict::ADGRW08A>();
    f->clear();
    f->setOrder(dict::ADAFS::ANIMNUMBEVALDATEK);
    // Clearing and then stepping in key order gives the first record of the table, which must be
    // the ram's because the ewe's row was refused.
    ASSERT_EQ(f->next(), 0);
    EXPECT_EQ(f.rec().ANIMNUMB, kRam);
    EXPECT_EQ(f.rec().FAMACHA, 2);
    EXPECT_EQ(f.rec().HOPRNUMB, kScout);
    EXPECT_EQ(f.rec().USERNAME, "CLERK");
}

// Sets a row that fails on the birth date beside one that fails three other checks. The first
// reports a single reason, the second lists all three in order, one to a line.
TEST_F(GrowthBatchTest, ARowBeforeBirthHasThatOneReasonAndARefusedRowWritesNothing)
{
    tick({GrowthKind::Mass, GrowthKind::Famacha, GrowthKind::ProductionGroup});
    capture.measDate = lambed().addDays(-1);
    // The lamb is born on the lambing day: every other check would fail too.
    const auto lamb = addRow(kLamb, "LAMB-30", [](Record& r) { r.WEIGHT = Decimal::fromUnits(40, 1); });
    // The ewe holds a mass a day after the date and a Famacha of 0.
    addWeighing(kEwe, lambed(), "60.0");
    const auto ewe = addRow(kEwe, "EWE-10", [](Record& r) {
        r.WEIGHT = Decimal::fromUnits(615, 1);
        r.PGNUMB = 0;
    });
    // Giving the stored ewe group 3 makes the row's group 0 a real change. It must precede the
    // copy taken next, or that copy would differ from the stored record for a reason other than
    // the posting.
    animal(kEwe, [](dict::ADAMD::Record& a) { a.PRODNUMB = 3; });
    const dict::ADAMD::Record before = stored(kEwe);
    // The ewe's weighing added above is already in the table, so the later check compares with
    // this count and not with zero.
    const auto weighings = count<dict::ADGRW01A>();

    const auto out = post();
    EXPECT_EQ(out.refused, 2u);
    EXPECT_EQ(row(lamb).Rejections, "The Measuring Date is before the Animals Birth Date (10/01/2024).");
    EXPECT_EQ(row(ewe).Rejections,
              "The Mass Measuring Date is on or before a Previous Date (10/01/2024).\r\n"
              "The Eye Anaemia (Famacha) Score Must be in the Range 1-5\r\n"
              "A Lactating Production Group is Compulsory for a Lactating Animal");
    EXPECT_EQ(count<dict::ADGRW01A>(), weighings);
    EXPECT_EQ(count<dict::ADGRW08A>(), 0);
    EXPECT_TRUE(changed(before, kEwe).empty());
}

TEST_F(GrowthBatchTest, AnAnimalDeletedMeanwhileIsRefusedAndTheOthersPosted)
{
    tick({GrowthKind::Mass});
    const auto ram = addRow(kRam, "RAM-20", [](Record& r) { r.WEIGHT = Decimal::fromUnits(805, 1); });
    const auto lamb = addRow(kLamb, "LAMB-30", [](Record& r) { r.WEIGHT = Decimal::fromUnits(205, 1); });
    // Deleted after its row was written, since addRow reads the animal. The work-table row is left
    // pointing at a record that is gone.
    deleteAnimalMeanwhile(ctx(), kLamb);
    const auto weighings = count<dict::ADGRW01A>();
    const auto out = post();
    EXPECT_EQ(out.posted, 1u);
    EXPECT_EQ(out.refused, 1u);
    EXPECT_EQ(row(ram).POSTED, 1);
    EXPECT_EQ(count<dict::ADGRW01A>(), weighings + 1);
    EXPECT_EQ(row(lamb).POSTED, 2);
    EXPECT_EQ(row(lamb).Rejections, std::string(RecordDeletedText));
}

// Posts a wean weight for the ewe and her lamb on the same day. One batch setting gives two
// weighing types, 4 for the ewe and 3 for the lamb, and only the ewe's own record changes.
TEST_F(GrowthBatchTest, AWeanWeightTypesTheWeighingAndEndsTheEwesLactation)
{
    tick({GrowthKind::Mass});
    capture.weighType = batch::WeighType::Wean;
    // The lamb's age on the ewe's wean day is its dam's lactation length.
    const auto ewe = addRow(kEwe, "EWE-10", [](Record& r) { r.WEIGHT = Decimal::fromUnits(580, 1); });
    const auto lamb = addRow(kLamb, "LAMB-30", [](Record& r) { r.WEIGHT = Decimal::fromUnits(265, 1); });
    const dict::ADAMD::Record lambBefore = stored(kLamb);

    EXPECT_EQ(post().posted, 2u);
    EXPECT_EQ(row(ewe).POSTED, 1);
    EXPECT_EQ(row(lamb).POSTED, 1);
    EXPECT_EQ(weighing(kEwe, weanDay())->WGHTYPE, 4);
    EXPECT_EQ(weighing(kEwe, weanDay())->HOPRNUMB, kWeigher);
    EXPECT_EQ(weighing(kLamb, weanDay())->WGHTYPE, 3);
    EXPECT_EQ(stored(kEwe).LACTSTATUS, 0);
    // Ending the lactation also clears the projected dry date; the lactation status alone is not
    // enough.
    EXPECT_TRUE(stored(kEwe).PROJDRYDATE.isNull());
    EXPECT_TRUE(changed(lambBefore, kLamb).empty());
}

TEST_F(GrowthBatchTest, TheWeanWeightChecksRefuseEvenWithoutAMass)
{
    tick({GrowthKind::Mass});
    capture.weighType = batch::WeighType::Wean;
    const dict::ADAMD::Record ewe = stored(kEwe);
    Record none;  // mass 0: the check runs all the same

    // Day 108 is 8 days from the recommended 100, one more than the 7 allowed.
    capture.measDate = weanDay().addDays(8);
    EXPECT_EQ(batch::growthRowReasons(ctx(), capture, none, ewe),
              std::vector<std::string>{"The Lactation Length of the Ewe (108 Days) Is not within 7 Days of the "
                                       "Recommended Lactation Length (100) on the Measuring Day."});
    EXPECT_EQ(batch::growthRowReasons(ctx(), capture, none, stored(kLamb)),
              std::vector<std::string>{"The Age of the Lamb (108 Days) Is not within 7 Days of the Recommended "
                                       "Lactation Length (100) on the Measuring Day."});
    // Day 107 is exactly 7 days off and passes, so the limit itself is included.
    capture.measDate = weanDay().addDays(7);
    EXPECT_TRUE(batch::growthRowReasons(ctx(), capture, none, ewe).empty());

    animal(kEwe, [](dict::ADAMD::Record& a) { a.LACTSTATUS = 0; });
    EXPECT_EQ(batch::growthRowReasons(ctx(), capture, none, stored(kEwe)),
              std::vector<std::string>{"The Ewe is not Lactating, the \"Wean Weight (Ewe)\" Category cannot be used "
                                       "for the Weigh Record."});
    addRam(40, "RAM-40", lambed());
    // The 0 leaves the animal without a dam, so there is no lactation length to compare with and
    // the check gives a reason of its own.
    addPedigree(40, kRam, 0);
    EXPECT_EQ(batch::growthRowReasons(ctx(), capture, none, stored(40)),
              std::vector<std::string>{"Unable to Obtain Information of the Biological Dam for this Animal."});
}

// Follows one row through posting, skipping, resetting and refusal, beside a row with no values
// and a row with no animal.
TEST_F(GrowthBatchTest, APostedRowIsSkippedUntilEditedAndThenMeetsItsOwnRecords)
{
    tick({GrowthKind::Mass, GrowthKind::Height});
    const auto r = addRow(kRam, "RAM-20", [](Record& w) {
        w.WEIGHT = Decimal::fromUnits(900, 1);
        w.HEIGHT = 80;
    });
    // Mass and height are ticked but left at zero, so this row has nothing to store. It counts as
    // unchanged and keeps POSTED at 0.
    const auto empty = addRow(kMaiden, "EWE-11");
    const auto noAnimal = addRow(0, "");
    const auto out = post();
    EXPECT_EQ(out.posted, 1u);
    EXPECT_EQ(out.unchanged, 1u);
    EXPECT_EQ(out.deleted, 1u);
    EXPECT_TRUE(capture.posted);
    EXPECT_FALSE(capture.captured);
    EXPECT_EQ(row(empty).POSTED, 0);
    // A result other than 0 means the row id is no longer found: the posting removed the row
    // without an animal.
    EXPECT_NE(ctx().access<dict::WRKTAB02>()->fetchRowid(noAnimal), 0);

    // Nothing was edited since the first pass, so the row marked as posted is passed over and no
    // second weighing appears.
    EXPECT_EQ(post().posted, 0u);
    EXPECT_EQ(count<dict::ADGRW01A>(), 1);

    batch::resetGrowthRow(ctx(), r);
    // Once reset, the row is checked again and meets the mass and height it stored itself on
    // 19/04/2024. A measurement on the same date counts as a previous one, so both are refused.
    EXPECT_EQ(post().refused, 1u);
    EXPECT_EQ(row(r).Rejections,
              "The Mass Measuring Date is on or before a Previous Date (19/04/2024).\r\n"
              "The Height Measuring Date is on or before a Previous Date (19/04/2024).");
    EXPECT_EQ(count<dict::ADGRW01A>(), 1);
}

// More rows than one read-ahead of the walk, stored against the list's
// order: walked once each in the list's order, a row of no animal taken
// out, and each animal's later rows checked against the weighing its first
// row has just added.
TEST_F(GrowthBatchTest, ALongListIsWalkedOnceInItsOrderEachRowMeetingTheWeighingsBeforeIt)
{
    tick({GrowthKind::Mass});
    std::vector<std::int64_t> rows(30);
    // Inserted from 29 down to 0, so the order of insertion is the reverse of the sort text. Rows
    // go in turn to the ram, to no animal and to the lamb.
    for (int n = 29; n >= 0; --n) {
        const std::uint32_t animal = n % 3 == 0 ? kRam : (n % 3 == 1 ? 0 : kLamb);
        rows[static_cast<std::size_t>(n)] = addRow(animal, animal == 0 ? "" : stored(animal).IDENNUMB, [n](Record& r) {
            // Padded to two digits because the text is compared as a string, where "2" would come
            // after "10".
            r.STRSORT = (n < 10 ? "0" : "") + std::to_string(n);
            r.WEIGHT = kg("30.0");
        });
    }
    const auto out = post();
    // Of 30 rows, 10 have no animal and are deleted. Rows 0 and 2 are the first for the ram and
    // the lamb and are posted; the other 18 find that weighing on the same date.
    EXPECT_EQ(out.posted, 2u);
    EXPECT_EQ(out.refused, 18u);
    EXPECT_EQ(out.deleted, 10u);
    for (int n = 0; n < 30; ++n) {
        SCOPED_TRACE(n);
        if (n % 3 == 1) {
            EXPECT_NE(ctx().access<dict::WRKTAB02>()->fetchRowid(rows[static_cast<std::size_t>(n)]), 0);
            continue;
        }
        const Record r = row(rows[static_cast<std::size_t>(n)]);
        EXPECT_EQ(r.POSTED, n < 3 ? 1 : 2);
        if (n >= 3) {
            EXPECT_EQ(r.Rejections, "The Mass Measuring Date is on or before a Previous Date (" +
                                        formatPicture(weanDay(), "@d06") + ").");
        }
    }
    EXPECT_EQ(count<dict::ADGRW01A>(), 2);
}

// Tries a group move dated before the animal's last one, then the same move a day after it, and
// checks the animal's record together with its history.
TEST_F(GrowthBatchTest, GroupChangesMoveTheMasterAndKeepTheirHistory)
{
    auto g = ctx().access<dict::HDATA06A>();
    g->clear();
    g.rec().GROUPNUMB = 7;
    g.rec().GROUPCODE = "WEANED";
    ASSERT_EQ(g->insert(), 0);
    animal(kRam, [&](dict::ADAMD::Record& a) {
        a.WISA = 2;
        a.WISADATE = lambed();
        // The last move is on 20/04/2024, one day after the batch's measuring date, so the first
        // pass must refuse the row.
        a.PGDATE = weanDay().addDays(1);
        a.PRODNUMB = 1;
    });
    addPgMove(kRam, 1, weanDay().addDays(1));
    tick({GrowthKind::Height, GrowthKind::ProductionGroup, GrowthKind::WhereIsAnimal});
    const auto r = addRow(kRam, "RAM-20", [](Record& w) {
        w.PGNUMB = 7;
        w.PRODGROUP = "WEANED";
        // Code 0 takes the ram off its where-is code 2, which is a change in its own right.
        w.WISANUMB = 0;
    });
    EXPECT_EQ(post().refused, 1u);
    EXPECT_EQ(row(r).Rejections, "The Last Production Group Change Date (20/04/2024) of the Animal is before the new "
                                 "Production Group Date");

    // Now 21/04/2024, later than the last move, so the same row can go through.
    capture.measDate = weanDay().addDays(2);
    batch::resetGrowthRow(ctx(), r);
    EXPECT_EQ(post().posted, 1u);
    const dict::ADAMD::Record ram = stored(kRam);
    EXPECT_EQ(ram.PRODNUMB, 7u);
    EXPECT_EQ(ram.PGDATE, capture.measDate);
    EXPECT_EQ(ram.WISA, 0);
    // With the code removed the date is emptied too, not set to the measuring date.
    EXPECT_TRUE(ram.WISADATE.isNull());
    EXPECT_EQ(ram.USERNAME, "CLERK");
    // The move seeded above plus the one just posted; the refused pass added none.
    EXPECT_EQ(count<dict::ADATA01E>(), 2);
    EXPECT_EQ(common::GetLastPGChangeDate(ctx(), kRam), capture.measDate);
}

// Covers how an empty operator slot is filled from another slot, how an operator without the
// responsibility is refused, and what unticking Mass resets.
TEST_F(GrowthBatchTest, AnEmptyOperatorTakesOverOnlyOneWhoHoldsItsResponsibility)
{
    batch::GrowthCapture c;
    c.operators[0] = {kWeigher, "WGT", "Operator WGT"};
    // The mass operator lacks the condition score responsibility, so nothing is taken over and
    // slot 2 stays empty.
    EXPECT_FALSE(batch::takeOverOperator(ctx(), c, GrowthKind::ConditionScore));
    EXPECT_TRUE(c.operators[2].identity.empty());

    addOperator(9, "ALL", {"012", "014", "022"});
    c.operators[0] = {9, "ALL", "Operator ALL"};
    EXPECT_TRUE(batch::takeOverOperator(ctx(), c, GrowthKind::ConditionScore));
    EXPECT_EQ(c.operators[2].number, 9);
    // The jaw score looks to mass first, then Famacha.
    c.operators[0] = {};
    c.operators[3] = {kScout, "SCT", "Operator SCT"};
    // The mass slot has just been emptied, so the Famacha operator in slot 3 is used and lands in
    // slot 6.
    EXPECT_TRUE(batch::takeOverOperator(ctx(), c, GrowthKind::JawSoftSwelling));
    EXPECT_EQ(c.operators[6].number, kScout);

    EXPECT_EQ(batch::operatorRefusal(ctx(), GrowthKind::Height, kWeigher),
              "This Operator does not have the Height Measurement Responsibility");
    EXPECT_EQ(batch::operatorRefusal(ctx(), GrowthKind::Height, kMeasurer), std::nullopt);

    batch::setKind(c, GrowthKind::Mass, true);
    c.readScale = true;
    c.weighType = batch::WeighType::Wean;
    // The scale setting and the weigh type belong to Mass, so unticking it puts both back; a wean
    // type cannot linger without a mass.
    batch::setKind(c, GrowthKind::Mass, false);
    EXPECT_FALSE(c.readScale);
    EXPECT_EQ(c.weighType, batch::WeighType::Reweigh);
}

// Fills the capture step by step. The checks come in the order date, kind, operator, and each
// result names the field to go to.
TEST_F(GrowthBatchTest, InsertEditAndPostNeedADateAKindAndItsOperator)
{
    batch::GrowthCapture c;
    const Date today = Date::fromYmd(2024, 6, 1);
    EXPECT_EQ(batch::captureReadiness(c, true, today).field, batch::GrowthField::MeasuringDate);
    EXPECT_EQ(batch::captureReadiness(c, true, today).warning, "Please enter the Measuring Date first");
    c.measDate = today.addDays(1);
    EXPECT_EQ(batch::captureReadiness(c, true, today).warning, "The Measuring Date cannot be a Date in the Future");
    // A measuring date equal to today is accepted, so the next thing asked for is a kind.
    c.measDate = today;
    EXPECT_EQ(batch::captureReadiness(c, true, today).field, batch::GrowthField::MassTick);
    batch::setKind(c, GrowthKind::Height, true);
    const auto r = batch::captureReadiness(c, true, today);
    EXPECT_EQ(r.field, batch::GrowthField::Operator);
    EXPECT_EQ(r.operatorIndex, 1u);
    EXPECT_EQ(r.warning, "Please choose the Flock Operator of the Height first");
    // With the flag false the same capture passes although the Height operator is still missing.
    EXPECT_EQ(batch::captureReadiness(c, false, today).field, batch::GrowthField::None);

    EXPECT_EQ(batch::nextGrowthRowNumber(ctx()), 1u);
    addRow(kEwe, "EWE-10", [](Record& w) { w.INTNUMB = 300; });
    // The next number follows the 300 in use and not the count of rows, which would give 2.
    EXPECT_EQ(batch::nextGrowthRowNumber(ctx()), 301u);
}

// A pass stopped part way (the user's cancel thrown from its step, or any
// other failure there) takes the whole pass back: no record, no row posted,
// and the batch still waits for its posting. Whole, it steps once a row.
TEST_F(GrowthBatchTest, APassStoppedPartWayStoresNothing)
{
    tick({GrowthKind::Mass, GrowthKind::ProductionGroup});
    // Set by hand so that the checks after a stopped pass can tell whether the flag was left
    // alone.
    capture.captured = true;
    auto g = ctx().access<dict::HDATA06A>();
    g->clear();
    g.rec().GROUPNUMB = 7;
    g.rec().GROUPCODE = "LAMBS";
    ASSERT_EQ(g->insert(), 0);
    const auto first = addRow(kRam, "RAM-20", [](Record& w) { w.WEIGHT = Decimal::fromUnits(900, 1); });
    const auto second = addRow(kMaiden, "EWE-11", [](Record& w) {
        w.WEIGHT = Decimal::fromUnits(400, 1);
        w.PGNUMB = 7;
        w.PRODGROUP = "LAMBS";
    });
    const dict::ADAMD::Record ramBefore = stored(kRam), maidenBefore = stored(kMaiden);
    const std::int64_t moves = count<dict::ADATA01E>();
    // One stop is the cancel exception and the other an ordinary error, because the pass must be
    // undone whichever type is thrown.
    const std::function<void()> stops[] = {[] { throw WorkCancelled{}; },
                                           [] { throw std::runtime_error("the worker failed"); }};
    for (const auto& stop : stops) {
        int steps = 0;
        const auto stepping = [&] {
            // Throws on the second of two steps, when the pass is already under way and there can
            // be work to take back.
            if (++steps == 2) stop();
        };
        EXPECT_ANY_THROW(batch::postGrowth(ctx(), capture, "CLERK", stepping));
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(count<dict::ADGRW01A>(), 0);
        EXPECT_EQ(count<dict::ADATA01E>(), moves);
        EXPECT_EQ(row(first).POSTED, 0);
        EXPECT_EQ(row(second).POSTED, 0);
        EXPECT_TRUE(changed(ramBefore, kRam).empty());
        EXPECT_TRUE(changed(maidenBefore, kMaiden).empty());
        // These flags live in the capture object, not in a table, so undoing the stored records
        // would not restore them. They must still be as they were before the pass.
        EXPECT_TRUE(capture.captured);
        EXPECT_FALSE(capture.posted);
    }

    int steps = 0;
    // The same rows and capture are posted again after two stopped passes, which shows that those
    // left the batch fully postable.
    const auto again = batch::postGrowth(ctx(), capture, "CLERK", [&steps] { ++steps; });
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(again.posted, 2u);
    EXPECT_EQ(count<dict::ADGRW01A>(), 2);
    EXPECT_EQ(stored(kMaiden).PRODNUMB, 7u);
    EXPECT_TRUE(capture.posted);
}

// A pass that ends the procedure (the animals can no longer be read) stores
// nothing, and the pass shows no progress of its own: its bar is the
// window's.
TEST_F(GrowthBatchTest, APassThatHaltsStoresNothing)
{
    tick({GrowthKind::Mass});
    // Written before the refusal starts, since addRow reads the animal itself.
    addRow(kRam, "RAM-20", [](Record& w) { w.WEIGHT = Decimal::fromUnits(900, 1); });
    {
        RefusedRead refused(ctx(), dict::ADATA01A::decl());
        // Confirms that reading is really refused; otherwise the expectation that follows would
        // test nothing.
        ASSERT_TRUE(refused.made());
        EXPECT_THROW(post(), ProcedureHalted);
    }
    EXPECT_EQ(count<dict::ADGRW01A>(), 0);
    // Each entry the port recorded must be a message, so a progress display opened by the posting
    // would fail here.
    for (const ScriptedUserPort::Entry& e : port_.entries())
        EXPECT_EQ(e.kind, ScriptedUserPort::Kind::Message) << e.caption;
}

}  // namespace
}  // namespace vlk::test
