// The feeding-material information: one line per material in code order with
// the period's purchases, consumption and sales (both ends included, each
// consumption rounded to tons by its start date), the tons used, the stock,
// the escalation, the suppliers' codes and the newest price, on A4 landscape.
#include <gtest/gtest.h>

#include "dictionary/generated/GUSER15A.h"
#include "dictionary/generated/GUSER16A.h"
#include "dictionary/generated/GUSER16B.h"
#include "dictionary/generated/GUSER16C.h"
#include "dictionary/generated/GUSER16D.h"
#include "dictionary/generated/GUSER16E.h"
#include "reports/referencelistfixture.h"
#include "reports/reference/feedingmaterialinformation.h"
#include "runtime/procedurehalted.h"
#include "support/refusedread.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;
using namespace vlk::dict;
using Rows = std::vector<std::string>;

// Runs PrintFeedingMaterialInformation over a small seeded set and compares the previewed page
// with the expected rows, text by text. SetUp places purchases, consumption and sales on and just
// outside the edges of June 2024, so the totals show which dates count. The later tests each vary
// one thing: the dates passed, the materials left, or whether the purchases can be read. Changing
// a seeded figure therefore changes the expected rows of more than one test.
const Date kFeedingToday = Date::fromYmd(2024, 7, 2);
const Date kFeedingStart = Date::fromYmd(2024, 6, 1);
const Date kFeedingEnd = Date::fromYmd(2024, 6, 30);

// Gives a column's value at its own number of places: 4 for tons, 3 for kilograms, 2 for money and
// percentages. The text must be a valid decimal, as the parsed result is used at once.
Decimal roundedDecimal(const char* text, int places)
{
    return Decimal::parse(text)->rounded(places);
}

class FeedingMaterialInformation : public ReferenceListTest {
protected:
    void SetUp() override
    {
        ReferenceListTest::SetUp();
        add<GUSER15A>([](auto& r) {
            r.SUPNUMB = 1;
            r.SUPCODE = "VOER";
        });
        add<GUSER15A>([](auto& r) {
            r.SUPNUMB = 2;
            r.SUPCODE = "KORING";
        });
        // Lucerne has the lower number and is added first, yet its code sorts after HAY, so the
        // expected order can only come from the code.
        material(1, "LUC", "Lucerne bales", "12.5", 1, 2, 1, "7.50");
        // Teff hay covers the blanks: negative stock, no escalation, no movements, no price, no
        // primary supplier, and a secondary supplier 9 for which no row is added here.
        material(2, "HAY", "Teff hay", "-3.25", 0, 9, 0, "0");
        // Lucerne: purchases on both ends and the day before; consumption that starts
        // the day before, inside, and on the end date; sales; a price after the period.
        purchase(1, kFeedingStart, "2");
        purchase(1, kFeedingEnd, "1.5");
        purchase(1, kFeedingStart.addDays(-1), "9");
        consumed(1, kFeedingStart.addDays(-1), "4000");
        consumed(1, Date::fromYmd(2024, 6, 10), "2500");
        consumed(1, kFeedingEnd, "1000");
        // 0.04 kg is 0.00004 tons, which rounds to 0.0000 at four places, so the consumption
        // inside June stays 2.5 + 1 = 3.5000.
        consumed(1, Date::fromYmd(2024, 6, 11), "0.04");
        sold(1, Date::fromYmd(2024, 6, 15), "1.25");
        sold(1, kFeedingEnd.addDays(1), "5");
        price(1, Date::fromYmd(2024, 5, 1), "300.00");
        price(1, Date::fromYmd(2024, 7, 1), "355.50");
    }
    void material(std::uint32_t n, const char* code, const char* desc, const char* tonnage, std::uint16_t pri,
                  std::uint16_t sec, std::uint8_t escalation, const char* percent)
    {
        add<GUSER16A>([&](auto& r) {
            r.MATNUMB = n;
            r.MATCODE = code;
            r.MATDESC = desc;
            r.TONNAGE = roundedDecimal(tonnage, 4);
            r.PRISUPP = pri;
            r.SECSUPP = sec;
            r.ESCALFLAG = escalation;
            r.ESCALPERC = roundedDecimal(percent, 2);
        });
    }
    void purchase(std::uint32_t m, Date date, const char* tons)
    {
        add<GUSER16C>([&](auto& r) {
            r.MATNUMB = m;
            r.SUPNUMB = 1;
            r.PURDATE = date;
            r.TONNAGE = roundedDecimal(tons, 4);
        });
    }
    // Takes kilograms, where the other movements take tons. The end date falls five days after the
    // start, so the row starting on 30 June runs into July and still counts whole, because only
    // the start date is compared with the period.
    void consumed(std::uint32_t m, Date start, const char* kg)
    {
        add<GUSER16D>([&](auto& r) {
            r.MATNUMB = m;
            r.STRDATE = start;
            r.ENDDATE = start.addDays(5);
            r.CONSUMED = roundedDecimal(kg, 3);
        });
    }
    void sold(std::uint32_t m, Date date, const char* tons)
    {
        add<GUSER16E>([&](auto& r) {
            r.MATNUMB = m;
            r.BUYNUMB = 0;
            r.SALEDATE = date;
            r.TONNAGE = roundedDecimal(tons, 4);
        });
    }
    void price(std::uint32_t m, Date date, const char* cost)
    {
        add<GUSER16B>([&](auto& r) {
            r.MATNUMB = m;
            r.COSTDATE = date;
            r.COSTTON = roundedDecimal(cost, 2);
        });
    }
};

TEST_F(FeedingMaterialInformation, PrintsThePeriodsTonnagesPerMaterialInCodeOrder)
{
    EXPECT_EQ(PrintFeedingMaterialInformation(ctx(), host_, kFeedingStart, kFeedingEnd, kFeedingToday), Response::Completed);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 1u);
    const Page& page = doc.pages[0];
    EXPECT_EQ(doc.orientation, Orientation::Landscape);
    // The three height ranges used in this test split the page into heading, material lines and
    // closing line.
    EXPECT_EQ(bodyRows(page, 10, 34),
              (Rows{"Feeding Material Information", "Material Purchased/Consumed between 01/06/2024 and 30/06/2024",
                    "Material | Total Tonnage | Total Tonnage | Total Tonnage | Total Tonnage | Available | Escalation "
                    "| Suppliers | Latest Price",
                    "Code | Material Description | Purchased | Consumed | Sold | Used | Tonnage | Flag | % | Primary | "
                    "Secondary | Date | Cost/Ton"}));
    // Blank columns leave no text, so a row lists only what is printed. Hay's 0.0000 is the tons
    // used, which prints even at zero, while its zero purchases, consumption and sales stay blank.
    // For Lucerne, purchases are 2 + 1.5 = 3.5 and the tons used are 3.5 consumed + 1.25 sold =
    // 4.75; the stock of 12.5 is the material's own figure.
    EXPECT_EQ(bodyRows(page, 35, 190),
              (Rows{"HAY | Teff hay | 0.0000 | -3.2500",
                    "LUC | Lucerne bales | 3.5000 | 3.5000 | 1.2500 | 4.7500 | 12.5000 | Yes | 7.50 | VOER | KORING | "
                    "01/07/24 | 355.50"}));
    // The band stands 7 mm from the paper's edge.
    const TextItem* code = findText(page, "LUC");
    ASSERT_NE(code, nullptr);
    EXPECT_DOUBLE_EQ(code->x, 8.0);
    EXPECT_EQ(bodyRows(page, 190, 210), (Rows{"02/07/2024 | Page:    1"}));
}

TEST_F(FeedingMaterialInformation, AnEmptyEndDateSelectsNothingAndAnEmptyStartAllUpToTheEnd)
{
    PrintFeedingMaterialInformation(ctx(), host_, kFeedingStart, Date(), kFeedingToday);
    // LUC sorts last, so back() is the Lucerne line. Without movements its tons used fall to
    // 0.0000, while stock, escalation, suppliers and newest price do not depend on the period.
    EXPECT_EQ(bodyRows(previewed().pages[0], 35, 190).back(),
              "LUC | Lucerne bales | 0.0000 | 12.5000 | Yes | 7.50 | VOER | KORING | 01/07/24 | 355.50");

    // A second host keeps this preview apart from the one host_ already holds.
    HeadlessReportHost all;
    PrintFeedingMaterialInformation(ctx(), all, Date(), kFeedingEnd, kFeedingToday);
    ASSERT_TRUE(all.previewed());
    // Purchases 2 + 1.5 + 9, consumption 4 + 2.5 + 1, the sale inside the period.
    EXPECT_EQ(bodyRows(all.previewed()->pages[0], 35, 190).back(),
              "LUC | Lucerne bales | 12.5000 | 7.5000 | 1.2500 | 8.7500 | 12.5000 | Yes | 7.50 | VOER | KORING | "
              "01/07/24 | 355.50");
}

TEST_F(FeedingMaterialInformation, WithoutMaterialsTheHeaderAndClosingLineStillPrint)
{
    // Only the materials go; their purchases, consumption, sales and prices stay and must not
    // bring up a line by themselves. The print still completes and is previewed.
    empty<GUSER16A>();
    EXPECT_EQ(PrintFeedingMaterialInformation(ctx(), host_, kFeedingStart, kFeedingEnd, kFeedingToday), Response::Completed);
    const Page& page = previewed().pages[0];
    EXPECT_TRUE(bodyRows(page, 35, 190).empty());
    EXPECT_EQ(countText(previewed(), "Feeding Material Information"), 1);
}

// Purchases that cannot be read are no purchases of none: the sum walks them
// without looking at its read's code, and still the report is never shown as
// whole; it ends with the read's error.
TEST_F(FeedingMaterialInformation, PurchasesThatCannotBeReadPrintNothing)
{
    {
        // The refusal lives only inside this block, and made() is asserted first so that the
        // exception below can be put down to it.
        RefusedRead refused(ctx(), GUSER16C::decl());
        ASSERT_TRUE(refused.made());
        EXPECT_THROW(PrintFeedingMaterialInformation(ctx(), host_, kFeedingStart, kFeedingEnd, kFeedingToday),
                     ProcedureHalted);
    }
    // The procedure leaves by an exception and returns no response, so the outcome is read from
    // the host, the context and the message shown.
    EXPECT_FALSE(host_.previewed().has_value());
    EXPECT_EQ(ctx().GLOBALRESPONSE, Response::Cancelled);
    ASSERT_FALSE(port_.messages().empty());
    EXPECT_EQ(port_.lastMessage().caption, "Fatal Data Access Error...");
    // Only the start of the text is compared, enough to name the table whose read failed.
    EXPECT_TRUE(port_.lastMessage().text.starts_with("Table: GUSER16C\r")) << port_.lastMessage().text;
}

}  // namespace
}  // namespace vlk::test
