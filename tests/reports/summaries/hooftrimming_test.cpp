// The hoof trimming prints: the filter line both open with, each trimming's
// claws, and the diagnoses counted by claw with each claw's share.
#include <gtest/gtest.h>

#include "reports/captionvalues.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB08.h"
#include "dictionary/globals.h"
#include "reportengine/textmetrics.h"
#include "reports/reportfixture.h"
#include "reports/summaries/hooftrimming.h"
#include "runtime/tablemanager.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Fills the work tables by hand, calls the print functions directly with a fixed today, and reads
// the previewed page back by caption, by text or by column position in millimetres. WRKTAB02 rows
// feed the animal detail and WRKTAB08 rows the diagnosis summary, while the filter line is tested
// as a plain string with nothing printed. The chosen diagnoses reach the filter line through the
// global dict::GQU.SCDC and not through the filter struct, so the fixture empties that list after
// each test.
const Date kHoofTrimmingToday = Date::fromYmd(2026, 12, 19);

class HoofTrimming : public ReportTest {
protected:
    void TearDown() override
    {
        // The list is global and outlives the test, so a selection left here would reach the next
        // test's filter line.
        dict::GQU.SCDC.clear();
        ReportTest::TearDown();
    }
    // Takes the first code that comes in SCNUMBERK order, so the test needs no particular number
    // on file. The check is an EXPECT because gtest's ASSERT macros return without a value and
    // can't stand in a function that returns one; on an empty table the test is marked failed but
    // goes on.
    std::uint16_t anyCode()
    {
        auto codes = ctx().access<dict::GDATA02A>();
        codes->clear();
        codes->setOrder(dict::GDSCD::SCNUMBERK);
        EXPECT_EQ(codes->next(), 0);
        return codes.rec().SCNUMBER;
    }
};

TEST_F(HoofTrimming, TheFilterLineNamesEachSetFilterInOrder)
{
    HoofTrimmingFilter f;
    EXPECT_EQ(hoofTrimmingFilterLine(ctx(), f), "Filter Options: None");
    // Flag 0 goes with the flock and flag 1 with the breed; the parts come out in flag order,
    // joined by "; ".
    f.flags[0] = f.flags[1] = 1;
    f.flock = 12;
    f.breed = "DOR";
    EXPECT_EQ(hoofTrimmingFilterLine(ctx(), f), "Filter Options: Flock (12); Breed (DOR)");
    // A fresh filter also drops flags 0 and 1, so the next line holds the dates alone.
    f = {};
    f.flags[8] = 1;
    f.trimDates = {Date::fromYmd(2026, 1, 5), Date::fromYmd(2026, 6, 30)};
    EXPECT_EQ(hoofTrimmingFilterLine(ctx(), f), "Filter Options: T-Dates (05/01/26 - 30/06/26)");
    f = {};
    f.flags[9] = 1;
    // Eleven entries count as eleven though they repeat one code, and the line gives their number
    // instead of their names.
    dict::GQU.SCDC.assign(11, dict::ScdcRow{anyCode()});
    EXPECT_EQ(hoofTrimmingFilterLine(ctx(), f), "Filter Options: Diagnosis (11 Selected)");
    dict::GQU.SCDC = {{anyCode()}, {65000}};   // the second no longer on file
    // The name of the first code depends on the data, so only the opening is compared. The missing
    // comma shows that the code not on file adds neither a name nor a separator.
    const std::string line = hoofTrimmingFilterLine(ctx(), f);
    EXPECT_TRUE(line.starts_with("Filter Options: Diagnosis (")) << line;
    EXPECT_EQ(line.find(','), std::string::npos) << line;
}

TEST_F(HoofTrimming, DetailPrintsEachClawsDiagnosesAndTheCounts)
{
    auto w = ctx().access<dict::WRKTAB02>();
    // Inserted out of order and with E2 twice: the page must sort them to E1, E2, E2 and keep both
    // trimmings of E2.
    for (const char* iden : {"E2", "E1", "E2"}) {
        w->clear();
        w.rec().IDENNUMB = iden;
        w.rec().TRIMDATE = Date::fromYmd(2026, 3, 4);
        w.rec().RFIDIAG = {"DD-2", "WLD", ""};
        w.rec().LROZONE = "1,2,4";
        w.rec().RROZONE = "0,1,2,3,4,5,6,7,8,9,";   // every zone, as the compile cuts it
        ASSERT_EQ(w->insert(), 0);
    }
    HoofTrimmingFilter f;
    // Two identities over three rows, so the animal count and the record count at the foot must
    // differ, 2 against 3.
    f.animals = 2;
    EXPECT_EQ(PrintHoofTrimmingDetail(ctx(), host_, f, kHoofTrimmingToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Hoof Trimming Statistics - Animal Detail"), nullptr);
    EXPECT_NE(findText(page, "Filter Options: None"), nullptr);
    EXPECT_EQ(columnAt(page, 10), (std::vector<std::string>{"E1", "E2", "E2"}));
    // A diagnosis keeps its severity and a claw its every zone, narrowed to their places.
    EXPECT_EQ(columnAt(page, 96), (std::vector<std::string>{"DD-2", "DD-2", "DD-2"}));
    EXPECT_EQ(columnAt(page, 103).size(), 3u);
    EXPECT_EQ(columnAt(page, 182), (std::vector<std::string>(3, "0,1,2,3,4,5,6,7,8,9,")));
    const TextItem* zones = findText(page, "0,1,2,3,4,5,6,7,8,9,");
    ASSERT_NE(zones, nullptr);
    // Narrowing works by point size and on one text at a time: the twenty-character zone list
    // shrinks while the short list of another claw on the same row stays larger.
    EXPECT_LT(zones->font.pointSize, findText(page, "1,2,4")->font.pointSize);
    // The three diagnosis places of this claw start at 96, 103 and 110; the third diagnosis is
    // blank and must leave its place without text.
    EXPECT_TRUE(columnAt(page, 110).empty());
    EXPECT_EQ(findText(page, "1,2,4")->x, 140.0);
    EXPECT_EQ(valueAfter(page, "Records Printed .:"), "3");
    EXPECT_EQ(valueAfter(page, "Animals .:"), "2");
}

// Three diagnoses of one claw, each with its severity, print as three: each
// ends at least half a millimetre before the next begins.
TEST_F(HoofTrimming, DetailKeepsAClawsDiagnosesApart)
{
    auto w = ctx().access<dict::WRKTAB02>();
    w->clear();
    w.rec().IDENNUMB = "E1";
    w.rec().TRIMDATE = Date::fromYmd(2026, 3, 4);
    w.rec().LFODIAG = {"002-2", "007-O", "009-3"};
    ASSERT_EQ(w->insert(), 0);
    EXPECT_EQ(PrintHoofTrimmingDetail(ctx(), host_, HoofTrimmingFilter{}, kHoofTrimmingToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    const TextItem* places[] = {findText(page, "002-2"), findText(page, "007-O"), findText(page, "009-3")};
    for (const TextItem* t : places) ASSERT_NE(t, nullptr);
    for (int i = 0; i < 2; ++i) {
        // The width is taken in the font the item was printed with, so a text that was narrowed is
        // measured at its narrowed size.
        const double ends = places[i]->x + standardTextMeasure().width(places[i]->text, places[i]->font);
        EXPECT_LE(ends + 0.5, places[i + 1]->x) << places[i]->text;
    }
}

TEST_F(HoofTrimming, SummaryPrintsALongDescriptionWhole)
{
    const std::string description = "Contagious ovine digital dermatitis (CODD)";
    auto w = ctx().access<dict::WRKTAB08>();
    w->clear();
    w.rec().STRSORT = "007";
    w.rec().DIAGCODE = "007";
    w.rec().DIAGDESC = description;
    w.rec().DIAGCNTR = 1;
    w.rec().LFOUTER = 1;
    ASSERT_EQ(w->insert(), 0);
    EXPECT_EQ(PrintHoofTrimmingSummary(ctx(), host_, HoofTrimmingFilter{}, kHoofTrimmingToday), Response::Completed);
    // The description is looked up as one text of 42 characters, so cutting it short or wrapping
    // it over two lines would make this null.
    const TextItem* printed = findText(previewed().pages.at(0), description);
    ASSERT_NE(printed, nullptr);
    // Narrowed into its 40 mm column.
    EXPECT_LE(standardTextMeasure().width(printed->text, printed->font), 40.0 + 0.05);
}

TEST_F(HoofTrimming, SummarySharesAreOverAllDiagnoses)
{
    auto w = ctx().access<dict::WRKTAB08>();
    w->clear();
    w.rec().STRSORT = "DD";
    w.rec().DIAGCODE = "DD";
    w.rec().DIAGCNTR = 3;
    w.rec().LFOUTER = 3;
    // The severity count adds to neither the total nor the shares: the percentage line below has
    // eight figures, and only the two claws used differ from zero.
    w.rec().SEVERITY2 = 3;
    ASSERT_EQ(w->insert(), 0);
    w->clear();
    w.rec().STRSORT = "WLD";
    w.rec().DIAGCODE = "WLD";
    w.rec().DIAGCNTR = 1;
    w.rec().RRINNER = 1;
    ASSERT_EQ(w->insert(), 0);
    EXPECT_EQ(PrintHoofTrimmingSummary(ctx(), host_, HoofTrimmingFilter{}, kHoofTrimmingToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Hoof Trimming Statistics - Diagnosis Summary"), nullptr);
    EXPECT_EQ(valueAfter(page, "Totals .:"), "4");
    const TextItem* shares = findText(page, "Percentages .:");
    ASSERT_NE(shares, nullptr);
    std::vector<std::string> line;
    // Gathers what stands on the same line as the caption, within 0.01 mm of its height and
    // without the caption itself.
    for (const TextItem* t : textsOf(page))
        if (std::abs(t->y - shares->y) < 0.01 && t != shares) line.push_back(t->text);
    // The base is the 3 + 1 = 4 diagnoses of both rows: 3 / 4 gives 75.00 and 1 / 4 gives 25.00.
    // Shares taken within each diagnosis would both read 100.00.
    EXPECT_EQ(line, (std::vector<std::string>{"0.00", "75.00", "0.00", "0.00", "0.00", "0.00", "25.00", "0.00"}));
}

// No rows is still a completed print with a first page, not a cancelled or empty one.
TEST_F(HoofTrimming, AnEmptyTablePrintsTheHeaderAndZeroCounts)
{
    EXPECT_EQ(PrintHoofTrimmingDetail(ctx(), host_, HoofTrimmingFilter{}, kHoofTrimmingToday), Response::Completed);
    EXPECT_EQ(valueAfter(previewed().pages.at(0), "Records Printed .:"), "0");
}

}  // namespace
}  // namespace vlk::test
