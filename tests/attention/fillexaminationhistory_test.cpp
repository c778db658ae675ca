// The examinations of a lactation as the post-partum lists show them.
#include "attention/fillexaminationhistory.h"

#include <gtest/gtest.h>

#include "attention/fillexamination.h"
#include "fillexaminationfixture.h"

namespace vlk::test {
namespace {

using attention::LactationClass;

// Checks how the post-partum lists gather a ewe's earlier examinations into extra rows and how the
// rechecks are counted. SetUp gives ewe 10 three examinations in lactation 1 and one in lactation
// 0, with treatments on the first and third. The tests then add an attention entry pointing at one
// of these ailments and read the rows in print order, or call the count directly with a closing
// date.
class ExaminationHistoryTest : public ExaminationPrintTest {
protected:
    void SetUp() override
    {
        ExaminationPrintTest::SetUp();
        addEwe(10);
        examine(1, 10, 1, Date::fromYmd(2023, 10, 1), {31, 32, true, "Slight discharge"});
        treat(1, 1, Date::fromYmd(2023, 10, 1), 8, 4, 25);
        // A treatment without an item between two that have one: the expected text runs from
        // Oxytocin straight to Cloprostenol, with no gap for it.
        treat(2, 1, Date::fromYmd(2023, 10, 1), 9, 0);
        treat(3, 1, Date::fromYmd(2023, 10, 1), 10, 5, 5);
        examine(2, 10, 2, Date::fromYmd(2023, 11, 1));
        // The examination that raised the fertility recheck.
        examine(3, 10, 2, Date::fromYmd(2024, 2, 20), {31, 0, true, "Cyst"});
        treat(4, 3, Date::fromYmd(2024, 2, 20), 8, 0);
        treat(5, 3, Date::fromYmd(2024, 2, 20), 9, 4, 10);
        // Another lactation's examination stays out.
        examine(4, 10, 1, Date::fromYmd(2022, 10, 1), {31, 0, true, "First lactation"}, 0);
    }
};

TEST_F(ExaminationHistoryTest, RechecksCountTheLactationsExaminationsUpToTheDayItself)
{
    EXPECT_EQ(attention::CountExaminationRechecks(ctx(), 10, 1, Date::fromYmd(2024, 2, 20)), 2);
    // One day earlier leaves out the examination of 20 February, so the closing date itself is
    // included.
    EXPECT_EQ(attention::CountExaminationRechecks(ctx(), 10, 1, Date::fromYmd(2024, 2, 19)), 1);
    // Before the first examination of lactation 1 the count is 0, although the one of lactation 0
    // is already on file.
    EXPECT_EQ(attention::CountExaminationRechecks(ctx(), 10, 1, Date::fromYmd(2023, 9, 30)), 0);
}

TEST_F(ExaminationHistoryTest, TheRechecksRowShowsItsExaminationThenTheEarlierOnesNewestFirst)
{
    addEntry(10, "FTR", 0, [](dict::ADATT::Record& e) {
        // In this list the entry's AHNUMBER holds the ailment's number and DPENNUMB the
        // examination's, here 3 + 1000, and not an activity and an item as in other lists.
        e.AHNUMBER = 3;
        e.DPENNUMB = 1003;
    });
    attention::FillRun run{ctx(), print_, host_};
    // The result counts entries, so it stays 1 although the history adds two more rows to the
    // table.
    EXPECT_EQ(attention::FillAttentionsPPE(run, codeNumber("ATTC", "FTR"), LactationClass::Ewes, 2), 1u);

    const auto rows = printedRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].SYSCODE09, "PDE");
    EXPECT_EQ(rows[0].SYSCODE02, "UT1");
    EXPECT_EQ(rows[0].SCDESC02, "Uterus clean");
    // A first treatment without an item keeps the next one on the heading's line.
    EXPECT_EQ(rows[0].Remarks,
              "Treatments during Post Partum Examination on 20/02/2024:- ;   Oxytocin (1.0)\r\nRemarks: Cyst");

    EXPECT_EQ(rows[1].ATTCATEG, "PPH");
    EXPECT_EQ(rows[1].Remarks, "");   // no findings, remarks or treatments
    // A history row carries the due date of the entry it belongs to, not the date of its own
    // examination.
    EXPECT_EQ(rows[1].STRDUEDATE, Date::fromYmd(2024, 3, 10));
    EXPECT_EQ(rows[2].ATTCATEG, "PPH");
    // User codes 31 and 32 print as UT1 and CL, and the findings left at zero leave their places
    // blank between the dashes. The first treatment has an item, so the heading ends in a line
    // break; later items follow after a semicolon.
    EXPECT_EQ(rows[2].Remarks,
              "PP Examination for: 01/10/2023 ;   Uterus Status: UT1 ;   Right Ovary Status: CL -  -  ;   "
              "Left Ovary Status:  -  - \r\n"
              "Treatments during Post Partum Examination on 01/10/2023:-\r\nOxytocin (2.5) ;   Cloprostenol (0.5)"
              "\r\nRemarks: Slight discharge");
    // The numbers follow the print order, so history rows stay directly behind their entry.
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].INTNUMB, i + 1);
    EXPECT_TRUE(host_.previewed());
}

TEST_F(ExaminationHistoryTest, AnEntryWithoutAnAilmentOnFileHasNoHistory)
{
    addEntry(10, "PPE", 0, [](dict::ADATT::Record& e) { e.AHNUMBER = 99; });
    attention::FillRun run{ctx(), print_, host_};
    EXPECT_EQ(attention::FillAttentionsPPE(run, codeNumber("ATTC", "PPE"), LactationClass::Ewes, 1), 1u);
    const auto rows = printedRows();
    // The missing ailment costs the entry its history and its SYSCODE09, but not its own row.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].SYSCODE09, "");
    EXPECT_NE(rows[0].ATTCATEG, "PPH");
}

}  // namespace
}  // namespace vlk::test
