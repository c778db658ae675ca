// The examination detail forms of the PD results and post-partum batches on
// the window's own work table and status-code lists.
#include "batch/repro/pdresultsexamform.h"

#include "batch/examinationbatchfixture.h"
#include "runtime/procedurehalted.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;

// Gives each test status-code lists with two uterus codes and one ovary code, and a work row for a
// form to open on. The tests open a form by the ewe's number, change its fields, save it and read
// the row back.
class ExamFormTest : public ExaminationBatchTest {
protected:
    void SetUp() override
    {
        ExaminationBatchTest::SetUp();
        addUserCode(301, "UTS", "001");
        addUserCode(302, "UTS", "002");
        addUserCode(501, "OVA", "001");
        queues_ = loadStatusCodeQueues(ctx());
    }
    // Makes an open ewe's row that already carries uterus code "002" and the remark "old", so a
    // test can see whether a form takes these over or starts afresh. PPRDAYS2 gets no days, which
    // closes the second recheck period.
    std::int64_t row(const char* result, const char* exam, std::uint8_t option = 0)
    {
        return addBatchRow([&](dict::WRK2::Record& r) {
            r.INTNUMB = r.ANIMNUMB = kEwe;
            r.IDENNUMB = "EWE-10";
            r.FLKNUMB = 1;
            r.BRDCODE = "DOP";
            r.SELECTED = NotPregnant;
            r.PPRESULT = result;
            r.PPRDAYS = option;
            r.PPRDAYS1 = 14;
            r.PPRDAYS3 = 30;
            r.PPRDAYS4 = 40;
            r.EXAMTYPE = exam;
            r.UTERUSSTATUS = "002";
            r.UTERUSSTS = 302;
            r.Remarks = "old";
        });
    }
    StatusCodeQueues queues_;
};

TEST_F(ExamFormTest, ARowNeverExaminedOpensCleanWithTheFlocksExamination)
{
    // Without a row for the number there is no form to open, and the call returns an empty result
    // instead of halting.
    EXPECT_FALSE(openPDExamForm(ctx(), 0, queues_));
    // The blank result is what makes the row unexamined: its code 302 and its remark are not
    // shown, and saving the untouched form overwrites both.
    const std::int64_t rowid = row(" ", " ");
    auto form = openPDExamForm(ctx(), kEwe, queues_);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->recheck, 0);
    EXPECT_EQ(form->heatSpot, "N");
    EXPECT_EQ(form->examType, "R");
    EXPECT_EQ(form->findings[0], 0);
    EXPECT_EQ(form->remarks, "");
    // Position 1 is the period of PPRDAYS2, captioned with 0 days and closed; position 2 has the
    // 30 days of PPRDAYS3 and is open.
    EXPECT_EQ(form->periodCaptions[1], " Recheck (0)");
    EXPECT_FALSE(form->periodOpen[1]);
    EXPECT_TRUE(form->periodOpen[2]);
    savePDExamForm(ctx(), *form, queues_);
    const auto r = batchRow(rowid);
    EXPECT_EQ(r.PPRESULT, "C");
    EXPECT_EQ(r.Remarks, "");
    EXPECT_EQ(r.UTERUSSTS, 0);
    EXPECT_EQ(r.SELECTED, NotPregnant);
}

TEST_F(ExamFormTest, AnExaminedRowOpensOnItsResultAndFindings)
{
    struct Case {
        const char* result;
        std::uint8_t option;
        std::uint8_t recheck;
    };
    // The form's choice is 0 for clean, 1 for "R" and the option plus one for a numbered period,
    // so option 3 opens as 4.
    for (const Case c : {Case{"R", 0, 1}, Case{"3", 3, 4}, Case{"C", 0, 0}}) {
        SCOPED_TRACE(c.result);
        ASSERT_EQ(ctx().access<dict::WRKTAB02>()->removeAll(), 0);
        row(c.result, "U", c.option);
        const auto form = openPDExamForm(ctx(), kEwe, queues_);
        EXPECT_EQ(form->recheck, c.recheck);
        EXPECT_EQ(form->examType, "U");
        // A finding is the code's index in its list, counted from 1, with 0 for none: 302 is the
        // second uterus code.
        EXPECT_EQ(form->findings[0], 2);
        EXPECT_EQ(form->remarks, "old");
    }
}

TEST_F(ExamFormTest, OKWritesTheChosenRecheckAndFindings)
{
    const std::int64_t rowid = row("R", "U");
    auto form = *openPDExamForm(ctx(), kEwe, queues_);
    // Choice 5 is option 4. The row's PPRDAYS receives that option number, not the 40 days of
    // PPRDAYS4.
    form.recheck = 5;
    form.findings[0] = 0;  // cleared
    form.findings[2] = 1;  // the right ovary
    savePDExamForm(ctx(), form, queues_);
    auto r = batchRow(rowid);
    EXPECT_EQ(r.PPRESULT, "4");
    EXPECT_EQ(r.PPRDAYS, 4);
    EXPECT_EQ(r.UTERUSSTATUS, "");
    EXPECT_EQ(r.UTERUSSTS, 0);
    EXPECT_EQ(r.ROVARYSTATUS, "001");
    EXPECT_EQ(r.ROVARYSTS, 501);
}

TEST_F(ExamFormTest, TheUterusCaptionsNarrowWhenTheListIsLong)
{
    StatusCodeQueues q;
    for (int i = 1; i <= 16; ++i)
        q.lists[0].push_back({static_cast<std::uint8_t>(i), 0, "U" + std::to_string(i), std::string(60, 'x')});
    // A caption is a space, the code, " - " and the cut description: 1 + 2 + 3 + 35 with 16 codes.
    // With 15 codes 45 characters of the description fit.
    EXPECT_EQ(statusCaptions(q, StatusList::Uterus)[0].size(), 1 + 2 + 3 + 35u);
    q.lists[0].pop_back();
    EXPECT_EQ(statusCaptions(q, StatusList::Uterus)[0].size(), 1 + 2 + 3 + 45u);
    q.lists[1] = q.lists[0];
    EXPECT_EQ(statusCaptions(q, StatusList::Ovary)[0], " U1 - " + std::string(20, 'x'));
}

TEST_F(ExamFormTest, ThePostPartumFormsResultLeadsItsFindings)
{
    params([](dict::HDHBT::Record& p) { p.PPEXAMTYPE = " "; });
    const std::int64_t rowid = row(" ", " ");
    auto form = *openPPExamForm(ctx(), kEwe, queues_);
    EXPECT_EQ(form.examType, "S");
    EXPECT_EQ(form.recheck, 0);
    EXPECT_FALSE(form.findingsOpen);
    chooseRecheck(form, 1);
    EXPECT_TRUE(form.findingsOpen);
    form.findings[0] = 1;
    // Going back to clean clears the finding just entered, so the save writes no code with the
    // result "C".
    chooseRecheck(form, 0);
    EXPECT_EQ(form.findings[0], 0);
    savePPExamForm(ctx(), form, queues_);
    const auto r = batchRow(rowid);
    EXPECT_EQ(r.PPRESULT, "C");
    // This form's save sets the mark to 1, while the PD form's save leaves the row's mark alone.
    EXPECT_EQ(r.SELECTED, 1);
    EXPECT_EQ(r.UTERUSSTATUS, "");
    EXPECT_EQ(r.UTERUSSTS, 0);

    // A clean row opens with nothing found, whatever its codes.
    ASSERT_EQ(ctx().access<dict::WRKTAB02>()->removeAll(), 0);
    row("C", " ");
    form = *openPPExamForm(ctx(), kEwe, queues_);
    EXPECT_EQ(form.findings[0], 0);
    EXPECT_EQ(form.examType, "S");
}

TEST_F(ExamFormTest, APostPartumRowWithoutItsFlocksParametersEndsTheForm)
{
    addBatchRow([](dict::WRK2::Record& r) {
        r.INTNUMB = 77;
        r.IDENNUMB = "STRAY";
        r.FLKNUMB = 9;
    });
    EXPECT_THROW(openPPExamForm(ctx(), 77, queues_), ProcedureHalted);
    EXPECT_EQ(lastLogged().MESSAGE, "Unable to Read Flock/Breed Parameter Record for: STRAY");
}

}  // namespace
}  // namespace vlk::test
