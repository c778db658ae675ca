// The post-partum batch's list on a real data set: the live ewes of the
// chosen attention category not yet examined on its day.
#include "batch/repro/postpartumcompile.h"

#include "batch/examinationbatchfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;

class PostPartumCompileTest : public ExaminationBatchTest {
protected:
    void SetUp() override
    {
        ExaminationBatchTest::SetUp();
        p_ = openPostPartumParticulars(ctx(), day(2024, 6, 1));
    }
    PostPartumParticulars p_;
};

TEST_F(PostPartumCompileTest, TheCategorysFirstDueDateIsTheExaminationDayOfEveryRow)
{
    addEntry(kEwe, "PPE", day(2024, 2, 20));
    addEntry(kEwe, "PPE", day(2024, 2, 27));  // a second entry, a second row
    addEwe(12, "EWE-12", day(2021, 1, 1), day(2024, 1, 5), 1);
    addEntry(12, "PPE", day(2024, 2, 27));
    addActivity(50, "PPE", "PPE1");
    addAilment(1, 50, day(2024, 2, 20), 12, 1);  // examined on the day already
    addEwe(13, "EWE-13", day(2021, 1, 1), day(2024, 1, 5), 1);
    animal(13, [&](dict::ADAMD::Record& r) { r.INHRDSTATUS = codeNumber("CANC", "002"); });
    addEntry(13, "PPE", day(2024, 2, 27));

    EXPECT_EQ(CompilePPEFromAttentionList(ctx(), p_), 2u);
    EXPECT_EQ(p_.examDate, day(2024, 2, 20));
    EXPECT_EQ(p_.treatDate, day(2024, 2, 20));
    const auto rows = batchRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ATTCODE, "PPE");
    EXPECT_EQ(rows[0].DAYSLACTAT, day(2024, 2, 20) - lambed_);
    EXPECT_EQ(rows[1].DAYSLACTAT, day(2024, 2, 27) - lambed_);
    EXPECT_EQ(rows[0].PPRDAYS1, 14);
}

TEST_F(PostPartumCompileTest, TheNotInLambOptionGathersTheNotInLambWarnings)
{
    EXPECT_EQ(attentionCodeOf("N"), "NIL");
    addEntry(kEwe, "NIL", day(2024, 3, 1));
    p_.categoryOption = "N";
    ASSERT_EQ(CompilePPEFromAttentionList(ctx(), p_), 1u);
    EXPECT_EQ(batchRows().front().ATTCODE, "NIL");
}

TEST_F(PostPartumCompileTest, TheCleanAndRecheckRowsAreCounted)
{
    for (const char* result : {"C", "C", "R", "2", " "})
        addBatchRow([&](dict::WRK2::Record& r) { r.PPRESULT = result; });
    EXPECT_EQ(CountPPEMarks(ctx()), (PostPartumMarks{2, 1}));
}

// A large flock's batch: every row counted, past what 16 bits hold.
TEST_F(PostPartumCompileTest, TheCountsHoldAsManyRowsAsTheList)
{
    const auto marked = [](const char* result) {
        return [result](dict::WRK2::Record& r) {
            r.SELECTED = 1;
            r.PPRESULT = result;
        };
    };
    addBatchRows(65537, marked("C"));
    addBatchRow(marked("R"));
    const PostPartumMarks marks = CountPPEMarks(ctx());
    EXPECT_EQ(marks.clean, 65537u);
    EXPECT_EQ(marks.recheck, 1u);
}

}  // namespace
}  // namespace vlk::test
