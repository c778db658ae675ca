// The three-column lists: animals run down the left, middle and right
// columns of each page, whatever the lines-per-column parameter says.
#include <gtest/gtest.h>

#include <set>

#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reports/common/multicolumnlists.h"
#include "reports/reportfixture.h"
#include "runtime/storetable.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Fills a work table with numbered animals, prints a list to a headless host and reads the
// previewed pages back by the x of their columns. The parameter record and the rows must be in
// place before the print call. Rows and expectations build their identities with the same helper,
// so the n-th animal is recognised wherever it lands. Tests that run several cases empty the work
// table before each one, since filling it only adds rows.
const Date kToday = Date::fromYmd(2026, 12, 17);

// Identity x of the three columns on paper.
constexpr double kLeft = 11, kMiddle = 71, kRight = 131;

class MultiColumn : public ReportTest {
protected:
    // The parameter record as the installation holds it; nullopt: none.
    void setLines(std::optional<int> lines)
    {
        // Deleting first leaves at most one parameter record when a test calls this repeatedly,
        // and it is also how nullopt gets its empty table.
        db().exec("DELETE FROM " + db().storeTable(dict::GDATA03A::decl()).qualifiedName());
        if (!lines) return;
        auto p = ctx().access<dict::GDATA03A>();
        p->clear();
        // The cast keeps eight bits: 255 is the largest value that survives, and 256 would be
        // stored as 0.
        p.rec().LINESPPP = static_cast<std::uint8_t>(*lines);
        ASSERT_EQ(p->insert(), 0);
    }
    // Numbering restarts at 1 on each call, so a second call without emptying the table would
    // repeat the identities. A failed insert ends only this helper; the test itself runs on.
    void addAnimals(int n)
    {
        for (int i = 1; i <= n; ++i) {
            auto w = ctx().access<dict::WRKTAB01>();
            w->clear();
            w.rec().STRSORT = iden(i);
            w.rec().IDENNUMB = iden(i);
            // The groups cycle: animal 1 gets PG1, animal 2 PG2, animal 3 PG0.
            w.rec().PRODGROUP = "PG" + std::to_string(i % 3);
            w.rec().SYSCODE01 = "W01";
            w.rec().SYSCODE06 = "1PD";
            ASSERT_EQ(w->insert(), 0);
        }
    }
    // Starting from 1000 keeps four digits up to i = 8999, so text order equals number order; a
    // bare number would sort ZA10 before ZA2.
    static std::string iden(int i) { return "ZA" + std::to_string(1000 + i); }
    // Both ends are included, and a range such as 1 to 0 gives an empty list, which is how the
    // cases describe an empty column.
    static std::vector<std::string> idens(int from, int to)
    {
        std::vector<std::string> out;
        for (int i = from; i <= to; ++i) out.push_back(iden(i));
        return out;
    }
};

TEST_F(MultiColumn, AnimalsRunDownTheColumnsOfEachPage)
{
    struct Case {
        int lines, animals;
        // Per page: the identities of the left, middle and right columns (first..last).
        std::vector<std::array<std::pair<int, int>, 3>> pages;
    };
    // With 40 lines a page takes 3 x 40 = 120 animals, so the 121st opens a second page alone in
    // its left column.
    const Case cases[] = {
        {40, 100, {{{{1, 40}, {41, 80}, {81, 100}}}}},
        {40, 50, {{{{1, 40}, {41, 50}, {1, 0}}}}},
        {40, 121, {{{{1, 40}, {41, 80}, {81, 120}}}, {{{121, 121}, {1, 0}, {1, 0}}}}},
        {5, 17, {{{{1, 5}, {6, 10}, {11, 15}}}, {{{16, 17}, {1, 0}, {1, 0}}}}},
        // More lines than the body holds: a column takes the 60 it holds, so
        // that each page still reads down its three columns.
        {255, 200, {{{{1, 60}, {61, 120}, {121, 180}}}, {{{181, 200}, {1, 0}, {1, 0}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines, " + std::to_string(c.animals) + " animals");
        ctx().manager(dict::WRKTAB01::decl()).removeAll();
        setLines(c.lines);
        addAnimals(c.animals);
        // A new host for each case keeps a preview of the previous case from satisfying the checks
        // below.
        HeadlessReportHost host;
        EXPECT_EQ(PrintStockmanList(ctx(), host, 1, kToday), Response::Completed);
        ASSERT_TRUE(host.previewed());
        const PageDocument& doc = *host.previewed();
        // Stops the test on a wrong page count, because the loop below indexes the printed pages
        // by the expected ones.
        ASSERT_EQ(doc.pageCount(), c.pages.size());
        for (std::size_t p = 0; p < c.pages.size(); ++p) {
            const double xs[] = {kLeft, kMiddle, kRight};
            for (int col = 0; col < 3; ++col)
                EXPECT_EQ(columnAt(doc.pages[p], xs[col]), idens(c.pages[p][col].first, c.pages[p][col].second))
                    << "page " << p + 1 << " column " << col;
            EXPECT_NE(findText(doc.pages[p], "Page:    " + std::to_string(p + 1)), nullptr);
            // The total belongs to the whole list, not the page: page 2 of the 121 case holds one
            // animal and still says 121.
            EXPECT_NE(findText(doc.pages[p], "Animals on List = " + std::to_string(c.animals)), nullptr);
        }
    }
}

TEST_F(MultiColumn, AStockmanCellShowsGroupWhereIsAndAttention)
{
    setLines(40);
    addAnimals(1);
    PrintStockmanList(ctx(), host_, 0, kToday);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Filtered Stockman List"), nullptr);
    EXPECT_NE(findText(page, "Stockman Attention List"), nullptr);
    // Animal 1 has group PG1. Comparing whole vectors also demands that nothing else is found at
    // that x.
    EXPECT_EQ(columnAt(page, kLeft + 25), std::vector<std::string>{"PG1"});
    EXPECT_EQ(columnAt(page, kLeft + 40), std::vector<std::string>{"W01"});
    EXPECT_EQ(columnAt(page, kLeft + 47), std::vector<std::string>{"1PD"});
    EXPECT_EQ(host_.progressKind(), ProgressKind::ReportProgress);
    EXPECT_EQ(host_.lastPercent(), 100);
}

// No parameter, 0 (which would put no animal on a page) and more lines than
// the body holds: every animal is printed exactly once, and the run ends.
TEST_F(MultiColumn, LinesPerColumnOutsideWhatAPageTakesStillPrintsEveryAnimalOnce)
{
    // For 150 animals, two pages mean a column of 25 to 49 lines; 70 and 255 fit on one page, as
    // 60 lines a column already give 180 places.
    const std::pair<std::optional<int>, std::size_t> cases[] = {{std::nullopt, 2}, {0, 2}, {70, 1}, {255, 1}};
    for (const auto& [lines, pages] : cases) {
        SCOPED_TRACE(lines ? std::to_string(*lines) : "none");
        ctx().manager(dict::WRKTAB01::decl()).removeAll();
        setLines(lines);
        addAnimals(150);
        HeadlessReportHost host;
        EXPECT_EQ(PrintStockmanList(ctx(), host, 1, kToday), Response::Completed);
        ASSERT_TRUE(host.previewed());
        // A multiset keeps repeats, so an animal printed twice fails the comparison, which a plain
        // set would hide.
        std::multiset<std::string> printed;
        for (const Page& page : host.previewed()->pages)
            for (double x : {kLeft, kMiddle, kRight})
                for (const auto& s : columnAt(page, x)) printed.insert(s);
        const auto all = idens(1, 150);
        EXPECT_EQ(printed, std::multiset<std::string>(all.begin(), all.end()));
        EXPECT_EQ(host.previewed()->pageCount(), pages);
        for (const Page& page : host.previewed()->pages) EXPECT_NE(findText(page, "Identity"), nullptr);
    }
}

TEST_F(MultiColumn, TheWeighSheetPrintsIdentitiesWithLinesToWriteOn)
{
    setLines(3);
    // The weigh sheet's rows go into WRKTAB02, which addAnimals does not fill. Four animals at
    // three lines a column put the fourth at the top of the middle one.
    for (int i = 1; i <= 4; ++i) {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        w.rec().STRSORT = iden(i);
        w.rec().IDENNUMB = iden(i);
        ASSERT_EQ(w->insert(), 0);
    }
    EXPECT_EQ(PrintConGrowthWeighList(ctx(), host_, kToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Growth Weigh List"), nullptr);
    EXPECT_NE(findText(page, "Animals on List = 4"), nullptr);
    EXPECT_EQ(columnAt(page, kLeft), idens(1, 3));
    EXPECT_EQ(columnAt(page, kMiddle), idens(4, 4));
    EXPECT_EQ(columnAt(page, 35).size(), 3u);   // the mass blanks, on every line
    EXPECT_EQ(columnAt(page, 35).front(), "______");
}

TEST_F(MultiColumn, CancelStopsTheLoopWithoutPreview)
{
    setLines(40);
    addAnimals(100);
    host_.cancelAtProgress(2);
    EXPECT_EQ(PrintStockmanList(ctx(), host_, 1, kToday), Response::Cancelled);
    EXPECT_EQ(ctx().GLOBALRESPONSE, Response::Cancelled);
    // Exactly two calls show that the loop ended at the cancelled one instead of running through
    // the remaining animals.
    EXPECT_EQ(host_.progressCalls(), 2);
    EXPECT_FALSE(host_.previewed());
    EXPECT_FALSE(host_.progressOpen());
}

// Neither rows nor a parameter record are set here, yet the run completes with one page that
// carries a total of 0.
TEST_F(MultiColumn, AnEmptyTableStillOpensThePreview)
{
    EXPECT_EQ(PrintConGrowthWeighList(ctx(), host_, kToday), Response::Completed);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 1u);
    EXPECT_NE(findText(doc.pages[0], "Animals on List = 0"), nullptr);
    EXPECT_TRUE(columnAt(doc.pages[0], kLeft).empty());
}

}  // namespace
}  // namespace vlk::test
