// The PD results batch's posting on a real data set: the ewe, her mating,
// her breeding group's register, the examination and treatments of an open
// ewe, and the vet visit schedule, all in one write scope.
#include "batch/repro/pdresultsposting.h"

#include "batch/examinationbatchfixture.h"
#include "batch/passrunners.h"
#include "batch/repro/pdtreatments.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/GUSER11A.h"
#include "runtime/procedurehalted.h"
#include "runtime/writescope.h"
#include "dictionary/generated/WRKTAB08.h"
#include "support/refusedread.h"
#include "support/storesql.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;

// Prepares a complete set of posting particulars and one mated ewe. A test adds work rows with
// rowFor, calls post, then compares what the pass left in the work table with what it left in the
// ewe, mating, treatment and visit tables. Since post hands over p_ itself, the flags the pass
// changes can be read there afterwards.
class PDPostingTest : public ExaminationBatchTest {
protected:
    // Fills the fields a posting asks for, so that a test of a missing field has just that one to
    // empty. The diagnosis is dated 2 June and the next visit 1 July; dates elsewhere are chosen
    // around these two.
    void SetUp() override
    {
        ExaminationBatchTest::SetUp();
        p_ = openPDParticulars(ctx(), day(2024, 6, 1));
        p_.gathering = "A";
        p_.pdDate = p_.treatDate = day(2024, 6, 2);
        p_.treatTime = Time::fromHms(10, 0);
        p_.nextVetDate = day(2024, 7, 1);
        p_.examiner = 3;
        p_.treater = kVet;
        addActivity(40, "OVA", "PD1");
        p_.activity = 40;
        p_.fupType = "N";
        addRow(1, day(2024, 4, 20)).MATDATE = day(2024, 4, 21);
        // Set before store(1), which writes the prepared mating to the table; a later change to
        // rows_ alone would not reach the posting.
        rows_[1].OESINTER = 30;
        store(1);
    }
    // Adds a work row as the compile would leave it and returns its row id for batchRow. A
    // pregnant mark brings two lambs, other marks none. The 43 days in lamb run from the heat of
    // 20 April to 2 June. Any ewe but kEwe is named EWE-11, so tests with many ewes must tell
    // their rows apart by row id.
    std::int64_t rowFor(std::uint32_t ewe, std::uint32_t mating, std::uint8_t mark, const char* att = "1PD")
    {
        return addBatchRow([&](dict::WRK2::Record& r) {
            r.INTNUMB = r.ANIMNUMB = ewe;
            r.IDENNUMB = r.STRSORT = ewe == kEwe ? "EWE-10" : "EWE-11";
            r.OESNUMB = mating;
            r.ATTCODE = att;
            r.SELECTED = mark;
            r.MULTPROG = mark == Pregnant ? 2 : 0;
            r.DAYSINLAMB = 43;
            r.PPRDAYS2 = 21;
        });
    }
    // Silent unless told otherwise. The return value gives the counts, whether the pass ran and
    // the missing field, while the reason for a refused row is read from the row itself.
    PDPosting post(bool silent = true) { return PostPDResults(ctx(), users(), p_, silent, "TESTER"); }
    PDParticulars p_;
};

TEST_F(PDPostingTest, APregnantMaidenMovesToTheFlocksPregnantGroupWithHerMating)
{
    addProductionGroup(8, "PREGTH");
    // Names group 8 as the flock's pregnant group, the one a pregnant maiden is moved to on the
    // diagnosis date, with one history record for the move.
    params([](dict::HDHBT::Record& r) { r.PHPGNUMB = 8; });
    addRow(2, day(2024, 4, 1), Time::fromHms(8, 0), kMaiden, 0).MATDATE = day(2024, 4, 1);
    store(2);
    const std::int64_t row = rowFor(kMaiden, 2, Pregnant);

    const PDPosting out = post();
    EXPECT_EQ(out.posted, 1u);
    const auto ewe = stored(kMaiden);
    EXPECT_EQ(ewe.PREGSTATUS, 1);
    // 1 April plus 147 days gives 26 August 2024.
    EXPECT_EQ(ewe.EXPCALFDATE, day(2024, 4, 1).addDays(147));
    EXPECT_EQ(ewe.PRODNUMB, 8u);
    EXPECT_EQ(ewe.PGDATE, p_.pdDate);
    EXPECT_EQ(count<dict::ADATA01E>(), 1);
    const auto m = *this->row(2);
    // A first PD fills both the mating's general date and result and its slot 1; the "1PD" code is
    // also what makes SEQNUMB 1.
    EXPECT_EQ(m.PDDATE, p_.pdDate);
    EXPECT_EQ(m.PDRESULT, 1);
    EXPECT_EQ(m.PDDATE1, p_.pdDate);
    EXPECT_EQ(m.PDRESULT1, 1);
    EXPECT_EQ(m.MULTPROG, 2);
    EXPECT_EQ(m.DAYSCIC, 43);
    EXPECT_EQ(m.PDHOPRNUMB, 3);
    const auto w = batchRow(row);
    EXPECT_EQ(w.POSTED, 1);
    EXPECT_EQ(w.SEQNUMB, 1);
    EXPECT_EQ(w.PRODGROUP, "PREGTH");
    EXPECT_FALSE(p_.unposted);
    EXPECT_TRUE(p_.analysisDue);
}

// The pass runs through the window's runner once the fields and the
// question were answered: a step that throws part way (the user's cancel of
// the pass on a worker) leaves nothing of it: no ewe, mating or vet visit
// changed, every row unposted, and the batch's flags as they were; a whole
// pass takes its step once a row walked.
TEST_F(PDPostingTest, AStepThatThrowsLeavesNothingOfThePass)
{
    addRow(2, day(2024, 4, 1), Time::fromHms(8, 0), kMaiden, 0).MATDATE = day(2024, 4, 1);
    store(2);
    const std::int64_t pregnant = rowFor(kEwe, 1, Pregnant);
    const std::int64_t recheck = rowFor(kMaiden, 2, Recheck);
    // Starts the recheck ewe as pregnant, so that a change undone by the stopped pass can be told
    // from one that was never due.
    animal(kMaiden, [](dict::ADAMD::Record& r) { r.PREGSTATUS = 1; });
    p_.unposted = true;
    p_.analysisDue = false;
    const std::int64_t visits = count<dict::GUSER11A>();
    // Stops at the second step, when the walk has already begun, so that a write made for the
    // first row would show up if it were kept.
    StepCountingRunner run{ctx(), 2};
    const PDPosting stopped = PostPDResults(ctx(), users(), p_, true, "TESTER", run.runner());
    EXPECT_FALSE(stopped.ran);
    EXPECT_EQ(run.steps, 2);
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 0);
    EXPECT_EQ(stored(kMaiden).PREGSTATUS, 1);
    EXPECT_TRUE(row(1)->PDDATE.isNull());
    EXPECT_EQ(count<dict::GUSER11A>(), visits);
    EXPECT_EQ(batchRow(pregnant).POSTED, 0);
    EXPECT_EQ(batchRow(recheck).POSTED, 0);
    EXPECT_TRUE(p_.unposted);
    EXPECT_FALSE(p_.analysisDue);

    // With no stop the same two rows are walked again, which needs both still unposted. The step
    // count is 2 and not 4, as it starts afresh with each run.
    run.stopAt = 0;
    const PDPosting posted = PostPDResults(ctx(), users(), p_, true, "TESTER", run.runner());
    EXPECT_TRUE(posted.ran);
    EXPECT_EQ(posted.posted, 2u);
    EXPECT_EQ(run.steps, 2);
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 1);
    EXPECT_EQ(row(2)->RECHECK, 1);
    EXPECT_FALSE(p_.unposted);
    EXPECT_TRUE(p_.analysisDue);
}

TEST_F(PDPostingTest, TheGroupDefaultsMoveOnlyMaidensAndAMoveAfterTheDiagnosisRefusesTheRow)
{
    addProductionGroup(8, "PREGTH");
    addProductionGroup(9, "OLD");
    params([](dict::HDHBT::Record& r) { r.PHPGNUMB = 8; });
    addRow(2, day(2024, 4, 1), Time::fromHms(8, 0), kMaiden, 0).MATDATE = day(2024, 4, 1);
    store(2);
    animal(kMaiden, [](dict::ADAMD::Record& r) { r.PRODNUMB = 9; });
    animal(kEwe, [](dict::ADAMD::Record& r) { r.PRODNUMB = 9; });
    {
        // The move of 5 June lies after the diagnosis of 2 June. Moving her to group 8 as of 2
        // June would put her group history out of order, so the row is refused and her pregnancy
        // is not written either.
        auto h = ctx().access<dict::ADATA01E>();
        h->clear();
        h.rec().ANIMNUMB = kMaiden;
        h.rec().PRODNUMB = 9;
        h.rec().PGDATE = day(2024, 6, 5);  // moved after the diagnosis date
        ASSERT_EQ(h->insert(), 0);
    }
    const std::int64_t maiden = rowFor(kMaiden, 2, Pregnant);
    // The same pregnant mark on a ewe that has lambed needs no group move, so her row posts and
    // she stays in group 9.
    const std::int64_t ewe = rowFor(kEwe, 1, Pregnant);
    const PDPosting out = post();
    EXPECT_EQ(out.rejected, 1u);
    EXPECT_EQ(batchRow(maiden).POSTED, 2);
    // The window shows why under the list.
    EXPECT_EQ(batchRow(maiden).Rejections, "The Production Group was Changed on 05/06/2024, after the PD Date: the "
                                           "Ewe cannot move to the Pregnant Theave Group");
    EXPECT_EQ(batchRow(ewe).Rejections, "");
    EXPECT_EQ(stored(kMaiden).PREGSTATUS, 0);
    EXPECT_EQ(batchRow(ewe).POSTED, 1);
    EXPECT_EQ(stored(kEwe).PRODNUMB, 9u);  // she has lambed: her group stays
}

TEST_F(PDPostingTest, WithoutAPregnantGroupAMaidenLeavesHersWithoutHistory)
{
    addProductionGroup(9, "OLD");
    // The flock names no pregnant group in this test. The maiden still leaves group 9: her group
    // becomes 0 and its date empty, and no history record is written.
    animal(kMaiden, [](dict::ADAMD::Record& r) {
        r.PRODNUMB = 9;
        r.PGDATE = day(2024, 1, 1);
    });
    // Her heat has no mating date: the expected lambing counts from her
    // lactation's latest mating.
    addRow(2, day(2024, 4, 1), Time::fromHms(8, 0), kMaiden, 0);
    store(2);
    // The count starts at this row's heat date, 29 February, not at its mating date of 1 March:
    // 147 days on is 25 July 2024. The later heat of 1 April is passed over because it has no
    // mating date.
    addRow(3, day(2024, 2, 29), Time::fromHms(8, 0), kMaiden, 0).MATDATE = day(2024, 3, 1);
    store(3);
    const std::int64_t row = rowFor(kMaiden, 2, Pregnant);
    EXPECT_EQ(post().posted, 1u);
    const auto ewe = stored(kMaiden);
    EXPECT_EQ(ewe.PRODNUMB, 0u);
    EXPECT_EQ(ewe.PGDATE, Date());
    EXPECT_EQ(ewe.EXPCALFDATE, day(2024, 2, 29).addDays(147));
    EXPECT_EQ(batchRow(row).PRODGROUP, "");
    EXPECT_EQ(count<dict::ADATA01E>(), 0);
}

TEST_F(PDPostingTest, AnInseminationsConceptionCountsOnTheSiresStock)
{
    struct Case {
        const char* impregnation;
        int ai, et;
    };
    for (const Case c : {Case{"003", 1, 0}, Case{"006", 1, 0}, Case{"001", 0, 0}}) {
        SCOPED_TRACE(c.impregnation);
        // Emptying the stock headers and the work rows lets each case count from zero and post
        // exactly one row.
        ASSERT_EQ(ctx().access<dict::ADCSS01A>()->removeAll(), 0);
        ASSERT_EQ(ctx().access<dict::WRKTAB02>()->removeAll(), 0);
        addStock(kRam, Decimal::fromUnits(1000, 2), {});
        // The last character's code keeps the mating numbers apart, 63, 66 and 59 in ASCII,
        // because the matings of earlier cases stay in the table.
        const std::uint32_t n = 10 + static_cast<std::uint32_t>(c.ai * 2 + c.impregnation[2]);
        addRow(n, day(2024, 4, 1).addDays(static_cast<std::int32_t>(n)), Time::fromHms(8, 0), kMaiden, 0).MATDATE =
            day(2024, 4, 1);
        rows_[n].IMPREGNATION = codeNumber("IMPC", c.impregnation);
        rows_[n].SIRENUMB = kRam;
        store(n);
        rowFor(kMaiden, n, Pregnant);
        // The case before has left a PD on this maiden, and a new one must be dated after it, so
        // the dates run 3, 4 and 5 June.
        p_.pdDate = p_.pdDate.addDays(1);  // a later diagnosis each time
        EXPECT_EQ(post().posted, 1u);
        EXPECT_EQ(header(kRam).POSCONAI, c.ai);
        EXPECT_EQ(header(kRam).POSCONET, c.et);
    }
}

TEST_F(PDPostingTest, TheBreedingGroupListWritesTheRegisterAndRecountsTheGroup)
{
    nominate(kEwe, 1);
    // "B" makes this a breeding group batch, the kind whose posting goes on to the register; the
    // fixture's "A" is replaced together with the list of groups.
    p_.gathering = "B";
    p_.groups = {{7}};
    const std::int64_t row = rowFor(kEwe, 1, Pregnant);
    {
        auto w = ctx().access<dict::WRKTAB02>();
        ASSERT_EQ(w->fetchRowid(row), 0);
        // rowFor leaves the sub-group empty, so the row is given sub-group 70 by hand before the
        // posting looks for the ewe's register entry.
        w.rec().SUBGRPNUM = 70;
        ASSERT_EQ(w->update(), 0);
    }
    EXPECT_EQ(post().posted, 1u);
    EXPECT_EQ(groupCount(kEwe), (std::pair<std::uint16_t, std::uint8_t>{1, 1}));
}

// More rows than one read-ahead of the walk: the unmarked rows and those
// posted before are left as they are, every other row posted once.
TEST_F(PDPostingTest, ALongListPostsEachMarkedPendingRowOnceAndLeavesTheRest)
{
    std::vector<std::pair<std::uint32_t, std::int64_t>> rows;   // ewe, row
    for (std::uint32_t n = 0; n < 30; ++n) {
        const std::uint32_t ewe = 100 + n;
        addEwe(ewe, "E" + std::to_string(ewe), day(2021, 1, 1), day(2023, 9, 1), 1);
        addRow(ewe, day(2024, 4, 20), Time::fromHms(8, 0), ewe, 1).MATDATE = day(2024, 4, 21);
        store(ewe);
        // Of the 30 rows 10 are unmarked and 6 posted before, two of them both (9 and 24), which
        // leaves 16 to post.
        const std::uint8_t mark = n % 3 == 0 ? Unmarked : Pregnant;
        rows.emplace_back(ewe, rowFor(ewe, ewe, mark));
        // Only the work row is set to posted; the ewe and her mating stay untouched, so a second
        // posting of her would be seen in PREGSTATUS and PDRESULT1.
        if (n % 5 == 4) {
            auto w = ctx().access<dict::WRKTAB02>();
            ASSERT_EQ(w->fetchRowid(rows.back().second), 0);
            w.rec().POSTED = 1;
            ASSERT_EQ(w->update(), 0);
        }
    }
    std::uint32_t pending = 0;
    for (std::uint32_t n = 0; n < 30; ++n) pending += n % 3 != 0 && n % 5 != 4;
    const PDPosting out = post();
    EXPECT_EQ(out.posted, pending);
    EXPECT_EQ(out.rejected, 0u);
    for (std::uint32_t n = 0; n < 30; ++n) {
        SCOPED_TRACE(n);
        const bool posts = n % 3 != 0 && n % 5 != 4;
        EXPECT_EQ(batchRow(rows[n].second).POSTED, n % 5 == 4 || posts ? 1 : 0);
        // POSTED is 1 for old and new postings alike. The row's PDDATE tells them apart, as it
        // stays empty on those the pass left alone.
        EXPECT_EQ(batchRow(rows[n].second).PDDATE, posts ? p_.pdDate : Date());
        EXPECT_EQ(stored(rows[n].first).PREGSTATUS, posts ? 1 : 0);
        EXPECT_EQ(this->row(rows[n].first)->PDRESULT1, posts ? 1 : 0);
    }
}

TEST_F(PDPostingTest, ALaterPDRejectsTheRowAndTheNextVisitIsStillScheduled)
{
    rows_[1].PDDATE = day(2024, 6, 2);
    rows_[1].PDRESULT = 0;
    // The fixture has already stored mating 1, so the PD is put on the stored record by fetching
    // and updating it.
    auto m = ctx().access<dict::ADREP02A>();
    m->clear();
    m.rec().OESNUMB = 1;
    ASSERT_EQ(m->fetch(dict::ADOES::OESNUMBK), 0);
    // The same day as the batch's own PD date: an equal date is refused too, since the new one
    // must be later.
    m.rec().PDDATE = day(2024, 6, 2);
    ASSERT_EQ(m->update(), 0);
    // A visit the day before the PD date, near enough to be recorded as made had a row been
    // posted.
    addVisit(day(2024, 6, 1));
    const std::int64_t row = rowFor(kEwe, 1, Pregnant);

    const PDPosting out = post();
    EXPECT_EQ(out.rejected, 1u);
    EXPECT_EQ(batchRow(row).POSTED, 2);
    EXPECT_EQ(batchRow(row).Rejections, "A PD of 02/06/2024 is Recorded for this Lactation: the PD Date must be after it");
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 0);
    // The visit was not recorded as made, the next one is scheduled.
    EXPECT_EQ(visits(), (std::vector<std::pair<Date, Date>>{{day(2024, 6, 1), Date()}, {day(2024, 7, 1), Date()}}));
    EXPECT_EQ(lastText(), "There is 1 PD Records with Faults in them!\r\rConsequently, these PD Results were NOT Posted!");
    // Not tried again.
    EXPECT_EQ(post().rejected, 0u);
}

TEST_F(PDPostingTest, AnEweDeletedMeanwhileIsRefusedAndTheOthersPosted)
{
    const std::int64_t ewe = rowFor(kEwe, 1, Pregnant);
    // Mating 2 is not stored in this test, yet the reason given is the deleted ewe.
    const std::int64_t maiden = rowFor(kMaiden, 2, Pregnant);
    deleteAnimalMeanwhile(kMaiden);
    const PDPosting out = post();
    EXPECT_EQ(out.posted, 1u);
    EXPECT_EQ(out.rejected, 1u);
    EXPECT_EQ(batchRow(ewe).POSTED, 1);
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 1);
    EXPECT_EQ(batchRow(maiden).POSTED, 2);
    EXPECT_EQ(batchRow(maiden).Rejections, std::string(RecordDeletedText));
    EXPECT_EQ(lastText(), "There is 1 PD Records with Faults in them!\r\rConsequently, these PD Results were NOT Posted!");
}

TEST_F(PDPostingTest, AnOpenEwesResorbedHeatIsRecodedAndHerExaminationAndTreatmentsWritten)
{
    // This heat comes 30 days after that of 20 April, which is the interval set below. The posting
    // turns its code from 003 to 004.
    addRow(3, day(2024, 5, 20)).OESCODE = codeNumber("OESC", "003");
    rows_[3].OESINTER = 30;
    store(3);
    params([](dict::HDHBT::Record& r) { r.RESGESTATION = 40; });
    addItem(60, "OXY", Decimal::fromInt(10));
    addUserCode(301, "UTS", "001");
    const std::int64_t row = addBatchRow([&](dict::WRK2::Record& r) {
        r.INTNUMB = r.ANIMNUMB = kEwe;
        r.IDENNUMB = "EWE-10";
        r.OESNUMB = 3;
        r.ATTCODE = "2PD";
        r.SELECTED = NotPregnant;
        r.EXAMTYPE = "R";
        r.HEATSPOT = "Y";
        r.PPRESULT = "2";
        // The option, not the days: it selects PPRDAYS2, so 21 reaches both DAYSPPR and the
        // examination's own PPRDAYS, a field of the same name that does hold days.
        r.PPRDAYS = 2;
        r.PPRDAYS2 = 21;
        r.UTERUSSTS = 301;
        r.Remarks = " cystic ";
    });
    // Two lines give two treatment records under one activity record, and each dose is taken from
    // stock: 10 less 3 leaves 7, 5 less 1 leaves 4.
    addLine(kEwe, 60, "OXY", Decimal::fromInt(3));
    addLine(kEwe, 61, "PEN", Decimal::fromInt(1));
    addItem(61, "PEN", Decimal::fromInt(5));

    EXPECT_EQ(post().posted, 1u);
    const auto m = *this->row(3);
    EXPECT_EQ(m.OESCODE, codeNumber("OESC", "004"));
    EXPECT_EQ(m.PDDATE2, p_.pdDate);
    EXPECT_EQ(batchRow(row).SEQNUMB, 2);
    EXPECT_EQ(batchRow(row).DAYSPPR, 21);

    auto ova = ctx().access<dict::ADMED01D>();
    ova->setOrder(dict::ADOVA::OVANUMBK);
    ASSERT_EQ(ova->next(), 0);
    EXPECT_EQ(ova.rec().OVANUMB, 1u);
    EXPECT_EQ(ova.rec().RECHECK, 1);
    EXPECT_EQ(ova.rec().PPRDAYS, 21);
    EXPECT_EQ(ova.rec().HEATSPOT, 1);
    EXPECT_EQ(ova.rec().UTERUSSTS, 301);
    EXPECT_EQ(ova.rec().Remarks, "cystic");
    EXPECT_EQ(count<dict::ADMED01A>(), 1);
    EXPECT_EQ(count<dict::ADMED01B>(), 2);
    EXPECT_EQ(stock(60), Decimal::fromInt(7));
    EXPECT_EQ(stock(61), Decimal::fromInt(4));
    // Every visit within a week is recorded as made.
    EXPECT_EQ(visits(), (std::vector<std::pair<Date, Date>>{{day(2024, 7, 1), Date()}}));
}

// A dispensary item of an open ewe's lines another station deleted since
// the lines were made refuses her row: no activity, examination or
// treatment naming the item that is gone, and no debit of her other item.
TEST_F(PDPostingTest, AnItemDeletedMeanwhileRefusesTheEweWhoseLinesTakeIt)
{
    const std::int64_t row = rowFor(kEwe, 1, NotPregnant);
    addItem(60, "OXY", Decimal::fromInt(10));
    addItem(61, "PEN", Decimal::fromInt(5));
    addLine(kEwe, 60, "OXY", Decimal::fromInt(3));
    addLine(kEwe, 61, "PEN", Decimal::fromInt(1));
    // Deleted after the lines were made, so the line still names PEN. The stock of 60 must stay at
    // 10 although its own item exists: the row is refused as a whole.
    deleteItemMeanwhile(61);
    EXPECT_EQ(post().posted, 0u);
    EXPECT_EQ(batchRow(row).POSTED, 2);
    EXPECT_EQ(batchRow(row).Rejections, "The Dispensary Item (PEN) has been deleted by another user");
    EXPECT_EQ(count<dict::ADMED01A>(), 0);
    EXPECT_EQ(count<dict::ADMED01B>(), 0);
    EXPECT_EQ(stock(60), Decimal::fromInt(10));
}

TEST_F(PDPostingTest, ARecheckLeavesThePDSlotsEmpty)
{
    // A recheck dates the mating and sets RECHECK but is no diagnosis, so slot 1 stays empty and
    // SEQNUMB 0. Treatment lines are posted for an open ewe alone.
    const std::int64_t row = rowFor(kEwe, 1, Recheck);
    addLine(kEwe, 60, "OXY", Decimal::fromInt(3));  // left behind, not posted
    EXPECT_EQ(post().posted, 1u);
    const auto m = *this->row(1);
    EXPECT_EQ(m.RECHECK, 1);
    EXPECT_EQ(m.PDDATE, p_.pdDate);
    EXPECT_EQ(m.PDDATE1, Date());
    EXPECT_EQ(batchRow(row).SEQNUMB, 0);
    EXPECT_EQ(count<dict::ADMED01B>(), 0);
}

TEST_F(PDPostingTest, APostingWithoutItsNextVisitDateIsRefused)
{
    rowFor(kEwe, 1, Pregnant);
    p_.nextVetDate = Date();
    // The two paths differ: the window's own posting gets the missing field back without a
    // message, while the silent one is also told in a message.
    EXPECT_EQ(post(false).missing, PDField::NextVetDate);
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_EQ(post(true).missing, PDField::NextVetDate);
    EXPECT_EQ(lastText(), "There is Compulsory Fields that were not Completed!\r\r     Consequently, the PD Results was "
                          "NOT Posted!");
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 0);
    // The refusal comes before the vet visits are handled, so no visit is scheduled either.
    EXPECT_TRUE(visits().empty());
}

TEST_F(PDPostingTest, NothingMarkedIsToldUnlessSilent)
{
    rowFor(kEwe, 1, Unmarked);
    // Here silence does suppress the message, unlike the missing field above; in both cases ran is
    // false.
    EXPECT_FALSE(post(true).ran);
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_FALSE(post(false).ran);
    EXPECT_EQ(lastText(), "You did not select any Animals");
}

// Rows that cannot be counted are no rows unmarked, and treatment lines that
// cannot be counted are no lines: the posting ends with the read's failure,
// on the reminder's path as on the window's own, never "You did not select
// any Animals", nothing said, or the treatment time passed unchecked.
TEST_F(PDPostingTest, WorkRowsThatCannotBeCountedEndThePostingWithTheRead)
{
    rowFor(kEwe, 1, Pregnant);
    const std::pair<const char*, const TableDecl*> cases[] = {{"the marked rows", &dict::WRK02TAB::decl()},
                                                              {"the treatment lines", &dict::WRKTAB08::decl()}};
    for (const auto& [what, table] : cases) {
        SCOPED_TRACE(what);
        // An empty treatment time matters only if there are treatment lines, so the posting has to
        // count them and meets the refused read.
        p_.treatTime = Time();
        for (const bool silent : {true, false}) {
            port_.clear();
            RefusedRead refused(ctx(), *table);
            // Makes sure the read really is refused; otherwise the expected halt would prove
            // nothing about the count.
            ASSERT_TRUE(refused.made());
            EXPECT_THROW(post(silent), ProcedureHalted);
            EXPECT_EQ(lastLogged().TABLE, table->main().label);
            EXPECT_EQ(lastLogged().MESSAGE, "Unable to Read Work Table record");
            for (const auto& m : port_.messages()) EXPECT_NE(m.text, "You did not select any Animals");
        }
    }
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 0);
}

TEST_F(PDPostingTest, TheNextVisitTakesThePlaceOfTheNearestWithinAWeek)
{
    struct Case {
        int scheduled;  // days from the next visit date
        std::vector<int> after;
    };
    // Three days before is replaced and the same day is not doubled, while a visit eight days off
    // on either side stays beside the new one.
    for (const Case& c : {Case{-3, {0}}, Case{0, {0}}, Case{8, {0, 8}}, Case{-8, {-8, 0}}}) {
        SCOPED_TRACE(c.scheduled);
        ASSERT_EQ(ctx().access<dict::GUSER11A>()->removeAll(), 0);
        addVisit(p_.nextVetDate.addDays(c.scheduled));
        {
            WriteScope scope(ctx());
            // 1 January lies months from the visits used here, so none is recorded as made and the
            // result shows the scheduling alone.
            keepVetVisits(ctx(), day(2024, 1, 1), true, p_.nextVetDate, {PDProcedure, 91, 92, 93});
            ASSERT_EQ(scope.commit(), 0);
        }
        std::vector<int> after;
        for (const auto& [scheduled, actual] : visits()) after.push_back(scheduled - p_.nextVetDate);
        EXPECT_EQ(after, c.after);
    }
}

// The treatment insert fails for the maiden's row, but the other ewe's pregnancy, the activity
// record and the visits are gone as well, because one write scope holds the whole pass.
TEST_F(PDPostingTest, AFailedWriteLeavesNoEweChanged)
{
    rowFor(kEwe, 1, Pregnant);
    addRow(2, day(2024, 4, 1), Time::fromHms(8, 0), kMaiden, 0).MATDATE = day(2024, 4, 1);
    store(2);
    rowFor(kMaiden, 2, NotPregnant);
    addItem(60, "OXY", Decimal::fromInt(10));
    addLine(kMaiden, 60, "OXY", Decimal::fromInt(3));
    refuseInsertsInto("ADMED01B");
    EXPECT_THROW(post(), ProcedureHalted);
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 0);
    EXPECT_EQ(this->row(1)->PDDATE, Date());
    EXPECT_EQ(count<dict::ADMED01A>(), 0);
    EXPECT_TRUE(visits().empty());
    EXPECT_EQ(lastLogged().MESSAGE, "Unable to Add Animal Treatment record");
}

TEST_F(PDPostingTest, AFailedReadOfTheLastTreatmentNumberGoesToTheErrorHandler)
{
    rowFor(kEwe, 1, NotPregnant);
    addItem(60, "OXY", Decimal::fromInt(10));
    addLine(kEwe, 60, "OXY", Decimal::fromInt(3));
    // With the table gone the last treatment number cannot be read. That must halt the posting
    // instead of passing for an empty table, which would start the numbering anew.
    ASSERT_EQ(db().exec(test::onStore(ctx(), "DROP TABLE ADMED01B")), 0);
    EXPECT_THROW(post(), ProcedureHalted);
    const auto logged = lastLogged();
    EXPECT_EQ(logged.MESSAGE, "Unable to Read Last Treatment Record");
    EXPECT_EQ(logged.MODULE, "BatchUpdatePDResults");
    EXPECT_EQ(count<dict::ADMED01A>(), 0);
}

TEST_F(PDPostingTest, ARecheckPeriodLongerThanAByteRefusesTheRowUncut)
{
    const std::int64_t row = addBatchRow([&](dict::WRK2::Record& r) {
        r.INTNUMB = r.ANIMNUMB = kEwe;
        r.IDENNUMB = "EWE-10";
        r.OESNUMB = 1;
        r.ATTCODE = "1PD";
        r.SELECTED = NotPregnant;
        r.EXAMTYPE = "R";
        r.PPRESULT = "1";
        r.PPRDAYS = 1;
        // Option 1 selects these 300 days. Cut to a byte they would be recorded as 44, so the row
        // is refused before an examination or a PD date is written.
        r.PPRDAYS1 = 300;
    });
    EXPECT_EQ(post().rejected, 1u);
    EXPECT_EQ(batchRow(row).POSTED, 2);
    const std::string reason = batchRow(row).Rejections;
    EXPECT_EQ(reason.rfind("The Recheck Period of ", 0), 0u) << reason;
    EXPECT_NE(reason.find("longer than the 255 Days that can be Recorded"), std::string::npos) << reason;
    EXPECT_EQ(count<dict::ADMED01D>(), 0);
    EXPECT_EQ(this->row(1)->PDDATE, Date());
}

}  // namespace
}  // namespace vlk::test
