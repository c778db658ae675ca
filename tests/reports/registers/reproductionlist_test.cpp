// The standard reproduction list: its title and service headings by kind,
// two lines and the remarks for each female, the count once at the end.
#include <gtest/gtest.h>

#include "reports/captionvalues.h"
#include "reports/reportfixture.h"
#include "reports/registers/reproductionlist.h"
#include "runtime/procedurehalted.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

const Date kReproductionListToday = Date::fromYmd(2026, 12, 19);

class ReproductionList : public ReportTest {};

TEST_F(ReproductionList, TheKindChoosesTheTitleAndServiceHeadings)
{
    addWork1("1", "E-1");
    struct Case {
        std::uint8_t kind;
        const char* title;
        std::vector<std::string> headings;
    };
    const Case cases[] = {
        {1, "Reproduction List - 1st, 2nd and Last Services", {"1st Serv", "2nd Serv", "Last Serv"}},
        {2, "Reproduction List - Last 3 Services", {"Serv Date", "Serv Date", "Serv Date"}},
        {3, "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintReproductionListStandard(ctx(), host_, 0, c.kind, kReproductionListToday), Response::Completed);
        const Page& page = previewed().pages.at(0);
        EXPECT_NE(findText(page, "All the Flocks"), nullptr);
        if (*c.title) {
            EXPECT_NE(findText(page, c.title), nullptr) << int(c.kind);
            // The document is named by the list's title, not by the flock's name above it.
            EXPECT_EQ(previewed().title, c.title);
        }
        std::vector<std::string> headings;
        for (const TextItem* t : textsOf(page))
            if (std::abs(t->y - 22) < 0.01 && t->x > 69 && t->x < 118) headings.push_back(t->text);
        EXPECT_EQ(headings, c.headings) << int(c.kind);
    }
}

TEST_F(ReproductionList, TheCountClosesTheListOnceAndEachPageIsNumbered)
{
    for (int i = 0; i < 25; ++i) addWork1(std::to_string(100 + i), "E-" + std::to_string(i), i == 3 ? "Lame" : "");
    PrintReproductionListStandard(ctx(), host_, 0, 1, kReproductionListToday);
    const PageDocument& doc = previewed();
    EXPECT_EQ(countText(doc, "Records Printed:"), 1);
    EXPECT_EQ(countText(doc, "25"), 1);
    EXPECT_EQ(countText(doc, "Lame"), 1);
    EXPECT_EQ(countText(doc, "Page:"), static_cast<int>(doc.pageCount()));
    EXPECT_NE(findText(doc.pages.back(), std::to_string(doc.pageCount())), nullptr);
}

TEST_F(ReproductionList, TheHandDrivenListPrintsTwoLinesAndRemarksPerFemale)
{
    {
        auto w = ctx().access<dict::WRKTAB01>();
        w->clear();
        w.rec().STRSORT = "E-1";
        w.rec().IDENNUMB = "E-1";
        w.rec().SIREIDEN = "RAM-9";
        w.rec().BULLIDEN = "RAM-2";
        w.rec().Remarks = "Lame";
        ASSERT_EQ(w->insert(), 0);
    }
    addWork1("E-2", "E-2");
    EXPECT_EQ(PrintReproductionList(ctx(), host_, 0, 2, kReproductionListToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "All the Flocks"), nullptr);
    EXPECT_NE(findText(page, "Reproduction List - Last 3 Services"), nullptr);
    int servDate = 0;
    for (const TextItem* t : textsOf(page)) servDate += t->text == "Serv Date";
    EXPECT_EQ(servDate, 3);
    const TextItem* ewe = findText(page, "E-1");
    EXPECT_EQ(findText(page, "RAM-9")->y, ewe->y + 4);      // the sire on the second line
    EXPECT_EQ(findText(page, "RAM-2")->y, ewe->y + 4);
    EXPECT_EQ(findText(page, "Lame")->y, ewe->y + 8);       // the remarks under both
    EXPECT_EQ(findText(page, "E-2")->y, ewe->y + 8 + host_.measure().lineHeight(FontSpec{}) + 1);
    // The flock, lactation and service numbers show 0 rather than blank.
    std::vector<std::string> firstColumn = columnAt(page, 11);
    EXPECT_EQ(std::count(firstColumn.begin(), firstColumn.end(), "0"), 4);
    EXPECT_EQ(valueAfter(page, "Records Printed:"), "2");
}

// Days in lamb print whole to four figures on both lists: a service never
// diagnosed counts a thousand days and more.
TEST_F(ReproductionList, DaysInLambPrintWholeToFourFigures)
{
    addWork1("E-1", "E-1", "", 0, [](dict::WRK1::Record& r) { r.DAYSINLAMB = 9999; });
    ASSERT_EQ(PrintReproductionList(ctx(), host_, 0, 1, kReproductionListToday), Response::Completed);
    EXPECT_NE(findText(previewed().pages.at(0), "9999"), nullptr);
    HeadlessReportHost standard;
    ASSERT_EQ(PrintReproductionListStandard(ctx(), standard, 0, 1, kReproductionListToday), Response::Completed);
    EXPECT_NE(findText(standard.previewed()->pages.at(0), "9999"), nullptr);
}

// The rams of her last three services and her recommended sire print by
// their whole identity numbers on both lists, each inside its column: cut to
// eight characters, two rams of one flock and year read alike.
TEST_F(ReproductionList, TheRamsPrintByTheirWholeIdentities)
{
    const std::string rams[] = {"MWWM-2024-0017", "MWWM-2024-0018", "MWWM-2024-0019", "MWWM-2023-0004"};
    addWork1("E-1", "E-1", "", 0, [&](dict::WRK1::Record& r) {
        r.SIREIDEN1 = rams[0];
        r.SIREIDEN2 = rams[1];
        r.SIREIDEN3 = rams[2];
        r.BULLIDEN = rams[3];
    });
    ASSERT_EQ(PrintReproductionList(ctx(), host_, 0, 2, kReproductionListToday), Response::Completed);
    HeadlessReportHost standard;
    ASSERT_EQ(PrintReproductionListStandard(ctx(), standard, 0, 2, kReproductionListToday), Response::Completed);
    for (const Page* page : {&previewed().pages.at(0), &standard.previewed()->pages.at(0)})
        for (const std::string& ram : rams) {
            const TextItem* item = findText(*page, ram);
            ASSERT_TRUE(item) << ram;
            EXPECT_LE(item->x + host_.measure().width(item->text, item->font), item->x + item->width + 1e-6) << ram;
        }
}

TEST_F(ReproductionList, AnEmptyHandDrivenListStillShowsItsCountOfNone)
{
    EXPECT_EQ(PrintReproductionList(ctx(), host_, 0, 1, kReproductionListToday), Response::Completed);
    EXPECT_EQ(valueAfter(previewed().pages.at(0), "Records Printed:"), "0");
}

TEST_F(ReproductionList, AFlockWithoutItsRecordEndsTheList)
{
    addWork1("1", "E-1");
    EXPECT_THROW(PrintReproductionListStandard(ctx(), host_, 9, 1, kReproductionListToday), ProcedureHalted);
    EXPECT_THROW(PrintReproductionList(ctx(), host_, 9, 1, kReproductionListToday), ProcedureHalted);
}

}  // namespace
}  // namespace vlk::test
