// The PD results window's rules on its own work tables: the particulars as
// they are left and the marks of the rows.
#include "batch/repro/pdresultsbatch.h"

#include "batch/examinationbatchfixture.h"
#include "common/servicelog.h"
#include "runtime/procedurehalted.h"
#include "support/refusedwrite.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;

class PDBatchTest : public ExaminationBatchTest {
protected:
    std::int64_t examinedRow(std::uint32_t ewe, std::uint8_t mark)
    {
        return addBatchRow([&](dict::WRK2::Record& r) {
            r.INTNUMB = r.ANIMNUMB = ewe;
            r.SELECTED = mark;
            r.MULTPROG = 3;
            r.EXAMTYPE = "R";
            r.PPRESULT = "C";
            r.UTERUSSTATUS = "001";
            r.UTERUSSTS = 301;
            r.Remarks = "seen";
        });
    }
    std::int64_t lines() { return count<dict::WRKTAB08>(); }
    PDParticulars p_;
};

TEST_F(PDBatchTest, ASingleMarkKeepsOrClearsWhatWasExamined)
{
    const std::int64_t row = examinedRow(kEwe, NotPregnant);
    addLine(kEwe, 60, "OXY", Decimal::fromInt(3));
    markRecheck(ctx(), p_, row);
    auto r = batchRow(row);
    EXPECT_EQ(r.SELECTED, Recheck);
    EXPECT_EQ(r.MULTPROG, 0);
    EXPECT_EQ(r.EXAMTYPE, "");
    EXPECT_EQ(r.UTERUSSTS, 0);
    EXPECT_EQ(r.Remarks, "seen");
    EXPECT_EQ(lines(), 1);
    EXPECT_TRUE(p_.unposted);

    markPregnant(ctx(), p_, row, 2);
    r = batchRow(row);
    EXPECT_EQ(r.SELECTED, Pregnant);
    EXPECT_EQ(r.MULTPROG, 2);
    EXPECT_EQ(r.Remarks, "seen");
    EXPECT_EQ(lines(), 0);

    deselectRow(ctx(), row);
    r = batchRow(row);
    EXPECT_EQ(r.SELECTED, Unmarked);
    EXPECT_EQ(r.MULTPROG, 2);
    EXPECT_EQ(r.Remarks, "");
}

TEST_F(PDBatchTest, TheDoubleClickCyclesTheMarkBackToNone)
{
    const std::int64_t row = examinedRow(kEwe, Pregnant);
    addLine(kEwe, 60, "OXY", Decimal::fromInt(3));
    cycleMark(ctx(), p_, row);  // to not pregnant: all kept
    EXPECT_EQ(batchRow(row).SELECTED, NotPregnant);
    EXPECT_EQ(batchRow(row).EXAMTYPE, "R");
    EXPECT_EQ(lines(), 1);
    cycleMark(ctx(), p_, row);  // to re-check: examined findings and lines go
    EXPECT_EQ(batchRow(row).SELECTED, Recheck);
    EXPECT_EQ(batchRow(row).EXAMTYPE, "");
    EXPECT_EQ(batchRow(row).Remarks, "");
    EXPECT_EQ(lines(), 0);
    cycleMark(ctx(), p_, row);
    cycleMark(ctx(), p_, row);
    EXPECT_EQ(batchRow(row).SELECTED, Pregnant);
    EXPECT_EQ(batchRow(row).MULTPROG, 3);
}

TEST_F(PDBatchTest, MarkingEveryRowAsksFirstWhenRowsHoldAnotherMark)
{
    const std::int64_t open = examinedRow(kEwe, NotPregnant);
    const std::int64_t other = examinedRow(kMaiden, Unmarked);
    addLine(kEwe, 60, "OXY", Decimal::fromInt(3));
    port_.answer(Button::No);
    EXPECT_FALSE(markAllPregnant(ctx(), p_));
    EXPECT_EQ(batchRow(open).SELECTED, NotPregnant);
    port_.answer(Button::Yes);
    EXPECT_TRUE(markAllPregnant(ctx(), p_));
    for (const std::int64_t row : {open, other}) {
        EXPECT_EQ(batchRow(row).SELECTED, Pregnant);
        EXPECT_EQ(batchRow(row).MULTPROG, 1);
        EXPECT_EQ(batchRow(row).Remarks, "");
        EXPECT_EQ(batchRow(row).EXAMTYPE, "");
    }
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(port_.lastMessage().text, "There are Animals with another Pregnancy Status setting\r\rAre you sure that "
                                        "all the Animals should be marked Pregnant?");
    port_.answer(Button::Yes);
    EXPECT_TRUE(markAllNotPregnant(ctx(), p_));
    EXPECT_EQ(batchRow(other).MULTPROG, 0);
    // The counters read after the question was asked count every row.
    EXPECT_EQ(CountPDMarks(ctx()), (PDMarks{0, 2, 0}));
    port_.answer(Button::Yes);
    EXPECT_TRUE(deselectAll(ctx(), p_));
    EXPECT_EQ(batchRow(open).SELECTED, Unmarked);
    EXPECT_EQ(lines(), 0);
    EXPECT_FALSE(p_.unposted);
}

// Every row's mark is one statement inside the mark's scope: rows it cannot
// write halt it at step 34, lines it cannot delete at 35, and either leaves
// every row and line as it was.
TEST_F(PDBatchTest, AMarkOfEveryRowThatCannotBeWrittenLeavesEveryRowAsItWas)
{
    const std::int64_t open = examinedRow(kEwe, NotPregnant);
    addLine(kEwe, 60, "OXY", Decimal::fromInt(3));
    struct Case {
        const char* what;
        const char* refused;
        const TableDecl& table;
        bool (*mark)(DataContext&, PDParticulars&);
        int step;
        const char* message;
    };
    const Case cases[] = {
        {"Mark All Pregnant", "UPDATE", dict::WRKTAB02_decl, markAllPregnant, 34, "Unable to Update Work Table record"},
        {"Mark All NOT Pregnant", "UPDATE", dict::WRKTAB02_decl, markAllNotPregnant, 34,
         "Unable to Update Work Table record"},
        {"Deselect All", "UPDATE", dict::WRKTAB02_decl, deselectAll, 34, "Unable to Update Work Table record"},
        {"Deselect All's lines", "DELETE", dict::WRKTAB08_decl, deselectAll, 35, "Unable to Delete Work Table record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::RefusedWrite refusal(ctx(), c.refused, c.table);
        ASSERT_TRUE(refusal.made());
        port_.answer(Button::Yes);
        EXPECT_THROW(c.mark(ctx(), p_), ProcedureHalted);
        const std::vector<test::LoggedError> logged = test::loggedErrors(ctx());
        ASSERT_FALSE(logged.empty());
        EXPECT_EQ(logged.back().position, c.step);
        EXPECT_EQ(logged.back().message, c.message);
        const auto r = batchRow(open);
        EXPECT_EQ(r.SELECTED, NotPregnant);
        EXPECT_EQ(r.MULTPROG, 3);
        EXPECT_EQ(r.EXAMTYPE, "R");
        EXPECT_EQ(r.Remarks, "seen");
        EXPECT_EQ(lines(), 1);
    }
}

TEST_F(PDBatchTest, TheParticularsRefuseWhatCannotBe)
{
    const Date today = day(2024, 6, 2);
    p_.pdDate = day(2024, 6, 3);
    p_.treatDate = day(2024, 6, 3);
    EXPECT_EQ(acceptPDDate(p_, today), "The PD Date cannot be a Date in the Future");
    EXPECT_EQ(p_.treatDate, Date());
    p_.pdDate = today;
    EXPECT_EQ(acceptPDDate(p_, today), std::nullopt);
    EXPECT_EQ(p_.treatDate, today);

    p_.nextVetDate = today;
    EXPECT_EQ(acceptNextVetDate(p_), "The Next Vet Visit Date must be a Date after the Current PD Date");
    p_.nextVetDate = today.addDays(1);
    EXPECT_EQ(acceptNextVetDate(p_), std::nullopt);

    p_.treatTime = Time::fromHms(11, 0);
    EXPECT_EQ(acceptTreatmentTime(ctx(), p_, today, Time::fromHms(10, 0), Time()),
              "The Treatment Time cannot be a Time in the Future");
    p_.treatDate = day(2024, 6, 1);
    EXPECT_EQ(acceptTreatmentTime(ctx(), p_, today, Time::fromHms(10, 0), Time()), std::nullopt);
}

TEST_F(PDBatchTest, ANewTreatmentTimeGivesEveryLineItsFollowUpAnew)
{
    addLine(kEwe, 60, "OXY", Decimal::fromInt(3));
    {
        auto l = ctx().access<dict::WRKTAB08>();
        l->setPhysicalOrder();
        ASSERT_EQ(l->next(), 0);
        l.rec().REPUNITS = "H";
        l.rec().REPINTER = 6;
        ASSERT_EQ(l->update(), 0);
    }
    p_.treatDate = day(2024, 6, 1);
    p_.treatTime = Time::fromHms(22, 0);
    EXPECT_EQ(acceptTreatmentTime(ctx(), p_, day(2024, 6, 2), Time::fromHms(9, 0), Time::fromHms(8, 0)), std::nullopt);
    auto l = ctx().access<dict::WRKTAB08>();
    l->setPhysicalOrder();
    ASSERT_EQ(l->next(), 0);
    EXPECT_EQ(l.rec().FUPDATE, day(2024, 6, 2));
    EXPECT_EQ(l.rec().FUPTIME, Time::fromHms(4, 0));
}

TEST_F(PDBatchTest, TheOperatorsNeedTheirResponsibilities)
{
    p_ = openPDParticulars(ctx(), day(2024, 6, 1));
    EXPECT_TRUE(acceptExaminer(ctx(), p_, 3));
    EXPECT_EQ(p_.examinerIdentity, "PD");
    EXPECT_FALSE(acceptTreater(ctx(), p_, 3));
    EXPECT_EQ(lastText(), "This Operator does not have the Medical Treatment Responsibility");
    p_.treaterIdentity.clear();
    enterTreater(p_);
    EXPECT_EQ(p_.treater, 3);
    addActivity(40, "OVA", "PD1");
    EXPECT_TRUE(acceptActivity(ctx(), p_, "PD1"));
    EXPECT_EQ(p_.activity, 40u);
    EXPECT_EQ(p_.fupType, "N");
    EXPECT_FALSE(acceptActivity(ctx(), p_, "NONE"));
    EXPECT_EQ(p_.activity, 0u);
}

}  // namespace
}  // namespace vlk::test
