// The lambing batch's Print on rows marked as a posting leaves them: which
// logs are offered, when the user is asked, and what prints in which order.
#include "batch/repro/lambingreporttype.h"

#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB09.h"
#include "lambing/lambingfixture.h"
#include "support/previewlog.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;

// Fills the work table and its logs by hand and checks what printLambingLogs offers and prints.
// rows gives a row its mark and adds an error log row for mark 2 or a warning log row for mark 3;
// print then notes what the user is offered before applying the test's answer. Both offered and
// the host's list of printed logs grow from one print to the next within a test.
class LambingReportTypeTest : public LambingTest {
protected:
    // Numbers start at 1 on each call and nothing is emptied, so a second call adds to the batch.
    void rows(std::initializer_list<std::uint8_t> marks)
    {
        auto w = ctx().access<dict::WRKTAB09>();
        std::uint32_t n = 0;
        for (const std::uint8_t mark : marks) {
            w->clear();
            w.rec().INTNUMB = ++n;
            w.rec().IDENNUMB = "EWE-" + std::to_string(n);
            w.rec().POSTED = mark;
            ASSERT_EQ(w->insert(), 0);
            if (mark == 2) logRow<dict::WRKTAB01>(n);
            if (mark == 3) logRow<dict::WRKTAB02>(n);
        }
    }
    template <class Log>
    void logRow(std::uint32_t dam)
    {
        auto log = ctx().access<Log>();
        log->clear();
        log.rec().INTNUMB = dam;
        log.rec().IDENNUMB = "EWE-" + std::to_string(dam);
        log.rec().Remarks = "The Gender Code is Compulsory";
        ASSERT_EQ(log->insert(), 0);
    }
    std::vector<std::string> print(const std::function<void(LambingReportTypes&)>& answer)
    {
        printLambingLogs(ctx(), host_, [&](LambingReportTypes& t) {
            // Copied before the answer runs, because the answer may change the same object.
            offered.push_back(t);
            answer(t);
        });
        return host_.shown;
    }

    PreviewLog host_;
    std::vector<LambingReportTypes> offered;
};

TEST_F(LambingReportTypeTest, TheUserChoosesAmongTheLogsWithRows)
{
    // The untouched answer prints both logs, so what has rows comes ticked, and errors print
    // before warnings.
    rows({2, 3, 0});
    EXPECT_EQ(print([](LambingReportTypes&) {}),
              (std::vector<std::string>{"PrintBatchLambingErrorLog", "PrintBatchLambingWarnLog"}));
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_FALSE(offered[0].posted) << "rows posted with warnings offer no posted lambings";
    EXPECT_TRUE(offered[0].errors);
    EXPECT_TRUE(offered[0].warnings);
}

TEST_F(LambingReportTypeTest, OneLogPrintsWithoutAskingAndNoneTickedPrintsNothing)
{
    rows({1, 0});
    EXPECT_EQ(print([](LambingReportTypes&) { ADD_FAILURE() << "asked"; }),
              (std::vector<std::string>{"PrintBatchLambingPostLog"}));

    // Errors beside the posted row: asked, and nothing ticked.
    rows({2});
    // The list still holds the log of the first print.
    host_.shown.clear();
    EXPECT_TRUE(print([](LambingReportTypes& t) { t = {}; }).empty());
    // One entry after two prints: the first had a single log and did not ask.
    EXPECT_EQ(offered.size(), 1u);
}

TEST_F(LambingReportTypeTest, ABatchWithoutRowsOrLogsPrintsNothing)
{
    EXPECT_TRUE(print([](LambingReportTypes&) { ADD_FAILURE() << "asked"; }).empty());
    // Unposted rows alone give nothing to print.
    rows({0, 0});
    EXPECT_TRUE(print([](LambingReportTypes&) { ADD_FAILURE() << "asked"; }).empty());
}

}  // namespace
}  // namespace vlk::test
