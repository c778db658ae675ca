// The potential-problem list: one list's rows of WRKTAB09 in identity order,
// under the count of every list's rows.
#include <gtest/gtest.h>

#include "dictionary/generated/WRKTAB09.h"
#include "reports/attention/potentialproblemlist.h"
#include "reports/reportfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Stores rows of several lists in one work table, prints one list by its letter, and reads the
// previewed page back as positioned texts. The helper only inserts, so a test has to store its
// rows before it prints. Expected positions are exact page coordinates, so moving a column or
// changing a row's height in the layout means changing the numbers here too.
const Date kProblemListToday = Date::fromYmd(2026, 12, 17);

class PotentialProblemList : public ReportTest {
protected:
    void problem(char letter, const std::string& iden, const std::string& desc)
    {
        auto w = ctx().access<dict::WRKTAB09>();
        w->clear();
        w.rec().GRPBREAK = std::string(1, letter);
        w.rec().GROUPCODE = std::string(1, letter);
        // The sort key starts with the list letter, so a list's rows stand together and run by
        // identity within it: "C-ZC1" comes before "C-ZC2" whatever the order of insertion.
        w.rec().STRSORT = std::string(1, letter) + "-" + iden;
        w.rec().IDENNUMB = iden;
        w.rec().GROUPDESC = desc;
        // A failed insert ends this helper but not the calling test, which goes on with the row
        // absent.
        ASSERT_EQ(w->insert(), 0);
    }
};

TEST_F(PotentialProblemList, OneListPrintsUnderTheCountOfAll)
{
    // The C rows go in as ZC2, ZC1, ZC3, so a print in insertion order would fail the check on
    // identities below.
    problem('A', "ZA9", "Expected Lamb Date: 01/11/2026");
    problem('C', "ZC2", "Breeding Due Date: 01/10/2026");
    problem('A', "ZA1", "Expected Lamb Date: 02/11/2026");
    problem('C', "ZC1", "Breeding Due Date: 03/10/2026");
    problem('C', "ZC3", "Breeding Due Date: 04/10/2026");
    EXPECT_EQ(PrintPotentialProblemAnimals(ctx(), host_, "C", kProblemListToday), Response::Completed);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 1u);
    const Page& page = doc.pages[0];
    const TextItem* title = findText(page, "Potential Problem Animal List - Theaves Breeding Overdue");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font.pointSize, 12);
    // Two A rows and three C rows make 5, although only the C rows are printed.
    EXPECT_NE(findText(page, "Total Potential Problem Animals: 5"), nullptr);
    // Identities stand at x 20, and y 25 is the first row's line, so the limit leaves out heading
    // texts in the same column.
    std::vector<std::string> idens;
    for (const TextItem* t : textsOf(page))
        if (t->x == 20 && t->y >= 25) idens.push_back(t->text);
    EXPECT_EQ(idens, (std::vector<std::string>{"ZC1", "ZC2", "ZC3"}));
    EXPECT_EQ(findText(page, "ZC1")->y, 25.0);
    EXPECT_EQ(findText(page, "Breeding Due Date: 01/10/2026")->x, 58.0);
    const TextItem* footer = findText(page, "Animals Listed for Category .:");
    ASSERT_NE(footer, nullptr);
    // The three rows take 12 from y 25, and the footer's caption stands 1 below them, at 38.
    EXPECT_EQ(footer->y, 25.0 + 12 + 1);
    bool three = false;
    // The list's own count has to stand on the footer's line; a "3" elsewhere on the page does not
    // pass.
    for (const TextItem* t : textsOf(page)) three |= t->text == "3" && t->y == footer->y;
    EXPECT_TRUE(three);
}

TEST_F(PotentialProblemList, AListWithoutRowsSaysSoAndAnUnknownLetterHasNoTitle)
{
    problem('A', "ZA1", "Expected Lamb Date: 02/11/2026");
    problem('G', "ZG1", "Something else");
    // Lists A and G have rows, yet B is refused: the asked list's rows decide, not the total.
    EXPECT_EQ(PrintPotentialProblemAnimals(ctx(), host_, "B", kProblemListToday), Response::Cancelled);
    EXPECT_FALSE(host_.previewed());
    EXPECT_EQ(port_.lastMessage().caption, "No Records");

    HeadlessReportHost other;
    ASSERT_EQ(PrintPotentialProblemAnimals(ctx(), other, "G", kProblemListToday), Response::Completed);
    const Page& page = other.previewed()->pages.at(0);
    EXPECT_NE(findText(page, "ZG1"), nullptr);
    EXPECT_EQ(findText(page, "ZA1"), nullptr);
    // A find result of 0 means the text starts with the heading, so this fails on any title, even
    // one with nothing after the dash.
    for (const TextItem* t : textsOf(page)) EXPECT_NE(t->text.find("Potential Problem Animal List"), 0u);
}

// An identity of fourteen capitals prints whole, clear of the problem
// beside it.
TEST_F(PotentialProblemList, AnIdentityInCapitalsPrintsWhole)
{
    problem('A', std::string(14, 'W'), "Expected Lamb Date: 01/11/2026");
    ASSERT_EQ(PrintPotentialProblemAnimals(ctx(), host_, "A", kProblemListToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    const TextItem* iden = findText(page, std::string(14, 'W'));
    ASSERT_NE(iden, nullptr);
    EXPECT_LE(iden->x + host_.measure().width(iden->text, iden->font),
              findText(page, "Expected Lamb Date: 01/11/2026")->x);
}

}  // namespace
}  // namespace vlk::test
