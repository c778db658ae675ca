// What Print runs for the report type and the ticked categories.
#include "attention/printdispatch.h"

#include <gtest/gtest.h>

#include "printfixture.h"
#include "attention/filllists.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "support/previewlog.h"

namespace vlk::test {
namespace {

// Gives each test one ewe (10) and one maiden (11), both with a 1PD entry, so that a category
// split by lactation class has an animal on either side. Ewe 10 also has a HOD entry and the
// maiden a user entry. GoogleTest builds a new fixture for each test, so ticks in print_ and
// reports in host_ do not carry over.
class PrintDispatchTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        print_ = attention::openingPrintChoices(ctx());
        addEwe(10);
        addEwe(11, Date());
        addHeat(1, 10, Date::fromYmd(2024, 2, 1), [&](dict::ADOES::Record& r) { mate(r); });
        addHeat(2, 11, Date::fromYmd(2024, 2, 1), [&](dict::ADOES::Record& r) {
            r.LACTNUMB = 0;
            mate(r);
        });
        addEntry(10, "1PD", 1);
        addEntry(11, "1PD", 2);
        addEntry(10, "HOD", 0);
        addEntry(11, "", 0);   // a user attention entry
    }
    // Changes the first GDATA03A row in place, so one must already be on file. A failed ASSERT
    // here leaves this helper but not the test that called it.
    void linesPerPage(std::uint8_t lines)
    {
        auto p = ctx().access<dict::GDATA03A>();
        p->setPhysicalOrder();
        ASSERT_EQ(p->next(), 0);
        p.rec().LINESPPP = lines;
        ASSERT_EQ(p->update(), 0);
    }
    attention::PrintChoices print_;
    PreviewLog host_;
};

TEST_F(PrintDispatchTest, CondensedRunsEachTickedCategoryInOrderTheavesFirst)
{
    // Ticked in reverse to show that the order of ticking does not set the order of printing. The
    // ticks count from 0 and result.ran from 1, so index 29 comes back as 30.
    print_.selected[29] = true;   // UAR
    print_.selected[0] = true;    // 1PD
    const auto result = attention::runPrintDispatch(ctx(), print_, host_);
    EXPECT_EQ(result.outcome, attention::DispatchOutcome::Printed);
    // 1PD holds a theave and a ewe and runs twice, while UAR runs once. The HOD entry is not
    // ticked and does not appear.
    EXPECT_EQ(result.ran, (std::vector<int>{1, 1, 30}));
    EXPECT_EQ(host_.shown, (std::vector<std::string>{"PrintAttentions1PDCondensed", "PrintAttentions1PDCondensed",
                                                     "PrintAttentionsUAR"}));
}

TEST_F(PrintDispatchTest, AnotherWindowsWorkTablesKeepTheirRows)
{
    // A second context on the same database stands for another open window. It has to live until
    // the counts at the end, which are read through it.
    DataContext otherWindow(db(), ctx().errors());
    {
        auto w1 = otherWindow.access<dict::WRKTAB01>();
        w1->clear();
        w1.rec().STRSORT = w1.rec().IDENNUMB = "OTHER-1";
        ASSERT_EQ(w1->insert(), 0);
        auto w2 = otherWindow.access<dict::WRKTAB02>();
        w2->clear();
        w2.rec().STRSORT = "OTHER-2";
        ASSERT_EQ(w2->insert(), 0);
    }
    addEntry(10, "BAR");
    print_.selected[0] = print_.selected[26] = true;   // 1PD and BAR
    attention::runPrintDispatch(ctx(), print_, host_);
    // Two 1PD reports and one for BAR. The dispatch has really printed by now, so the counts below
    // are not met merely because nothing ran.
    EXPECT_EQ(host_.shown.size(), 3u);
    EXPECT_EQ(otherWindow.access<dict::WRKTAB01>()->recordCount(), 1);
    EXPECT_EQ(otherWindow.access<dict::WRKTAB02>()->recordCount(), 1);
}

TEST_F(PrintDispatchTest, StockmanListsEachAnimalOnceUnderItsFirstCategory)
{
    linesPerPage(40);
    print_.reportType = 'H';
    print_.selected[0] = print_.selected[4] = print_.selected[29] = true;
    attention::runPrintDispatch(ctx(), print_, host_);
    ASSERT_EQ(host_.shown.size(), 1u);
    std::vector<std::pair<std::uint32_t, std::string>> rows;
    // Ewe 10 also has a HOD entry and maiden 11 a user entry, yet each gives a single row, and
    // that row carries 1PD.
    for (const auto& r : workRows()) rows.emplace_back(r.ANIMNUMB, r.SYSCODE06);
    EXPECT_EQ(rows, (std::vector<std::pair<std::uint32_t, std::string>>{{10, "1PD"}, {11, "1PD"}}));
}

TEST_F(PrintDispatchTest, StockmanWithoutLinesPerPagePrintsNothing)
{
    linesPerPage(0);
    print_.reportType = 'H';
    print_.selected[0] = true;
    EXPECT_EQ(attention::runPrintDispatch(ctx(), print_, host_).outcome, attention::DispatchOutcome::NoLinesPerPage);
    // The outcome alone would not show that no report had reached the host before the refusal.
    EXPECT_TRUE(host_.shown.empty());
}

TEST_F(PrintDispatchTest, UserEntriesPeriodRunsFromTheirDueDates)
{
    // Calls the fill directly, without the dispatch, because the window it works out is left in
    // run.window where the test can read it.
    attention::FillRun run{ctx(), print_, host_};
    EXPECT_EQ(attention::FillAttentionsUAR(run, 0, attention::LactationClass::All), 1u);
    EXPECT_EQ(run.window.start, Date::fromYmd(2024, 3, 10));
    EXPECT_EQ(run.window.end, Date::fromYmd(2024, 3, 12));
    // A maiden born 1 May 2021 is 34 months old on 10 March 2024.
    const auto rows = workRows();
    ASSERT_EQ(rows.size(), 1u);
    // From 1 May 2021 to 1 March 2024 is 24 + 10 = 34 whole months; the nine days left over do not
    // add another.
    EXPECT_EQ(rows[0].AGEATLAMB, 34);
}

}  // namespace
}  // namespace vlk::test
