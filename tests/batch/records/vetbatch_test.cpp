/*
 * Exercises the veterinary batch from its header to the records that posting writes. The header
 * comes from an activity on file, animals are listed as rows of WRKTAB02, dispensary items become
 * treatment lines in WRKTAB08, and the pass turns each marked row into an activity record, its
 * treatments and a stock debit. Both work tables live in the shared ctx(), so the tests read
 * results back from the store rather than from return values alone. Order matters: the header's
 * dates come before the lines that derive follow-ups from them, and rows must be marked again
 * before a second pass.
 */
#include "batch/records/vetbatch.h"

#include <gtest/gtest.h>

#include "batch/frame/batchrows.h"
#include "batch/frame/reprobatch.h"
#include "batch/records/vetbatchfilter.h"
#include "dictionary/generated/ADMED01B.h"
#include "runtime/storetable.h"
#include "health/healthfixture.h"
#include "runtime/procedurehalted.h"
#include "support/refusedread.h"
#include "support/refusedwrite.h"
#include "runtime/workerprogress.h"

namespace vlk::batch {
namespace {

using namespace vlk::dict;

class VetBatchTest : public test::HealthTest {
protected:
    static constexpr std::uint32_t kVaccine = 1;   // INO, repeated yearly, once
    static constexpr std::uint32_t kDip = 2;       // INO, no repeats
    static constexpr std::uint32_t kSpray = 51;    // no course
    static constexpr std::uint32_t kDrench = 52;   // a course of one, daily
    const Date today_ = Date::today();
    // The activity lies three days back, so follow-up dates derived from it can be told apart from
    // dates derived from today.
    const Date on_ = Date::today().addDays(-3);

    void SetUp() override
    {
        HealthTest::SetUp();
        addActivity(kVaccine, "INO", "VAC", "Y", 1, 1);
        addActivity(kDip, "INO", "DIP");
        // A stock of 3 and a dose of 2, with no purchase behind it: two animals take 4 and the
        // stock ends at -1, and the line has no price to work from.
        addItem(kSpray, "SPRAY", Decimal::fromInt(3), Decimal::fromInt(2));
        // A stock of 100 and a dose of 5, with a follow-up proposed after 3 days although the
        // course is a single application.
        addItem(kDrench, "DRENCH", Decimal::fromInt(100), Decimal::fromInt(5), "D", 1, 3);
        // Bought at 1.50 a unit before the activity date, which gives a dose of 5 its cost of
        // 7.50.
        addPurchase(kDrench, on_.addDays(-30), Decimal::fromUnits(150, 2));
    }

    // The activity date is set before takeActivity, because the proposed follow-up is counted from
    // it. Both lookups are dereferenced unchecked, so the category INO and the activity must be on
    // file. The 10:00 treatment time is the base for follow-ups given in hours.
    VetHeader header(std::uint32_t activity, bool treat)
    {
        VetHeader h;
        h.activityDate = on_;
        h.category = *health::findSystemCode(ctx(), "AHAC", "INO");
        takeActivity(h, *readActivity(ctx(), activity));
        if (treat) {
            tickAddTreatment(ctx(), h, true);
            h.treatmentDate = on_;
            h.treatmentTime = Time::fromHms(10, 0);
            h.treatedBy = health::flockOperator(ctx(), kVet);
        }
        return h;
    }
    void listBoth()
    {
        // The rows arrive already marked, so a test can post straight after this. A failed ASSERT
        // leaves just this helper, not the calling test, which would go on with fewer rows.
        for (const char* iden : {"EWE-10", "RAM-20"}) ASSERT_EQ(addVetAnimal(ctx(), 1, iden), std::nullopt) << iden;
    }
    template <class T>
    std::int64_t count()
    {
        // Counts the whole table, so the absolute numbers the tests expect rest on nothing else
        // having written to it.
        return ctx().access<T>()->recordCount();
    }
    WRK2::Record row(std::uint32_t animal)
    {
        auto w = ctx().access<WRK02TAB>();
        w->clear();
        w.rec().ANIMNUMB = animal;
        // An EXPECT, since ASSERT cannot be used in a function that returns a value. If the fetch
        // fails the test is marked failed but carries on with the record as it stands.
        EXPECT_EQ(w->fetch(WRK2Z::ANIMNUMBK), 0);
        return w.rec();
    }
};

TEST_F(VetBatchTest, TheActivityAndEachLineProposeTheirFollowUps)
{
    struct Case {
        const char* units;
        std::uint16_t interval;
        int days;
    };
    // The spans are fixed numbers of days, whatever the calendar: a year is 365 and two months are
    // 61. The S case has an interval of 4 and 2 repeats, yet proposes nothing: type N, a null date
    // and no repeats.
    for (const Case c : {Case{"Y", 1, 365}, Case{"M", 2, 61}, Case{"W", 2, 14}, Case{"S", 4, 0}}) {
        VetHeader h;
        h.activityDate = on_;
        takeActivity(h, VetActivity{9, "X", "", "", 0, c.units, c.interval, 2});
        EXPECT_EQ(h.followUpType, c.days ? 'R' : 'N') << c.units;
        EXPECT_EQ(h.followUpDate, c.days ? on_.addDays(c.days) : Date()) << c.units;
        EXPECT_EQ(h.repeats, c.days ? 2 : 0) << c.units;
    }

    // Hours are exact sums of date and time, across midnight and days.
    addItem(53, "H2", Decimal::fromInt(10), Decimal::fromInt(1), "H", 3, 2);
    addItem(54, "H30", Decimal::fromInt(10), Decimal::fromInt(1), "H", 3, 30);
    // With treatment at 10:00, the two-hour item falls due at 12:00 on the same day.
    VetHeader h = header(kDip, true);
    replaceTreatmentLines(ctx(), h, {53});
    EXPECT_EQ(treatmentLines(ctx()).at(0).FUPDATE, on_);
    EXPECT_EQ(treatmentLines(ctx()).at(0).FUPTIME, Time::fromHms(12, 0));
    const Time asEntered = h.treatmentTime;
    h.treatmentTime = Time::fromHms(22, 0);
    // Replacing drops the earlier line, hence a size of 1. From 22:00, 30 hours reach hour 52
    // counted from the midnight that began on_, which is two days later at 04:00.
    replaceTreatmentLines(ctx(), h, {54});
    EXPECT_EQ(treatmentLines(ctx()).size(), 1U);
    EXPECT_EQ(treatmentLines(ctx()).at(0).FUPDATE, on_.addDays(2));
    EXPECT_EQ(treatmentLines(ctx()).at(0).FUPTIME, Time::fromHms(4, 0));
    // A treatment time changed later moves the lines' follow-ups with it.
    h.treatmentDate = today_;
    // The time passed as the earlier one, 10:00, differs from the 22:00 now in the header. The
    // current moment is passed as tomorrow 23:00, so that 22:00 today is not refused as being in
    // the future. The 30 hours then run from today.
    EXPECT_EQ(acceptTreatmentTime(ctx(), h, asEntered, today_.addDays(1), Time::fromHms(23, 0)), std::nullopt);
    EXPECT_EQ(treatmentLines(ctx()).at(0).FUPDATE, today_.addDays(2));
}

TEST_F(VetBatchTest, ALineTakesItsItemsDefaultsPriceAndUdderHalf)
{
    VetHeader h = header(kDip, true);
    // The items are handed over with the spray first, to show that the lines come back sorted by
    // item code and not in the order given.
    replaceTreatmentLines(ctx(), h, {kSpray, kDrench});
    auto lines = treatmentLines(ctx());
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(clip(lines[0].DPENCODE), "DRENCH");   // in code order
    EXPECT_EQ(lines[0].DOSAGE, Decimal::fromInt(5));
    EXPECT_EQ(lines[0].TRTCOST, Decimal::fromUnits(750, 2));
    EXPECT_EQ(lines[1].TRTCOST, Decimal::fromUnits(0, 2));   // never bought
    EXPECT_EQ(clip(lines[0].TLOCCODE), "999");
    // The line still proposes a follow-up although the drench is a course of one; it is posting
    // that leaves the date out of the stored treatment.
    EXPECT_EQ(lines[0].FUPDATE, on_.addDays(3));

    // The default half depends on the category at the moment the lines are made, 999 under INO and
    // 003 under MAS, so the lines have to be built again after the change.
    h.category = *health::findSystemCode(ctx(), "AHAC", "MAS");
    replaceTreatmentLines(ctx(), h, {kSpray});
    WRK8::Record line = treatmentLines(ctx()).at(0);
    EXPECT_EQ(clip(line.TLOCCODE), "003");
    EXPECT_EQ(acceptLineHalf(ctx(), h, line, " "),
              "Please Select one of the Udder Side Options\rWhen the Treatment is Applicable to Mastitis.");
    // A short entry is completed to the three-digit code on file: 1 becomes 001.
    EXPECT_EQ(acceptLineHalf(ctx(), h, line, "1"), std::nullopt);
    EXPECT_EQ(clip(line.TLOCCODE), "001");
    EXPECT_EQ(acceptLineHalf(ctx(), h, line, "777"), std::string());   // not on file: the lookup opens

    // Compiling a new list of animals is refused while treatment lines exist. Unticking the
    // treatment deletes the lines, and that lifts the refusal.
    EXPECT_NE(compileRefusal(ctx()), std::nullopt);
    tickAddTreatment(ctx(), h, false);
    EXPECT_EQ(count<WRKTAB08>(), 0);
    EXPECT_EQ(compileRefusal(ctx()), std::nullopt);
}

TEST_F(VetBatchTest, PostingRecordsTheActivityWithItsTreatmentsAndDebitsTheStock)
{
    listBoth();
    VetHeader h = header(kVaccine, true);
    replaceTreatmentLines(ctx(), h, {kSpray, kDrench});
    ASSERT_EQ(checkBeforePosting(ctx(), h), std::nullopt);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> steps;
    // The callback records the progress: one report for each of the two rows, then a closing
    // report with 0 as its first number.
    const PassOutcome out = postVeterinary(ctx(), users(), h, "OWNER", [&](std::uint32_t n, std::uint32_t of) {
        steps.emplace_back(n, of);
    });
    EXPECT_EQ(out.posted, 2U);
    EXPECT_EQ(steps, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 2}, {2, 2}, {0, 2}}));
    EXPECT_EQ(count<ADMED01A>(), 2);
    // Two animals times two lines. The same product explains the stocks below: 3 - 2 x 2 = -1 for
    // the spray and 100 - 2 x 5 = 90 for the drench.
    EXPECT_EQ(count<ADMED01B>(), 4);
    EXPECT_EQ(stock(kSpray), Decimal::fromInt(-1));   // may fall below nothing
    EXPECT_EQ(stock(kDrench), Decimal::fromInt(90));
    for (const std::uint32_t animal : {kEwe, kRam}) {
        const WRK2::Record r = row(animal);
        EXPECT_EQ(r.POSTED, kPosted);
        // Posting takes the mark off the row, which is why a second pass needs the rows marked
        // again.
        EXPECT_EQ(r.SELECTED, 0);
    }
    auto ail = ctx().access<ADMAHS99>();
    ail->clear();
    // After clear and setOrder, next yields the record with the lowest activity number. Its
    // follow-up is one year of 365 days after the activity date, as the header proposed.
    ail->setOrder(ADMEDZ::AILNUMBK);
    ASSERT_EQ(ail->next(), 0);
    EXPECT_EQ(clip(ail.rec().FUPTYPE), "R");
    EXPECT_EQ(ail.rec().FUPDATE, on_.addDays(365));
    EXPECT_EQ(clip(ail.rec().USERNAME), "OWNER");
    // A course of one gets no follow-up; the lines and the treatment part are cleared.
    auto trt = ctx().access<ADMTRT99>();
    trt->clear();
    trt.rec().DPENNUMB = kDrench;
    ASSERT_EQ(trt->fetch(ADMTSZ::DPENNUMBK), 0);
    EXPECT_TRUE(trt.rec().FUPDATE.isNull());
    EXPECT_EQ(trt.rec().HOPRNUMB, kVet);
    EXPECT_EQ(count<WRKTAB08>(), 0);
    // Only the treatment part of the header is reset; the activity stays, ready for another group
    // of animals.
    EXPECT_FALSE(h.addTreatment);
    EXPECT_EQ(h.activity.number, kVaccine);
}

// A step that throws part way (the user's cancel of the pass on a worker)
// leaves nothing of it: no activity, treatment or stock change, every row
// still marked and unposted, the treatment lines still listed; a whole pass
// takes its step once a row.
TEST_F(VetBatchTest, AStepThatThrowsLeavesNothingOfThePass)
{
    listBoth();
    VetHeader h = header(kVaccine, true);
    replaceTreatmentLines(ctx(), h, {kSpray, kDrench});
    int steps = 0;
    EXPECT_THROW(postVeterinaryPass(ctx(), h, "OWNER",
                                    [&steps] {
                                        // The throw comes at the second of two steps, when the
                                        // pass is already under way. Zero counts afterwards
                                        // therefore show that earlier work was undone, not that
                                        // nothing had been started.
                                        if (++steps == 2) throw WorkCancelled{};
                                    }),
                 WorkCancelled);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(count<ADMED01A>(), 0);
    EXPECT_EQ(count<ADMED01B>(), 0);
    EXPECT_EQ(stock(kSpray), Decimal::fromInt(3));
    EXPECT_EQ(stock(kDrench), Decimal::fromInt(100));
    for (const std::uint32_t animal : {kEwe, kRam}) {
        EXPECT_EQ(row(animal).POSTED, 0);
        EXPECT_EQ(row(animal).SELECTED, 1);
    }
    EXPECT_EQ(count<WRKTAB08>(), 2);

    steps = 0;
    // The same header and lines are posted again without being rebuilt, which works only if the
    // interrupted pass left them, and the marks on the rows, as they were.
    EXPECT_EQ(postVeterinaryPass(ctx(), h, "OWNER", [&steps] { ++steps; }).posted, 2U);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(count<ADMED01B>(), 4);
}

TEST_F(VetBatchTest, ARowPostedAgainIsRefusedOrGetsItsTreatmentsAdded)
{
    listBoth();
    VetHeader h = header(kDip, false);
    postVeterinary(ctx(), users(), h, "OWNER");
    // The first pass unmarked its rows. Without this call the second would find none to post and
    // the refusal would go untested.
    markAllRows(ctx(), true, VetProcedure);
    const PassOutcome again = postVeterinary(ctx(), users(), h, "OWNER");
    EXPECT_EQ(again.refused, 2U);
    EXPECT_EQ(clip(row(kEwe).Rejections),
              "There is already a Animal Health Activity record for: " + health::messageDate(on_));
    EXPECT_EQ(count<ADMED01A>(), 2);

    markAllRows(ctx(), true, VetProcedure);
    // The same activity on the same day is refused without treatments but accepted with them: the
    // activity count stays at 2, while one line for each of two animals adds 2 treatments.
    h = header(kDip, true);
    replaceTreatmentLines(ctx(), h, {kSpray});
    EXPECT_EQ(postVeterinary(ctx(), users(), h, "OWNER").posted, 2U);
    EXPECT_EQ(count<ADMED01A>(), 2);
    EXPECT_EQ(count<ADMED01B>(), 2);
}

TEST_F(VetBatchTest, ARowRefusedAtItsSecondLineWritesNothing)
{
    ASSERT_EQ(addVetAnimal(ctx(), 1, "EWE-10"), std::nullopt);
    VetHeader h = header(kDip, true);
    replaceTreatmentLines(ctx(), h, {kDrench});
    ASSERT_EQ(postVeterinary(ctx(), users(), h, "OWNER").posted, 1U);   // the drench's course of one is given

    // The spray line comes first and would pass; the drench's is spent.
    addItem(55, "AAA", Decimal::fromInt(8), Decimal::fromInt(1));
    // Item 55 has the code AAA, which sorts ahead of DRENCH, so the refusal arises at the second
    // line. Its stock of 8 must stay at 8, which shows that the whole row is judged before any of
    // it is kept.
    markAllRows(ctx(), true, VetProcedure);
    h = header(kDip, true);
    replaceTreatmentLines(ctx(), h, {55, kDrench});
    const std::int64_t ailments = count<ADMED01A>();
    const std::int64_t treatments = count<ADMED01B>();
    const Decimal drench = stock(kDrench);
    for (int pass = 0; pass < 2; ++pass) {   // posting again never doubles anything
        // Marks, tick and lines are set afresh in each round, so both rounds start alike whatever
        // the pass before them cleared.
        markAllRows(ctx(), true, VetProcedure);
        tickAddTreatment(ctx(), h, true);
        replaceTreatmentLines(ctx(), h, {55, kDrench});
        EXPECT_EQ(postVeterinary(ctx(), users(), h, "OWNER").refused, 1U);
        EXPECT_EQ(clip(row(kEwe).Rejections),
                  "This Animal has already received (1) all the Applications for the Selected Dispensary Item (DRENCH)");
        EXPECT_EQ(count<ADMED01A>(), ailments);
        EXPECT_EQ(count<ADMED01B>(), treatments);
        EXPECT_EQ(stock(55), Decimal::fromInt(8));
        EXPECT_EQ(stock(kDrench), drench);
    }
}

// A failed write halts the pass and takes back every row of it; so does a
// failed read of the highest treatment number, through the error handler.
TEST_F(VetBatchTest, AFailureInThePassEndsItWithNothingWritten)
{
    listBoth();
    VetHeader h = header(kDip, true);
    replaceTreatmentLines(ctx(), h, {kSpray});
    {
        // Refuses the treatment insert for activity number 2, which belongs to the second animal.
        // The first animal's records would have gone in by then, so the zero counts below prove
        // that the pass is undone as a whole.
        test::RefusedWrite refused(db(), "INSERT", "ADMED01B", "NEW.AILNUMB = 2");
        ASSERT_TRUE(refused.made());
        EXPECT_THROW(postVeterinary(ctx(), users(), h, "OWNER"), ProcedureHalted);
    }
    EXPECT_EQ(count<ADMED01A>(), 0);
    EXPECT_EQ(count<ADMED01B>(), 0);
    EXPECT_EQ(stock(kSpray), Decimal::fromInt(3));
    EXPECT_EQ(row(kEwe).POSTED, kPending);
    // The logged position tells the failures apart: 24 for the refused insert here, 31 for the
    // failed read further down.
    EXPECT_EQ(lastLogged().POSITION, 24);
    expectNothingShownInTransaction();

    markAllRows(ctx(), true, VetProcedure);
    h = header(kDip, true);
    replaceTreatmentLines(ctx(), h, {kSpray});
    // The treatments' table renamed away and back, in the store's own names.
    const std::string table = db().storeTable(ADMED01B_decl).qualifiedName();
    // RENAME TO takes a bare name, whereas the table renamed away must still be addressed with its
    // schema. Splitting at the last dot turns a name such as s.T into "s." and "T"; without a dot
    // the schema part stays empty.
    const std::size_t dot = table.rfind('.');
    const std::string schema = dot == std::string::npos ? std::string() : table.substr(0, dot + 1);
    const std::string name = dot == std::string::npos ? table : table.substr(dot + 1);
    ASSERT_EQ(db().exec("ALTER TABLE " + table + " RENAME TO GONE_ADMED01B"), 0);
    EXPECT_THROW(postVeterinary(ctx(), users(), h, "OWNER"), ProcedureHalted);
    // The table gets its name back before anything else is checked. EXPECT_THROW does not end the
    // test, so this runs even if the pass fails to halt.
    ASSERT_EQ(db().exec("ALTER TABLE " + schema + "GONE_ADMED01B RENAME TO " + name), 0);
    EXPECT_EQ(lastLogged().POSITION, 31);
    EXPECT_EQ(clip(lastLogged().MESSAGE), "Unable to Read Last Treatment Record");
    EXPECT_EQ(count<ADMED01A>(), 0);
}

TEST_F(VetBatchTest, RowsAreRefusedForTheirGroupAndTheActivitysRepeats)
{
    addActivity(3, "INO", "LACT", "N", 0, 0, "020");   // lactating ewes only
    listBoth();
    VetHeader h = header(3, false);
    postVeterinary(ctx(), users(), h, "OWNER");
    EXPECT_EQ(row(kRam).POSTED, kRefused);
    // Only the start and the end of the message are compared, leaving the group's description
    // between them free to change.
    EXPECT_TRUE(clip(row(kRam).Rejections).starts_with("The Treatment Group (020 - "));
    EXPECT_TRUE(clip(row(kRam).Rejections)
                    .ends_with(") for the Animal Health Activity is not Compatible with the Status of the Animal"));

    // The vaccine is given once and repeated once: a third time is refused.
    addAilment(90, kVaccine, on_.addDays(-400), kRam, 0);
    // With these two the ram's course is used up, although one lies more than a year back and the
    // other a month. The ewe has no such activities and is posted in the same pass, so the limit
    // is counted for each animal.
    addAilment(91, kVaccine, on_.addDays(-30), kRam, 0);
    markAllRows(ctx(), true, VetProcedure);
    h = header(kVaccine, false);
    postVeterinary(ctx(), users(), h, "OWNER");
    EXPECT_EQ(clip(row(kRam).Rejections),
              "This Animal has already received (1st + 2 repeats) all the Applications for the Selected Activity");
    EXPECT_EQ(row(kEwe).POSTED, kPosted);
}

TEST_F(VetBatchTest, AnAnimalDeletedMeanwhileIsRefusedAndTheOthersPosted)
{
    listBoth();
    // Deleted after listing, so the row is still there and marked while its master record is gone.
    // The pass has to notice this itself.
    deleteAnimalMeanwhile(kRam);
    VetHeader h = header(kDip, false);
    const PassOutcome out = postVeterinary(ctx(), users(), h, "OWNER");
    EXPECT_EQ(out.posted, 1U);
    EXPECT_EQ(out.refused, 1U);
    EXPECT_EQ(row(kEwe).POSTED, kPosted);
    EXPECT_EQ(row(kRam).POSTED, kRefused);
    EXPECT_EQ(row(kRam).Rejections, std::string(RecordDeletedText));
    EXPECT_EQ(count<ADMED01A>(), 1);
}

// An item of the lines another station deleted after the lines were made:
// every row is refused naming it, with no activity, no treatment naming the
// item that is gone and no debit of the other item.
TEST_F(VetBatchTest, AnItemDeletedMeanwhileRefusesTheRowsThatWouldTakeIt)
{
    listBoth();
    VetHeader h = header(kVaccine, true);
    replaceTreatmentLines(ctx(), h, {kSpray, kDrench});
    // The check passes while both items exist, and the deletion follows it. The refusal therefore
    // has to come from the pass reading the item again.
    ASSERT_EQ(checkBeforePosting(ctx(), h), std::nullopt);
    deleteItemMeanwhile(kDrench);
    const PassOutcome out = postVeterinary(ctx(), users(), h, "OWNER");
    EXPECT_EQ(out.posted, 0U);
    EXPECT_EQ(out.refused, 2U);
    for (const std::uint32_t animal : {kEwe, kRam}) {
        EXPECT_EQ(row(animal).POSTED, kRefused);
        EXPECT_EQ(row(animal).Rejections, "The Dispensary Item (DRENCH) has been deleted by another user");
    }
    EXPECT_EQ(count<ADMED01A>(), 0);
    EXPECT_EQ(count<ADMED01B>(), 0);
    EXPECT_EQ(stock(kSpray), Decimal::fromInt(3));
}

// A dose the item's stock cannot give any more (the stock holds down to
// -999,999.9) refuses its animal's row with the reason, the doses of the
// rows posted before it counted: the pass goes on, where the stock's write
// ended the program.
TEST_F(VetBatchTest, ADoseTheStockCannotGiveRefusesItsRowAndTheOthersArePosted)
{
    constexpr std::uint32_t kPour = 53;
    // The stock starts at -999,996.9. The ewe's dose of 2 brings it to -999,998.9, which still
    // fits; the ram's would bring it to -1,000,000.9, beyond the limit, so that row is refused and
    // the stock stays where the ewe left it.
    addItem(kPour, "POUR", Decimal::fromUnits(-9999969, 1), Decimal::fromInt(2));
    listBoth();
    VetHeader h = header(kVaccine, true);
    replaceTreatmentLines(ctx(), h, {kPour});
    ASSERT_EQ(checkBeforePosting(ctx(), h), std::nullopt);
    const PassOutcome out = postVeterinary(ctx(), users(), h, "OWNER");
    EXPECT_EQ(out.posted, 1U);
    EXPECT_EQ(out.refused, 1U);
    EXPECT_EQ(stock(kPour), Decimal::fromUnits(-9999989, 1));
    EXPECT_EQ(count<ADMED01A>(), 1);
    EXPECT_EQ(count<ADMED01B>(), 1);
    EXPECT_EQ(row(kEwe).POSTED, kPosted);
    EXPECT_EQ(row(kRam).POSTED, kRefused);
    EXPECT_EQ(row(kRam).Rejections,
              "The Stock Units of the Dispensary Item (POUR) cannot give this Dosage:\rthey would be less than "
              "-999,999.9 Units.");
}

TEST_F(VetBatchTest, PostIsRefusedUntilTheBatchIsComplete)
{
    // The check reports one problem at a time, in a fixed order: date, activity, treatment lines,
    // the half of each line, marked animals. Each step below repairs the problem just reported so
    // that the next one shows.
    VetHeader h;
    EXPECT_EQ(checkBeforePosting(ctx(), h)->focus, VetField::ActivityDate);
    h.activityDate = on_;
    EXPECT_EQ(checkBeforePosting(ctx(), h)->focus, VetField::Activity);
    h = header(kDip, true);
    EXPECT_EQ(checkBeforePosting(ctx(), h)->text, "At least one Treatment/Dispensary Item is Required");
    replaceTreatmentLines(ctx(), h, {kSpray});
    auto l = ctx().access<WRKTAB08>();
    l->clear();
    l->setOrder(WRK8::DPENCODEK);
    ASSERT_EQ(l->next(), 0);
    // Written straight into the work table, because a line made by replaceTreatmentLines arrives
    // with a default half. Zero counts as no half.
    l.rec().TREATLOC = 0;
    ASSERT_EQ(l->update(), 0);
    EXPECT_EQ(checkBeforePosting(ctx(), h)->text,
              "There is not a Udder Half Code for the Treatment Record\rof Dispensary Item: SPRAY - Item SPRAY");
    // Unticking removes the incomplete line along with the treatment, which lets the check get as
    // far as the animals; none were listed in this test.
    tickAddTreatment(ctx(), h, false);
    EXPECT_EQ(checkBeforePosting(ctx(), h)->text, "You did not select any Animals");
    EXPECT_EQ(postQuestion(3).substr(0, 36), "3 Animal Record(s) is/are Selected\r\r");
}

// Marked rows that cannot be read are no list without marks: Post and the
// counters under the list end the action with the read's failure, never
// "You did not select any Animals" nor a count of 0 beside the listed rows.
TEST_F(VetBatchTest, AMarkedListThatCannotBeReadEndsPostAndTheCounters)
{
    listBoth();
    const VetHeader h = header(kDip, false);
    // Counted first while the table can be read, so the failures that follow come from the refused
    // read and not from an empty list.
    ASSERT_EQ(countSelected(ctx(), VetProcedure), 2u);
    test::RefusedRead refused(ctx(), WRKTAB02_decl);
    ASSERT_TRUE(refused.made());
    EXPECT_THROW(checkBeforePosting(ctx(), h), ProcedureHalted);
    EXPECT_EQ(clip(lastLogged().MODULE), VetProcedure);
    EXPECT_EQ(clip(lastLogged().TABLE), "WRKTAB02");
    EXPECT_EQ(clip(lastLogged().MESSAGE), "Unable to Read Work Table record");
    EXPECT_THROW(countSelected(ctx(), VetProcedure), ProcedureHalted);
    EXPECT_THROW(countPosted(ctx(), VetProcedure), ProcedureHalted);
    EXPECT_EQ(lastLogged().POSITION, CountStep);
}

TEST_F(VetBatchTest, HeaderFieldsKeepTheirDatesInOrder)
{
    VetHeader h = header(kVaccine, true);
    h.activityDate = today_.addDays(1);
    // A date in the future is replaced by today, and the follow-up derived from the old date is
    // cleared with it.
    EXPECT_EQ(acceptActivityDate(h, on_, today_), "The Activity/Ailment Data cannot be a Date in the Future");
    EXPECT_EQ(h.activityDate, today_);
    EXPECT_TRUE(h.followUpDate.isNull());
    // The follow-up must be strictly later: the same day as the activity is refused too.
    h.followUpDate = today_;
    EXPECT_EQ(acceptFollowUpDate(h), "The Follow-up date must be a date after the Activity/Ailment date");
    h.treatmentDate = today_.addDays(-1);
    EXPECT_EQ(acceptTreatmentDate(ctx(), h, h.treatmentDate, today_),
              "The Treatment Date cannot be before the Activity/Ailment Date (" + health::messageDate(today_) + ")");
    h.treatmentDate = today_;
    h.treatmentTime = Time::fromHms(23, 59);
    // The current time is passed in as 08:00, so the outcome does not depend on when the test
    // runs. The refused 23:59 is left as a null time.
    EXPECT_EQ(acceptTreatmentTime(ctx(), h, Time(), today_, Time::fromHms(8, 0)),
              "The Treatment Time cannot be in the Future");
    EXPECT_TRUE(h.treatmentTime.isNull());
    chooseFollowUpType(h, 'E');
    EXPECT_TRUE(h.followUpDate.isNull());
    // Choosing R proposes the date anew from the activity's yearly interval and the present
    // activity date, hence 365 days from today.
    chooseFollowUpType(h, 'R');
    EXPECT_EQ(h.followUpDate, today_.addDays(365));
}

TEST_F(VetBatchTest, AnAnimalTypedInBecomesAMarkedRowOnce)
{
    EXPECT_EQ(acceptBatchIdentity(ctx(), "NOBODY").refusal, "Unable to read Master Animal record for this Animal");
    // Accepting an identity finds the animal's flock but adds no row; the addVetAnimal call that
    // follows still succeeds, and only its repetition is refused as a duplicate.
    EXPECT_EQ(acceptBatchIdentity(ctx(), "EWE-10").flock, 1);
    ASSERT_EQ(addVetAnimal(ctx(), 1, "EWE-10"), std::nullopt);
    EXPECT_EQ(row(kEwe).SELECTED, 1);
    EXPECT_EQ(addVetAnimal(ctx(), 1, "EWE-10"), "There is already a Veterinary record for this Animal");
    animal(kRam, [this](ADAMD::Record& r) { r.INHRDSTATUS = codeNumber("CANC", "003"); });
    EXPECT_EQ(addVetAnimal(ctx(), 1, "RAM-20"), "This is not an Active Animal");
}

}  // namespace
}  // namespace vlk::batch
