// The examination batches' cells, status-code lists and treatment lines.
#include "batch/repro/pdresultscells.h"

#include "batch/examinationbatchfixture.h"
#include "batch/repro/postpartumcompile.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;

// Adds to the shared batch fixture a reader for one ewe's treatment lines. The tests call the cell
// functions on a record in memory and reach the work tables through ctx().
class PDCellsTest : public ExaminationBatchTest {
protected:
    // Returns copies of the ewe's lines, so a result taken before a later change keeps its old
    // values. Her number goes into the cleared record before setRange, which limits the walk to
    // her.
    std::vector<dict::WRK8::Record> linesOf(std::uint32_t ewe)
    {
        std::vector<dict::WRK8::Record> out;
        auto l = ctx().access<dict::WRKTAB08>();
        l->clear();
        l.rec().ANIMNUMB = ewe;
        l->setRange(dict::WRK8::ANIMNUMBDPENCODEK, 1);
        while (l->next() == 0) out.push_back(l.rec());
        return out;
    }
};

TEST_F(PDCellsTest, EachStatusListHoldsWhatItCanInCodeOrder)
{
    // Pads to three figures, 9 to "009" and 31 to "031", so that text order and number order
    // agree.
    const auto code = [](int i) { return (i < 10 ? "00" : "0") + std::to_string(i); };
    // 31 codes is one above the 30 the message names, so one is left out with a single message;
    // the 15 ovary codes fit and add none.
    for (int i = 1; i <= 31; ++i) addUserCode(static_cast<std::uint16_t>(400 + i), "UTS", code(i));
    for (int i = 1; i <= 15; ++i) addUserCode(static_cast<std::uint16_t>(500 + i), "OVA", code(i));
    const StatusCodeQueues queues = loadStatusCodeQueues(ctx());
    EXPECT_EQ(queues.of(StatusList::Uterus).size(), 30u);
    EXPECT_EQ(queues.of(StatusList::Ovary).size(), 15u);
    EXPECT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(lastText(), "The Program can Handle a Maximum of 30 Uterus Status Codes");
    ASSERT_NE(queues.byIndex(StatusList::Uterus, 2), nullptr);
    EXPECT_EQ(queues.byIndex(StatusList::Uterus, 2)->code, "002");
    // Indexes count from 1 within a list: number 515 is the fifteenth ovary code.
    EXPECT_EQ(queues.byNumber(StatusList::Ovary, 515)->index, 15);
}

TEST_F(PDCellsTest, TheResultCellTakesTheOptionsTheFlockOffers)
{
    // Option 2 is the one recheck period given days here, so the refusal offers "2" and leaves out
    // 1, 3 and 4.
    dict::WRK2::Record row;
    row.PPRDAYS2 = 21;
    EXPECT_EQ(resultBefore(""), "C");
    const auto refused = acceptResult(row, "1", PDCleanText);
    EXPECT_EQ(refused, "Use one of the following PPE Result Codes:-\r\r\t\"C\" - (Clean Uterus - No Recheck),\r\t\"R\" "
                       "(Recheck - Next Vet Visit),\r\t\"2\" (Recheck in 21 Days)");
    // A true value from acceptResult is a refusal, the reverse of acceptStatusCode below, where
    // true means the cell was taken.
    EXPECT_TRUE(acceptResult(row, "/", PDCleanText));
    EXPECT_FALSE(acceptResult(row, "2", PDCleanText));
    EXPECT_EQ(row.PPRDAYS, 2);
    // A small letter is stored as a capital, and the clean result puts the option back from 2 to
    // 0.
    EXPECT_FALSE(acceptResult(row, "c", PDCleanText));
    EXPECT_EQ(row.PPRESULT, "C");
    EXPECT_EQ(row.PPRDAYS, 0);

    EXPECT_TRUE(acceptExamType(row, ""));
    EXPECT_FALSE(acceptExamType(row, "U"));
    EXPECT_TRUE(acceptHeatSpot(row, "X"));
    EXPECT_FALSE(acceptHeatSpot(row, "Y"));
    row.FLKNUMB = 1;
    row.BRDCODE = "DOP";
    row.EXAMTYPE.clear();
    EXPECT_EQ(examTypeBefore(ctx(), row), "R");
    row.FLKNUMB = 9;
    EXPECT_EQ(examTypeBefore(ctx(), row), "R");
}

TEST_F(PDCellsTest, AStatusCellFindsItsCodeByTheFiguresTyped)
{
    addUserCode(505, "OVA", "005");
    dict::WRK2::Record row;
    // Position 3 has to stay the right ovary's cell, as the checks read ROVARYSTATUS and
    // ROVARYSTS.
    const StatusCell& rightOvary = statusCells()[3];
    EXPECT_TRUE(acceptStatusCode(ctx(), row, rightOvary, "5"));
    EXPECT_EQ(row.ROVARYSTATUS, "005");
    EXPECT_EQ(row.ROVARYSTS, 505);
    EXPECT_FALSE(acceptStatusCode(ctx(), row, rightOvary, "7"));
    EXPECT_TRUE(acceptStatusCode(ctx(), row, rightOvary, " "));
    EXPECT_EQ(row.ROVARYSTS, 0);
}

TEST_F(PDCellsTest, OnlyAnOpenEwesFindingsAreEdited)
{
    dict::WRK2::Record row;
    bool skip = false;
    EXPECT_EQ(startPDCell(row, false, skip), CellStart::Abandon);
    row.SELECTED = Pregnant;
    EXPECT_EQ(startPDCell(row, false, skip), CellStart::MoveOn);
    EXPECT_EQ(startPDCell(row, true, skip), CellStart::Edit);
    row.SELECTED = NotPregnant;
    EXPECT_EQ(startPDCell(row, false, skip), CellStart::Edit);
    // The flag outranks the true argument that let a pregnant row be edited above, and the call
    // clears it, so it swallows one start.
    skip = true;  // the edit the double click started
    EXPECT_EQ(startPDCell(row, true, skip), CellStart::Abandon);
    EXPECT_FALSE(skip);
    EXPECT_TRUE(pdMayTreat(dict::WRK2::Record{}));
}

TEST_F(PDCellsTest, InsertingItemsReplacesTheEwesLines)
{
    addItem(60, "OXY", Decimal::fromInt(10), Decimal::fromInt(2), "D", 3, 2, 7);
    addItem(61, "VIT", Decimal::fromInt(10));
    // One unit costs 1.2500, so the item's dose of 2 costs 2.50 and the changed dose of 4 costs
    // 5.00.
    addPurchase(60, day(2024, 5, 1), Decimal::fromUnits(12500, 4));
    PDParticulars p;
    p.treatDate = day(2024, 6, 2);
    p.treatTime = Time::fromHms(10, 0);
    insertTreatmentLines(ctx(), p, "OVA", kEwe, {60, 61}, PDProcedure);
    // The second call names item 60 alone; were lines added rather than replaced, more than one
    // would be found.
    insertTreatmentLines(ctx(), p, "OVA", kEwe, {60}, PDProcedure);
    auto lines = linesOf(kEwe);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].DPENCODE, "OXY");
    EXPECT_EQ(lines[0].DOSAGE, Decimal::fromInt(2));
    EXPECT_EQ(lines[0].FUPDATE, day(2024, 6, 4));
    EXPECT_EQ(lines[0].MEATWDRAW, 7);
    EXPECT_EQ(lines[0].TRTCOST, Decimal::fromUnits(250, 2));
    auto l = ctx().access<dict::WRKTAB08>();
    l->setPhysicalOrder();
    ASSERT_EQ(l->next(), 0);
    changeDosage(ctx(), p, l->currentRowid(), Decimal::fromInt(4), PDProcedure);
    EXPECT_EQ(linesOf(kEwe)[0].TRTCOST, Decimal::fromUnits(500, 2));
    deleteTreatmentLines(ctx(), kEwe, PDProcedure);
    EXPECT_TRUE(linesOf(kEwe).empty());
}

// Each window's context keeps its own rows: a second batch's compile empties
// only its own list.
TEST_F(PDCellsTest, TwoBatchWindowsKeepTheirOwnRows)
{
    addRow(1, day(2024, 4, 20)).MATDATE = day(2024, 4, 21);
    store(1);
    addEntry(kEwe, "1PD", day(2024, 5, 30), 1);
    PDParticulars pd = openPDParticulars(ctx(), day(2024, 6, 1));
    ASSERT_EQ(CompilePDFromAttentionList(ctx(), pd), 1u);
    addLine(kEwe, 60, "OXY", Decimal::fromInt(1));

    // A second context on the same database: with shared work tables its compile would empty the
    // row and the line counted below.
    DataContext other(db(), errors_);
    PostPartumParticulars pp = openPostPartumParticulars(other, day(2024, 6, 1));
    EXPECT_EQ(CompilePPEFromAttentionList(other, pp), 0u);
    EXPECT_EQ(count<dict::WRKTAB02>(), 1);
    EXPECT_EQ(count<dict::WRKTAB08>(), 1);
}

}  // namespace
}  // namespace vlk::test
