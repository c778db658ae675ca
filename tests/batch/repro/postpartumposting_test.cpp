// The post-partum batch's posting on a real data set.
#include "batch/repro/postpartumposting.h"

#include <map>

#include "batch/examinationbatchfixture.h"
#include "batch/passrunners.h"
#include "runtime/procedurehalted.h"
#include "support/storesql.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;

class PostPartumPostingTest : public ExaminationBatchTest {
protected:
    // The base fixture is set up first because the particulars are opened from its data. All the
    // fields are then filled in, so that a test reaches the posting itself and is not stopped by a
    // missing field; the last test empties one to show that stop.
    void SetUp() override
    {
        ExaminationBatchTest::SetUp();
        p_ = openPostPartumParticulars(ctx(), day(2024, 6, 1));
        addActivity(50, "PPE", "PPE1");
        p_.activity = 50;
        p_.fupType = "N";
        p_.examiner = kVet;
        p_.treater = kVet;
        p_.examDate = p_.treatDate = day(2024, 2, 20);
        p_.treatTime = Time::fromHms(9, 0);
        p_.nextVetDate = day(2024, 3, 20);
        addEwe(12, "EWE-12", day(2021, 1, 1), day(2024, 1, 5), 1);
    }
    // Makes a marked row that is ready to post. Only a result of 2 picks a recheck period, the 21
    // days in PPRDAYS2; every other result leaves the choice at 0. Passing a space for exam gives
    // a row the pass must refuse.
    std::int64_t rowFor(std::uint32_t ewe, const char* result, const char* exam = "S")
    {
        return addBatchRow([&](dict::WRK2::Record& r) {
            r.INTNUMB = r.ANIMNUMB = ewe;
            r.IDENNUMB = ewe == kEwe ? "EWE-10" : "EWE-12";
            r.SELECTED = 1;
            r.PPRESULT = result;
            r.PPRDAYS = std::string(result) == "2" ? 2 : 0;
            r.PPRDAYS2 = 21;
            r.EXAMTYPE = exam;
            r.UTERUSSTS = 7;
        });
    }
    // Reads the stored examinations in the order of their numbers, so the first element is the one
    // with the lowest number.
    std::vector<dict::ADPPE::Record> examinations()
    {
        std::vector<dict::ADPPE::Record> out;
        auto e = ctx().access<dict::ADMED01F>();
        e->setOrder(dict::ADPPE::PPENUMBK);
        while (e->next() == 0) out.push_back(e.rec());
        return out;
    }
    PostPartumParticulars p_;
};

TEST_F(PostPartumPostingTest, EachResultIsStoredWithItsRecheckDaysAndTreatments)
{
    const std::int64_t recheck = rowFor(kEwe, "2");
    const std::int64_t clean = rowFor(12, "C");
    addItem(60, "OXY", Decimal::fromInt(10));
    // Only one of the two ewes has a line, so two activities but a single treatment are expected,
    // and the stock falls from 10 to 7.
    addLine(kEwe, 60, "OXY", Decimal::fromInt(3));

    const PostPartumPosting out = PostPPEResults(ctx(), users(), p_, true, "TESTER");
    EXPECT_EQ(out.posted, 2u);
    const auto exams = examinations();
    ASSERT_EQ(exams.size(), 2u);
    EXPECT_EQ(exams[0].RECHECK, 1);
    // The 21 days come from the row's second period and are written both to the examination and
    // back to the row's DAYSPPR. The clean ewe gets 0, although her row holds the same 21.
    EXPECT_EQ(exams[0].PPRDAYS, 21);
    EXPECT_EQ(exams[0].EXAMTYPE, "S");
    EXPECT_EQ(exams[1].RECHECK, 0);
    EXPECT_EQ(exams[1].PPRDAYS, 0);
    EXPECT_EQ(batchRow(recheck).DAYSPPR, 21);
    EXPECT_EQ(batchRow(clean).POSTED, 1);
    // Posting takes the mark off as well as setting POSTED. This is what makes a second call find
    // nothing to do and return with ran false.
    EXPECT_EQ(batchRow(clean).SELECTED, 0);
    EXPECT_EQ(count<dict::ADMED01A>(), 2);
    EXPECT_EQ(count<dict::ADMED01B>(), 1);
    EXPECT_EQ(stock(60), Decimal::fromInt(7));
    EXPECT_FALSE(p_.unposted);
    // Posting again passes over the posted rows.
    EXPECT_FALSE(PostPPEResults(ctx(), users(), p_, true, "TESTER").ran);
    EXPECT_EQ(count<dict::ADMED01A>(), 2);
}

// The pass runs through the window's runner once the fields and the
// question were answered: a step that throws part way (the user's cancel of
// the pass on a worker) leaves nothing of it: no activity, examination,
// treatment or stock change, every row marked and unposted, and the batch's
// flags as they were; a whole pass takes its step once a row walked.
TEST_F(PostPartumPostingTest, AStepThatThrowsLeavesNothingOfThePass)
{
    const std::int64_t recheck = rowFor(kEwe, "2");
    const std::int64_t clean = rowFor(12, "C");
    addItem(60, "OXY", Decimal::fromInt(10));
    addLine(kEwe, 60, "OXY", Decimal::fromInt(3));
    // The two flags start with the values opposite to those a whole pass leaves, so a change made
    // too early would show.
    p_.unposted = true;
    p_.analysisDue = false;
    StepCountingRunner run{ctx(), 2};
    // The throw at the second step does not reach the caller; it comes back as ran being false.
    EXPECT_FALSE(PostPPEResults(ctx(), users(), p_, true, "TESTER", run.runner()).ran);
    EXPECT_EQ(run.steps, 2);
    EXPECT_EQ(count<dict::ADMED01A>(), 0);
    EXPECT_EQ(count<dict::ADMED01B>(), 0);
    EXPECT_TRUE(examinations().empty());
    // The stock is back at its full 10, so the dose is undone together with the records.
    EXPECT_EQ(stock(60), Decimal::fromInt(10));
    for (const std::int64_t row : {recheck, clean}) {
        EXPECT_EQ(batchRow(row).POSTED, 0);
        EXPECT_EQ(batchRow(row).SELECTED, 1);
    }
    EXPECT_TRUE(p_.unposted);
    EXPECT_FALSE(p_.analysisDue);

    // With no stop set, the same rows and the same runner now go through. The step count is 2
    // again, not 4, so it covers this run alone, and nothing from the stopped run gets in the way.
    run.stopAt = 0;
    const PostPartumPosting posted = PostPPEResults(ctx(), users(), p_, true, "TESTER", run.runner());
    EXPECT_EQ(posted.posted, 2u);
    EXPECT_EQ(run.steps, 2);
    EXPECT_EQ(stock(60), Decimal::fromInt(7));
    EXPECT_FALSE(p_.unposted);
    // The analysis becomes due only after a pass that went through.
    EXPECT_TRUE(p_.analysisDue);
}

// The pass numbers its records on from the highest already stored, each
// examination and treatment under its own ewe's activity.
TEST_F(PostPartumPostingTest, ThePassNumbersItsRecordsOnFromTheHighestStored)
{
    {
        // A stored activity numbered 7, belonging to a third ewe, sets the starting point: the
        // pass must go on with 8 and 9. The block ends the accessor's life before the posting
        // starts.
        auto a = ctx().access<dict::ADMED01A>();
        a->clear();
        a.rec().AILNUMB = 7;
        a.rec().ANIMNUMB = kMaiden;
        ASSERT_EQ(a->insert(), 0);
    }
    rowFor(kEwe, "C");
    rowFor(12, "C");
    addItem(60, "OXY", Decimal::fromInt(10));
    addLine(kEwe, 60, "OXY", Decimal::fromInt(1));
    addLine(12, 60, "OXY", Decimal::fromInt(1));
    ASSERT_EQ(PostPPEResults(ctx(), users(), p_, true, "TESTER").posted, 2u);
    std::map<std::uint32_t, std::uint32_t> ewes;   // activity: ewe
    auto a = ctx().access<dict::ADMED01A>();
    a->setOrder(dict::ADMED::AILNUMBK);
    while (a->next() == 0) ewes[a.rec().AILNUMB] = a.rec().ANIMNUMB;
    EXPECT_EQ(ewes, (std::map<std::uint32_t, std::uint32_t>{{7, kMaiden}, {8, kEwe}, {9, 12}}));
    const auto exams = examinations();
    ASSERT_EQ(exams.size(), 2u);
    // Examination numbers follow on from each other without a gap, one for each row posted.
    EXPECT_EQ(exams[0].PPENUMB + 1, exams[1].PPENUMB);
    for (const auto& e : exams) EXPECT_TRUE(e.AILNUMB == 8 || e.AILNUMB == 9);
    EXPECT_NE(exams[0].AILNUMB, exams[1].AILNUMB);
    std::vector<std::uint32_t> treated;
    auto t = ctx().access<dict::ADMED01B>();
    t->setOrder(dict::ADMTS::TRTNUMBK);
    while (t->next() == 0) treated.push_back(t.rec().AILNUMB);
    // Read in treatment number order, the activities are 8 and then 9, so each ewe's treatment
    // hangs on her own activity and not on the last one made.
    EXPECT_EQ(treated, (std::vector<std::uint32_t>{8, 9}));
}

TEST_F(PostPartumPostingTest, ARowWithoutItsExaminationTypeIsRefusedAndStaysMarked)
{
    // The space leaves the examination type blank, which refuses this row while the next one is
    // still posted.
    const std::int64_t refused = rowFor(kEwe, "C", " ");
    rowFor(12, "R");
    addVisit(day(2024, 2, 18));
    p_.unposted = true;

    const PostPartumPosting out = PostPPEResults(ctx(), users(), p_, true, "TESTER");
    EXPECT_EQ(out.posted, 1u);
    EXPECT_EQ(out.rejected, 1u);
    const auto row = batchRow(refused);
    // POSTED is 2 for a refused row, against 1 for a posted one and 0 for one not yet tried. The
    // mark and the reason stay on the row.
    EXPECT_EQ(row.POSTED, 2);
    EXPECT_EQ(row.SELECTED, 1);
    EXPECT_EQ(row.Rejections, "The Post Partum Examination Type was not Supplied");
    // The visit of 18 February was there before; the one of 20 March is the particulars' next
    // visit date, added by the pass.
    EXPECT_EQ(visits(), (std::vector<std::pair<Date, Date>>{{day(2024, 2, 18), Date()}, {day(2024, 3, 20), Date()}}));
    // One refused row is enough to keep the batch flagged as unposted, even though the other went
    // through.
    EXPECT_TRUE(p_.unposted);
    EXPECT_EQ(lastText(), "There is 1 Post Partum Records with Faults in them!\r\rConsequently, these Post Partum "
                          "Results were NOT Posted!");
}

TEST_F(PostPartumPostingTest, AnEweDeletedMeanwhileIsRefusedAndTheOthersPosted)
{
    const std::int64_t kept = rowFor(kEwe, "C");
    const std::int64_t gone = rowFor(12, "C");
    // The row already exists when the animal is deleted, so the pass has to look her up again and
    // cannot rely on the row.
    deleteAnimalMeanwhile(12);
    const PostPartumPosting out = PostPPEResults(ctx(), users(), p_, true, "TESTER");
    EXPECT_EQ(out.posted, 1u);
    EXPECT_EQ(out.rejected, 1u);
    EXPECT_EQ(batchRow(kept).POSTED, 1);
    EXPECT_EQ(examinations().size(), 1u);
    EXPECT_EQ(batchRow(gone).POSTED, 2);
    EXPECT_EQ(batchRow(gone).Rejections, std::string(RecordDeletedText));
}

// A dispensary item of a ewe's lines another station deleted since the
// lines were made refuses her row alone: nothing of hers is written, no
// treatment names the item that is gone, and the other ewe is posted.
TEST_F(PostPartumPostingTest, AnItemDeletedMeanwhileRefusesTheEweWhoseLinesTakeIt)
{
    const std::int64_t refused = rowFor(kEwe, "C");
    const std::int64_t posted = rowFor(12, "C");
    addItem(60, "OXY", Decimal::fromInt(10));
    addItem(61, "PEN", Decimal::fromInt(5));
    addLine(kEwe, 60, "OXY", Decimal::fromInt(3));
    // The missing item is on the ewe's second line, after one that could be posted. Her first dose
    // must not be taken either: the stock of item 60 ends at 10 - 2 = 8, not at 5.
    addLine(kEwe, 61, "PEN", Decimal::fromInt(1));
    addLine(12, 60, "OXY", Decimal::fromInt(2));
    deleteItemMeanwhile(61);
    const PostPartumPosting out = PostPPEResults(ctx(), users(), p_, true, "TESTER");
    EXPECT_EQ(out.posted, 1u);
    EXPECT_EQ(out.rejected, 1u);
    EXPECT_EQ(batchRow(refused).POSTED, 2);
    EXPECT_EQ(batchRow(refused).Rejections, "The Dispensary Item (PEN) has been deleted by another user");
    EXPECT_EQ(batchRow(posted).POSTED, 1);
    EXPECT_EQ(count<dict::ADMED01A>(), 1);
    EXPECT_EQ(count<dict::ADMED01B>(), 1);
    EXPECT_EQ(stock(60), Decimal::fromInt(8));
}

// A dose its item's stock can no longer give (it holds down to -999,999.9)
// refuses that ewe's row with the reason, the doses posted before it
// counted, where the stock's write ended the program.
TEST_F(PostPartumPostingTest, ADoseTheStockCannotGiveRefusesItsEwe)
{
    const std::int64_t posted = rowFor(kEwe, "C");
    const std::int64_t refused = rowFor(12, "C");
    // The stock starts at -999,996.0. The first dose of 3 brings it to -999,999.0, which still
    // fits; the second would make it -1,000,002.0, below the limit. The limit is therefore judged
    // against the stock as the earlier row left it.
    addItem(62, "POUR", Decimal::fromUnits(-9999960, 1));
    addLine(kEwe, 62, "POUR", Decimal::fromInt(3));
    addLine(12, 62, "POUR", Decimal::fromInt(3));
    const PostPartumPosting out = PostPPEResults(ctx(), users(), p_, true, "TESTER");
    EXPECT_EQ(out.posted, 1u);
    EXPECT_EQ(out.rejected, 1u);
    EXPECT_EQ(batchRow(posted).POSTED, 1);
    EXPECT_EQ(batchRow(refused).POSTED, 2);
    EXPECT_EQ(batchRow(refused).Rejections,
              "The Stock Units of the Dispensary Item (POUR) cannot give this Dosage:\rthey would be less than "
              "-999,999.9 Units.");
    EXPECT_EQ(count<dict::ADMED01B>(), 1);
    EXPECT_EQ(stock(62), Decimal::fromUnits(-9999990, 1));
}

// More rows than one read-ahead of the walk, refused and posted by turns:
// each is walked once, a posted row leaves the marks, a refused one keeps
// its mark.
TEST_F(PostPartumPostingTest, EveryMarkedRowOfALongListIsPostedOrRefusedOnce)
{
    std::vector<std::int64_t> rows;
    // Odd rows belong to ewe 12, and every fourth row, starting with the second, has no
    // examination type: 1, 5, 9 and so on to 37, ten in all. Ewe 12 also has rows that are posted,
    // so a refusal holds for the row and not for the animal.
    for (int n = 0; n < 40; ++n) rows.push_back(rowFor(n % 2 ? 12 : kEwe, "C", n % 4 == 1 ? " " : "S"));
    const PostPartumPosting out = PostPPEResults(ctx(), users(), p_, true, "TESTER");
    EXPECT_EQ(out.posted, 30u);
    EXPECT_EQ(out.rejected, 10u);
    for (std::size_t n = 0; n < rows.size(); ++n) {
        SCOPED_TRACE(n);
        const auto row = batchRow(rows[n]);
        EXPECT_EQ(row.POSTED, n % 4 == 1 ? 2 : 1);
        EXPECT_EQ(row.SELECTED, n % 4 == 1 ? 1 : 0);
    }
    // A row walked twice would show here as an extra examination or activity beyond the 30.
    EXPECT_EQ(examinations().size(), 30u);
    EXPECT_EQ(ctx().access<dict::ADMED01A>()->recordCount(), 30);
}

TEST_F(PostPartumPostingTest, ARecheckPeriodLongerThanAByteIsRefusedUncut)
{
    // The row is built by hand because rowFor never chooses the third period. Cut to a byte, 400
    // would become 144, a believable but wrong number of days, so the row is refused instead.
    const std::int64_t row = addBatchRow([&](dict::WRK2::Record& r) {
        r.INTNUMB = r.ANIMNUMB = kEwe;
        r.SELECTED = 1;
        r.PPRESULT = "3";
        r.PPRDAYS = 3;
        r.PPRDAYS3 = 400;
        r.EXAMTYPE = "S";
    });
    EXPECT_EQ(PostPPEResults(ctx(), users(), p_, true, "TESTER").rejected, 1u);
    EXPECT_EQ(batchRow(row).Rejections,
              "The Recheck Period of 400 Days is longer than the 255 Days that can be Recorded");
    EXPECT_TRUE(examinations().empty());
}

TEST_F(PostPartumPostingTest, AFailedReadOfTheLastTreatmentNumberGoesToTheErrorHandler)
{
    rowFor(kEwe, "C");
    addItem(60, "OXY", Decimal::fromInt(10));
    addLine(kEwe, 60, "OXY", Decimal::fromInt(3));
    // Dropping the treatment table makes the read of its last number fail. Unlike a faulty row,
    // which is refused and counted, this ends the whole pass with an exception and a log entry,
    // and no examination is left behind.
    ASSERT_EQ(db().exec(test::onStore(ctx(), "DROP TABLE ADMED01B")), 0);
    EXPECT_THROW(PostPPEResults(ctx(), users(), p_, true, "TESTER"), ProcedureHalted);
    EXPECT_EQ(lastLogged().MESSAGE, "Unable to Read Last Treatment Record");
    EXPECT_EQ(lastLogged().MODULE, "BatchUpdatePostPartum");
    EXPECT_TRUE(examinations().empty());
}

TEST_F(PostPartumPostingTest, NothingMarkedIsToldOnlyWhenAsked)
{
    // The flag silences only the message about nothing being marked; the message about faulty rows
    // appears in an earlier test although the flag is true there. In both calls ran is false.
    EXPECT_FALSE(PostPPEResults(ctx(), users(), p_, true, "TESTER").ran);
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_FALSE(PostPPEResults(ctx(), users(), p_, false, "TESTER").ran);
    EXPECT_EQ(lastText(), "You did not Mark any Animals either as Clean or for Recheck");
    p_.nextVetDate = Date();
    // The empty next visit date is reported even though no row is marked, so the caller learns
    // which field to go back to.
    EXPECT_EQ(PostPPEResults(ctx(), users(), p_, false, "TESTER").missing, PostPartumField::NextVetDate);
}

}  // namespace
}  // namespace vlk::test
