// The post-partum window's rules on its own work tables.
#include "batch/repro/postpartumbatch.h"

#include "batch/examinationbatchfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;

class PostPartumBatchTest : public ExaminationBatchTest {
protected:
    // Stores a row whose findings and remarks are filled in, so that a test can see which of them
    // a rule empties. A result of one space stands for an unmarked row and leaves SELECTED at 0.
    // Only the first recheck period has days, so a result of 3 has nothing to refer to.
    std::int64_t row(std::uint32_t ewe, const char* result, std::uint8_t posted = 0)
    {
        return addBatchRow([&](dict::WRK2::Record& r) {
            r.INTNUMB = r.ANIMNUMB = ewe;
            r.FLKNUMB = 1;
            r.BRDCODE = "DOP";
            r.SELECTED = std::string(result) == " " ? 0 : 1;
            r.POSTED = posted;
            r.PPRESULT = result;
            r.PPRDAYS3 = 0;
            r.PPRDAYS1 = 14;
            r.EXAMTYPE = "R";
            r.UTERUSSTATUS = "001";
            r.UTERUSSTS = 301;
            r.Remarks = "seen";
        });
    }
    PostPartumParticulars p_;
};

TEST_F(PostPartumBatchTest, EnterAllCleanMarksEveryOpenRowCleanAndClearMakesItOpenAgain)
{
    // The flock's examination type differs from the R the row is made with, so the T found
    // afterwards can only come from this parameter.
    params([](dict::HDHBT::Record& r) { r.PPEXAMTYPE = "T"; });
    const std::int64_t recheck = row(kEwe, "R");
    const std::int64_t posted = row(kMaiden, "R", 1);
    addLine(kEwe, 60, "OXY", Decimal::fromInt(1));
    enterAllClean(ctx(), p_);
    auto r = batchRow(recheck);
    EXPECT_EQ(r.PPRESULT, "C");
    EXPECT_EQ(r.EXAMTYPE, "T");
    EXPECT_EQ(r.UTERUSSTS, 0);
    EXPECT_EQ(r.Remarks, "");
    // A posted row is passed over: its finding is still 301, where the open row's went to 0.
    EXPECT_EQ(batchRow(posted).UTERUSSTS, 301);
    // Marking the ewe clean keeps her treatment line; it is clearing her row, further down, that
    // removes it.
    EXPECT_EQ(count<dict::WRKTAB08>(), 1);
    EXPECT_TRUE(p_.unposted);

    clearPostPartumRow(ctx(), recheck);
    r = batchRow(recheck);
    EXPECT_EQ(r.SELECTED, 0);
    EXPECT_EQ(r.PPRESULT, "");
    EXPECT_EQ(r.EXAMTYPE, "");
    EXPECT_EQ(count<dict::WRKTAB08>(), 0);
    // Clearing a posted row changes nothing, and its result stays R.
    clearPostPartumRow(ctx(), posted);
    EXPECT_EQ(batchRow(posted).PPRESULT, "R");
}

TEST_F(PostPartumBatchTest, HighlightingAnUnmarkedEweTakesBackHerLines)
{
    const std::int64_t marked = row(kEwe, "C");
    const std::int64_t open = row(kMaiden, " ");
    addLine(kEwe, 60, "OXY", Decimal::fromInt(1));
    addLine(kMaiden, 60, "OXY", Decimal::fromInt(1));
    // Both ewes have one line. Highlighting the marked row leaves the two in place, while
    // highlighting the unmarked one removes that ewe's line alone, so merely moving over a row can
    // delete treatment lines.
    highlightPostPartumRow(ctx(), marked);
    EXPECT_EQ(count<dict::WRKTAB08>(), 2);
    highlightPostPartumRow(ctx(), open);
    EXPECT_EQ(count<dict::WRKTAB08>(), 1);
    EXPECT_TRUE(postPartumMayTreat(batchRow(open)));
    EXPECT_FALSE(postPartumMayTreat(batchRow(marked)));
}

TEST_F(PostPartumBatchTest, TheCellsFollowTheResult)
{
    // From here on r is a copy in memory, and the checks look at what the calls do to that copy,
    // not at the stored row.
    dict::WRK2::Record r = batchRow(row(kEwe, "R"));
    EXPECT_TRUE(acceptPostPartumResult(p_, r, "3"));  // no third period in the flock
    // The accept calls return the refusal text, so a true value means refused. The text offers
    // only the periods the row has days for, here the 14 of the first.
    EXPECT_EQ(*acceptPostPartumResult(p_, r, "/"),
              "Use one of the following PPE Result Codes:-\r\r\t\"C\" - (Clean Uterus),\r\t\"R\" (Recheck - Next Vet "
              "Visit),\r\t\"1\" (Recheck in 14 Days)");
    // A small c is taken and kept as a capital. Accepting it also empties the finding, marks the
    // row and sets the batch's unposted flag.
    EXPECT_FALSE(acceptPostPartumResult(p_, r, "c"));
    EXPECT_EQ(r.PPRESULT, "C");
    EXPECT_EQ(r.UTERUSSTS, 0);
    EXPECT_EQ(r.SELECTED, 1);
    EXPECT_TRUE(p_.unposted);
    EXPECT_TRUE(acceptPostPartumExamType(r, ""));
    EXPECT_EQ(*acceptPostPartumExamType(r, "U"), "Use \"S\" (Speculum), \"R\" (Rectal) or \"T\" (Speculum & Rectal)");
    // The finding is put back by hand to show that starting a closed cell empties it before moving
    // on.
    r.UTERUSSTS = 301;
    EXPECT_EQ(startPostPartumCell(r, PostPartumCell::Finding, &statusCells()[0]), CellStart::MoveOn);
    EXPECT_EQ(r.UTERUSSTS, 0);
    EXPECT_FALSE(acceptPostPartumResult(p_, r, "R"));
    // An empty examination type, refused under C a few lines above, is taken once the result is R.
    EXPECT_FALSE(acceptPostPartumExamType(r, ""));
    EXPECT_EQ(startPostPartumCell(r, PostPartumCell::Finding, &statusCells()[0]), CellStart::Edit);
    EXPECT_FALSE(acceptPostPartumResult(p_, r, " "));
    EXPECT_EQ(r.SELECTED, 0);
    EXPECT_EQ(startPostPartumCell(r, PostPartumCell::ExamType), CellStart::MoveOn);
    EXPECT_EQ(r.EXAMTYPE, "");
    // On a posted row the result cell abandons the edit, while the remarks cell only moves on.
    r.POSTED = 1;
    EXPECT_EQ(startPostPartumCell(r, PostPartumCell::Result), CellStart::Abandon);
    EXPECT_EQ(startPostPartumCell(r, PostPartumCell::Remarks), CellStart::MoveOn);
}

// Typed in place, the result empties what it closes as the edit passes
// over it: the findings without a recheck, the examination type too without
// a result; a posted row takes no cell at all.
TEST_F(PostPartumBatchTest, TheResultTypedInPlaceEmptiesTheCellsItCloses)
{
    const StatusCell& uterus = statusCells()[0];
    dict::WRK2::Record r = batchRow(row(kEwe, "R"));
    EXPECT_TRUE(postPartumCellOpen(r, PostPartumCell::Finding, &uterus));
    // A refused result must leave the row as it was, so the finding is still 301.
    EXPECT_TRUE(leavePostPartumResult(p_, r, "/"));
    EXPECT_EQ(r.UTERUSSTS, 301);
    EXPECT_FALSE(leavePostPartumResult(p_, r, "C"));
    // Clean closes the findings but not the examination type, which keeps its R until the result
    // itself is emptied.
    EXPECT_EQ(r.EXAMTYPE, "R");
    EXPECT_EQ(r.UTERUSSTATUS, "");
    EXPECT_EQ(r.UTERUSSTS, 0);
    EXPECT_FALSE(postPartumCellOpen(r, PostPartumCell::Finding, &uterus));
    EXPECT_TRUE(postPartumCellOpen(r, PostPartumCell::ExamType));
    EXPECT_FALSE(leavePostPartumResult(p_, r, ""));
    EXPECT_EQ(r.SELECTED, 0);
    EXPECT_EQ(r.EXAMTYPE, "");
    EXPECT_FALSE(postPartumCellOpen(r, PostPartumCell::ExamType));
    // The result cell stays open on an unmarked row; otherwise the row could never be marked
    // again.
    EXPECT_TRUE(postPartumCellOpen(r, PostPartumCell::Result));

    dict::WRK2::Record posted = batchRow(row(kEwe + 1, "R", 1));
    for (const PostPartumCell cell : {PostPartumCell::Result, PostPartumCell::ExamType})
        EXPECT_FALSE(postPartumCellOpen(posted, cell));
    EXPECT_FALSE(postPartumCellOpen(posted, PostPartumCell::Finding, &uterus));
    EXPECT_EQ(posted.UTERUSSTS, 301);  // asking changes nothing
}

TEST_F(PostPartumBatchTest, TheParticularsWantTheirExaminerAndANextVisitAfterTheExamination)
{
    p_.examDate = day(2024, 2, 20);
    // A visit on the examination day itself is refused, and so is an empty date: the next visit
    // must be strictly later, as 1 March is after 20 February.
    p_.nextVetDate = p_.examDate;
    EXPECT_EQ(acceptPostPartumNextVisit(p_),
              "The Next Vet Visit Data cannot be before\rthe current Post Partum Examination Date");
    p_.nextVetDate = Date();
    EXPECT_TRUE(acceptPostPartumNextVisit(p_));
    p_.nextVetDate = day(2024, 3, 1);
    EXPECT_FALSE(acceptPostPartumNextVisit(p_));
    // The sense is the reverse of the call above: acceptExaminer returns true when the operator is
    // accepted and shows its refusal as a message.
    EXPECT_FALSE(acceptExaminer(ctx(), p_, 3, PostPartumExaminer));
    EXPECT_EQ(lastText(), "This Operator does not have the Post Partum Examination Responsibility");
    EXPECT_TRUE(acceptExaminer(ctx(), p_, kVet, PostPartumExaminer));
    // A blank flock setting falls back to S.
    params([](dict::HDHBT::Record& r) { r.PPEXAMTYPE = " "; });
    dict::WRK2::Record r;
    r.FLKNUMB = 1;
    r.BRDCODE = "DOP";
    EXPECT_EQ(postPartumExamTypeBefore(ctx(), r), "S");
}

}  // namespace
}  // namespace vlk::test
