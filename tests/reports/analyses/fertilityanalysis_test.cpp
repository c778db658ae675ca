// The flock fertility analysis print: the stored figures placed as stored,
// its sections on their pages, and the stipulations' fixed page.
#include <gtest/gtest.h>

#include "reports/captionvalues.h"
#include "dictionary/generated/HDATA02A.h"
#include "dictionary/generated/HDATA02B.h"
#include "dictionary/generated/HDATA02C.h"
#include "dictionary/generated/HDATA02F.h"
#include "dictionary/generated/HDATA02G.h"
#include "dictionary/generated/HDATA02H.h"
#include "reports/referencelistfixture.h"
#include "reports/reportfixture.h"
#include "reports/analyses/fertilityanalysis.h"
#include "reports/analyses/fertilitymeasures.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;
using Rows = std::vector<std::string>;

// Passed to each print as today's date, so the results do not depend on the clock.
const Date kFertilityAnalysisToday = Date::fromYmd(2026, 12, 19);

Decimal fertilityDecimal(const char* text)
{
    return *Decimal::parse(text);
}

// Writes rows straight into the fertility tables, so the print is tested on known figures without
// running the compile that normally stores them. An ASSERT that fails inside a helper marks the
// test failed but returns from the helper only; the test body carries on.
class FertilityAnalysis : public ReportTest {
protected:
    // Flock 0 and breed "000" mean all animals. Any other value must have its own flock or breed
    // record, or the print is cancelled.
    void addAnalysis(std::uint32_t number, std::uint16_t flock = 0, const char* breed = "000")
    {
        auto h = ctx().access<dict::HDATA02A>();
        h->clear();
        h.rec().FERTNUMB = number;
        h.rec().HRDNUMB = flock;
        h.rec().BRDCODE = breed;
        h.rec().SRTDATE = Date::fromYmd(2025, 10, 1);
        h.rec().ENDDATE = Date::fromYmd(2026, 9, 30);
        ASSERT_EQ(h->insert(), 0);
    }
    // The service rate and mass are the same for every group, which is why the expected rows
    // repeat 61.50 and 52.4.
    void addTotals(std::uint32_t number, const char* group, std::uint32_t animals, const char* tspc)
    {
        auto t = ctx().access<dict::HDATA02B>();
        t->clear();
        t.rec().FERTNUMB = number;
        t.rec().ANIMGRP = group;
        t.rec().ANIMALS = animals;
        t.rec().TSPC = fertilityDecimal(tspc);
        t.rec().SR = fertilityDecimal("61.50");
        t.rec().SERVMASS = fertilityDecimal("52.4");
        ASSERT_EQ(t->insert(), 0);
    }
    // `sort` is the year and month as digits and sets the print order; `period` is just the label
    // shown.
    void addMonth(std::uint32_t number, const char* sort, const char* period, std::uint32_t services)
    {
        auto m = ctx().access<dict::HDATA02F>();
        m->clear();
        m.rec().FERTNUMB = number;
        m.rec().SORTFIELD = sort;
        m.rec().PERIOD = period;
        m.rec().SERVICES = services;
        m.rec().PERPOSCON = fertilityDecimal("50.00");
        ASSERT_EQ(m->insert(), 0);
    }
};

TEST_F(FertilityAnalysis, PrintsTheStoredFiguresSectionBySection)
{
    addAnalysis(4);
    addTotals(4, "Theaves", 30, "1.80");
    addTotals(4, "Total Flock", 130, "1.65");
    addTotals(4, "Rams", 3, "9.99");   // not a group of the analysis: told and left out
    {
        auto s = ctx().access<dict::HDATA02C>();
        s->clear();
        s.rec().FERTNUMB = 4;
        s.rec().IDENNUMB = "RAM-7";
        s.rec().SERVICES = 12;
        s.rec().EWESERV = 9;
        s.rec().PERPOSCON = fertilityDecimal("66.67");
        ASSERT_EQ(s->insert(), 0);
    }
    // November goes in before October, and "Nov" also sorts before "Oct" by label, so only
    // ordering by the sort field gives the expected column.
    addMonth(4, "202511", "Nov 2025", 8);
    addMonth(4, "202510", "Oct 2025", 5);
    addAnalysis(5);
    // This month would sort ahead of analysis 4's own, so a read that ran past its analysis number
    // would show the 99 services searched for at the end.
    addMonth(5, "202501", "Jan 2025", 99);   // another analysis

    ASSERT_EQ(PrintFlockFertilityAnalysis(ctx(), host_, 4, kFertilityAnalysisToday), Response::Completed);
    EXPECT_EQ(host_.procedure(), "PrintFlockFertilityAnalysis");
    // The unknown group is told once and does not stop the print, which still answers Completed.
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.messages()[0].text, "Unknown Animal Group (Rams)");
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 3u);
    const Page& first = doc.pages[0];
    EXPECT_NE(findText(first, "Analysis Period is from 01/10/2025 to 30/09/2026"), nullptr);
    EXPECT_EQ(valueAfter(first, "Flock :-"), "Include all Animals regardless of Flock Number");
    EXPECT_EQ(valueAfter(first, "Breed :-"), "Include all Animals regardless of Breed Code");
    // The columns as stored: the ewes have no row, so theirs stays blank.
    const Rows rows = bodyRows(first, 25, 270);
    // The two figures are the theaves' 30 and the whole flock's 130. The rams' row adds no third
    // figure.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Number of Animals Serviced | 30 | 130"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Total Services per Conception | 1.80 | 1.65"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Service Rate (%) - Method 1 | 61.50 | 61.50"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Average 1st Service Mass (Kg) | 52.4 | 52.4"), rows.end());
    EXPECT_EQ(findText(first, "Sire Analysis"), nullptr);

    // The sires on their own page; no spotters or inseminators, no headings for them.
    const Page& second = doc.pages[1];
    EXPECT_NE(findText(second, "Sire Analysis"), nullptr);
    EXPECT_EQ(findText(second, "Heat Spotter Analysis"), nullptr);
    EXPECT_EQ(findText(second, "Inseminator Analysis"), nullptr);
    EXPECT_EQ(valueAfter(second, "RAM-7"), "12");
    EXPECT_EQ(valueAfter(second, "9"), "");

    // Service months in their sort order, not their labels'; no lactation or
    // lambing rows, so neither section prints.
    const Page& third = doc.pages[2];
    EXPECT_NE(findText(third, "Service Month Analysis"), nullptr);
    EXPECT_EQ(findText(third, "Lactation Analysis"), nullptr);
    EXPECT_EQ(findText(third, "Lambing Month Analysis"), nullptr);
    EXPECT_EQ(columnAt(third, 11), (Rows{"Month", "Oct 2025", "Nov 2025"}));
    EXPECT_EQ(countText(doc, "99"), 0);
}

// The total's name is longer than the stored period field, so the print cannot take it from the
// row and has to supply the whole name itself.
TEST_F(FertilityAnalysis, TheLambingMonthsTotalPrintsItsWholeName)
{
    addAnalysis(6);
    auto l = ctx().access<dict::HDATA02H>();
    const std::pair<std::string_view, std::string_view> rows[] = {{"202601", "Jan 2026"},
                                                                  {LambingMonthsTotalKey, LambingMonthsTotalName}};
    // One record buffer serves both inserts, so it is cleared each time to keep the first row's
    // values out of the second.
    for (const auto& [sort, period] : rows) {
        l->clear();
        l.rec().FERTNUMB = 6;
        l.rec().SORTFIELD = std::string(sort);
        l.rec().PERIOD = std::string(period);
        l.rec().LAMBINGS = 12;
        ASSERT_EQ(l->insert(), 0);
    }
    // Stored as the compile stores it, the name cut to the month label.
    l->clear();
    l.rec().FERTNUMB = 6;
    l.rec().SORTFIELD = std::string(LambingMonthsTotalKey);
    // The clear above emptied the buffer, so the period checked next comes from the table and not
    // from the string assigned in the loop.
    ASSERT_EQ(l->fetch(dict::HDCMF::FERTIDENSORTFIELDK), 0);
    // Guards the test's premise: if the field held the whole name, the print could pass by copying
    // the stored label.
    ASSERT_LT(clip(l.rec().PERIOD).size(), LambingMonthsTotalName.size());

    ASSERT_EQ(PrintFlockFertilityAnalysis(ctx(), host_, 6, kFertilityAnalysisToday), Response::Completed);
    const Page& last = previewed().pages.back();
    EXPECT_NE(findText(last, "Lambing Month Analysis"), nullptr);
    EXPECT_NE(findText(last, "Jan 2026"), nullptr);
    EXPECT_NE(findText(last, std::string(LambingMonthsTotalName)), nullptr);
}

// Analysis number 0 cancels silently, while a number whose analysis, flock or breed record cannot
// be read cancels with a message naming that record.
TEST_F(FertilityAnalysis, NothingPrintsForNoAnalysisOrOneThatCannotBeRead)
{
    EXPECT_EQ(PrintFlockFertilityAnalysis(ctx(), host_, 0, kFertilityAnalysisToday), Response::Cancelled);
    EXPECT_TRUE(port_.messages().empty());
    addAnalysis(8, 9, "000");   // flock 9 is not there
    addAnalysis(9, 0, "QQQ");   // nor breed QQQ
    // 7 has no analysis row at all; 8 and 9 have one, but each points to a record that does not
    // exist.
    const std::pair<std::uint32_t, const char*> cases[] = {{7, "Unable to read Fertility Analysis record:"},
                                                           {8, "Unable to read Flock record:"},
                                                           {9, "Unable to read Breed record:"}};
    for (const auto& [number, told] : cases) {
        SCOPED_TRACE(told);
        EXPECT_EQ(PrintFlockFertilityAnalysis(ctx(), host_, number, kFertilityAnalysisToday), Response::Cancelled);
        ASSERT_FALSE(port_.messages().empty());
        // The port is not cleared between cases, so the last message is the one to check. rfind
        // from position 0 matches only at the start, leaving the detail after the carriage return
        // uncompared.
        EXPECT_EQ(port_.messages().back().text.rfind(std::string(told) + "\r", 0), 0u);
    }
    // Holds after all four calls: a cancelled print must not leave a preview behind.
    EXPECT_FALSE(host_.previewed().has_value());
}

TEST_F(FertilityAnalysis, StipulationsPrintTheirFixedPage)
{
    // Unlike the analysis print, this one completes with number 0 and no rows stored, since its
    // page is fixed text.
    ASSERT_EQ(PrintFlockFertilityAnalStipulations(ctx(), host_, 0, kFertilityAnalysisToday), Response::Completed);
    EXPECT_EQ(host_.procedure(), "PrintFlockFertilityAnalStipulations");
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 1u);
    EXPECT_NE(findText(doc.pages[0], "Flock Fertility Analysis"), nullptr);
    EXPECT_NE(findText(doc.pages[0], "Fertility Analysis Stipulations"), nullptr);
    EXPECT_NE(findText(doc.pages[0], "40 breedings per month are needed (14 * 100 / 35 = 40)."), nullptr);
}

}  // namespace
}  // namespace vlk::test
