// The dispensary stock print from the rows its callers leave in work
// table 9: one line per item in sort order, a blank value for nothing, a
// minus sign for negative stock and an exact total.
#include <gtest/gtest.h>

#include <functional>

#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02C.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB09.h"
#include "reports/reference/dispensaryprints.h"
#include "reports/referencelistfixture.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kPurchasesProgressCaption = "Dispensary Purchases";

using namespace vlk::reports;

class DispensaryPrints : public ReferenceListTest {
protected:
    void addStock(const std::string& code, const char* units, const char* value)
    {
        add<dict::WRKTAB09>([&](auto& r) {
            r.STRSORT = code;
            r.DPENCODE = code;
            r.DPENDESC = "Item " + code;
            r.MEATWDRAW = 14;
            r.DOSAGE = Decimal::fromUnits(25, 1);
            r.DPENUNITS = Decimal::parse(units)->rounded(1);
            r.TOTVALUE = Decimal::parse(value)->rounded(2);
        });
    }
};

TEST_F(DispensaryPrints, StockAsOnADateWithItsTotal)
{
    addStock("ZZZ", "40", "10.10");
    addStock("AAA", "-3", "0");
    // Many small values that binary floating point would not add exactly.
    for (int i = 0; i < 30; ++i) addStock("M" + std::to_string(10 + i), "1", "0.10");
    EXPECT_EQ(PrintDispensaryStock(ctx(), host_, Date::fromYmd(2026, 11, 30), Date::fromYmd(2026, 12, 17)),
              Response::Completed);
    EXPECT_EQ(host_.procedure(), "PrintDispensaryStock");
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 1u);
    const Page& page = doc.pages[0];
    EXPECT_EQ(findText(page, "Dispensary Stock")->align, HAlign::Centre);
    EXPECT_TRUE(findText(page, "Dispansary Item Stock as on: 30/11/2026"));
    const auto body = bodyRows(page, 30);
    ASSERT_GE(body.size(), 33u);
    EXPECT_EQ(body.front(), "AAA | Item AAA | 14 | 2.5 | -3.0");
    EXPECT_EQ(body[31], "ZZZ | Item ZZZ | 14 | 2.5 | 40.0 | 10.10");
    EXPECT_EQ(body[32], "13.10");
    EXPECT_EQ(countText(doc, "17/12/2026"), 1);
}

// The largest default dosage an item's form takes prints whole, before
// the stock beside it.
TEST_F(DispensaryPrints, TheLargestDosagePrintsWhole)
{
    add<dict::WRKTAB09>([](auto& r) {
        r.STRSORT = "BIG";
        r.DPENCODE = "BIG";
        r.DPENDESC = "Bulk lick";
        r.MEATWDRAW = 65535;
        r.DOSAGE = Decimal::fromUnits(999999, 1);
        r.DPENUNITS = Decimal::fromInt(5);
    });
    ASSERT_EQ(PrintDispensaryStock(ctx(), host_, Date::fromYmd(2026, 11, 30), Date::fromYmd(2026, 12, 17)),
              Response::Completed);
    const Page& page = previewed().pages.at(0);
    const TextItem* dosage = findText(page, "99,999.9");
    ASSERT_NE(dosage, nullptr);
    const TextItem* units = findText(page, "5.0");
    ASSERT_NE(units, nullptr);
    EXPECT_LT(dosage->x + host_.measure().width(dosage->text, dosage->font), units->x);
    EXPECT_NE(findText(page, "65,535"), nullptr);
}

// A code of six capitals prints whole and ends before its description
// starts ("IVOMEC" once ran into "Ivermectin").
TEST_F(DispensaryPrints, ACodeOfSixCapitalsStandsApartFromItsDescription)
{
    for (const char* code : {"IVOMEC", "MMMMMM"})
        add<dict::WRKTAB09>([code](auto& r) {
            r.STRSORT = code;
            r.DPENCODE = code;
            r.DPENDESC = "Ivermectin";
            r.DPENUNITS = Decimal::fromInt(5);
        });
    ASSERT_EQ(PrintDispensaryStock(ctx(), host_, Date::fromYmd(2026, 11, 30), Date::fromYmd(2026, 12, 17)),
              Response::Completed);
    const Page& page = previewed().pages.at(0);
    for (const char* code : {"IVOMEC", "MMMMMM"}) {
        const TextItem* shown = findText(page, code);
        ASSERT_NE(shown, nullptr) << code;
        const TextItem* description = nullptr;
        for (const TextItem* t : test::textsOf(page))
            if (t->text == "Ivermectin" && t->y == shown->y) description = t;
        ASSERT_NE(description, nullptr) << code;
        EXPECT_LT(shown->x + host_.measure().width(code, shown->font), description->x) << code;
    }
}

// A description of all its 68 wide capitals prints whole in both prints,
// ending before the figures beside it.
TEST_F(DispensaryPrints, AFullDescriptionPrintsWholeBeforeItsFigures)
{
    const std::string description(68, 'W');
    add<dict::WRKTAB09>([&](auto& r) {
        r.STRSORT = "WWWWWW";
        r.DPENCODE = "WWWWWW";
        r.DPENDESC = description;
        r.MEATWDRAW = 65535;
        r.DPENUNITS = Decimal::fromInt(5);
    });
    add<dict::GUSER02B>([&](auto& r) {
        r.DPENNUMB = 1;
        r.DPENCODE = "WWWWWW";
        r.DPENDESC = description;
        r.REPUNITS = "N";
    });
    add<dict::GUSER02C>([](auto& r) {
        r.DPENNUMB = 1;
        r.PURDATE = Date::fromYmd(2026, 3, 1);
        r.NUMBPACK = 65535;
        r.PACKUNITS = 1;
        r.UNITSIZE = 1;
    });
    const struct {
        const char* print;
        const char* next;   // the figure that follows the description
        std::function<Response(HeadlessReportHost&)> run;
    } prints[] = {
        {"stock", "65,535",
         [&](HeadlessReportHost& h) {
             return PrintDispensaryStock(ctx(), h, Date::fromYmd(2026, 11, 30), Date::fromYmd(2026, 12, 17));
         }},
        {"purchases", "65,535",
         [&](HeadlessReportHost& h) {
             PurchaseFilterTexts all;
             return PrintDispensaryPurchases(ctx(), h, all, Date::fromYmd(2026, 12, 17));
         }},
    };
    for (const auto& p : prints) {
        SCOPED_TRACE(p.print);
        HeadlessReportHost host(host_.measure());
        ASSERT_EQ(p.run(host), Response::Completed);
        const Page& page = host.previewed()->pages.at(0);
        const TextItem* shown = findText(page, description);
        ASSERT_NE(shown, nullptr);
        const TextItem* next = findText(page, p.next);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->y, shown->y);
        EXPECT_LT(shown->x + host.measure().width(shown->text, shown->font), next->x);
    }
}

// Gathering the purchases shows its progress, one step a purchase read; a
// Cancel there ends the print without a preview, a word or a row left.
TEST_F(DispensaryPrints, GatheringPurchasesShowsProgressAndCancelEndsThePrint)
{
    add<dict::GUSER02B>([](auto& r) {
        r.DPENNUMB = 1;
        r.DPENCODE = "OXY";
        r.DPENDESC = "Oxytetracycline";
        r.REPUNITS = "N";
    });
    for (int day = 1; day <= 3; ++day)
        add<dict::GUSER02C>([day](auto& r) {
            r.DPENNUMB = 1;
            r.PURDATE = Date::fromYmd(2026, 3, day);
            r.NUMBPACK = 1;
            r.PACKUNITS = 1;
            r.UNITSIZE = 1;
        });
    PurchaseFilterTexts all;
    EXPECT_EQ(PrintDispensaryPurchases(ctx(), host_, all, Date::fromYmd(2026, 12, 17)), Response::Completed);
    const auto shown = port_.entries();
    const auto start = std::find_if(shown.begin(), shown.end(), [](const auto& e) {
        return e.kind == ScriptedUserPort::Kind::ProgressStart && e.caption == kPurchasesProgressCaption;
    });
    ASSERT_NE(start, shown.end());
    EXPECT_EQ(start->count, 3);
    EXPECT_EQ(std::count_if(start, shown.end(), [](const auto& e) { return e.kind == ScriptedUserPort::Kind::ProgressStep; }),
              3);

    port_.clear();
    port_.cancelProgressAt(2);
    HeadlessReportHost cancelled(host_.measure());
    EXPECT_EQ(PrintDispensaryPurchases(ctx(), cancelled, all, Date::fromYmd(2026, 12, 17)), Response::Cancelled);
    EXPECT_FALSE(cancelled.previewed().has_value());
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_EQ(ctx().GLOBALRESPONSE, Response::Cancelled);
    EXPECT_EQ(ctx().access<dict::WRKTAB02>()->recordCount(), 0);
}

}  // namespace
}  // namespace vlk::test
