// The tabular pedigree lists: the filter line, and averages that count only
// the animals with the value, per sire or dam and over the report.
#include <gtest/gtest.h>

#include <array>

#include "dictionary/generated/WRKTAB02.h"
#include "reports/reportfixture.h"
#include "reports/common/filterwords.h"
#include "reports/registers/tabularpedigree.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Fills the WRKTAB02 work table with animals, prints a pedigree list from it on a headless report
// host and reads the previewed page back by text and position. Rows must be inserted before the
// print call, since the list takes its data from the table and its filter line from the flag
// array. The fixture's host_ serves the first print of a test; a test that prints again or in a
// loop makes its own host. The date passed in is fixed, so no result hangs on the day the tests
// run.
const Date kTabularPedigreeToday = Date::fromYmd(2026, 12, 19);

// Each flag selects a phrase by its position, and the chosen phrases are joined by semicolons in
// that order. With none chosen the text is a fixed sentence.
TEST(PedigreeFilterText, NamesTheFlagsSetWithoutTheLastSemicolon)
{
    using Flags = std::array<std::uint8_t, 10>;
    // Every phrase has its own leading space, so a text also starts with one: positions 1 and 7
    // give " Breed Code; Production Group(s)". Only the value 1 sets a flag; the 2 in the last
    // case counts as not set.
    const std::pair<Flags, const char*> cases[] = {
        {Flags{}, "No Filter was applied"},
        {Flags{0, 1, 0, 0, 0, 0, 0, 1, 0, 0}, " Breed Code; Production Group(s)"},
        {Flags{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, " Flock Number"},
        {Flags{0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, " Where-is-Animal(s)"},
        {Flags{2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "No Filter was applied"},
    };
    for (const auto& [flags, text] : cases) EXPECT_EQ(pedigreeFilterText(flags), text);
}

class TabularPedigree : public ReportTest {
protected:
    // With byDam the sort key is dam, sire and animal, as in "D-1+S-1+A-1", and the break field
    // holds the dam, so one dam's rows stand together for the grouped list. Without it the key is
    // the identity alone and the break stays empty.
    void addAnimalRow(const std::string& iden, const std::string& sire, const std::string& dam,
                      std::uint16_t daysLactating, const std::string& status, std::uint16_t daysInLamb,
                      bool byDam = false)
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        auto& r = w.rec();
        r.IDENNUMB = iden;
        r.SIREIDENNUMB = sire;
        r.BDAMIDENNUMB = dam;
        r.STRSORT = byDam ? dam + "+" + sire + "+" + iden : iden;
        r.GRPBREAK = byDam ? dam : "";
        r.DAYSLACTAT = daysLactating;
        r.RFQSTATUS = status;
        r.DAYSINLAMB = daysInLamb;
        // A failed ASSERT leaves only this helper: the test is marked as failed, but its body runs
        // on.
        ASSERT_EQ(w->insert(), 0);
    }
    // The texts on the line of `label`, left to right after it.
    static std::vector<std::string> lineOf(const Page& page, const TextItem* label)
    {
        // The texts come back in the order textsOf gives them. The y values are compared within
        // 0.01 because they are floating point, and the strict test on x keeps the label itself
        // out. The label must not be null.
        std::vector<std::string> out;
        for (const TextItem* t : textsOf(page))
            if (std::abs(t->y - label->y) < 0.01 && t->x > label->x) out.push_back(t->text);
        return out;
    }
    // All flags start at zero, which prints as no filter. GoogleTest builds a new fixture for each
    // test, so a flag set in one does not reach the next.
    std::array<std::uint8_t, 10> flags_{};
};

TEST_F(TabularPedigree, AveragesLeaveOutAnimalsWithoutTheValue)
{
    addAnimalRow("A-1", "S-1", "D-1", 100, "P", 40);
    addAnimalRow("A-2", "S-1", "D-1", 0, "P", 60);    // not lactating: no part of the DL average
    addAnimalRow("A-3", "S-1", "D-2", 201, "N", 90);  // not pregnant: no part of the DiL average
    EXPECT_EQ(PrintTabularPedigreeList(ctx(), host_, 0, flags_, kTabularPedigreeToday), Response::Completed);
    const PageDocument& doc = previewed();
    const Page& page = doc.pages.at(0);
    EXPECT_NE(findText(page, "All the Flocks"), nullptr);
    EXPECT_NE(findText(page, "No Filter was applied"), nullptr);
    const TextItem* averages = findText(page, "Report Averages:");
    ASSERT_NE(averages, nullptr);
    // Days lactating: (100 + 201) / 2 = 150.5, printed as 151. Days in lamb: (40 + 60) / 2 = 50.
    // Counting all three animals would give about 100 and 63 instead.
    EXPECT_EQ(lineOf(page, averages), (std::vector<std::string>{"151", "50"}));
    EXPECT_EQ(countText(doc, "Records Printed:"), 1);
}

TEST_F(TabularPedigree, EachDamsFooterHasItsOwnAveragesAndTheReportAllOfThem)
{
    addAnimalRow("A-1", "S-1", "D-1", 100, "P", 40, true);
    addAnimalRow("A-2", "S-2", "D-1", 120, "P", 50, true);
    addAnimalRow("A-3", "S-1", "D-2", 300, "P", 90, true);
    // The 'D' groups the list by dam, so the rows above are added with byDam set to make their key
    // and break field match it.
    EXPECT_EQ(PrintTabularSirePedigreeList(ctx(), host_, 0, 'D', flags_, kTabularPedigreeToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    std::vector<std::vector<std::string>> footers;
    for (const TextItem* t : textsOf(page))
        if (t->text == "Dam Averages") footers.push_back(lineOf(page, t));
    // D-1 has (100 + 120) / 2 = 110 and (40 + 50) / 2 = 45; D-2 has one animal, whose own figures
    // are its averages.
    EXPECT_EQ(footers, (std::vector<std::vector<std::string>>{{"110", "45"}, {"300", "90"}}));
    const TextItem* averages = findText(page, "Report Averages:");
    ASSERT_NE(averages, nullptr);
    // The report averages over animals, not over the dams' averages: 520 / 3 prints as 173 and 180
    // / 3 as 60. Averaging the two footers would give 205 and 67.5.
    EXPECT_EQ(lineOf(page, averages), (std::vector<std::string>{"173", "60"}));
}

// Days in lamb of a service never diagnosed print their four figures on
// the row and in the dam's footer, never as "###".
TEST_F(TabularPedigree, AThousandDaysInLambPrintWhole)
{
    addAnimalRow("A-1", "S-1", "D-1", 0, "P", 1234, true);
    EXPECT_EQ(PrintTabularSirePedigreeList(ctx(), host_, 0, 'D', flags_, kTabularPedigreeToday), Response::Completed);
    const PageDocument& doc = previewed();
    EXPECT_EQ(countText(doc, "1234"), 2);   // the row and the dam's average
    EXPECT_EQ(countText(doc, "###"), 0);
    // No animal here has days lactating, so that average prints no text and the line holds a
    // single figure. The report's figure has a thousands comma, which is why it is not among the
    // two plain "1234" counted above.
    EXPECT_EQ(lineOf(doc.pages.at(0), findText(doc.pages.at(0), "Report Averages:")),
              (std::vector<std::string>{"1,234"}));
}

// Identities of fourteen characters, capitals too, print whole in their
// columns, the animal, its sire and its dam, each a millimetre clear of the
// column 23 mm after it.
TEST_F(TabularPedigree, IdentitiesOfFourteenCharactersPrintWhole)
{
    addAnimalRow("ZA2024-0001234", std::string(14, 'W'), std::string(14, 'M'), 0, "N", 0);
    EXPECT_EQ(PrintTabularPedigreeList(ctx(), host_, 0, flags_, kTabularPedigreeToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    for (const std::string& identity : {std::string("ZA2024-0001234"), std::string(14, 'W'), std::string(14, 'M')}) {
        const TextItem* t = findText(page, identity);
        ASSERT_NE(t, nullptr) << identity;
        // The left edge stands on both sides, so this limits the text's width to 22 mm, one less
        // than the step between columns. The 1e-6 absorbs rounding.
        EXPECT_LE(t->x + host_.measure().width(t->text, t->font), t->x + 22 + 1e-6) << identity;
    }
}

TEST_F(TabularPedigree, TheElevenGenerationListPrintsTheMaternalLineInTwoLines)
{
    {
        // The row is written directly because addAnimalRow sets none of the numbered sire and dam
        // fields. Generations 3 to 9 stay empty and print no text, so the ewe's line has three
        // sires only.
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        auto& r = w.rec();
        r.STRSORT = "EWE-1";
        r.IDENNUMB = "EWE-1";
        r.SIREIDEN1 = "RAM-1";
        r.BDAMIDEN1 = "DAM-1";
        r.SIREIDEN2 = "RAM-2";
        r.BDAMIDEN2 = "DAM-2";
        r.SIREIDEN10 = "RAM-10";
        r.BDAMIDEN10 = "DAM-10";
        ASSERT_EQ(w->insert(), 0);
    }
    flags_[0] = flags_[2] = 1;
    EXPECT_EQ(PrintTabular11GPedigreeList(ctx(), host_, 0, flags_, kTabularPedigreeToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "11 Generation Tabular Pedigree List"), nullptr);
    EXPECT_NE(findText(page, " Flock Number; Lactation Number"), nullptr);
    EXPECT_NE(findText(page, "All the Flocks"), nullptr);
    EXPECT_NE(findText(page, "Mat.Dam+8 Sire"), nullptr);
    const TextItem* ewe = findText(page, "EWE-1");
    EXPECT_EQ(lineOf(page, ewe), (std::vector<std::string>{"RAM-1", "RAM-2", "RAM-10"}));
    // The sires stand on the ewe's own line and the dams 4 mm below, each dam in the column of the
    // sire of the same generation.
    EXPECT_EQ(findText(page, "DAM-1")->y, ewe->y + 4);
    EXPECT_EQ(findText(page, "DAM-10")->x, findText(page, "RAM-10")->x);
    EXPECT_EQ(findText(page, "RAM-10")->x, 10 + 251);
    EXPECT_EQ(lineOf(page, findText(page, "Records Printed:")), (std::vector<std::string>{"1"}));

    flags_ = {};
    // A new host makes sure that the page read below comes from this second print, as host_ still
    // has the first.
    HeadlessReportHost host;
    PrintTabular11GPedigreeList(ctx(), host, 0, flags_, kTabularPedigreeToday);
    ASSERT_TRUE(host.previewed());
    EXPECT_NE(findText(host.previewed()->pages.at(0), "No Filter was applied"), nullptr);
}

// A production group code of eight capitals prints whole in both lists,
// clear of the flock number beside it.
TEST_F(TabularPedigree, TheWholeProductionGroupPrints)
{
    addAnimalRow("A-1", "S-1", "D-1", 0, "N", 0, true);
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        // addAnimalRow takes no production group, so the stored row is read back and updated. The
        // table holds one row, which makes the first in key order the right one.
        w->setOrder(dict::WRK2::STRSORTK);
        ASSERT_EQ(w->next(), 0);
        w.rec().PRODGROUP = "WWWWWWWW";
        // The largest 16-bit value gives the flock number its full five figures, the tightest case
        // beside a group of eight wide letters.
        w.rec().FLKNUMB = 65535;
        ASSERT_EQ(w->update(), 0);
    }
    for (const bool grouped : {false, true}) {
        HeadlessReportHost host;
        const Response r = grouped ? PrintTabularSirePedigreeList(ctx(), host, 0, 'D', flags_, kTabularPedigreeToday)
                                   : PrintTabularPedigreeList(ctx(), host, 0, flags_, kTabularPedigreeToday);
        ASSERT_EQ(r, Response::Completed);
        ASSERT_TRUE(host.previewed());
        const Page& page = host.previewed()->pages.at(0);
        const TextItem* group = findText(page, "WWWWWWWW");
        ASSERT_NE(group, nullptr) << grouped;
        EXPECT_LE(group->x + host.measure().width(group->text, group->font), findText(page, "65535")->x) << grouped;
    }
}

}  // namespace
}  // namespace vlk::test
