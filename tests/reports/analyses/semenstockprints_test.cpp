// The semen stock prints: the stock figures joined to each animal, and the
// usage per sire in its detail and summary sections.
#include <gtest/gtest.h>

#include "reports/captionvalues.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB04.h"
#include "dictionary/generated/WRKTAB08.h"
#include "reports/reportfixture.h"
#include "reports/analyses/semenstockprints.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Fills the tables behind two semen prints and checks the pages they hand to the host. The stock
// print takes its animals from WRKTAB04 and joins each to its ADCSS01A header by animal number.
// The usage print takes one WRKTAB08 row per sire and finds the sire's matings in WRKTAB02 by
// identity; its kind argument chooses which sections are printed. The helpers insert one row each,
// so a test builds its tables first, prints, then reads the preview.
const Date kSemenStockToday = Date::fromYmd(2026, 12, 19);

class SemenStockPrints : public ReportTest {
protected:
    void listed(std::uint32_t animal, const std::string& iden)
    {
        auto w = ctx().access<dict::WRKTAB04>();
        w->clear();
        w.rec().ANIMNUMB = animal;
        w.rec().IDENNUMB = iden;
        ASSERT_EQ(w->insert(), 0);
    }
    void stock(std::uint32_t animal, const std::string& straw, Decimal inStock, std::uint16_t transfers)
    {
        auto s = ctx().access<dict::ADCSS01A>();
        s->clear();
        s.rec().ANIMNUMB = animal;
        s.rec().STRAWIDEN = straw;
        s.rec().SEMSTOCK = inStock;
        s.rec().EMBRYOTRP = transfers;
        ASSERT_EQ(s->insert(), 0);
    }
    void sire(const std::string& iden, std::uint16_t female, std::uint16_t alive, Decimal bought = {})
    {
        auto w = ctx().access<dict::WRKTAB08>();
        w->clear();
        w.rec().STRSORT = iden;
        w.rec().SIREIDEN = iden;
        w.rec().PROGALIVEF = female;
        w.rec().PROGALIVET = alive;
        // The share is worked out by femaleShare itself, so the stored figure agrees with the two
        // counts beside it.
        w.rec().PROGAFPER = femaleShare(female, alive);
        w.rec().SEMPURC = bought;
        // The count of live progeny doubles as the positive diagnoses, which is why a sire with 2
        // alive later prints 2 ewes with positive Pd's.
        w.rec().CNTPOSPD = alive;
        ASSERT_EQ(w->insert(), 0);
    }
    void mating(const std::string& sireIden, const std::string& dam, Date on)
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        // This must be the identity given to sire(), as it is the link from a mating to its sire.
        w.rec().SIREIDEN1 = sireIden;
        w.rec().BDAMIDEN1 = dam;
        w.rec().MATDATE = on;
        ASSERT_EQ(w->insert(), 0);
    }
};

TEST_F(SemenStockPrints, StockRowsJoinTheirHeaderAndTotalWithTheSignKept)
{
    addAnimal(1, "RAM-B");
    addAnimal(2, "RAM-A");
    addAnimal(3, "RAM-C");
    // Units count hundredths: -250 is -2.50, and with 10.00 the total is 7.50; a lost sign would
    // make it 12.50.
    stock(1, "ST-1", Decimal::fromUnits(-250, 2), 3);
    stock(2, "ST-2", Decimal::fromUnits(1000, 2), 1);
    listed(1, "RAM-B");
    listed(2, "RAM-A");
    listed(3, "RAM-C");   // no semen header: prints with its columns empty
    EXPECT_EQ(PrintSemenStockStatistics(ctx(), host_, 1, kSemenStockToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Active Breeding Sires and/or Animals with Semen Stock"), nullptr);
    EXPECT_EQ(columnAt(page, 11), (std::vector<std::string>{"RAM-A", "RAM-B", "RAM-C"}));
    EXPECT_NE(findText(page, "-2.50"), nullptr);
    EXPECT_EQ(valueAfter(page, "Report Totals .:"), "7.50");
    // Equal heights show that ST-1 was joined to its own animal and not to the row above or below.
    EXPECT_EQ(findText(page, "ST-1")->y, findText(page, "RAM-B")->y);
}

// A straw identity and colour of their twenty widest characters print
// whole, the identity clear of the colour beside it.
TEST_F(SemenStockPrints, AStrawIdentityAndColourOfTheirWidestCharactersPrintWhole)
{
    addAnimal(1, "RAM-A");
    stock(1, std::string(20, 'W'), Decimal::fromInt(4), 0);
    {
        auto s = ctx().access<dict::ADCSS01A>();
        s->clear();
        // The key field is filled before the fetch, which finds the header by animal number so
        // that the colour can be added to it.
        s.rec().ANIMNUMB = 1;
        ASSERT_EQ(s->fetch(dict::ADSSH::ANIMNUMBK), 0);
        s.rec().STRAWCOLOUR = std::string(20, 'M');
        ASSERT_EQ(s->update(), 0);
    }
    listed(1, "RAM-A");
    ASSERT_EQ(PrintSemenStockStatistics(ctx(), host_, 1, kSemenStockToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    const TextItem* straw = findText(page, std::string(20, 'W'));
    const TextItem* colour = findText(page, std::string(20, 'M'));
    ASSERT_TRUE(straw && colour);
    // The right end is taken from the measured width of the text, not of its box, so an overrun
    // into the colour is caught.
    EXPECT_LT(straw->x + host_.measure().width(straw->text, straw->font), colour->x);
}

TEST(SemenFemaleShare, IsRoundedToHundredthsAndZeroWithoutLiveProgeny)
{
    // With none alive the share would mean dividing by zero; it is 0.00 instead.
    EXPECT_EQ(femaleShare(0, 0), Decimal::fromUnits(0, 2));
    // 100 * 1 / 6 = 16.666... rounds up to 16.67, which is 1667 units of two decimals.
    EXPECT_EQ(femaleShare(1, 6), Decimal::fromUnits(1667, 2));
}

TEST_F(SemenStockPrints, SummaryTotalWeighsTheSiresByTheirProgeny)
{
    sire("S1", 3, 4, Decimal::fromUnits(500, 2));
    sire("S2", 1, 6, Decimal::fromUnits(250, 2));
    EXPECT_EQ(PrintSemenStockStatisticsperSire(ctx(), host_, Date::fromYmd(2026, 1, 1), Date::fromYmd(2026, 6, 30),
                                               "S", kSemenStockToday),
              Response::Completed);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 1u);
    const Page& page = doc.pages[0];
    EXPECT_NE(findText(page, "Semen Usage Summary from 01/01/2026 to 30/06/2026"), nullptr);
    EXPECT_NE(findText(page, "Semen Usage Statistics"), nullptr);
    EXPECT_NE(findText(page, "75.00"), nullptr);
    EXPECT_NE(findText(page, "16.67"), nullptr);
    // 3 + 1 females of 4 + 6 alive give 40.00; averaging the two shares, 75.00 and 16.67, would
    // give about 45.8.
    EXPECT_NE(findText(page, "40.00"), nullptr);
    EXPECT_EQ(valueAfter(page, "Totals:"), "0.00");   // the stock total, then the straws bought
    EXPECT_NE(findText(page, "7.50"), nullptr);
    EXPECT_EQ(findText(page, "Mat. Date"), nullptr);
}

TEST_F(SemenStockPrints, BothKindsPrintASirePerDetailPageThenTheSummary)
{
    sire("S1", 1, 2);
    sire("S2", 0, 0);
    // Eight matings, all inside the printed period, reach the rule after each fourth row twice.
    for (int d = 1; d <= 8; ++d) mating("S1", "E" + std::to_string(d), Date::fromYmd(2026, 3, d));
    EXPECT_EQ(PrintSemenStockStatisticsperSire(ctx(), host_, Date::fromYmd(2026, 1, 1), Date::fromYmd(2026, 6, 30),
                                               "B", kSemenStockToday),
              Response::Completed);
    const PageDocument& doc = previewed();
    // One page for each of the two sires, S2 included though it has no matings, and one for the
    // summary.
    ASSERT_EQ(doc.pageCount(), 3u);
    const Page& first = doc.pages[0];
    EXPECT_NE(findText(first, "Semen Usage Detail from 01/01/2026 to 30/06/2026"), nullptr);
    EXPECT_EQ(findText(first, "Semen Usage Statistics"), nullptr);   // the title is hidden in the detail part
    EXPECT_NE(findText(first, "Mat. Date"), nullptr);
    // The dams' column, below the caption band's "Current" that closes the sire.
    EXPECT_EQ(columnAt(first, 45).size(), 8u + 1);
    EXPECT_EQ(columnAt(first, 45).back(), "Current");
    // Rules after the 4th and 8th mating, the closing one, the header's, the
    // caption band's (3 + 8 short), the second rule band and the footer's.
    EXPECT_EQ(lineCount(first), 2u + 1 + 1 + 11 + 1 + 1);
    EXPECT_EQ(valueAfter(first, "Number of Ewes with Positive Pd's:"), "2");
    // A sire without matings: the rule band, captions, its line and diagnoses.
    const Page& second = doc.pages[1];
    EXPECT_EQ(columnAt(second, 45), std::vector<std::string>{"Current"});
    EXPECT_NE(findText(second, "S2"), nullptr);
    const Page& third = doc.pages[2];
    EXPECT_NE(findText(third, "Semen Usage Summary from 01/01/2026 to 30/06/2026"), nullptr);
    EXPECT_EQ(findText(third, "Mat. Date"), nullptr);
    EXPECT_NE(findText(third, "% Female"), nullptr);
}

TEST_F(SemenStockPrints, AKindOutOfTheListPrintsNoPage)
{
    // A sire is in the table, so the absence of a page comes from the kind alone.
    sire("S1", 1, 2);
    // The kind is matched whole and by case: a small d or a text that merely starts with a valid
    // letter prints nothing, yet the call still completes.
    for (const char* kind : {"", "X", "d", "BS"}) {
        EXPECT_EQ(PrintSemenStockStatisticsperSire(ctx(), host_, kSemenStockToday, kSemenStockToday, kind,
                                                   kSemenStockToday),
                  Response::Completed);
        EXPECT_FALSE(host_.previewed().has_value()) << kind;
    }
}

}  // namespace
}  // namespace vlk::test
