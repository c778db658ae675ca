#include "readerfiles/stickreadercapture.h"

#include "readerfiles/readerfixture.h"

namespace vlk::test {
namespace {

using readerfiles::countReaderRows;
using readerfiles::ReaderCategory;

class StickReaderCapture : public StickReaderTest {
protected:
    std::int64_t rowidOf(std::size_t index)
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->setOrder(dict::WRK2::INTNUMBK);
        for (std::size_t i = 0; w->next() == 0; ++i)
            if (i == index) return w->currentRowid();
        return 0;
    }
};

TEST_F(StickReaderCapture, CountsFollowTheFilesColumnsAndTheMarks)
{
    import("EID,VID,DATE,PD RESULT,C.SCORE\r\n982000111,EWE-10,15/04/2026,7,3\r\n982000222,RAM-20,15/04/2026,1,\r\n");
    auto counts = countReaderRows(ctx());
    EXPECT_EQ(counts.rows, 2u);
    EXPECT_EQ(counts.selected, (readerfiles::PerCategory{0, 0, 2, 0, 0}));   // the ram has no mating
    EXPECT_TRUE(readerfiles::operatorAsked(counts, ReaderCategory::Condition));
    EXPECT_FALSE(readerfiles::operatorAsked(counts, ReaderCategory::Famacha));

    // The ewe's invalid PD result and the ram's missing score take no mark.
    readerfiles::markAllReaderRows(ctx(), {true, false, true, false, false}, false);
    EXPECT_EQ(countReaderRows(ctx()).selected, (readerfiles::PerCategory{}));
    readerfiles::markAllReaderRows(ctx(), {true, true, true, true, true}, true);
    EXPECT_EQ(countReaderRows(ctx()).selected, (readerfiles::PerCategory{0, 0, 1, 0, 0}));
    EXPECT_TRUE(readerfiles::markReaderRow(ctx(), rowidOf(1), ReaderCategory::Condition, true));
    EXPECT_EQ(countReaderRows(ctx()).selected[2], 1u);
    EXPECT_TRUE(readerfiles::markReaderRow(ctx(), rowidOf(0), ReaderCategory::Condition, false));
    EXPECT_EQ(countReaderRows(ctx()).selected[2], 0u);
    EXPECT_FALSE(readerfiles::markReaderRow(ctx(), 999999, ReaderCategory::Condition, true));
}

TEST_F(StickReaderCapture, ARefusedCategoryTakesNoMarkAgain)
{
    import("EID,VID,DATE,FAMACHA\r\n982000111,EWE-10,15/04/2026,6\r\n");
    readerfiles::postReaderCategory(ctx(), ReaderCategory::Famacha, {}, {"OWNER", Date::fromYmd(2026, 4, 1), Time()});
    EXPECT_FALSE(readerfiles::maySelect(workRows().at(0), ReaderCategory::Famacha));
    EXPECT_TRUE(readerfiles::markReaderRow(ctx(), rowidOf(0), ReaderCategory::Famacha, true));
    EXPECT_EQ(workRows().at(0).FAM_SELECT, 0);
}

TEST_F(StickReaderCapture, OperatorsNeedTheirCategorysResponsibility)
{
    // Operator 3 reads pregnancies ("006"), 4 weighs ("012").
    EXPECT_EQ(readerfiles::checkReaderOperator(ctx(), ReaderCategory::Pregnancy, 3), "");
    EXPECT_EQ(readerfiles::checkReaderOperator(ctx(), ReaderCategory::Pregnancy, 4),
              "This Operator does not have the Pregnancy Determination Responsibility");
    EXPECT_EQ(readerfiles::checkReaderOperator(ctx(), ReaderCategory::Weight, 4), "");
    EXPECT_EQ(readerfiles::checkReaderOperator(ctx(), ReaderCategory::Dag, 0), "");
    EXPECT_EQ(readerfiles::nothingPostedWarning(ReaderCategory::Condition),
              "There is not any Animals whose Body Condition Scores were Posted.\rFirst Post the Body Condition "
              "Scores before an Analysis can be Printed!");
}

}  // namespace
}  // namespace vlk::test
