// The group summaries: a line per group and the totals line, the stored
// header's figures for production and feeding, weighted sums for where-is.
#include <gtest/gtest.h>

#include "dictionary/generated/HDATA06B.h"
#include "dictionary/generated/HDATA07B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reports/referencelistfixture.h"
#include "reports/reportfixture.h"
#include "reports/summaries/groupsummaries.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;
using Rows = std::vector<std::string>;

const Date kGroupSummariesToday = Date::fromYmd(2026, 12, 19);

Decimal summaryDecimal(const char* text)
{
    return *Decimal::parse(text);
}

class GroupSummaries : public ReportTest {
protected:
    template <typename Fill>
    void addRow(const std::string& code, Fill fill)
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        w.rec().STRSORT = code;
        w.rec().PRODGROUP = code;
        fill(w.rec());
        ASSERT_EQ(w->insert(), 0) << code;
    }

    template <typename Header>
    void addHeader(std::uint32_t number)
    {
        auto h = ctx().access<Header>();
        h->clear();
        auto& r = h.rec();
        r.SUMMNUMB = number;
        r.SUMMDATE = Date::fromYmd(2026, 11, 30);
        r.ANIMALS = 123;   // not the sum of the lines: the stored figure prints
        r.ANIMLACTAT = 40;
        r.ANIMPREG = 0;
        r.AVGDL = 88;
        r.AVGMASSPRV = summaryDecimal("45.6");
        r.AVGMASS = summaryDecimal("44.3");
        r.MASSVAR = summaryDecimal("-1.3");
        r.ADG = -12;
        r.AVGCS = summaryDecimal("3.1");
        ASSERT_EQ(h->insert(), 0);
    }

    // Summary 5 of both kinds, of these counts alone.
    void addBothHeaders(std::uint32_t animals, std::uint16_t lactating, std::uint16_t pregnant)
    {
        const auto header = [&](auto table) {
            auto h = ctx().access<decltype(table)>();
            h->clear();
            h.rec().SUMMNUMB = 5;
            h.rec().ANIMALS = animals;
            h.rec().ANIMLACTAT = lactating;
            h.rec().ANIMPREG = pregnant;
            ASSERT_EQ(h->insert(), 0);
        };
        header(dict::HDATA06B{});
        header(dict::HDATA07B{});
    }

    void addGroupLines()
    {
        addRow("PG2", [](auto& r) {
            r.ANIMNUMB = 7;
            r.ANIMLACTAT = 5;
            r.AVGMASS = summaryDecimal("50.5");
            r.MASSVAR = summaryDecimal("-2.0");
            r.ADG = -30;
        });
        addRow("PG1", [](auto& r) {
            r.ANIMNUMB = 3;
            r.ANIMPREG = 2;
        });
    }
};

TEST_F(GroupSummaries, StoredSummariesCloseWithTheHeadersFigures)
{
    addHeader<dict::HDATA06B>(5);
    addHeader<dict::HDATA07B>(5);
    addGroupLines();
    using Print = Response (*)(DataContext&, ReportHost&, std::uint32_t, Date);
    const struct {
        Print print;
        const char* title;
        const char* procedure;
    } summaries[] = {{PrintProductionGroupSummary, "Production Group Summary", "PrintProductionGroupSummary"},
                     {PrintFeedingGroupSummary, "Feeding Group Summary", "PrintFeedingGroupSummary"}};
    for (const auto& s : summaries) {
        SCOPED_TRACE(s.title);
        ASSERT_EQ(s.print(ctx(), host_, 5, kGroupSummariesToday), Response::Completed);
        EXPECT_EQ(host_.procedure(), s.procedure);
        const Page& page = previewed().pages.at(0);
        EXPECT_EQ(findText(page, s.title)->align, HAlign::Centre);
        EXPECT_NE(findText(page, "Summary Date: 30/11/2026"), nullptr);
        // In code order; zero counts blank, a fall in mass and gain signed.
        EXPECT_EQ(bodyRows(page, 30, 39), (Rows{"PG1 | 3 | 2", "PG2 | 7 | 5 | 50.5 | -2.0 | -30"}));
        // The header's figures, not the lines' sums; no pregnant animals stays blank.
        EXPECT_EQ(bodyRows(page, 39, 50), (Rows{"Totals | 123 | 40", "Averages | 88 | 45.6 | 44.3 | -1.3 | -12 | 3.1"}));
    }
}

// A large flock's group and the whole flock count their lactating and
// pregnant ewes of ten thousand and more whole, in both summaries.
TEST_F(GroupSummaries, TenThousandLactatingAndPregnantEwesPrintWhole)
{
    addBothHeaders(20000, 12000, 65535);
    addRow("EWES", [](auto& r) {
        r.ANIMNUMB = 20000;
        r.ANIMLACTAT = 12000;
        r.ANIMPREG = 65535;
    });
    for (const auto print : {PrintProductionGroupSummary, PrintFeedingGroupSummary}) {
        ASSERT_EQ(print(ctx(), host_, 5, kGroupSummariesToday), Response::Completed);
        const Page& page = previewed().pages.at(0);
        EXPECT_EQ(bodyRows(page, 30, 38), (Rows{"EWES | 20,000 | 12,000 | 65,535", "Totals | 20,000 | 12,000 | 65,535"}))
            << host_.procedure();
    }
}

// A group of a hundred thousand animals prints its count at the size of
// the totals line below it, in both summaries, not made smaller to fit.
TEST_F(GroupSummaries, AGroupOfAHundredThousandAnimalsPrintsItsCountFullSize)
{
    addBothHeaders(101000, 0, 0);
    addRow("EWES", [](auto& r) { r.ANIMNUMB = 101000; });
    for (const auto print : {PrintProductionGroupSummary, PrintFeedingGroupSummary}) {
        ASSERT_EQ(print(ctx(), host_, 5, kGroupSummariesToday), Response::Completed);
        const Page& page = previewed().pages.at(0);
        std::vector<double> sizes;
        for (const TextItem* t : textsOf(page))
            if (t->text == "101,000") sizes.push_back(t->font.pointSize);
        ASSERT_EQ(sizes.size(), 2u) << host_.procedure();
        EXPECT_EQ(sizes[0], sizes[1]) << host_.procedure();
    }
}

// The latest condition score, the last column, stands under its "Cur" on
// the group lines and on the averages line, not at the page's right edge.
TEST_F(GroupSummaries, TheLatestConditionScoreStandsUnderItsHeading)
{
    addHeader<dict::HDATA06B>(5);
    addHeader<dict::HDATA07B>(5);
    addRow("PG1", [](auto& r) {
        r.ANIMNUMB = 3;
        r.AVGCSPRV = summaryDecimal("2.6");
        r.AVGCS = summaryDecimal("2.8");
    });
    for (const auto print : {PrintProductionGroupSummary, PrintFeedingGroupSummary}) {
        ASSERT_EQ(print(ctx(), host_, 5, kGroupSummariesToday), Response::Completed);
        const Page& page = previewed().pages.at(0);
        double heading = 0;   // the rightmost "Cur", the condition score's
        for (const TextItem* t : textsOf(page))
            if (t->text == "Cur") heading = std::max(heading, t->x);
        ASSERT_GT(heading, 0) << host_.procedure();
        for (const char* figure : {"2.8", "3.1"}) {
            const TextItem* t = findText(page, figure);
            ASSERT_NE(t, nullptr) << host_.procedure() << " " << figure;
            // Right-aligned: its figures end within 8 mm of the heading's start.
            EXPECT_LE(t->x + t->width, heading + 8) << host_.procedure() << " " << figure;
            EXPECT_GT(t->x + t->width, heading) << host_.procedure() << " " << figure;
        }
    }
}

TEST_F(GroupSummaries, AMissingHeaderPrintsTheLinesWithBlankTotals)
{
    addGroupLines();
    ASSERT_EQ(PrintProductionGroupSummary(ctx(), host_, 99, kGroupSummariesToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    EXPECT_EQ(bodyRows(page, 30, 39).size(), 2u);
    EXPECT_EQ(bodyRows(page, 39, 50), (Rows{"Totals", "Averages"}));
    EXPECT_EQ(bodyRows(page, 10, 30)[1].find("Summary Date"), std::string::npos);
}

TEST_F(GroupSummaries, WhereisTotalsWeighTheGroupsByTheirAnimals)
{
    addRow("W02", [](auto& r) {
        r.PGDESC = "Camp two";
        r.ANIMNUMB = 30;
        r.ANIMLACTAT = 30;
        r.SUMDL = 1500;
        r.AVGDL = 50;
        // A lactation count without its sum adds nothing.
        r.CNTLACT = 4;
        r.SUMMASS = summaryDecimal("200.0");
        r.CNTMASS = 4;
        r.AVGMASS = summaryDecimal("50.0");
    });
    addRow("W01", [](auto& r) {
        r.PGDESC = "Camp one";
        r.ANIMNUMB = 10;
        r.ANIMLACTAT = 10;
        r.SUMDL = 1000;
        r.AVGDL = 100;
        r.SUMLACT = 25;
        r.CNTLACT = 10;
        r.AVGLACT = summaryDecimal("2.5");
        r.SUMMASS = summaryDecimal("40.0");
        r.CNTMASS = 1;
        r.AVGMASS = summaryDecimal("40.0");
    });
    addRow("W03", [](auto& r) {
        r.PGDESC = "Kraal";
        r.ANIMNUMB = 2;
    });
    ASSERT_EQ(PrintWhereisAnimalSummary(ctx(), host_, kGroupSummariesToday), Response::Completed);
    EXPECT_EQ(host_.procedure(), "PrintWhereisAnimalSummary");
    const Page& page = previewed().pages.at(0);
    // Zeros print on the lines, where the pictures do not blank them.
    EXPECT_EQ(bodyRows(page, 30, 42),
              (Rows{"W01 | Camp one | 10 | 10 | 0 | 100 | 0 | 2.5 | 40.0 | 0 | 0.0",
                    "W02 | Camp two | 30 | 30 | 0 | 50 | 0 | 0.0 | 50.0 | 0 | 0.0",
                    "W03 | Kraal | 2 | 0 | 0 | 0 | 0 | 0.0 | 0.0 | 0 | 0.0"}));
    // 2500 days over 40 animals is 62.5: 63, not the mean 75 of the lines; no
    // pregnant animals leaves "DiL" blank; 240 kg over 5 animals is 48.0.
    EXPECT_EQ(bodyRows(page, 42, 50), (Rows{"Totals & Averages .: | 42 | 40 | 63 | 2.5 | 48.0"}));
}

// A where-is code's description of its full 68 characters prints whole,
// wrapping in its column, and the figures after it keep their places.
TEST_F(GroupSummaries, WhereisDescriptionPrintsWhole)
{
    const std::string description = "North camp by the river, the long description of the where-is code X";
    ASSERT_EQ(description.size(), 68u);
    addRow("CAM", [&](auto& r) {
        r.PGDESC = description;
        r.ANIMNUMB = 416;
    });
    ASSERT_EQ(PrintWhereisAnimalSummary(ctx(), host_, kGroupSummariesToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    std::string printed;
    for (const auto* t : textsOf(page))
        if (t->y >= 29.99 && t->x >= 14 && t->x < 74 && t->text.find("Totals") == std::string::npos)
            printed += (printed.empty() ? "" : " ") + t->text;
    EXPECT_EQ(printed, description);
    EXPECT_NE(bodyRows(page, 30, 50).at(0).find("| 416"), std::string::npos);
}

TEST_F(GroupSummaries, AnEmptyWorkTableEndsWithNoRecords)
{
    EXPECT_EQ(PrintWhereisAnimalSummary(ctx(), host_, kGroupSummariesToday), Response::Cancelled);
    EXPECT_FALSE(host_.previewed().has_value());
}

}  // namespace
}  // namespace vlk::test
