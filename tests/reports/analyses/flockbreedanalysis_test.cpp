// The flock/breed analysis prints: one stored month on one page, values as
// stored, and the definitions' fixed page.
#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "reports/captionvalues.h"
#include "dictionary/generated/HDATA11A.h"
#include "reports/reportfixture.h"
#include "reports/analyses/flockbreedanalysis.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

const Date kBreedAnalysisToday = Date::fromYmd(2026, 12, 19);
const Date kMonthEnd = Date::fromYmd(2026, 11, 30);

class FlockBreedAnalysis : public ReportTest {
protected:
    // The month of all flocks and breeds, with what `fill` stores in it.
    void addMonth(const std::function<void(dict::HDHBA::Record&)>& fill)
    {
        auto a = ctx().access<dict::HDATA11A>();
        a->clear();
        auto& r = a.rec();
        r.ANANUMB = 1;
        r.BRDCODE = "000";
        r.LASTDATE = kMonthEnd;
        fill(r);
        ASSERT_EQ(a->insert(), 0);
    }
    void addAnalysis()
    {
        addMonth([](dict::HDHBA::Record& r) {
            r.MFSTDATE = Date::fromYmd(2026, 11, 1);
            r.CNTEIHRD = 250;
            r.CNTEL = 180;
            r.PEREL = *Decimal::parse("72.00");
            r.AVGMASSE = *Decimal::parse("61.4");
        });
    }
};

TEST_F(FlockBreedAnalysis, SummaryPrintsTheStoredMonthAsStored)
{
    addAnalysis();
    ASSERT_EQ(PrintFlockBreedAnalysisSummary(ctx(), host_, 0, "000", kMonthEnd, kBreedAnalysisToday), Response::Completed);
    EXPECT_EQ(host_.procedure(), "PrintFlockBreedAnalysisSummary");
    const PageDocument& doc = previewed();
    // The thirteen bands stand taller than one page's body: they run on to a
    // second page, none of them cut.
    ASSERT_EQ(doc.pageCount(), 2u);
    const Page& page = doc.pages[0];
    const Page& second = doc.pages[1];
    EXPECT_NE(findText(page, "Flock:  All Animals regardless of Flock Number"), nullptr);
    EXPECT_NE(findText(page, "Breed:  All Animals regardless of Breed Code"), nullptr);
    EXPECT_NE(findText(page, "Flock/Breed Analysis on:  30/11/2026"), nullptr);
    // The month's end closes the year and the month; a missing date and the
    // waiting period print blank, counts and percentages of 0 do not.
    EXPECT_EQ(countText(doc, "30/11/2026"), 2);
    EXPECT_EQ(valueAfter(page, "Analysis Month .:"), "01/11/2026");
    EXPECT_EQ(valueAfter(page, "Analysis Year .:"), "to");
    EXPECT_EQ(valueAfter(page, "Voluntry Waiting Period(Days) .:"), "");
    EXPECT_EQ(valueAfter(page, "Number of Ewes Lactating"), "0");
    EXPECT_EQ(valueAfter(second, "Percentage Ewes Lactating"), "72.00");
    EXPECT_EQ(valueAfter(second, "Percentage Ewes Dry"), "0.00");
    EXPECT_NE(findText(second, "Flock/Breed Analysis Summary"), nullptr);
    EXPECT_EQ(countText(doc, "250"), 2);   // in the females and as the ewes' total
    EXPECT_EQ(countText(doc, "61.4"), 1);
}

// A count or a day average prints whole up to the largest a month can store:
// a flock of 2,000 ewes and 65,535 females, never "####".
TEST_F(FlockBreedAnalysis, SummaryPrintsEveryCountWholeToItsLargest)
{
    addMonth([](dict::HDHBA::Record& r) {
        r.CNTFEMANIM = 65535;
        r.CNTEIHRD = 2000;
        r.CNTNUMBSEVSPFEM = 12345;
        r.CNTT181T365 = 1000;
        r.AVGDLLASTD = 1010;   // ewes whose drying off was never recorded
    });
    ASSERT_EQ(PrintFlockBreedAnalysisSummary(ctx(), host_, 0, "000", kMonthEnd, kBreedAnalysisToday), Response::Completed);
    const PageDocument& doc = previewed();
    const Page& page = doc.pages[0];
    EXPECT_EQ(valueAfter(page, "Total Number of Female Animals"), "65,535");
    EXPECT_EQ(countText(doc, "2,000"), 2);   // in the females and as the ewes' total
    EXPECT_EQ(countText(doc, "12,345"), 1);
    EXPECT_EQ(countText(doc, "1,000"), 1);
    EXPECT_EQ(valueAfter(doc.pages[1], "Average Days Lactating on Last day of the Month"), "1,010");
    for (const auto& p : doc.pages)
        for (const auto& item : p.items)
            if (const auto* t = std::get_if<TextItem>(&item)) {
                EXPECT_EQ(t->text.find('#'), std::string::npos) << t->text;
            }
}

TEST_F(FlockBreedAnalysis, AMissingMonthIsToldAndNothingPrints)
{
    EXPECT_EQ(PrintFlockBreedAnalysisSummary(ctx(), host_, 0, "000", kMonthEnd, kBreedAnalysisToday), Response::Cancelled);
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.messages()[0].text.rfind("Unable to read Flock/Breed Analysis record:\r", 0), 0u);
    EXPECT_FALSE(host_.previewed().has_value());
}

TEST_F(FlockBreedAnalysis, DefinitionsListTheAbbreviationsTwice)
{
    ASSERT_EQ(PrintFlockBreedAnalysisDefinitions(ctx(), host_, 0, kBreedAnalysisToday), Response::Completed);
    EXPECT_EQ(host_.procedure(), "PrintFlockBreedAnalysisDefinitions");
    const PageDocument& doc = previewed();
    EXPECT_EQ(countText(doc, "Abbreviations"), 2);
    EXPECT_EQ(countText(doc, "Flock / Breed Analysis Calculation Definitions"), 1);
    EXPECT_EQ(countText(doc, "Females = No. Serv during SP for Females divided by No. Pregnancies from SP for Females"), 1);
}

TEST_F(FlockBreedAnalysis, ALongFlockAndBreedNamePrintWholeInTheHeading)
{
    const std::string flock = kLongFlockName, breed = kLongBreedName;
    addLongNamedFlockAndBreed();
    addMonth([](dict::HDHBA::Record& r) {
        r.HRDNUMB = 8;
        r.BRDCODE = "LNG";
    });
    ASSERT_EQ(PrintFlockBreedAnalysisSummary(ctx(), host_, 8, "LNG", kMonthEnd, kBreedAnalysisToday),
              Response::Completed);
    const Page& page = previewed().pages.at(0);
    const std::string heading = joinedTexts(page);
    EXPECT_NE(findText(page, "Flock:  " + flock), nullptr) << heading;
    EXPECT_NE(findText(page, "Breed:  " + breed), nullptr) << heading;
    EXPECT_EQ(textsCutByTheirBox(page), std::vector<std::string>{});
}

}  // namespace
}  // namespace vlk::test
