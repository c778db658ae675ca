/*
 * Checks the batch that recommends sires for ewes, from a single cell typed in up to the stored
 * recommendations, their printout, the error log and search and replace. A row is compiled in
 * memory from the ewe and her latest recommendation, changed through its four sire slots, written
 * to the work table and posted for the header's date. Typed cells share a record of relatives
 * already accepted and a message port whose answers must be queued before the question comes up.
 * The row's mark ties the steps together: checking a cell sets it, settling the row compares it
 * with what is saved, and posting and the closing of gaps go by it.
 */
#include "batch/records/sirerec.h"

#include <gtest/gtest.h>

#include "batch/frame/batchrows.h"
#include "batch/frame/reprobatch.h"
#include "batch/records/sirerecfilter.h"
#include "batch/records/sirerecreplace.h"
#include "batch/walkprobes.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "common/selection/worktables.h"
#include "health/healthrecords.h"
#include "reportengine/headlesshost.h"
#include "reports/registers/transactionlogs.h"
#include "reproduction/reproductionfixture.h"
#include "runtime/procedurehalted.h"
#include "support/deletedmeanwhile.h"
#include "support/refusedread.h"
#include "runtime/workerprogress.h"

namespace vlk::batch {
namespace {

using namespace vlk::dict;

// Adds three rams, a male goat and an opened header to the reproduction fixture. The helpers split
// the work as the batch does: compiled() makes a row in memory, listRow() stores it, listed()
// reads it back and saved() gives the ewe's stored recommendations.
class SireRecTest : public test::ReproductionTest {
protected:
    static constexpr std::uint32_t kRamB = 21;
    static constexpr std::uint32_t kRamC = 22;
    static constexpr std::uint32_t kRamD = 23;
    // A male of another species, so a refusal of him comes from the species check and not from the
    // one on gender.
    static constexpr std::uint32_t kGoat = 30;
    const Date today_ = Date::today();

    void SetUp() override
    {
        ReproductionTest::SetUp();
        addRam(kRamB, "RAM-21", Date::fromYmd(2019, 6, 1));
        addRam(kRamC, "RAM-22", Date::fromYmd(2019, 6, 1));
        addRam(kRamD, "RAM-23", Date::fromYmd(2019, 6, 1));
        addSheep(kGoat, 1, "BAG", "GOAT-30", "002");
        // Opened for kind N, the same kind that compiled() asks for, so rows and header belong to
        // one batch.
        header_ = openingSireRecHeader(ctx(), 'N', today_);
    }
    // The ewe's row as Compile makes it.
    WRK2::Record compiled(std::uint32_t ewe)
    {
        // The row exists in memory alone. A test has to hand it to listRow() before a pass can
        // find it.
        return sireRecRow(ctx(), stored(ewe), 'N');
    }
    // Inserts directly, without the checks of posting. That allows a date in the future, which one
    // test needs to have a row refused. One sire is enough; the other slots stay empty.
    void saveRecommendation(std::uint32_t ewe, Date on, std::uint32_t first, std::uint8_t ranking = 0,
                            char type = 'N')
    {
        auto r = ctx().access<ADREP03A>();
        r->clear();
        r.rec().ANIMNUMB = ewe;
        r.rec().RECODATE = on;
        r.rec().RECOTYPE = std::string(1, type);
        r.rec().SIRENUMB1 = first;
        r.rec().HPRRANKING = ranking;
        ASSERT_EQ(r->insert(), 0);
    }
    // Stores the row as it is at this moment; later changes to the caller's copy do not reach the
    // table.
    void listRow(const WRK2::Record& row)
    {
        auto w = ctx().access<WRKTAB02>();
        w->clear();
        w.rec() = row;
        ASSERT_EQ(w->insert(), 0);
    }
    WRK2::Record listed(std::uint32_t ewe)
    {
        auto w = ctx().access<WRK02TAB>();
        w->clear();
        w.rec().INTNUMB = ewe;
        EXPECT_EQ(w->fetch(WRK2Z::INTNUMBK), 0);
        return w.rec();
    }
    // The records come back by date, so for a ewe with two of them index 1 is the later one. A ewe
    // without any gives an empty vector.
    std::vector<ADRES::Record> saved(std::uint32_t ewe)
    {
        std::vector<ADRES::Record> rows;
        auto r = ctx().access<ADRSIRE99>();
        r->clear();
        r.rec().ANIMNUMB = ewe;
        r->setRange(ADRESZ::ANIMNUMBRECODATEK, 1);
        while (r->next() == 0) rows.push_back(r.rec());
        return rows;
    }
    // Three outcomes matter: nullopt when the entry is taken, a text when it is refused with a
    // reason, and an empty string when the user answered No and needs no further message.
    std::optional<std::string> cell(WRK2::Record& row, int slot, const char* identity)
    {
        return acceptSireCell(ctx(), row, slot, identity, port_, relatives_);
    }

    SireRecHeader header_;
    // Shared by cell() and settleSireRow() within a test, which is how a Yes given in one is known
    // to the other. gtest builds a new fixture for each test, so nothing carries over.
    AcceptedRelatives relatives_;
};

TEST_F(SireRecTest, GapsCloseUpwardInTheirOrder)
{
    struct Case {
        std::array<std::uint32_t, 4> before;
        std::array<std::uint32_t, 4> after;
    };
    // Covers a gap in the middle, a sire in the last slot alone, gaps that alternate and a full
    // row. In the third case 0, kRam, 0, kRamB becomes kRam, kRamB, 0, 0: the sires move up and
    // never change places.
    for (const Case& c : {Case{{kRam, 0, kRamB, 0}, {kRam, kRamB, 0, 0}}, Case{{0, 0, 0, kRamD}, {kRamD, 0, 0, 0}},
                          Case{{0, kRam, 0, kRamB}, {kRam, kRamB, 0, 0}},
                          Case{{kRam, kRamB, kRamC, kRamD}, {kRam, kRamB, kRamC, kRamD}}}) {
        WRK2::Record row;
        for (int s = 1; s <= 4; ++s)
            setSlot(row, s, c.before[s - 1], c.before[s - 1] ? "R" + std::to_string(c.before[s - 1]) : "");
        // The result says whether anything moved, so the full row must give false.
        EXPECT_EQ(closeGaps(row), c.before != c.after);
        for (int s = 1; s <= 4; ++s) {
            EXPECT_EQ(slotSire(row, s), c.after[s - 1]) << s;
            // The identity has to travel with the number. If just one of them moved, the row would
            // show one ram and store another.
            EXPECT_EQ(slotIdentity(row, s), c.after[s - 1] ? "R" + std::to_string(c.after[s - 1]) : "") << s;
        }
    }
}

TEST_F(SireRecTest, ASireCellTakesOnlyAMaleOfACrossingSpeciesOnce)
{
    WRK2::Record row = compiled(kEwe);
    EXPECT_EQ(cell(row, 1, "NOBODY"), "Unable to read Master Animal record for this Animal");
    EXPECT_EQ(cell(row, 1, "EWE-11"), "EWE-11 is not a Male Animal");
    EXPECT_TRUE(cell(row, 1, "GOAT-30").has_value());
    // Three refused entries later the slot is still empty, so a refusal leaves no half-accepted
    // sire behind.
    EXPECT_EQ(slotSire(row, 1), 0U);
    EXPECT_EQ(cell(row, 1, "RAM-21"), std::nullopt);
    EXPECT_EQ(slotSire(row, 1), kRamB);
    EXPECT_EQ(row.SELECTED, 1);
    // A ram may stand in a row once. The message names the place he already has, as 1st here and
    // 3rd two lines on.
    EXPECT_EQ(cell(row, 2, "RAM-21"), "RAM-21 Already used as 1st Recommended Sire");
    EXPECT_EQ(cell(row, 3, "RAM-22"), std::nullopt);
    EXPECT_EQ(cell(row, 4, "RAM-22"), "RAM-22 Already used as 3rd Recommended Sire");

    // Her own sire is only asked about: No refuses him, Yes keeps him.
    addPedigree(kEwe, kRam, 0);
    // The answer is queued before the entry that raises the question.
    port_.answer(Button::No);
    // The empty text is still a refusal. The user has already seen the question, so there is
    // nothing more to tell.
    EXPECT_EQ(cell(row, 2, "RAM-20"), std::string());
    EXPECT_TRUE(port_.lastMessage().text.starts_with("Potential In-Breeding Problem with: RAM-20\r\r"));
    port_.answer(Button::Yes);
    EXPECT_EQ(cell(row, 2, "RAM-20"), std::nullopt);
    EXPECT_EQ(slotSire(row, 2), kRam);

    EXPECT_EQ(cell(row, 1, ""), std::nullopt);   // a blank cell takes the sire out
    EXPECT_EQ(slotSire(row, 1), 0U);
}

// A relative accepted once is not asked about again as his cell is checked
// anew or the row is left; taken out of the row, he is asked about again.
TEST_F(SireRecTest, ARelativeIsAskedAboutOncePerValueTyped)
{
    addPedigree(kEwe, kRam, 0);
    WRK2::Record row = compiled(kEwe);
    // Counts by the start of the text, so other messages at the port do not disturb it. The
    // comparison adds 1 or 0 to the count.
    const auto questions = [this] {
        std::size_t n = 0;
        for (const auto& m : port_.messages()) n += m.text.starts_with("Potential In-Breeding Problem with: RAM-20");
        return n;
    };
    // One Yes for one question. The two checks that follow must get by without another answer.
    port_.answer(Button::Yes);
    ASSERT_EQ(cell(row, 2, "RAM-20"), std::nullopt);
    EXPECT_EQ(cell(row, 2, "RAM-20"), std::nullopt);   // Enter checks the cell again
    // Leaving the row checks its sires again, and must find the ram among those accepted for her.
    settleSireRow(ctx(), row, 'N', port_, relatives_);
    EXPECT_EQ(questions(), 1u);
    EXPECT_EQ(slotSire(row, 2), kRam);
    EXPECT_EQ(row.SELECTED, 1);
    // Together with the single question, this shows that the queued Yes was used and that nothing
    // waits to be taken by a later question.
    EXPECT_EQ(port_.unusedAnswers(), 0u);

    // Another ewe is asked about him for herself.
    addPedigree(kMaiden, kRam, 0);
    // Both ewes go through the same relatives_, so the acceptance has to be kept for the ewe and
    // the ram together, not for the ram alone.
    WRK2::Record other = compiled(kMaiden);
    port_.answer(Button::Yes);
    EXPECT_EQ(cell(other, 1, "RAM-20"), std::nullopt);
    EXPECT_EQ(questions(), 2u);

    // Taken out and typed in again: a new value, asked about anew; No refuses him.
    EXPECT_EQ(cell(row, 2, ""), std::nullopt);
    // Emptying the cell withdrew the earlier Yes. If it still held, this No would stay unused and
    // the ram would be back in the row.
    port_.answer(Button::No);
    EXPECT_EQ(cell(row, 2, "RAM-20"), std::string());
    EXPECT_EQ(questions(), 3u);
    EXPECT_EQ(slotSire(row, 2), 0u);
}

TEST_F(SireRecTest, LeavingARowSettlesItsMarkAgainstTheSavedRecommendation)
{
    // Gives the row a saved state to be compared with: RAM-21 in the first place and a ranking of
    // 4, both of which compiled() brings along.
    saveRecommendation(kEwe, today_.addDays(-20), kRamB, 4);
    WRK2::Record row = compiled(kEwe);
    EXPECT_EQ(row.HPRRANKING, 4);
    EXPECT_EQ(row.SIREIDEN1, "RAM-21");
    ASSERT_EQ(cell(row, 1, "RAM-22"), std::nullopt);
    settleSireRow(ctx(), row, 'N', port_, relatives_);
    // RAM-22 differs from the saved RAM-21, so there is something to post and the mark stays.
    EXPECT_EQ(row.SELECTED, 1);
    ASSERT_EQ(cell(row, 1, "RAM-21"), std::nullopt);
    // Set by hand to show that settling also takes back a warning once the row equals the saved
    // one again.
    row.WARNERR = 1;
    settleSireRow(ctx(), row, 'N', port_, relatives_);
    EXPECT_EQ(row.SELECTED, 0);
    EXPECT_EQ(row.WARNERR, 0);

    // A sire that no longer passes gets the saved one back.
    row.SIREIDEN1 = "GOAT-30";
    settleSireRow(ctx(), row, 'N', port_, relatives_);
    EXPECT_TRUE(port_.lastMessage().text.starts_with("GOAT-30 - "));
    // The saved sire returns, so a row is not left with a ram that failed the check.
    EXPECT_EQ(slotSire(row, 1), kRamB);
}

TEST_F(SireRecTest, PostingStoresEachRowForTheBatchDate)
{
    saveRecommendation(kEwe, today_.addDays(-20), kRamB, 4);
    WRK2::Record ewe = compiled(kEwe);
    // The saved ram goes out and slots 3 and 4 are filled, so posting meets a row with two leading
    // gaps.
    ASSERT_EQ(cell(ewe, 1, ""), std::nullopt);
    ASSERT_EQ(cell(ewe, 3, "RAM-22"), std::nullopt);
    ASSERT_EQ(cell(ewe, 4, "RAM-23"), std::nullopt);
    listRow(ewe);
    WRK2::Record maiden = compiled(kMaiden);
    // The extreme case: a single sire in the last slot, who must end up in the first.
    ASSERT_EQ(cell(maiden, 4, "RAM-21"), std::nullopt);
    listRow(maiden);

    EXPECT_TRUE(hasUnpostedRecommendations(ctx()));
    EXPECT_EQ(postSireRecommendations(ctx(), users(), header_, "OWNER").posted, 2U);
    EXPECT_FALSE(hasUnpostedRecommendations(ctx()));
    // Posting fills no report by itself. The posted rows are copied to the report's table here,
    // before the print below reads them.
    EXPECT_EQ(fillPostedRecommendations(ctx(), header_), 2U);
    // The posted rows print as the batch's recommendations.
    reports::HeadlessReportHost host;
    reports::PrintSireRecommendations(ctx(), host, "B", today_);
    ASSERT_TRUE(host.previewed());
    std::string printed;
    for (const auto& page : host.previewed()->pages)
        for (const auto& item : page.items)
            if (const auto* text = std::get_if<reports::TextItem>(&item)) printed += text->text + "|";
    EXPECT_NE(printed.find("EWE-10"), std::string::npos) << printed;
    EXPECT_NE(printed.find("RAM-22"), std::string::npos) << printed;
    // This vector hides the fixture's stored() for the rest of the test, while compiled() goes on
    // using the fixture's.
    const std::vector<ADRES::Record> stored = saved(kEwe);
    ASSERT_EQ(stored.size(), 2U);   // the earlier one stays as her history
    const ADRES::Record& now = stored[1];
    EXPECT_EQ(now.RECODATE, today_);
    EXPECT_EQ(now.SIRENUMB1, kRamC);   // slots 3 and 4 closed up into 1 and 2
    EXPECT_EQ(now.SIRENUMB2, kRamD);
    EXPECT_EQ(now.SIRENUMB3, 0U);
    EXPECT_EQ(now.RECOCODE1, header_.code);
    EXPECT_EQ(now.RECOCODE3, 0);   // a slot without a sire carries no code
    // The ranking was not typed. It came from the earlier recommendation through the row, and must
    // not be lost in the new record.
    EXPECT_EQ(now.HPRRANKING, 4);
    EXPECT_EQ(saved(kMaiden).at(0).SIRENUMB1, kRamB);   // only slot 4: stored in 1
    EXPECT_EQ(listed(kEwe).POSTED, kPosted);
    EXPECT_EQ(listed(kEwe).SELECTED, 0);

    // Posted again on the same day: the same record is changed in place.
    common::EMPTYWORKTABLE02(ctx(), "SireRecTest");
    WRK2::Record again = compiled(kEwe);
    // The ewe's latest recommendation is now the one posted a moment ago, so the row starts from
    // that.
    EXPECT_EQ(again.RECODATE, today_);
    ASSERT_EQ(cell(again, 2, "RAM-20"), std::nullopt);
    listRow(again);
    EXPECT_EQ(postSireRecommendations(ctx(), users(), header_, "OWNER").posted, 1U);
    ASSERT_EQ(saved(kEwe).size(), 2U);
    // RAM-20 took the place of RAM-23 in today's record. There are still two records: the one from
    // 20 days ago and today's.
    EXPECT_EQ(saved(kEwe)[1].SIRENUMB2, kRam);
    EXPECT_EQ(saved(kEwe)[1].HPRRANKING, 4);
}

// A step that throws part way (the user's cancel of the pass on a worker)
// leaves nothing of it: no recommendation stored, every row still marked and
// unposted; a whole pass takes its step once a row.
TEST_F(SireRecTest, AStepThatThrowsLeavesNothingOfThePass)
{
    for (const std::uint32_t ewe : {kEwe, kMaiden}) {
        WRK2::Record r = compiled(ewe);
        ASSERT_EQ(cell(r, 1, "RAM-21"), std::nullopt);
        listRow(r);
    }
    int steps = 0;
    EXPECT_THROW(postSireRecommendationPass(ctx(), header_, "OWNER",
                                            [&steps] {
                                                // The first row's step has returned by now, so the
                                                // pass is broken off part way and not before it
                                                // began.
                                                if (++steps == 2) throw WorkCancelled{};
                                            }),
                 WorkCancelled);
    EXPECT_EQ(steps, 2);
    // Both ewes are checked, since the one handled before the throw must be undone too.
    for (const std::uint32_t ewe : {kEwe, kMaiden}) {
        EXPECT_TRUE(saved(ewe).empty());
        EXPECT_EQ(listed(ewe).POSTED, 0);
        EXPECT_EQ(listed(ewe).SELECTED, 1);
    }
    EXPECT_TRUE(hasUnpostedRecommendations(ctx()));

    steps = 0;
    // No row is listed again: the marks survived the broken pass, so the same list can be posted
    // whole.
    EXPECT_EQ(postSireRecommendationPass(ctx(), header_, "OWNER", [&steps] { ++steps; }).posted, 2U);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(saved(kMaiden).size(), 1U);
}

// The marked rows' list that cannot be read is no list without marks: the
// action ends with the read's failure logged.
TEST_F(SireRecTest, AMarkedListThatCannotBeReadEndsTheAction)
{
    listRow(compiled(kEwe));
    // Refused only after the row is listed, as the list must exist and be unreadable. While this
    // object lives, both calls below meet the refusal.
    test::RefusedRead refused(ctx(), WRKTAB02_decl);
    ASSERT_TRUE(refused.made());
    EXPECT_THROW(hasUnpostedRecommendations(ctx()), ProcedureHalted);
    // An answer of false here would tell the user that nothing is left to post, so the call halts
    // with this message logged instead.
    EXPECT_EQ(lastLogged().MESSAGE, "Unable to Read Work Table record");
    EXPECT_THROW(closeGapsOfMarkedRows(ctx(), SireRecProcedure), ProcedureHalted);
}

TEST_F(SireRecTest, RowsAreRefusedForTheirDatesAndSpecies)
{
    // Five days ahead, so a batch dated today comes before a recommendation the ewe already has.
    saveRecommendation(kEwe, today_.addDays(5), kRamB);
    WRK2::Record later = compiled(kEwe);
    ASSERT_EQ(cell(later, 2, "RAM-22"), std::nullopt);
    listRow(later);
    WRK2::Record goat = compiled(kMaiden);
    setSlot(goat, 1, kGoat, "GOAT-30");   // reached the row another way
    // setSlot() fills a place without marking the row, unlike an entry through cell(), so the mark
    // is set here.
    goat.SELECTED = 1;
    listRow(goat);
    header_.date = Date::fromYmd(2022, 12, 31);   // before the maiden was born
    postSireRecommendations(ctx(), users(), header_, "OWNER");
    // The goat is in this row as well, yet the text begins with the date: the birth date is the
    // reason given first. The species comes up once the date is right.
    EXPECT_TRUE(clip(listed(kMaiden).Rejections).starts_with("The new Recommendation Date (31/12/2022) is On or Before the Animals Birth Date on: 01/01/2023"));
    header_.date = today_;
    // Marks the list again, so the second pass does not depend on which rows the first one left
    // marked.
    markAllRows(ctx(), true, SireRecProcedure);
    // One reason for each row now: the ewe for her later recommendation, the maiden for the goat.
    const PassOutcome out = postSireRecommendations(ctx(), users(), header_, "OWNER");
    EXPECT_EQ(out.refused, 2U);
    EXPECT_EQ(clip(listed(kEwe).Rejections),
              "The new Recommendation Date (" + health::messageDate(today_) +
                  ") is before a previously recorded Recommendation on: " + health::messageDate(today_.addDays(5)));
    EXPECT_TRUE(clip(listed(kMaiden).Rejections).starts_with("Sire: GOAT-30 - "));
    EXPECT_EQ(listed(kMaiden).SELECTED, 1);   // refused rows stay marked

    EXPECT_EQ(fillRecommendationErrorLog(ctx()), 2U);
    auto log = ctx().access<WRKTAB01>();
    log->clear();
    log.rec().INTNUMB = 1;
    EXPECT_EQ(log->fetch(WRK1::INTNUMBK), 0);
}

TEST_F(SireRecTest, AnEweDeletedMeanwhileIsRefusedIntoTheErrorLogAndTheOthersPosted)
{
    for (const std::uint32_t ewe : {kEwe, kMaiden}) {
        WRK2::Record row = compiled(ewe);
        ASSERT_EQ(cell(row, 1, "RAM-21"), std::nullopt);
        listRow(row);
    }
    // Deleted after listing, so the pass finds the maiden's marked row but no animal for it.
    test::deleteAnimalMeanwhile(ctx(), kMaiden);
    const PassOutcome out = postSireRecommendations(ctx(), users(), header_, "OWNER");
    EXPECT_EQ(out.posted, 1U);
    EXPECT_EQ(out.refused, 1U);
    EXPECT_EQ(saved(kEwe).size(), 1U);
    EXPECT_EQ(listed(kMaiden).POSTED, kRefused);
    EXPECT_EQ(listed(kMaiden).Rejections, std::string(RecordDeletedText));
    // The reason is kept on the row, and the error log is filled from there; the posted ewe does
    // not appear in it.
    EXPECT_EQ(fillRecommendationErrorLog(ctx()), 1U);
}

TEST_F(SireRecTest, PostIsRefusedWithoutARecommendationCode)
{
    EXPECT_NE(header_.code, 0);
    EXPECT_EQ(header_.codeText, "001");
    EXPECT_EQ(sireRecPostRefusal(header_), std::nullopt);
    // A copy, so the header opened in the set-up keeps its code for the comparison below.
    SireRecHeader none = header_;
    none.code = 0;
    EXPECT_EQ(sireRecPostRefusal(none), std::string(NoSireRecCodeText));
    EXPECT_FALSE(takeRecommendationCode(ctx(), none, "777"));
    EXPECT_TRUE(takeRecommendationCode(ctx(), none, "1"));
    // The entry 1 is read as 001, the code the header opens with, so both give the same number.
    // The unknown 777 before it was refused.
    EXPECT_EQ(none.code, header_.code);
    none.date = today_.addDays(1);
    EXPECT_EQ(acceptRecommendationDate(none, today_), "The new Recommendation Date cannot be a Date in the future");
}

TEST_F(SireRecTest, ATypedInEweIsListedOnce)
{
    EXPECT_EQ(acceptBatchIdentity(ctx(), "EWE-10").flock, 1);
    EXPECT_EQ(addSireRecEwe(ctx(), 1, "RAM-20", 'N', false), "This is not a Female Animal");
    // The ranking of 7 is there to be dropped: compiled() carries a ranking over, but a ewe typed
    // in must not.
    saveRecommendation(kEwe, today_.addDays(-3), kRamB, 7);
    ASSERT_EQ(addSireRecEwe(ctx(), 1, "EWE-10", 'N', false), std::nullopt);
    EXPECT_EQ(listed(kEwe).SIRENUMB1, kRamB);
    EXPECT_EQ(listed(kEwe).HPRRANKING, 0);   // a typed-in ewe carries no ranking
    EXPECT_EQ(addSireRecEwe(ctx(), 1, "EWE-10", 'N', false), "There is already a Sire Recommendation record for this Animal");
    // The same ewe is refused either way; the last argument changes the wording of the message.
    EXPECT_EQ(addSireRecEwe(ctx(), 1, "EWE-10", 'N', true), "There is already a Recommendation record for this Animal");
}

TEST_F(SireRecTest, TheFilterListsLiveFemalesWithTheirLatestOfTheKind)
{
    saveRecommendation(kEwe, today_.addDays(-3), kRamB, 0, 'F');
    // An empty filter takes both ewes and passes over the rams and the goat.
    ASSERT_EQ(compileSireRecommendations(ctx(), {}, 'N'), 2U);
    // A ewe without a recommendation of this kind is still listed, with empty slots and no date.
    // Only the sires depend on the kind.
    EXPECT_EQ(listed(kEwe).SIRENUMB1, 0U);   // only of the other kind
    EXPECT_TRUE(listed(kEwe).RECODATE.isNull());
    ASSERT_EQ(compileSireRecommendations(ctx(), {}, 'F'), 2U);
    EXPECT_EQ(listed(kEwe).SIREIDEN1, "RAM-21");
    // The breed is ticked but none is named, which finds nothing. The crossed range below gives
    // nullopt instead, as a filter that cannot be run.
    SireRecFilter blankBreed;
    blankBreed.flock = blankBreed.breed = true;
    EXPECT_EQ(compileSireRecommendations(ctx(), blankBreed, 'N'), 0U);
    SireRecFilter range;
    range.lactation = true;
    range.minLactation = 2;
    range.maxLactation = 1;
    EXPECT_EQ(compileSireRecommendations(ctx(), range, 'N'), std::nullopt);
    // A letter that is not a known kind falls back to F.
    EXPECT_EQ(sireRecommendationType('X'), 'F');
}

TEST_F(SireRecTest, SearchAndReplaceSwapsASireInTheTickedChoices)
{
    WRK2::Record a = compiled(kEwe);
    // Slot 2 is left empty on purpose. Together with the replacement already in slot 3, it tests
    // both the clearing and the closing of gaps.
    setSlot(a, 1, kRam, "RAM-20");
    setSlot(a, 3, kRamB, "RAM-21");
    setSlot(a, 4, kRamC, "RAM-22");
    listRow(a);
    WRK2::Record b = compiled(kMaiden);
    setSlot(b, 2, kRam, "RAM-20");
    listRow(b);

    SireReplacement r;
    r.search = findSire(ctx(), "RAM-20")->sire;
    r.replacement = findSire(ctx(), "RAM-21")->sire;
    EXPECT_EQ(findSire(ctx(), "EWE-11")->refusal, std::string(NotMaleSireText));
    // Nobody found gives no result at all, whereas a female gives a result with a refusal in it.
    EXPECT_EQ(findSire(ctx(), "NOBODY"), std::nullopt);
    r.choices = {true, false, true, true};
    // The ewe's row goes from RAM-20, empty, RAM-21, RAM-22 to RAM-21, empty, empty, RAM-22, and
    // then closes up to RAM-21, RAM-22. The maiden has RAM-20 in the place that is not ticked, so
    // one row is counted.
    EXPECT_EQ(replaceRecommendedSire(ctx(), r), 1U);
    EXPECT_EQ(listed(kEwe).SIRENUMB1, kRamB);   // B once, his third place cleared
    EXPECT_EQ(listed(kEwe).SIRENUMB2, kRamC);   // and the fourth moved up
    EXPECT_EQ(listed(kEwe).SIRENUMB3, 0U);
    EXPECT_EQ(listed(kEwe).SELECTED, 1);
    EXPECT_EQ(listed(kMaiden).SIRENUMB2, kRam);   // second choice not ticked

    r.choices = {true, true, true, true};
    r.replacement = findSire(ctx(), "GOAT-30")->sire;
    // RAM-20 is left in the maiden's second slot alone, so again one row changes. A species that
    // does not cross is put in all the same, but with a warning and without a mark.
    EXPECT_EQ(replaceRecommendedSire(ctx(), r), 1U);
    EXPECT_EQ(listed(kMaiden).SIRENUMB2, kGoat);   // unmarked, so left where it stands
    EXPECT_EQ(listed(kMaiden).WARNERR, 2);
    EXPECT_EQ(listed(kMaiden).SELECTED, 0);
    EXPECT_TRUE(clip(listed(kMaiden).Rejections).starts_with("Specie Violation between EWE-11 and GOAT-30 - "));

    r.search = r.replacement;
    // An empty replacement means clearing: the searched sire is taken out and nobody put in his
    // place.
    r.replacement = {};
    EXPECT_TRUE(clearAllQuestion(r).ends_with("Clear all the Occurrences of: GOAT-30"));
    replaceRecommendedSire(ctx(), r);
    EXPECT_EQ(listed(kMaiden).SIRENUMB2, 0U);
    // Removing the goat is a change to be posted, so the row that was unmarked because of him is
    // marked again.
    EXPECT_EQ(listed(kMaiden).SELECTED, 1);
    r.choices = {false, false, false, false};
    EXPECT_EQ(replacementRefusal(r), std::string(NoChoiceTickedText));
}

// A list longer than a block of 256 and the walks' read-ahead: each row that
// recommends the searched ram is changed once (the replacement in his place,
// a place the replacement held cleared, marked unless the species differ),
// the gaps of the marked rows closed, the other rows left; the list is read
// a page at a time in each pass rather than once a row, the breeds once for
// the run, and a change another writer makes meanwhile to a row ahead of the
// walk is kept.
TEST_F(SireRecTest, SearchAndReplaceOverALongListChangesEachRowOnce)
{
    // Every fifth row has RAM-23 in front instead of RAM-20, which leaves 480 of the 600 to be
    // changed.
    const auto matches = [](std::uint32_t n) { return n % 5 != 0; };
    const auto alsoC = [&](std::uint32_t n) { return matches(n) && n % 4 == 0; };   // C third, D fourth
    const auto goat = [](std::uint32_t n) { return n % 9 == 0; };
    std::uint32_t matching = 0;
    for (std::uint32_t n = 1; n <= 600; ++n) {
        WRK2::Record w;
        w.INTNUMB = w.ANIMNUMB = 1000 + n;
        w.IDENNUMB = w.STRSORT = "E" + std::to_string(n);
        // Each ninth ewe is of the goat's breed, so a ram put in her row breaks the species rule
        // and the row stays unmarked.
        w.BRDCODE = goat(n) ? "BAG" : "DOP";
        setSlot(w, 1, matches(n) ? kRam : kRamD, matches(n) ? "RAM-20" : "RAM-23");
        setSlot(w, 2, kRamB, "RAM-21");
        if (alsoC(n)) {
            setSlot(w, 3, kRamC, "RAM-22");
            setSlot(w, 4, kRamD, "RAM-23");
        }
        listRow(w);
        matching += matches(n);
    }
    SireReplacement r;
    r.search = findSire(ctx(), "RAM-20")->sire;
    r.replacement = findSire(ctx(), "RAM-22")->sire;
    // As each other row is changed, another writer names row 6.
    test::AnotherWriter other(ctx(), WRKTAB02_decl, "NEW.INTNUMB <> 1006", "NAME = 'changed ahead'",
                              "INTNUMB = 1006");
    {
        test::TableReads reads(ctx(), WRKTAB02_decl);
        // The one replacement's species is checked once for each breed of ewe.
        test::TableReads breeds(ctx(), dict::GDATA01A_decl);
        EXPECT_EQ(replaceRecommendedSire(ctx(), r), matching);
        if (reads.counting()) {
            // With 600 rows, a read for each one would go far beyond this limit, while a few pages
            // in each pass stay under it.
            EXPECT_LE(reads.count(), 12);
        }
        if (breeds.counting()) {
            EXPECT_LE(breeds.count(), 4);
        }
    }
    for (std::uint32_t n = 1; n <= 600; ++n) {
        SCOPED_TRACE(n);
        const WRK2::Record w = listed(1000 + n);
        const bool marked = matches(n) && !goat(n);
        // Row 4 starts as RAM-20, 21, 22, 23. RAM-22 takes the first place and his third is
        // cleared, so closing up gives RAM-22, 21, 23. Row 36 goes the same way but is of the
        // other species and unmarked, so its third place stays empty.
        std::vector<std::uint32_t> sires{slotSire(w, 1), slotSire(w, 2), slotSire(w, 3), slotSire(w, 4)};
        if (!matches(n)) {
            EXPECT_EQ(sires, (std::vector<std::uint32_t>{kRamD, kRamB, 0, 0}));
        }
        else if (!alsoC(n)) EXPECT_EQ(sires, (std::vector<std::uint32_t>{kRamC, kRamB, 0, 0}));
        else if (marked) EXPECT_EQ(sires, (std::vector<std::uint32_t>{kRamC, kRamB, kRamD, 0}));
        else EXPECT_EQ(sires, (std::vector<std::uint32_t>{kRamC, kRamB, 0, kRamD}));   // unmarked: its gap stays
        EXPECT_EQ(w.SELECTED, marked ? 1 : 0);
        // The warning needs both conditions. Row 9 is changed and gets 2, while row 45 is of the
        // same breed but never held the ram, so it keeps 0.
        EXPECT_EQ(w.WARNERR, matches(n) && goat(n) ? 2 : 0);
        EXPECT_EQ(clip(w.IDENNUMB), "E" + std::to_string(n));
    }
    // Checked only if the other writer could be set up; the rest of the test holds without it.
    if (other.made()) {
        EXPECT_EQ(clip(listed(1006).NAME), "changed ahead");
    }
}

}  // namespace
}  // namespace vlk::batch
