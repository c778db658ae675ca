// The print of a user-defined report's rows: its slots placed for the
// layout's columns, the page turned for a wide one, the separators, the
// totals band and the count.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "dictionary/seed.h"
#include "reportengine/textmetrics.h"
#include "reports/reportfixture.h"
#include "reports/userdefined/userdefinedreport.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

std::vector<UserDefinedColumn> widths(std::initializer_list<std::uint16_t> w)
{
    std::vector<UserDefinedColumn> out;
    for (const std::uint16_t width : w) out.push_back({"Head", "", width, false});
    return out;
}

dict::GDLSS::Record defaults()
{
    dict::GDLSS::Record r;
    dict::primeLandscapeSettings(&r);
    return r;
}

class UserDefinedReport : public ReportTest {
protected:
    // `n` rows of one text column and one numeric column.
    const PageDocument& print(std::uint64_t n, std::vector<UserDefinedColumn> columns = {},
                              std::vector<std::string> first = {})
    {
        if (columns.empty()) columns = {{"  ABCDEFGHIJKLMNO", "Second", 8, false}, {"Mass", "kg", 8, true}};
        rows_.clear();
        for (std::uint64_t i = 0; i < n; ++i)
            rows_.push_back({i < first.size() ? first[i] : "ROW" + std::to_string(i + 1), "12.50"});
        UserDefinedPrint p;
        p.procedure = "BldPrtUserDefRep001";
        p.heading1 = heading1_;
        p.heading2 = heading2_;
        p.columns = std::move(columns);
        p.totals = totals_;
        p.rows = n;
        p.row = [this](std::uint64_t i) -> const std::vector<std::string>* { return &rows_[i]; };
        p.landscape = defaults();
        print_ = p;
        PrintUserDefReport(ctx(), host_, p, Date::fromYmd(2024, 7, 1));
        return previewed();
    }
    std::size_t lines(const PageDocument& doc)
    {
        std::size_t n = 0;
        for (const Page& page : doc.pages) n += lineCount(page);
        return n;
    }
    std::vector<std::vector<std::string>> rows_;
    std::vector<std::string> totals_ = {"", "87.50"};
    std::string heading1_ = "The Weights";
    std::string heading2_ = "Of 2024";
    UserDefinedPrint print_;
};

TEST_F(UserDefinedReport, ColumnsStandSideBySideEachItsWidthAndOneApart)
{
    EXPECT_EQ(PlaceColumnSlots(widths({10, 5, 12})), (std::vector<int>{3, 47, 71}));
    EXPECT_EQ(PlaceColumnSlots(widths({10, 20, 5})), (std::vector<int>{3, 47, 131}));
    EXPECT_EQ(totalWidth(widths({10, 20, 5})), 37u);
    EXPECT_EQ(totalWidth(widths({7})), 7u);
    // Wider than the print width (120 by default) turns the page.
    EXPECT_FALSE(printsLandscape(widths({60, 59}), defaults()));
    EXPECT_TRUE(printsLandscape(widths({60, 60}), defaults()));
}

TEST_F(UserDefinedReport, SevenRowsPrintOneSeparatorTheTotalsAndTheCount)
{
    const PageDocument& doc = print(7);
    ASSERT_EQ(doc.pages.size(), 1u);
    const Page& page = doc.pages[0];
    EXPECT_EQ(doc.orientation, Orientation::Portrait);
    EXPECT_TRUE(findText(page, "Records Printed = 7"));
    EXPECT_TRUE(findText(page, "The Weights"));
    EXPECT_TRUE(findText(page, "ROW7"));
    EXPECT_TRUE(findText(page, "87.50"));
    EXPECT_TRUE(findText(page, "Page:    1") || findText(page, "Page: 1"));
    // A heading without its leading blanks, cut to its column's width.
    EXPECT_TRUE(findText(page, "ABCDEFGH"));
    EXPECT_FALSE(findText(page, "ABCDEFGHI"));
    // The header's and the footer's lines, the totals' two and one separator.
    EXPECT_EQ(lines(doc), 5u);
    // The numeric column's values right-aligned in its box, the text's left.
    const TextItem* mass = findText(page, "12.50");
    ASSERT_TRUE(mass);
    EXPECT_EQ(mass->align, HAlign::Right);
    EXPECT_EQ(findText(page, "ROW1")->align, HAlign::Left);
}

TEST_F(UserDefinedReport, TenRowsPrintASeparatorAfterTheFifthAndTheTenth)
{
    EXPECT_EQ(lines(print(10)), 6u);
    EXPECT_EQ(lines(print(4)), 4u);
}

// A column is so many characters wide: a value or heading of no more
// characters prints whole in the report's type size, capitals too ("MER" in
// a breed code's three), and only the characters beyond are cut.
TEST_F(UserDefinedReport, AColumnPrintsInTheReportsSizeAndCutsOnlyBeyondItsWidth)
{
    const PageDocument& doc = print(3, {{"Brd", "Cd", 3, false}, {"Mass", "kg", 8, true}}, {"MER", "WWW", "MERINO"});
    const Page& page = doc.pages.at(0);
    for (const char* whole : {"Brd", "Cd", "MER", "WWW", "Mass"}) {
        const TextItem* t = findText(page, whole);
        ASSERT_TRUE(t) << whole;
        EXPECT_DOUBLE_EQ(t->font.pointSize, 8.0) << whole;
    }
    EXPECT_EQ(countText(doc, "MER"), 2);   // "MERINO" cut to the column's three
    EXPECT_FALSE(findText(page, "MERINO"));
}

// A heading is cut to its column's width in letters: one with letters
// beyond ASCII keeps as many as its width, none cut in half.
TEST_F(UserDefinedReport, AHeadingIsCutToItsWidthInLetters)
{
    const PageDocument& doc = print(
        1, {{"\u00c2ge \u00e9t\u00e9", "\u00e0\u00e9\u00ee\u00f5\u00fc\u00ff", 5, false}, {"Mass", "kg", 8, true}});
    const Page& page = doc.pages.at(0);
    EXPECT_TRUE(findText(page, "\u00c2ge \u00e9"));
    EXPECT_TRUE(findText(page, "\u00e0\u00e9\u00ee\u00f5\u00fc"));
}

// A column of print width 0 takes the room its values need, not 80
// characters: the columns after it stay on the page, in the report's size.
TEST_F(UserDefinedReport, AColumnOfWidthNoneTakesOnlyWhatItsValuesNeed)
{
    const PageDocument& doc = print(3, {{"Born", "", 0, false}, {"Mass", "kg", 8, true}, {"Name", "", 65, false}},
                                    {"24/04/2023", "5/07/2022", "30/06/2022"});
    EXPECT_EQ(doc.orientation, Orientation::Portrait);
    const Page& page = doc.pages.at(0);
    const TextItem* born = findText(page, "24/04/2023");
    const TextItem* mass = findText(page, "Mass");
    const TextItem* name = findText(page, "Name");
    ASSERT_TRUE(born && mass && name);
    EXPECT_GT(mass->x, born->x + born->width);
    EXPECT_LT(mass->x, born->x + born->width + 10);
    EXPECT_DOUBLE_EQ(name->font.pointSize, 8.0);
    for (const auto& item : page.items)
        if (const auto* t = std::get_if<TextItem>(&item)) {
            EXPECT_LE(t->x + t->width, 10 + 185.0 + 1e-6) << t->text;   // the page's body
        }
}

// A column wider than the 80 characters its picture holds keeps its print
// width to the next column, but its heading and values stand over those 80
// characters: a heading centred over the whole width would drift off the
// page as the width grows, and a number would print right of its values' room.
TEST_F(UserDefinedReport, AColumnWiderThanItsPictureShowsOverThePicturesCharacters)
{
    const double unit = 185.0 / 485.0;   // a report unit across the portrait body, in mm
    for (const std::uint16_t width : {std::uint16_t(100), std::uint16_t(65535)}) {
        totals_ = {"", "87.50"};
        const PageDocument& doc = print(2, {{"Note", "", width, true}, {"Mass", "kg", 8, true}}, {"1.50", "2.50"});
        const Page& page = doc.pages.at(0);
        const TextItem* heading = findText(page, "Note");
        const TextItem* value = findText(page, "1.50");
        ASSERT_TRUE(heading && value) << width;
        EXPECT_NEAR(heading->width, 320 * unit, 0.01) << width;
        EXPECT_NEAR(value->x + value->width, heading->x + 320 * unit, 0.01) << width;
        EXPECT_LT(heading->x + heading->width, 10 + 185.0 + 1e-6) << width;   // on the page's body
        if (width == 100) {
            const TextItem* next = findText(page, "Mass");
            ASSERT_TRUE(next);
            EXPECT_NEAR(next->x - heading->x, 404 * unit, 0.01);
        }
    }
}

// A sum outgrows its column (1,215 masses under a mass's seven characters):
// it prints whole, where a value of the column is cut to its width.
TEST_F(UserDefinedReport, ATotalWiderThanItsColumnPrintsWhole)
{
    totals_ = {"", "88,019.7"};
    const PageDocument& doc = print(3, {{"Name", "", 8, false}, {"Mass", "kg", 7, true}}, {"E100001", "E100002"});
    const Page& page = doc.pages.at(0);
    EXPECT_TRUE(findText(page, "88,019.7"));
    EXPECT_TRUE(findText(page, "12.50"));
}

// Both heading lines hold 80 characters and print them whole, capitals
// too, on the portrait page and on the landscape one, inside the page.
TEST_F(UserDefinedReport, BothHeadingLinesPrintTheirEightyCapitalsWhole)
{
    const std::string wide(80, 'W');
    for (const auto& columns : {std::vector<UserDefinedColumn>{{"Name", "", 8, false}},
                                std::vector<UserDefinedColumn>{{"Wide", "", 60, false}, {"Wider", "", 61, false}}}) {
        heading1_ = heading2_ = wide;
        const PageDocument& doc = print(2, columns);
        const Page& page = doc.pages.at(0);
        EXPECT_EQ(countText(doc, wide), 2) << joinedTexts(page);
        EXPECT_EQ(textsCutByTheirBox(page), std::vector<std::string>{});
        for (const TextItem* t : textsOf(page)) {
            if (t->text != wide) continue;
            EXPECT_LE(t->x + t->width, doc.paperWidth - 10 + 1e-6) << columns.size();
        }
    }
}

TEST_F(UserDefinedReport, AWideLayoutPrintsOnTheLandscapePageOfTheSettings)
{
    const PageDocument& doc = print(3, {{"Wide", "", 60, false}, {"Wider", "", 61, false}});
    EXPECT_EQ(doc.orientation, Orientation::Landscape);
    // The columns keep their places: the second 4 x 60 + 4 units after the first.
    const TextItem* first = findText(doc.pages[0], "Wide");
    const TextItem* second = findText(doc.pages[0], "Wider");
    ASSERT_TRUE(first && second);
    EXPECT_NEAR(second->x - first->x, 244 * 185.0 / 485.0, 0.01);
}

}  // namespace
}  // namespace vlk::test
