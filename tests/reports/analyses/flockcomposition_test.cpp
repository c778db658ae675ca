// The flock composition prints: the snapshot's page with each count's share
// of its own base, and the sire progeny lines with a rule after every fifth.
#include <gtest/gtest.h>

#include <functional>

#include "reports/captionvalues.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA03A.h"
#include "dictionary/generated/HDATA03D.h"
#include "reports/referencelistfixture.h"
#include "reports/reportfixture.h"
#include "reports/analyses/flockcomposition.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;
using Rows = std::vector<std::string>;

// Stores snapshot rows and their sire rows through the context, runs a print against a headless
// host and reads the previewed page back by caption, by joined row text or by the height of a
// rule. The two seeding helpers meet on the snapshot number: a sire row belongs to the snapshot
// whose COMPNUMB it repeats, so the snapshot's number must be passed on to its sires. The prints
// are asked for by flock, breed and compile date, not by that number. A print that cannot go on
// answers Cancelled, leaves one message on the port and previews nothing.
const Date kFlockCompositionToday = Date::fromYmd(2026, 12, 19);
// The compile date addSnapshot gives by default and the one the prints ask for; a snapshot stored
// under another date is not the one printed.
const Date kCompiled = Date::fromYmd(2026, 10, 1);

class FlockComposition : public ReportTest {
protected:
    // An ASSERT in a helper returns from the helper, not from the test, so a failed insert is
    // reported while the test body runs on.
    void addSnapshot(std::uint16_t flock, const char* breed, std::uint32_t number, Date compiled = kCompiled)
    {
        auto s = ctx().access<dict::HDATA03A>();
        s->clear();
        auto& r = s.rec();
        r.COMPNUMB = number;
        r.HRDNUMB = flock;
        r.BRDCODE = breed;
        r.COMPDATE = compiled;
        r.NOFEMALES = 40;
        r.NOMALES = 4;
        // Element 0 is the total and the age classes follow, 3 = 0 + 1 + 2. The page turns this
        // round, classes first and total last, and a class of 0 prints nothing.
        r.NORAMS = {3, 0, 1, 2, 0, 0};
        r.NOTHEAVES = {12, 10, 2, 0, 0, 0};
        r.NOPREGTHEAVES = {3, 3, 0, 0};
        r.NOBARRTHEAVES = 1;
        // The 28 ewes and the 12 theaves make up the 40 live females, the base both are measured
        // against.
        r.NOEWES = {28, 8, 10, 10};
        r.NOLACTEWES = {20, 5, 8, 7};
        // No total leads this array: its stages add up to the 20 lactating ewes, 5 + 5 + 5 + 5 +
        // 0.
        r.NOLACTSTAGE = {5, 5, 5, 5, 0};
        r.AVGLACTNUMB = *Decimal::parse("2.3");
        r.AVGILP = {363, 370, 360, 0};
        ASSERT_EQ(s->insert(), 0);
    }

    void addSire(std::uint32_t snapshot, std::uint32_t animal, const std::string& iden, std::uint16_t males)
    {
        // Animal 0 gets a sire row without an animal row, so it has no identity to print and iden
        // is ignored.
        if (animal != 0) {
            auto a = ctx().access<dict::ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = animal;
            a.rec().IDENNUMB = iden;
            a.rec().HRDNUMB = 1;
            ASSERT_EQ(a->insert(), 0);
        }
        auto p = ctx().access<dict::HDATA03D>();
        p->clear();
        p.rec().COMPNUMB = snapshot;
        p.rec().ANIMNUMB = animal;
        // The figure goes in twice, as the total and as the first class, so one sire's males print
        // as two equal numbers.
        p.rec().NOMALES = {males, males, 0, 0, 0, 0};
        p.rec().NOTHEAVES = {2, 0, 2, 0, 0, 0};
        p.rec().NOEWES = {1, 1, 0, 0};
        ASSERT_EQ(p->insert(), 0);
    }
};

TEST_F(FlockComposition, SummaryPrintsEachCountBesideItsShareOfItsOwnBase)
{
    addSnapshot(0, "000", 1);
    ASSERT_EQ(PrintFlockCompositionSummary(ctx(), host_, 0, "000", kCompiled, kFlockCompositionToday), Response::Completed);
    EXPECT_EQ(host_.procedure(), "PrintFlockCompositionSummary");
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 1u);
    const Page& page = doc.pages[0];
    EXPECT_NE(findText(page, "Flock:  All Animals regardless of Flock Number"), nullptr);
    EXPECT_NE(findText(page, "Breed:  All Animals regardless of Breed Code"), nullptr);
    EXPECT_NE(findText(page, "Flock Composition as on:  01/10/2026"), nullptr);
    // Rams: 3 of 4 live males 75, the 6-12 class 1 of the 3 rams 33; theaves
    // 0-6 months 10 of 40 live females 25, whatever the theaves' own number.
    EXPECT_EQ(valueAfter(page, "Number of Rams in the Flock"), "1");
    const Rows rows = bodyRows(page, 35, 270);
    // Shares are rounded to whole percentages: 1 of 3 is 33.3 and prints 33, 2 of 3 is 66.7 and
    // prints 67.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Number of Rams in the Flock | 1 | 33 | 2 | 67 | 3 | 75"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Number of Theaves in the Flock | 10 | 25 | 2 | 5 | 12 | 30"),
              rows.end());
    // Pregnant and barren theaves are shares of the theaves; no open ones print blank.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Number of Pregnant Theaves | 3 | 25 | 3 | 25"), rows.end());
    // 1 of the 12 theaves is 8.3, printed 8; of the 40 females it would be 3.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Number of Barren Theaves | 1 | 8"), rows.end());
    EXPECT_EQ(valueAfter(page, "Number of Open Theaves (Mated, Not PD'd)"), "");
    // Ewes of the live females; lactating ewes of all ewes; stages of the lactating.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Number of Ewes in the Flock | 8 | 20 | 10 | 25 | 10 | 25 | 28 | 70"),
              rows.end());
    // Of 28 ewes: 5 is 17.9, 8 is 28.6, 7 is 25 and all 20 are 71.4, each to the nearest whole
    // figure.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Number of Lactating Ewes | 5 | 18 | 8 | 29 | 7 | 25 | 20 | 71"),
              rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Lactation Stage - First 50 Days | 5 | 25"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Average Interlambing Period | 370 | 360 | 363"), rows.end());
    EXPECT_EQ(valueAfter(page, "Average Lactation Number (Lactating & Dry Ewes)"), "2.3");
}

// Averages of days print whole past three figures, where three ended: ewes
// whose drying off was never recorded lactate a thousand days and more.
TEST_F(FlockComposition, AveragesOfDaysPrintWholePastThreeFigures)
{
    addSnapshot(0, "000", 1);
    auto s = ctx().access<dict::HDATA03A>();
    s->clear();
    s.rec().COMPNUMB = 1;
    // The fetch fills the record from the stored row, so the key is set before it and the new
    // averages after it; the update then keeps the snapshot's other figures.
    ASSERT_EQ(s->fetch(dict::HDSNP::COMPNUMBK), 0);
    // 65535 is the largest number sixteen bits can hold, so the widest possible figure is tried as
    // well as four-figure ones.
    s.rec().AVGLACTEWEDL = {1100, 1010, 1020, 65535};
    s.rec().AVGDILTHEAVES = 1000;
    ASSERT_EQ(s->update(), 0);
    ASSERT_EQ(PrintFlockCompositionSummary(ctx(), host_, 0, "000", kCompiled, kFlockCompositionToday), Response::Completed);
    const Page& page = previewed().pages[0];
    const Rows rows = bodyRows(page, 35, 270);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Average Days Lactating | 1,010 | 1,020 | 65,535 | 1,100"), rows.end());
    EXPECT_EQ(valueAfter(page, "Average Days in Lamb (Theaves)"), "1,000");
}

TEST_F(FlockComposition, AMissingSnapshotFlockOrBreedIsToldAndNothingPrints)
{
    addSnapshot(7, "DOR", 1);   // flock 7 is not in the flock table
    addSnapshot(0, "ZZZ", 2);   // nor breed ZZZ in the breeds
    // Each case fails on one lookup: no snapshot is stored for flock 0 with breed 000, while the
    // other two find theirs and stop at the flock or the breed.
    const struct {
        std::uint16_t flock;
        const char* breed;
        const char* told;
    } cases[] = {{0, "000", "Unable to read Flock Composition record:"},
                 {7, "DOR", "Unable to read Flock record:"},
                 {0, "ZZZ", "Unable to read Breed record:"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        // Messages pile up on the port from case to case, so the count is taken before the print
        // and must grow by exactly one.
        const std::size_t told = port_.messages().size();
        EXPECT_EQ(PrintFlockCompositionSummary(ctx(), host_, c.flock, c.breed, kCompiled, kFlockCompositionToday),
                  Response::Cancelled);
        ASSERT_EQ(port_.messages().size(), told + 1);
        EXPECT_EQ(port_.messages().back().caption, "Warning");
        // A search that may match at position 0 alone is a test for a prefix; the carriage return
        // ends the first line, and the detail after it is left open.
        EXPECT_EQ(port_.messages().back().text.rfind(std::string(c.told) + "\r", 0), 0u);
        EXPECT_FALSE(host_.previewed().has_value());
    }
}

TEST_F(FlockComposition, SireProgenyRulesEveryFifthSireAndTotalsThem)
{
    addSnapshot(0, "000", 1);
    // Same flock and breed, a month later: the compile date alone tells the two snapshots apart.
    addSnapshot(0, "000", 2, Date::fromYmd(2026, 11, 1));
    // The zero before a single digit makes the order of the identities as text equal to their
    // order as numbers, RAM-02 before RAM-10.
    for (std::uint32_t i = 1; i <= 11; ++i)
        addSire(1, 100 + i, "RAM-" + std::string(i < 10 ? "0" : "") + std::to_string(i), 1);
    addSire(1, 0, "", 2);   // no identity: first
    // If it were taken in, its 9 males would lift the total from 13 to 22.
    addSire(2, 0, "", 9);   // another snapshot's sire
    ASSERT_EQ(PrintFlockCompositionSireProgeny(ctx(), host_, 0, "000", kCompiled, kFlockCompositionToday), Response::Completed);
    EXPECT_EQ(host_.procedure(), "PrintFlockCompositionSireProgeny");
    const Page& page = previewed().pages.at(0);
    const Rows rows = bodyRows(page, 35, 190);
    ASSERT_EQ(rows.size(), 13u);
    // Seven texts where a named sire has eight, because an empty identity leaves none. The last
    // figure is theaves and ewes together, 2 + 1, without the males.
    EXPECT_EQ(rows[0], "2 | 2 | 2 | 2 | 1 | 1 | 3");
    EXPECT_EQ(rows[1], "RAM-01 | 1 | 1 | 2 | 2 | 1 | 1 | 3");
    // Eleven sires with 1 male and one with 2 give 13; twelve times 2 theaves give 24, and with 12
    // ewes 36.
    EXPECT_EQ(rows[12], "Report Totals .: | 13 | 13 | 24 | 24 | 12 | 12 | 36");
    // Rules: the heading's, after the 5th and 10th line, and the totals' own.
    const std::vector<double> rules = ruleHeights(page);
    std::vector<double> body;
    for (double y : rules)
        if (y > 35 && y < 190) body.push_back(y);
    ASSERT_EQ(body.size(), 3u);
    // Lines are 4 high from 35 down, so five end at 55. That rule moves what follows by 1, which
    // puts the next at 35 + 40 + 1 = 76.
    EXPECT_NEAR(body[0], 35 + 5 * 4, 0.01);
    EXPECT_NEAR(body[1], 35 + 10 * 4 + 1, 0.01);
}

TEST_F(FlockComposition, ASnapshotWithoutSiresIsTold)
{
    // The snapshot itself is found, so the stop comes from the lack of sires.
    addSnapshot(0, "000", 1);
    EXPECT_EQ(PrintFlockCompositionSireProgeny(ctx(), host_, 0, "000", kCompiled, kFlockCompositionToday), Response::Cancelled);
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.messages()[0].text, "There is not any Sire Progeny for the Selected Flock/Breed to Print");
    EXPECT_FALSE(host_.previewed().has_value());
}

TEST_F(FlockComposition, ALongFlockAndBreedNamePrintWholeInBothHeadings)
{
    const std::string flock = kLongFlockName, breed = kLongBreedName;
    addLongNamedFlockAndBreed();
    addSnapshot(8, "LNG", 1);
    // Without a sire the second print would be cancelled before it reached a heading.
    addSire(1, 101, "RAM-01", 1);
    const struct {
        std::function<Response()> print;
        const char* firstOfBody;
    } prints[] = {
        {[&] { return PrintFlockCompositionSummary(ctx(), host_, 8, "LNG", kCompiled, kFlockCompositionToday); },
         "Total Number of Live Female Animals"},
        {[&] { return PrintFlockCompositionSireProgeny(ctx(), host_, 8, "LNG", kCompiled, kFlockCompositionToday); },
         "Sire Identity"},
    };
    for (const auto& p : prints) {
        SCOPED_TRACE(p.firstOfBody);
        ASSERT_EQ(p.print(), Response::Completed);
        const Page& page = previewed().pages.at(0);
        // The first caption of the body marks where the heading ends; its height gathers the
        // heading's texts for the failure message.
        const TextItem* first = findText(page, p.firstOfBody);
        ASSERT_NE(first, nullptr);
        // Each name whole on its one line, the captions beside and under it
        // where they stand for a short one.
        const std::string heading = joinedTexts(page, first->y);
        EXPECT_NE(findText(page, "Flock:  " + flock), nullptr) << heading;
        EXPECT_NE(findText(page, "Breed:  " + breed), nullptr) << heading;
        EXPECT_EQ(textsCutByTheirBox(page), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace vlk::test
