// The mating batch's checks and posting on a real data set: the ewes of the
// reproduction fixture in the batch's work table, posted as the window does.
#include "batch/repro/matingbatch.h"

#include <algorithm>

#include "batch/frame/reprobatch.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "batch/matingbatchfixture.h"
#include "batch/passrunners.h"
#include "batch/walkprobes.h"
#include "reproduction/semenstock.h"
#include "common/selection/worktables.h"
#include "runtime/accesscontrol.h"
#include "runtime/procedurehalted.h"
#include "runtime/writescope.h"
#include "support/deletedmeanwhile.h"
#include "support/refusedwrite.h"
#include "support/storesql.h"

namespace vlk::test {
namespace {

// Checks the mating batch from the particulars typed in the window to the records a posting
// leaves. The particulars in p_ run through nearly all of it: the accept functions fill or clear
// them, checkBeforePosting weighs the straws they need, and a posting applies them to each
// selected ewe and then clears them. A ewe's latest heat or mating, her own record and the breed's
// parameters decide whether her row is posted with mark 1 or refused with mark 2, a reason and an
// error log row. Failed or stopped passes must leave nothing behind.
constexpr const char* kNoStockRecord =
    "There is not a Semen Stock record for this Animal\rFirst add a Semen Stock Header and Detail record\rbefore "
    "adding mating records for the Sire...";

using namespace vlk::batch;

// Straws are held to two decimals, so the argument is in hundredths: 50 is half a straw and 2000
// is twenty.
Decimal straws(std::int64_t hundredths)
{
    return Decimal::fromUnits(hundredths, 2);
}

class MatingBatchTest : public MatingBatchFixture {
protected:
    // The fixture's data set has to exist first, because fresh looks up a code number in it.
    void SetUp() override
    {
        MatingBatchFixture::SetUp();
        fresh();
    }
    // Puts the particulars back to a mating on 1 April 2024 at 08:00 with the heat proposed for
    // 20:00 the evening before. A posting clears part of them, so a test that posts repeatedly has
    // to call this again.
    void fresh()
    {
        p_ = {};
        p_.matingDate = Date::fromYmd(2024, 4, 1);
        p_.matingTime = Time::fromHms(8, 0);
        const auto heat = proposeHeat(p_.matingDate, p_.matingTime);
        p_.heatDate = heat.date;
        p_.heatTime = heat.time;
        // The code and its number are two views of one choice and have to be changed together.
        p_.impregnationCode = "001";
        p_.impregnation = codeNumber("IMPC", "001");
    }
    // The ram's straws: 20 in all, 4 of them in canister C1, the only one.
    void inseminateFromOneCanister()
    {
        addStock(kRam, straws(2000), {{"C1", straws(400)}});
        p_.impregnationCode = "003";
        p_.impregnation = codeNumber("IMPC", "003");
        p_.sire = kRam;
        p_.sireBreed = "DOP";
        // A returned text is a refusal, so none means that the stock was taken. With a single
        // canister it is chosen at once, and the tests can rely on p_.canister and p_.stockRow.
        ASSERT_FALSE(takeSireStock(ctx(), p_));
    }
    // Posts straight away, without the question that postMatingBatch asks, and drops the notices.
    // Tests of the dialogue call postMatingBatch instead.
    PostingResult post()
    {
        std::vector<std::string> notices;
        return postMatings(ctx(), p_, "TESTER", notices);
    }

    MatingParticulars p_;
};

// Twelve hours before 08:00 crosses midnight, so the date has to step back with the time. From
// 14:00 the heat stays on the same day at 02:00.
TEST_F(MatingBatchTest, TheHeatIsProposedTwelveHoursBeforeTheMating)
{
    const auto early = proposeHeat(Date::fromYmd(2024, 4, 1), Time::fromHms(8, 0));
    EXPECT_EQ(early.date, Date::fromYmd(2024, 3, 31));
    EXPECT_EQ(early.time, Time::fromHms(20, 0));
    const auto late = proposeHeat(Date::fromYmd(2024, 4, 1), Time::fromHms(14, 0));
    EXPECT_EQ(late.date, Date::fromYmd(2024, 4, 1));
    EXPECT_EQ(late.time, Time::fromHms(2, 0));
}

TEST_F(MatingBatchTest, TheParticularsRefuseTheFutureAndUnknownImpregnations)
{
    const Date today = Date::fromYmd(2024, 4, 1);
    p_.matingDate = Date::fromYmd(2024, 4, 2);
    EXPECT_EQ(acceptMatingDate(p_, today), "The Mating Date cannot be a date in the future");
    p_.matingDate = today;
    // Today itself is allowed. Only a later date is refused.
    EXPECT_EQ(acceptMatingDate(p_, today), std::nullopt);
    p_.matingTime = Time::fromHms(14, 0);
    // The time is judged against the clock because the mating date is today: 14:00 is refused at
    // 13:00 and accepted at 15:00.
    EXPECT_EQ(acceptMatingTime(p_, today, Time::fromHms(13, 0)), "The Mating Time cannot be a time in the future");
    EXPECT_EQ(acceptMatingTime(p_, today, Time::fromHms(15, 0)), std::nullopt);
    // Accepting the time also proposes the heat afresh, 14:00 less twelve hours.
    EXPECT_EQ(p_.heatTime, Time::fromHms(2, 0));

    struct Case {
        const char* code;
        bool refused;
        bool strawsOpen;
        bool batchRequired;
        bool operatorRequired;
    };
    for (const Case c : {Case{"001", false, false, false, false}, Case{"003", false, true, false, true},
                         Case{"006", false, true, true, true}, Case{"008", false, false, false, true},
                         Case{"002", true, false, false, false}}) {
        SCOPED_TRACE(c.code);
        // A new object for each code, so that a field opened by one code cannot pass for the work
        // of the next.
        SemenFieldLooks looks;
        p_.impregnationCode = c.code;
        const auto refusal = acceptImpregnation(p_, looks);
        EXPECT_EQ(refusal.has_value(), c.refused);
        if (c.refused) {
            EXPECT_EQ(*refusal, "Use Impregnation code \"001\", \"003\", \"006\" or \"008\"");
        }
        EXPECT_EQ(looks.strawsOpen, c.strawsOpen);
        EXPECT_EQ(looks.batchRequired, c.batchRequired);
        EXPECT_EQ(looks.operatorRequired, c.operatorRequired);
    }
}

// Accepted fills in the identity, Cleared empties the sire, and Refused leaves the number in the
// field for the user to change.
TEST_F(MatingBatchTest, ASireIsAcceptedClearedOrLeftForTheUser)
{
    p_.impregnationCode = "001";
    EXPECT_EQ(acceptSire(ctx(), p_, kRam, port_), SireOutcome::Accepted);
    EXPECT_EQ(p_.sireIdentity, "RAM-20");
    EXPECT_EQ(acceptSire(ctx(), p_, kEwe, port_), SireOutcome::Cleared);
    EXPECT_EQ(lastText(), "The Selected Sire is not a Male Animal");
    EXPECT_EQ(p_.sire, 0u);

    // With this status the user is asked whether to go on, and the No queued below makes the
    // outcome Refused.
    animal(kRam, [](dict::ADAMD::Record& r) { r.FERTSTATUS = 0; });
    port_.answer(Button::No);
    EXPECT_EQ(acceptSire(ctx(), p_, kRam, port_), SireOutcome::Refused);
    EXPECT_EQ(p_.sire, kRam);  // left in the field

    // An inseminating sire without straws: told, cleared, and the batch goes on.
    animal(kRam, [](dict::ADAMD::Record& r) { r.FERTSTATUS = 1; });
    p_.impregnationCode = "003";
    EXPECT_EQ(acceptSire(ctx(), p_, kRam, port_), SireOutcome::Cleared);
    EXPECT_EQ(lastText(), kNoStockRecord);
    EXPECT_EQ(p_.sire, 0u);
}

// Tries both sides of the limit: a heat exactly 18 hours old still belongs to this mating, one of
// 19 hours does not.
TEST_F(MatingBatchTest, AHeatWithin18HoursIsCompletedAndALaterOneGetsANewRecord)
{
    struct Case {
        int hoursBefore;
        bool completed;
    };
    for (const Case c : {Case{18, true}, Case{19, false}}) {
        SCOPED_TRACE(c.hoursBefore);
        // Times count hundredths of a second, 360000 to the hour and 8640000 to the day. Eighteen
        // hours before 08:00 falls below zero, so a day is added to the time and taken from the
        // date, giving 14:00 on 31 March.
        const std::int64_t at = p_.matingTime.count() - std::int64_t{c.hoursBefore} * 360000;
        const Date day = at > 0 ? p_.matingDate : p_.matingDate.addDays(-1);
        const Time time(static_cast<std::int32_t>(at > 0 ? at : at + 8640000));
        auto& heat = addRow(1, day, time);
        heat.OESCODE = codeNumber("OESC", "001");
        store(1);

        // The breed's parameter record is fetched in place and handed to the check, which itself
        // writes nothing.
        const RowVerdict v = checkMatingRow(ctx(), p_, stored(kEwe), [&] {
            auto b = ctx().access<dict::HDATA01B>();
            b->clear();
            b.rec().BRDNUMB = 1;
            EXPECT_EQ(b->fetch(dict::HDHBT::BRDNUMBK), 0);
            return b.rec();
        }());
        // The reason is read only when this check fails, which is when there is one.
        EXPECT_FALSE(v.rejection) << *v.rejection;
        // The verdict names the heat to complete by its number, here 1, and 0 asks for a new
        // record.
        EXPECT_EQ(v.completes, c.completed ? 1u : 0u);
        // The next case stores its heat under number 1 again, and a heat left over would also be
        // the latest one on file.
        ASSERT_EQ(db().exec(test::onStore(ctx(), "DELETE FROM ADREP02A")), 0);
    }
}

// One ewe of each kind in a single pass: one with a usable heat, one with none, and an unselected
// row that must be left alone.
TEST_F(MatingBatchTest, PostingCompletesTheHeatOrAddsARowAndMarksTheBatch)
{
    auto& heat = addRow(1, p_.matingDate.addDays(-1), Time::fromHms(14, 0));  // 18 hours before
    heat.OESCODE = codeNumber("OESC", "001");
    store(1);
    // Mated again after being marked pregnant, she must come out as no longer pregnant.
    animal(kEwe, [](dict::ADAMD::Record& r) { r.PREGSTATUS = 1; });
    addBatchRow(kEwe, "EWE-10");
    addBatchRow(kMaiden, "EWE-11");
    addBatchRow(kRam, "RAM-20", 0);

    const PostingResult result = post();
    EXPECT_EQ(result.posted, 2u);
    EXPECT_EQ(result.rejected, 0u);
    const auto rows = cycleRows();
    // Two ewes but only one new record, since the other mating went into the heat already on file.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].MATDATE, p_.matingDate);  // the heat completed
    // Completing a heat keeps its own time. The 20:00 proposed in the particulars is used only for
    // a new record.
    EXPECT_EQ(rows[0].OESTIME, Time::fromHms(14, 0));
    EXPECT_EQ(rows[1].ANIMNUMB, kMaiden);  // a new heat and mating
    EXPECT_EQ(rows[1].OESDATE, Date::fromYmd(2024, 3, 31));
    EXPECT_EQ(rows[1].OESCODE, codeNumber("OESC", "999"));
    // No earlier heat of hers is on file from which an interval could be counted.
    EXPECT_EQ(rows[1].OESINTER, 0);
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 0);
    EXPECT_EQ(batchRow(kEwe).POSTED, 1);
    EXPECT_EQ(batchRow(kEwe).SELECTED, 0);
    EXPECT_EQ(batchRow(kEwe).MATDATE, p_.matingDate);
    EXPECT_EQ(batchRow(kRam).POSTED, 0);
    EXPECT_EQ(countSelected(ctx(), MatingProcedure), 0u);
    EXPECT_EQ(countPosted(ctx(), MatingProcedure), 2u);
    EXPECT_TRUE(p_.impregnationCode.empty());  // particulars cleared, dates kept
    EXPECT_EQ(p_.matingDate, Date::fromYmd(2024, 4, 1));
}

// A batch longer than the walk's read-ahead: every selected ewe is posted or
// refused exactly once (one heat and mating each, numbered on without a gap,
// her row unmarked), the unselected rows are left, the work table is read a
// page at a time rather than once a row, and a change another writer makes
// meanwhile to a selected row ahead of the walk is kept.
TEST_F(MatingBatchTest, ALongBatchPostsEachSelectedEweOnceReadingTheRowsAPageAtATime)
{
    // Of the 300 rows 75 are unselected. Of the 225 others 32 are refused, which leaves 193 to
    // post. The two rules overlap, so a number such as 112 is unselected and must not count as
    // refused.
    const auto selected = [](std::uint32_t n) { return n % 4 != 0; };
    const auto refused = [](std::uint32_t n) { return n % 7 == 0; };   // lambed after the mating
    std::uint32_t posts = 0, refusals = 0;
    for (std::uint32_t n = 100; n < 400; ++n) {
        // Lambing on 1 May comes after the mating of 1 April, which is enough to have the row
        // refused.
        addEwe(n, "E" + std::to_string(n), Date::fromYmd(2020, 4, 1), refused(n) ? Date::fromYmd(2024, 5, 1) : lambed_,
               2);
        addBatchRow(n, "E" + std::to_string(n), selected(n) ? 1 : 0);
        if (selected(n)) ++(refused(n) ? refusals : posts);
    }
    // As each other row is posted, another writer names the fifth selected row.
    test::AnotherWriter other(ctx(), dict::WRKTAB02_decl, "NEW.INTNUMB <> 106 AND NEW.POSTED = 1",
                              "NAME = 'changed ahead'", "INTNUMB = 106");
    // Declared outside the block so that it outlives the read counter, which is there for the
    // posting alone.
    PostingResult result;
    {
        test::TableReads reads(ctx(), dict::WRKTAB02_decl);
        result = post();
        // The limit is tested only where reads can be counted. Six reads for 300 rows leave room
        // for pages but not for one read a row.
        if (reads.counting()) {
            EXPECT_LE(reads.count(), 6);
        }
    }
    EXPECT_EQ(result.posted, posts);
    EXPECT_EQ(result.rejected, refusals);
    const auto cycles = cycleRows();
    ASSERT_EQ(cycles.size(), posts);
    std::vector<std::uint32_t> mated;
    for (std::size_t i = 0; i < cycles.size(); ++i) {
        // Numbers must follow on from the first without a gap, so a refused ewe may not use one
        // up.
        EXPECT_EQ(cycles[i].OESNUMB, cycles.front().OESNUMB + i);
        EXPECT_EQ(cycles[i].MATDATE, p_.matingDate);
        mated.push_back(cycles[i].ANIMNUMB);
    }
    // The records come in the order of their numbers, not of the ewes, so both lists are brought
    // into ewe order before they are compared.
    std::sort(mated.begin(), mated.end());
    std::vector<std::uint32_t> expected;
    for (std::uint32_t n = 100; n < 400; ++n) {
        SCOPED_TRACE(n);
        const dict::WRK2::Record r = batchRow(n);
        EXPECT_EQ(r.SELECTED, 0);
        EXPECT_EQ(r.POSTED, !selected(n) ? 0 : refused(n) ? 2 : 1);
        // A refused row keeps an empty mating date, just like one that was not selected.
        EXPECT_EQ(r.MATDATE, selected(n) && !refused(n) ? p_.matingDate : Date());
        EXPECT_EQ(clip(r.IDENNUMB), "E" + std::to_string(n));
        if (selected(n) && !refused(n)) expected.push_back(n);
    }
    EXPECT_EQ(mated, expected);
    EXPECT_EQ(errorLogRows(), refusals);
    // Ewe 106 is selected and posted, so her row is written after the other writer changed it. A
    // pass that wrote back what it had read ahead would lose the new name.
    if (other.made()) {
        EXPECT_EQ(clip(batchRow(106).NAME), "changed ahead");
    }
}

// Each case prepares one obstacle for the same ewe and gives the whole text expected for it, line
// breaks at the end included.
TEST_F(MatingBatchTest, RejectedRowsKeepTheirReasonAndTheErrorLogNamesThem)
{
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::string reason;
    };
    const Case cases[] = {
        {"a mating within 12 hours",
         [&] {
             // From 20:00 on 31 March to 08:00 on 1 April is exactly twelve hours, so the limit
             // itself is still too close.
             auto& r = addRow(1, p_.matingDate.addDays(-1), Time::fromHms(20, 0));
             r.MATDATE = p_.matingDate.addDays(-1);
             r.MATTIME = Time::fromHms(20, 0);
             store(1);
         },
         "The Latest Recorded Mating is within 12 Hours of the new Batch Mating\r\nUse the Individual Reproduction "
         "function to Data Capture the Mating!\r\n"},
        {"a later mating on file",
         [&] {
             // The mating on file is at 09:00 and the batch's at 08:00 the same day, so the new
             // one would go in behind it.
             auto& r = addRow(1, p_.matingDate, Time::fromHms(6, 0));
             r.MATDATE = p_.matingDate;
             r.MATTIME = Time::fromHms(9, 0);
             store(1);
         },
         "There is already a recorded Mating on: 01/04/2024 - 09:00"},
        {"a heat within 18 hours with an unusable code",
         [&] {
             // The heat is only six hours old and would be completed if its code allowed it.
             auto& r = addRow(1, p_.matingDate, Time::fromHms(2, 0));
             r.OESCODE = codeNumber("OESC", "003");
             store(1);
         },
         "The Latest Recorded Heat is within 18 Hours of the new Batch Mating\r\nbut cannot be used. The Observation "
         "Code should be 001,002,006 or 009\r\nUse the Individual Reproduction function to Data Capture the "
         "Mating!\r\n"},
        {"a pregnant ewe long after her heat",
         [&] {
             // At 102 days she is past the limit of 100, and the refusal also needs the pregnant
             // mark set below.
             addRow(1, p_.matingDate.addDays(-102));
             store(1);
             animal(kEwe, [](dict::ADAMD::Record& r) { r.PREGSTATUS = 1; });
         },
         "There is more than 100 Days since the previous mating !\r\nIt is considered to be an abortion after 100 days "
         "in Lamb which in effect\r\nmeans the end of the current lactation and the start of a new lactation...\r\nAdd "
         "an Abortion Lambing before the Mating can be recorded !\r\n"},
        {"within the waiting period", [&] { animal(kEwe, [](dict::ADAMD::Record& r) { r.LASTCALFDATE = Date::fromYmd(2024, 3, 1); }); },
         "The mating is before the voluntary waiting period is over"},
        {"before her lambing", [&] { animal(kEwe, [](dict::ADAMD::Record& r) { r.LASTCALFDATE = Date::fromYmd(2024, 5, 1); }); },
         "The animal cannot be mated before her last Lamb Date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(db().exec(test::onStore(ctx(), "DELETE FROM ADREP02A")), 0);
        // Undoes what an earlier case did to the ewe, so that her row is refused for the reason
        // under test and no other.
        animal(kEwe, [&](dict::ADAMD::Record& r) {
            r.PREGSTATUS = 0;
            r.LASTCALFDATE = lambed_;
        });
        // Takes away the row of the case before, so that the ewe is in the batch once.
        common::EMPTYWORKTABLE02(ctx(), "test");
        c.setUp();
        addBatchRow(kEwe, "EWE-10");
        // Counted after the set-up, because some cases store a heat or mating of their own.
        const auto before = cycleRows().size();
        fresh();
        const PostingResult result = post();
        EXPECT_EQ(result.rejected, 1u);
        EXPECT_EQ(batchRow(kEwe).POSTED, 2);
        EXPECT_EQ(batchRow(kEwe).SELECTED, 0);
        EXPECT_EQ(batchRow(kEwe).Rejections, c.reason);
        // The loop does not empty the log itself, so a count of one in every case shows that a
        // posting starts its log anew.
        EXPECT_EQ(errorLogRows(), 1u);
        EXPECT_EQ(cycleRows().size(), before);
    }
}

// The deletion falls between marking and posting. The row is refused with a reason of its own, and
// the pass goes on to post the other ewe.
TEST_F(MatingBatchTest, AnEweDeletedMeanwhileIsRefusedIntoTheLogAndTheOthersPosted)
{
    addBatchRow(kEwe, "EWE-10");
    addBatchRow(kMaiden, "EWE-11");
    test::deleteAnimalMeanwhile(ctx(), kMaiden);
    const PostingResult result = post();
    EXPECT_EQ(result.posted, 1u);
    EXPECT_EQ(result.rejected, 1u);
    EXPECT_EQ(batchRow(kEwe).POSTED, 1);
    EXPECT_EQ(batchRow(kMaiden).POSTED, 2);
    EXPECT_EQ(batchRow(kMaiden).SELECTED, 0);
    EXPECT_EQ(batchRow(kMaiden).Rejections, std::string(RecordDeletedText));
    EXPECT_EQ(errorLogRows(), 1u);
    ASSERT_EQ(cycleRows().size(), 1u);
    EXPECT_EQ(cycleRows()[0].ANIMNUMB, kEwe);
}

// The checks for a ewe that has not lambed, tried one after another on the same animal by changing
// her weighings and then her date of birth.
TEST_F(MatingBatchTest, AMaidenEweIsHeldToPubertyAgeAndMassOnTheMatingDate)
{
    // One decimal, so the minimum mass is 40.0. The weighings below are in tenths as well.
    params([](dict::HDHBT::Record& p) { p.MINBREDWGHT = Decimal::fromUnits(400, 1); });
    const auto weigh = [&](Date on, std::int64_t tenths) {
        auto w = ctx().access<dict::ADGRW01A>();
        w->clear();
        w.rec().ANIMNUMB = kMaiden;
        w.rec().MEASDATE = on;
        w.rec().WEIGHT = Decimal::fromUnits(tenths, 1);
        ASSERT_EQ(w->insert(), 0);
    };
    // Fetches the breed and the ewe again on each call, so that every change made in between is
    // seen.
    const auto verdict = [&] {
        auto b = ctx().access<dict::HDATA01B>();
        b->clear();
        b.rec().BRDNUMB = 1;
        EXPECT_EQ(b->fetch(dict::HDHBT::BRDNUMBK), 0);
        return checkMatingRow(ctx(), p_, stored(kMaiden), b.rec()).rejection;
    };
    EXPECT_EQ(verdict(), std::nullopt);  // no weighing on file
    weigh(Date::fromYmd(2024, 3, 1), 350);
    EXPECT_EQ(verdict(), "The Theave has not reached the Minimum Bred Mass");
    // The latest weighing up to the mating date counts: 45.0 on 20 March replaces the 35.0 that
    // was too light, and the 30.0 of 10 April comes too late to matter.
    weigh(Date::fromYmd(2024, 3, 20), 450);
    weigh(Date::fromYmd(2024, 4, 10), 300);  // after the mating: not counted
    EXPECT_EQ(verdict(), std::nullopt);
    // She is 230 days old on the mating date, past puberty but still under the minimum age for
    // mating.
    animal(kMaiden, [](dict::ADAMD::Record& r) { r.BRTDATE = Date::fromYmd(2023, 8, 15); });
    EXPECT_EQ(verdict(), "The Theave has not reached the Minimum Bred Age");
    // At 183 days she is under both limits, and puberty is the reason given.
    animal(kMaiden, [](dict::ADAMD::Record& r) { r.BRTDATE = Date::fromYmd(2023, 10, 1); });
    EXPECT_EQ(verdict(), "The Theave has not reached puberty on the Mating Date");
}

// Work rows belong to the context that wrote them, even though all contexts share one database.
// Neither a posting nor the opening of another batch may reach across.
TEST_F(MatingBatchTest, TwoOpenBatchesKeepTheirOwnRows)
{
    DataContext other(db(), ctx().errors());
    addBatchRow(kEwe, "EWE-10");
    {
        auto w = other.access<dict::WRKTAB02>();
        w->clear();
        w.rec().INTNUMB = w.rec().ANIMNUMB = kMaiden;
        w.rec().IDENNUMB = "EWE-11";
        w.rec().SELECTED = 1;
        ASSERT_EQ(w->insert(), 0);
    }
    {
        DataContext third(db(), ctx().errors());  // a third batch opening
        // Opening a batch empties its work tables. Only the third context's own rows may go, or
        // the two batches already open would lose theirs.
        common::EMPTYWORKTABLE01(third, MatingProcedure);
        common::EMPTYWORKTABLE02(third, MatingProcedure);
    }
    EXPECT_EQ(post().posted, 1u);
    EXPECT_EQ(batchRow(kEwe).POSTED, 1);
    EXPECT_EQ(countSelected(other, MatingProcedure), 1u);  // hers still waits
    EXPECT_EQ(stored(kMaiden).LACTNUMB, 0);
    EXPECT_EQ(cycleRows().size(), 1u);
}

// Ten ewes at half a straw need five. The canister holds four, so the batch is refused although
// the ram has twenty straws in all.
TEST_F(MatingBatchTest, TheStrawsTheBatchNeedsAreCheckedBeforeAnythingIsPosted)
{
    inseminateFromOneCanister();
    EXPECT_EQ(p_.canister, "C1");
    p_.straws = straws(50);

    const auto canister = checkBeforePosting(ctx(), p_, 10);
    ASSERT_TRUE(canister);
    EXPECT_EQ(canister->text, "5 Semen Straws is required to Service the selected\ranimals and there is only 4 Straws "
                              "in the Flask/Canister");
    EXPECT_EQ(canister->focus, MatingField::Flask);
    // Now both stocks are too small, 4.5 in all and 4 in the canister, and the ram's total is the
    // one reported.
    p_.totalStock = straws(450);
    const auto bull = checkBeforePosting(ctx(), p_, 10);
    ASSERT_TRUE(bull);
    EXPECT_EQ(bull->text, "5 Semen Straws is required to Service the selected\ranimals and there is only 4.5 Straws "
                          "for the Bull");
    // Eight ewes need exactly four straws. A stock that just covers the need is enough.
    EXPECT_FALSE(checkBeforePosting(ctx(), p_, 8));
}

// The canister is checked in a fixed order: the sire, the straws, the flask, and only then whether
// the canister is on file. Each step below supplies what the last outcome asked for.
TEST_F(MatingBatchTest, ACanisterNeedsTheSireStrawsAndFlaskFirst)
{
    addStock(kRam, straws(2000), {{"C1", straws(400)}, {"C2", straws(1600)}});
    p_.impregnationCode = "003";
    EXPECT_EQ(acceptCanister(ctx(), p_), CanisterOutcome::NeedsSire);
    p_.sire = kRam;
    ASSERT_FALSE(takeSireStock(ctx(), p_));
    EXPECT_EQ(p_.stockRow, 0u);  // two canisters: the user chooses
    EXPECT_EQ(acceptCanister(ctx(), p_), CanisterOutcome::NeedsStraws);
    p_.straws = straws(100);
    EXPECT_EQ(acceptCanister(ctx(), p_), CanisterOutcome::NeedsFlask);
    p_.flask = "F1";
    p_.canister = "C9";
    EXPECT_EQ(acceptCanister(ctx(), p_), CanisterOutcome::NotOnFile);
    p_.canister = "C2";
    // Taking a canister also sets its stock row and stock, which the check before posting and the
    // debit work from.
    EXPECT_EQ(acceptCanister(ctx(), p_), CanisterOutcome::Taken);
    EXPECT_EQ(p_.stockRow, 2u);
    EXPECT_EQ(p_.canisterStock, straws(1600));
}

// Two ewes at half a straw use one whole straw, which must leave both the canister (4 to 3) and
// the ram's header (20 to 19) and be added to the straws used.
TEST_F(MatingBatchTest, EachPostedEweDebitsHerStraws)
{
    inseminateFromOneCanister();
    p_.straws = straws(50);
    addBatchRow(kEwe, "EWE-10");
    addBatchRow(kMaiden, "EWE-11");
    // The need is worked out from the number of selected rows, so they have to be in the batch
    // before this check.
    ASSERT_FALSE(checkBeforePosting(ctx(), p_, countSelected(ctx(), MatingProcedure)));
    EXPECT_EQ(post().posted, 2u);
    EXPECT_EQ(canister(1), straws(300));
    EXPECT_EQ(header(kRam).SEMSTOCK, straws(1900));
    EXPECT_EQ(header(kRam).SEMUSED, straws(100));
    EXPECT_EQ(cycleRows().at(0).SIRENUMB, kRam);
}

// The canister chosen for the batch, deleted by another station before Post:
// each ewe is refused with what is gone, nothing of hers written, where the
// pass ended as on a failed read.
TEST_F(MatingBatchTest, ACanisterAnotherStationDeletedRefusesTheEwesItWouldServe)
{
    inseminateFromOneCanister();
    p_.straws = straws(50);
    addBatchRow(kEwe, "EWE-10");
    addBatchRow(kMaiden, "EWE-11");
    // The check passes while the canister is still there, so it is the posting itself that has to
    // find it gone.
    ASSERT_FALSE(checkBeforePosting(ctx(), p_, countSelected(ctx(), MatingProcedure)));
    auto d = ctx().access<dict::ADCSS01B>();
    d->clear();
    d.rec().STKNUMB = p_.stockRow;
    ASSERT_EQ(d->fetch(dict::ADSSD::STKNUMBK), 0);
    ASSERT_EQ(d->remove(), 0);
    const PostingResult result = post();
    EXPECT_EQ(result.posted, 0u);
    EXPECT_EQ(result.rejected, 2u);
    for (const std::uint32_t ewe : {kEwe, kMaiden})
        EXPECT_EQ(batchRow(ewe).Rejections, std::string(reproduction::DetailDeletedText));
    EXPECT_TRUE(cycleRows().empty());
    // The ram's header still exists, but without a canister to draw from nothing may be booked as
    // used.
    EXPECT_EQ(header(kRam).SEMUSED, straws(0));
}

// Post as the user presses it: nothing selected is told, No to the question
// posts nothing, Yes posts and says whether rows went to the error log.
TEST_F(MatingBatchTest, PostAsksFirstAndPostsOnlyWithTheRight)
{
    AccessControl& access = users();
    // With no row selected no question is put. The user is told so and the call returns.
    EXPECT_FALSE(postMatingBatch(ctx(), access, p_, "BOSS").posted);
    EXPECT_EQ(port_.lastMessage().text, "You did not select any Animals");

    addBatchRow(kEwe, "EWE-10");
    addBatchRow(kMaiden, "EWE-11");
    port_.answer(Button::No);
    EXPECT_FALSE(postMatingBatch(ctx(), access, p_, "BOSS").posted);
    EXPECT_EQ(port_.lastMessage().text,
              "Are you satisfied that you selected the animals\rthat were mated according to the information "
              "supplied\r");
    EXPECT_TRUE(cycleRows().empty());
    // Declining keeps the marks, so the user can press Post again without choosing the animals
    // anew.
    EXPECT_EQ(countSelected(ctx(), MatingProcedure), 2u);

    port_.answer(Button::Yes);
    const BatchPost post = postMatingBatch(ctx(), access, p_, "BOSS");
    EXPECT_TRUE(post.posted);
    EXPECT_EQ(post.result.posted + post.result.rejected, 2u);
    // The flag tells the window whether there is an error log to show, so it has to agree with
    // both the count of refusals and the log itself.
    EXPECT_EQ(post.errorLog, post.result.rejected > 0);
    EXPECT_EQ(post.errorLog, errorLogRows() > 0);
}

// Post hands its pass to the window's runner once every question was
// answered: a step that throws part way (the user's cancel of the pass on a
// worker) leaves nothing of it: no heat or mating, no ewe changed, no straw
// debited, every row still marked and unposted, the last posting's error log
// as it stood and the particulars kept; a whole pass takes its step once a
// row and clears the particulars.
TEST_F(MatingBatchTest, AStepThatThrowsLeavesNothingOfThePass)
{
    inseminateFromOneCanister();
    p_.straws = straws(50);
    animal(kEwe, [](dict::ADAMD::Record& r) { r.PREGSTATUS = 1; });
    addBatchRow(kEwe, "EWE-10");
    addBatchRow(kMaiden, "EWE-11");
    {
        // Leaves an error log row as an earlier posting would. It is committed by itself, so that
        // it stands outside the pass about to be stopped.
        WriteScope scope(ctx(), Writes::WorkOnly);
        dict::WRK2::Record last = batchRow(kEwe);
        addRejection(ctx(), last, "Refused by the last posting", MatingProcedure);
        ASSERT_EQ(scope.commit(), 0);
    }
    // Stops at the second step, when the first ewe may already have been written inside the pass.
    StepCountingRunner run{ctx(), 2};
    port_.answer(Button::Yes);
    const BatchPost stopped = postMatingBatch(ctx(), users(), p_, "BOSS", run.runner());
    EXPECT_FALSE(stopped.posted);
    EXPECT_EQ(run.steps, 2);
    EXPECT_TRUE(cycleRows().empty());
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 1);
    EXPECT_EQ(canister(1), straws(400));
    EXPECT_EQ(header(kRam).SEMSTOCK, straws(2000));
    EXPECT_EQ(countSelected(ctx(), MatingProcedure), 2u);
    EXPECT_EQ(countPosted(ctx(), MatingProcedure), 0u);
    // Emptying the old log is part of the pass, so stopping the pass has to bring the old row
    // back.
    EXPECT_EQ(errorLogRows(), 1u);
    EXPECT_EQ(p_.sire, kRam);

    // With 0 the runner stops at no step, and the same batch is posted again from the start.
    run.stopAt = 0;
    port_.answer(Button::Yes);
    const BatchPost posted = postMatingBatch(ctx(), users(), p_, "BOSS", run.runner());
    EXPECT_TRUE(posted.posted);
    EXPECT_EQ(posted.result.posted, 2u);
    // Two again, not four: the runner counts each pass by itself.
    EXPECT_EQ(run.steps, 2);
    EXPECT_EQ(canister(1), straws(300));
    EXPECT_EQ(errorLogRows(), 0u);
    EXPECT_EQ(p_.sire, 0u);
}

// A refusal empties the number and the identity together, so the window does not go on showing a
// sire that was not accepted.
TEST_F(MatingBatchTest, AnInseminatingSireWithoutStockIsRefusedAndCleared)
{
    p_.impregnationCode = "003";
    p_.sire = kRam;
    p_.sireIdentity = "RAM-20";
    const auto refusal = takeSireStock(ctx(), p_);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(*refusal, kNoStockRecord);
    EXPECT_EQ(p_.sire, 0u);
    EXPECT_TRUE(p_.sireIdentity.empty());
}

// Unlike a refused row, a write that fails halts the procedure, and the ewe written before it is
// taken back as well.
TEST_F(MatingBatchTest, AFailedWriteLeavesNoEweChanged)
{
    animal(kEwe, [](dict::ADAMD::Record& r) { r.PREGSTATUS = 1; });
    animal(kMaiden, [](dict::ADAMD::Record& r) { r.PREGSTATUS = 1; });
    addBatchRow(kEwe, "EWE-10");
    addBatchRow(kMaiden, "EWE-11");
    // The first ewe is written, the second's row refused.
    test::RefusedWrite refused(db(), "INSERT", "ADREP02A", test::onStore(ctx(), "(SELECT COUNT(*) FROM ADREP02A) >= 1"));
    // If the refusal could not be set up, the posting would succeed and the checks after it would
    // say nothing about a failure.
    ASSERT_TRUE(refused.made());
    EXPECT_THROW(post(), ProcedureHalted);
    EXPECT_TRUE(cycleRows().empty());
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 1);
    EXPECT_EQ(stored(kMaiden).PREGSTATUS, 1);
    EXPECT_EQ(countSelected(ctx(), MatingProcedure), 2u);
    // The entry in the error record has to survive although the pass it tells of was undone.
    EXPECT_EQ(clip(lastLogged().MESSAGE), "Unable to Add Mating record");
}

TEST_F(MatingBatchTest, MarksCoverEveryRowAndATogglePassesOverAnEmptyRow)
{
    addBatchRow(kEwe, "EWE-10", 0);
    addBatchRow(kMaiden, "EWE-11", 0);
    markAllRows(ctx(), true, MatingProcedure);
    EXPECT_EQ(countSelected(ctx(), MatingProcedure), 2u);
    EXPECT_TRUE(toggleRow(ctx(), kEwe, MatingProcedure));
    EXPECT_EQ(countSelected(ctx(), MatingProcedure), 1u);
    // No row has this number, so the toggle reports false and the count stays as it was.
    EXPECT_FALSE(toggleRow(ctx(), 999, MatingProcedure));
    markAllRows(ctx(), false, MatingProcedure);
    EXPECT_EQ(countSelected(ctx(), MatingProcedure), 0u);

    // One row by the list's row id: a posted row is marked again, a row
    // without an animal never.
    auto w = ctx().access<dict::WRKTAB02>();
    w->clear();
    w.rec().INTNUMB = kEwe;
    ASSERT_EQ(w->fetch(dict::WRK2::INTNUMBK), 0);
    // Marked as posted by hand, which shows that a row already posted can still be selected for
    // another posting.
    w.rec().POSTED = 1;
    ASSERT_EQ(w->update(), 0);
    const std::int64_t posted = w->currentRowid();
    EXPECT_TRUE(markBatchRow(ctx(), posted, true, MatingProcedure));
    // Setting the mark twice leaves it set. Only a call without a value, as further down, turns it
    // over.
    EXPECT_TRUE(markBatchRow(ctx(), posted, true, MatingProcedure));
    EXPECT_EQ(batchRow(kEwe).SELECTED, 1);
    EXPECT_TRUE(markBatchRow(ctx(), posted, std::nullopt, MatingProcedure));
    EXPECT_EQ(batchRow(kEwe).SELECTED, 0);
    addBatchRow(0, "", 0);
    // The row id is that of the row just added, which has animal number 0. Such a row exists but
    // cannot be marked.
    EXPECT_FALSE(markBatchRow(ctx(), ctx().access<dict::WRKTAB02>()->currentRowid(), true, MatingProcedure));
    EXPECT_FALSE(markBatchRow(ctx(), 9999, true, MatingProcedure));
    EXPECT_EQ(countSelected(ctx(), MatingProcedure), 0u);
}

// An identity is unique only within a flock. The typed text alone finds EWE-11, while EWE-10 also
// needs the flock before she can be added.
TEST_F(MatingBatchTest, ATypedAnimalIsAddedSelectedOrRefusedWithItsReason)
{
    addSheep(30, 2, "DOP", "EWE-10");  // the same identity in flock 2
    addSheep(31, 1, "DOP", "EWE-31", "001", "011");
    EXPECT_EQ(acceptTypedIdentity(ctx(), "EWE-10").flock, 0);  // shared: the user types the flock
    EXPECT_EQ(acceptTypedIdentity(ctx(), "EWE-11").flock, 1);
    EXPECT_EQ(acceptTypedIdentity(ctx(), "NOBODY").refusal, "Unable to read Master Animal record for this Animal");

    EXPECT_EQ(addTypedAnimal(ctx(), 1, "EWE-10"), std::nullopt);
    EXPECT_EQ(batchRow(kEwe).SELECTED, 1);
    EXPECT_EQ(countSelected(ctx(), MatingProcedure), 1u);
    // The duplicate is refused by the animal, so the selected row added just before stays the only
    // one of hers.
    EXPECT_EQ(addTypedAnimal(ctx(), 1, "EWE-10"), "There is already a Work File Record for this Animal");
    EXPECT_EQ(addTypedAnimal(ctx(), 1, "EWE-31"), "This is not a Live Animal");
    EXPECT_EQ(addTypedAnimal(ctx(), 1, "RAM-20"), "This is not a Female Animal");
    EXPECT_EQ(addTypedAnimal(ctx(), 3, "EWE-10"), "Unable to read Master Animal record for this Animal");
    // She was looked up earlier but not added, and looking up alone must not make her count as
    // already in the batch.
    EXPECT_EQ(acceptTypedIdentity(ctx(), "EWE-11").refusal, std::nullopt);
}

// The ewe is checked as her identity cell is left, when one animal holds it,
// or as her flock cell is left: not when her row is saved.
TEST_F(MatingBatchTest, ATypedEweIsCheckedAsHerCellIsLeft)
{
    addSheep(30, 2, "DOP", "EWE-10", "002");  // the same identity in flock 2, a ram
    addSheep(31, 1, "DOP", "EWE-31", "001", "011");
    addSheep(32, 1, "DOP", "EWE-32", "001", "011");
    addSheep(33, 2, "DOP", "EWE-32");  // a live ewe of another flock
    addSheep(34, 1, "DOP", "EWE-34");
    // Puts one ewe in the batch beforehand, so that the duplicate refusal can be tried at the
    // identity cell too.
    ASSERT_EQ(addTypedAnimal(ctx(), 1, "EWE-11"), std::nullopt);

    const struct {
        const char* identity;
        std::optional<std::string> refusal;
        std::uint16_t flock;
    } byIdentity[] = {
        {"EWE-31", "This is not a Live Animal", 1},
        {"RAM-20", "This is not a Female Animal", 1},
        {"EWE-11", "There is already a Work File Record for this Animal", 1},
        {"EWE-34", std::nullopt, 1},
        {"EWE-10", std::nullopt, 0},  // two flocks: the flock cell checks her
        {"EWE-32", std::nullopt, 0},
    };
    // A single holder is judged at once and her flock is given even when she is refused. A shared
    // identity gives flock 0 and no refusal, although one of its holders may be unfit.
    for (const auto& c : byIdentity) {
        const TypedIdentity typed = acceptTypedIdentity(ctx(), c.identity);
        EXPECT_EQ(typed.refusal, c.refusal) << c.identity;
        EXPECT_EQ(typed.flock, c.flock) << c.identity;
    }

    const struct {
        std::uint16_t flock;
        const char* identity;
        std::optional<std::string> refusal;
    } byFlock[] = {
        {1, "EWE-10", std::nullopt},
        {2, "EWE-10", "This is not a Female Animal"},
        {1, "EWE-32", "This is not a Live Animal"},
        {2, "EWE-32", std::nullopt},
        {3, "EWE-32", "Unable to read Master Animal record for this Animal"},
    };
    // With the flock known the shared identities are judged one by one: EWE-10 is refused in flock
    // 2 and EWE-32 in flock 1, while each passes in the other flock.
    for (const auto& c : byFlock) EXPECT_EQ(typedEweRefusal(ctx(), c.flock, c.identity), c.refusal) << c.identity;
    EXPECT_EQ(countSelected(ctx(), MatingProcedure), 1u);  // checking writes no row
}

}  // namespace
}  // namespace vlk::test
