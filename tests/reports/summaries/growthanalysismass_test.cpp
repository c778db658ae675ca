// The growth analyses of mass: a page per group closed by its statistics,
// and the filter line from the caller's flags.
#include <gtest/gtest.h>

#include <array>

#include "reports/captionvalues.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reports/reportfixture.h"
#include "reports/referencelistfixture.h"
#include "reports/summaries/growthanalysismass.h"
#include "runtime/procedurehalted.h"
#include "runtime/storetable.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Covers the mass and progeny growth analyses and the builder of their filter line. The add helper
// writes one animal per row into WRKTAB02, and the printer itself works out each group's minimums,
// maximums and averages from those rows. The tests then read the previewed document, or check that
// there is none when a read fails. The filter line test stands apart: it needs neither fixture nor
// table, only a filter and a view of a flag array.
const Date kMassGrowthToday = Date::fromYmd(2026, 12, 19);

// The parsed result is dereferenced without a check, so the text has to be a valid decimal.
Decimal massDecimal(const char* text)
{
    return *Decimal::parse(text);
}

class GrowthAnalysisMass : public ReportTest {
protected:
    // Tests fill this by position, so the order of the fields matters. The defaults are zeros,
    // which the analysis treats as not taken.
    struct Animal {
        const char* group;
        const char* iden;
        std::uint16_t days = 0;
        const char* birth = "0";
        const char* latest = "0";
        std::int16_t adg = 0;
        const char* gain = "0";
        std::uint16_t gainDays = 0;
    };
    void add(const Animal& a)
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        auto& r = w.rec();
        // The group leads the key, as in "PG1-A1", which keeps a group's rows together when they
        // are read in key order. The break on GRPBREAK relies on that.
        r.STRSORT = std::string(a.group) + "-" + a.iden;
        r.GRPBREAK = a.group;
        r.IDENNUMB = a.iden;
        r.PRODGROUP = a.group;
        r.AGEDAYS = a.days;
        r.BRTMASS = massDecimal(a.birth);
        r.LASTMASS = massDecimal(a.latest);
        r.ADG = a.adg;
        // The gain and its days feed the average daily gain, separately from ADG, which supplies
        // the minimum and maximum.
        r.DMGAINPRV = massDecimal(a.gain);
        r.DMGDAYSPRV = a.gainDays;
        r.BDAMIDENNUMB = "DAM-1";
        ASSERT_EQ(w->insert(), 0) << a.iden;
    }
    GrowthAnalysisFilter noFilter() const { return GrowthAnalysisFilter{}; }
};

TEST_F(GrowthAnalysisMass, EachGroupOnItsPagesClosedByItsStatistics)
{
    // The average gain is total gain over total days: 3.0 + 1.0 kg over 30 + 20 days is 0.08 kg,
    // or 80 g a day. The plain mean of 100 and 50 would be 75, so the expected 80 tells the two
    // methods apart.
    add({"PG1", "A1", 350, "4.5", "30.5", 100, "3.0", 30});
    add({"PG1", "A2", 351, "3.6", "28.2", 50, "1.0", 20});
    // Age and gain are zero here and must stay out of the statistics, or the minimums would fall
    // to 0. The masses still count: birth is 11.3 / 3 = 3.8 and latest 86.6 / 3 = 28.9.
    add({"PG1", "A3", 0, "3.2", "27.9"});
    add({"PG2", "B1"});   // weighed never: counted, no statistics
    ASSERT_EQ(PrintGrowthAnalysisMass(ctx(), host_, noFilter(), kMassGrowthToday), Response::Completed);
    EXPECT_EQ(host_.procedure(), "PrintGrowthAnalysisMass");
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 2u);
    const Page& first = doc.pages[0];
    EXPECT_NE(findText(first, "Growth Analysis - Mass"), nullptr);
    EXPECT_NE(findText(first, "Filter Options: None"), nullptr);
    // Ages 350 and 351 days: 11m and 1:00, their average 351 (350.5) 1:00;
    // birth masses 3.2 to 4.5 average 3.8; latest 27.9 to 30.5 average 28.9;
    // daily gains 50 to 100 weigh by their days to 80.
    EXPECT_EQ(valueAfter(first, "Minimums .:"), "11m");
    EXPECT_EQ(valueAfter(first, "Maximums .:"), "1:00");
    EXPECT_EQ(valueAfter(first, "Averages .:"), "1:00");
    const auto rows = bodyRows(first, 30, 190);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Minimums .: | 11m | 3.2 | 27.9 | 50"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Maximums .: | 1:00 | 4.5 | 30.5 | 100"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Averages .: | 1:00 | 3.8 | 28.9 | 80"), rows.end());
    // The count includes A3, although it took no part in the age and gain figures.
    EXPECT_EQ(valueAfter(first, "Number of Animals .:"), "3");
    // The second group starts a page; nothing taken prints blank.
    const Page& second = doc.pages[1];
    EXPECT_EQ(valueAfter(second, "Minimums .:"), "");
    EXPECT_EQ(valueAfter(second, "Number of Animals .:"), "1");
}

// A mass is set to its right edge: the date after it keeps clear, so
// "40.0" and "19/12/26" never read as one.
TEST_F(GrowthAnalysisMass, AMassStandsClearOfTheDateAfterIt)
{
    add({"PG1", "A1", 350, "4.5", "44.1"});
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        w.rec().IDENNUMB = "A1";
        // The add helper sets no weighing dates, so the row is fetched again by its identity and
        // updated. The fetch brings back the stored fields, among them the birth mass of 4.5 that
        // is looked for below.
        ASSERT_EQ(w->fetch(dict::WRK2::IDENNUMBK), 0);
        w.rec().PREVMASS = massDecimal("40.0");
        w.rec().PRVWMDATE = Date::fromYmd(2026, 11, 19);
        w.rec().LASTWMDATE = Date::fromYmd(2026, 12, 18);
        ASSERT_EQ(w->update(), 0);
    }
    ASSERT_EQ(PrintGrowthAnalysisMass(ctx(), host_, noFilter(), kMassGrowthToday), Response::Completed);
    const Page& page = previewed().pages[0];
    // Each mass is paired with the date printed to its right, which belongs to the next weighing:
    // the birth mass stands before the previous date, and the previous mass before the latest
    // date.
    for (const auto& [mass, date] : {std::pair{"40.0", "18/12/26"}, std::pair{"4.5", "19/11/26"}}) {
        const TextItem* m = findText(page, mass);
        const TextItem* d = findText(page, date);
        ASSERT_NE(m, nullptr) << mass;
        ASSERT_NE(d, nullptr) << date;
        EXPECT_LE(m->x + m->width, d->x - 1.5) << mass;
    }
}

TEST_F(GrowthAnalysisMass, RowsWithoutAGroupPrintWithoutASummary)
{
    // An empty GRPBREAK means no group, so the rows print but no statistics close them. The dam's
    // identity, the same on both rows, is counted to show that both were printed.
    add({"", "A1", 30, "4.0"});
    add({"", "A2", 30, "4.0"});
    ASSERT_EQ(PrintGrowthAnalysisProgeny(ctx(), host_, noFilter(), kMassGrowthToday), Response::Completed);
    const PageDocument& doc = previewed();
    EXPECT_NE(findText(doc.pages[0], "Progeny Growth Analysis - Mass"), nullptr);
    EXPECT_EQ(countText(doc, "DAM-1"), 2);
    EXPECT_EQ(countText(doc, "Number of Animals .:"), 0);
}

TEST_F(GrowthAnalysisMass, AnEmptyTablePrintsAnEmptyPage)
{
    // An empty table still completes with one page. No group was ever opened, so there is no
    // summary to close.
    ASSERT_EQ(PrintGrowthAnalysisMass(ctx(), host_, noFilter(), kMassGrowthToday), Response::Completed);
    ASSERT_EQ(previewed().pageCount(), 1u);
    EXPECT_EQ(countText(previewed(), "Number of Animals .:"), 0);
}

// A read that fails ends the report: the rows read so far never print as a
// complete analysis with their summary.
TEST_F(GrowthAnalysisMass, AFailedReadEndsTheReport)
{
    add({"PG1", "A1", 30, "4.0"});
    const TableDecl& work = dict::WRKTAB02::decl();
    // The stored name of a work table depends on the context's work instance, so it is looked up
    // rather than written out. Dropping the table makes the printer's read fail.
    ASSERT_EQ(db().exec("DROP TABLE " + db().storeTable(work, ctx().workInstanceFor(work)).qualifiedName()), 0);
    // The failure leaves as an exception, not as a Response, and nothing may have reached the host
    // by then.
    EXPECT_THROW(PrintGrowthAnalysisMass(ctx(), host_, noFilter(), kMassGrowthToday), ProcedureHalted);
    EXPECT_FALSE(host_.previewed().has_value());
}

TEST(GrowthAnalysisFilterLine, TheSetFlagsWithinTheCallersLength)
{
    GrowthAnalysisFilter f;
    f.flock = 12;
    f.lowestLactation = 1;
    f.highestLactation = 3;
    f.breed = "DOR";
    f.gender = "002";
    // The positions set here are 0 flock, 2 lactation, 4 breeding group, 8 weigh date and 9 weigh
    // type. Breed and gender, at 1 and 3, are off although the filter holds values for them.
    const std::array<std::uint8_t, 10> all{1, 0, 1, 0, 1, 0, 0, 0, 1, 1};
    const struct {
        std::size_t length;
        const char* line;
    } cases[] = {
        {10, "Filter Options: Flock Number (12); Lact Number (1-3); Brd Group; Weigh Date; Weigh Type"},
        // Seven flags passed: the weigh date and type beyond them do not count.
        {7, "Filter Options: Flock Number (12); Lact Number (1-3); Brd Group"},
        {0, "Filter Options: None"},
    };
    for (const auto& c : cases) {
        // The span only views the array and shortens it: a length of 7 exposes indexes 0 to 6, and
        // a length of 0 hides even the flags that are set.
        f.flags = std::span<const std::uint8_t>(all.data(), c.length);
        EXPECT_EQ(growthAnalysisFilterLine(f), c.line);
    }
    const std::array<std::uint8_t, 4> breedAndGender{0, 1, 0, 1};
    f.flags = breedAndGender;
    EXPECT_EQ(growthAnalysisFilterLine(f), "Filter Options: Breed Code (DOR); Gender (002)");
}

}  // namespace
}  // namespace vlk::test
