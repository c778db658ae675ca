/*
 * Checks the daily dispensary stock snapshot, the latest-price lookups and the value rule. The
 * fixture's helpers store items, purchases and older snapshots, the test calls the code under
 * test, and headers() and lines() read back what was stored. A snapshot is a GUSER02S header for
 * its day and GUSER02T lines that carry the same STOCKDATE. The value rule is also tested alone,
 * without a data set.
 */
#include "common/dispensarystock.h"

#include "common/errorhandler.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02C.h"
#include "dictionary/generated/GUSER02S.h"
#include "dictionary/generated/GUSER02T.h"
#include "dictionary/generated/GUSER16B.h"
#include "common/flockfixture.h"
#include "support/refusedwrite.h"

#include <map>

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::common;

// The text must be a valid number, as the parse result is dereferenced unchecked. Its decimal
// places matter where the value is then passed to a price lookup.
Decimal dec(const char* text) { return *Decimal::parse(text); }

// A failed ASSERT in a helper returns from that helper only; the test is marked failed but runs
// on.
class DispensaryTest : public FlockTest {
protected:
    void addItem(std::uint32_t item, const std::string& code, const char* units)
    {
        auto i = ctx().access<GUSER02B>();
        i->clear();
        i.rec().DPENNUMB = item;
        i.rec().DPENCODE = code;
        i.rec().DPENUNITS = dec(units);
        ASSERT_EQ(i->insert(), 0);
    }
    void addPurchase(std::uint32_t item, Date date, const char* unitPrice)
    {
        auto p = ctx().access<GUSER02C>();
        p->clear();
        p.rec().DPENNUMB = item;
        p.rec().PURDATE = date;
        p.rec().UNITPRICE = dec(unitPrice);
        ASSERT_EQ(p->insert(), 0);
    }
    // Writes a header and one line directly, without the compile, so a test can have a snapshot of
    // another day.
    void addSnapshot(Date date, std::uint32_t item)
    {
        auto h = ctx().access<GUSER02S>();
        h->clear();
        h.rec().STOCKDATE = date;
        ASSERT_EQ(h->insert(), 0);
        auto l = ctx().access<GUSER02T>();
        l->clear();
        l.rec().STOCKDATE = date;
        l.rec().DPENNUMB = item;
        ASSERT_EQ(l->insert(), 0);
    }
    // Reads through all the headers and counts those of the date, so a day compiled twice without
    // replacement would give 2.
    int headers(Date date)
    {
        auto h = ctx().access<GUSER02S>();
        h->setOrder(GUDSH::STOCKDATEDK);
        int n = 0;
        while (h->next() == 0) n += h.rec().STOCKDATE == date;
        return n;
    }
    // The lines of one day by item: units, price date, unit price, value.
    std::map<std::uint32_t, std::string> lines(Date date)
    {
        auto l = ctx().access<GUSER02T>();
        l->clear();
        l.rec().STOCKDATE = date;
        // The date has to be in the record before this call, as it bounds the range to that day's
        // lines.
        l->setRange(GUDSD::STOCKDATEK, 1);
        std::map<std::uint32_t, std::string> out;
        while (l->next() == 0) {
            const auto& r = l.rec();
            out[r.DPENNUMB] = r.DPENUNITS.toString() + " " + std::to_string(r.COSTDATE.count()) + " "
                              + r.UNITPRICE.toString() + " " + r.TOTVALUE.toString();
        }
        return out;
    }
};

TEST_F(DispensaryTest, CompilesTodaysSnapshotReplacingOneOfTheSameDay)
{
    const Date today = Date::today();
    const Date bought = Date::fromYmd(2021, 3, 1);
    addItem(1, "A1", "12.5");
    // The older purchase has the higher price, so taking the wrong one would show in the expected
    // line.
    addPurchase(1, bought.addDays(-30), "9.9999");
    addPurchase(1, bought, "3.4567");
    addItem(2, "B2", "4.0");      // never bought
    addItem(3, "C3", "-2.0");     // over-issued
    addPurchase(3, bought, "1.5000");
    addItem(4, "D4", "0.0");      // nothing on hand
    addPurchase(4, bought, "1.0000");
    addSnapshot(today.addDays(-1), 4);

    CmpDispensaryStockHistory(ctx());
    const std::string priced = std::to_string(bought.count());
    // Item 1 is worth 12.5 x 3.4567 = 43.20875, rounded to 43.21. Item 2 has no purchase, so its
    // date counts 0 and its price is zero. Item 3 keeps its price and date, but stock below zero
    // has no value. Item 4 has nothing on hand and gets no line.
    const std::map<std::uint32_t, std::string> expected = {
        {1, "12.5 " + priced + " 3.4567 43.21"},
        {2, "4.0 0 0.0000 0.00"},
        {3, "-2.0 " + priced + " 1.5000 0.00"},
    };
    EXPECT_EQ(lines(today), expected);

    // Compiling again the same day leaves only the second snapshot.
    addItem(5, "E5", "1.0");
    CmpDispensaryStockHistory(ctx());
    EXPECT_EQ(headers(today), 1);
    // Items 1, 2, 3 and 5; item 4 is still left out.
    EXPECT_EQ(lines(today).size(), 4u);
    EXPECT_EQ(lines(today)[5], "1.0 0 0.0000 0.00");
    // Earlier snapshots stay.
    EXPECT_EQ(headers(today.addDays(-1)), 1);
    EXPECT_EQ(lines(today.addDays(-1)).size(), 1u);
    EXPECT_EQ(db().transactionDepth(), 0);
}

TEST_F(DispensaryTest, AFailedCompileKeepsTheSnapshotItWasToReplace)
{
    const Date today = Date::today();
    addItem(1, "A1", "2.0");
    CmpDispensaryStockHistory(ctx());
    // A line the data set refuses to take stops the compile.
    addItem(2, "B2", "5.0");
    // Only item 2 is refused, so the compile fails on a line the first snapshot did not have.
    RefusedWrite refused(db(), "INSERT", "GUSER02T", "NEW.DPENNUMB = 2");
    ASSERT_TRUE(refused.made());
    EXPECT_THROW(CmpDispensaryStockHistory(ctx()), ProcedureHalted);
    EXPECT_NE(port_.lastMessage().text.find("Unable to Add Stock History Detail Record"), std::string::npos);
    EXPECT_EQ(headers(today), 1);
    // The single line is item 1's from the first compile. A completed second compile would leave
    // two, and a removal that was not rolled back would leave none.
    EXPECT_EQ(lines(today).size(), 1u);
    EXPECT_EQ(db().transactionDepth(), 0);
}

TEST_F(DispensaryTest, LatestPrices)
{
    addPurchase(1, Date::fromYmd(2020, 1, 1), "2.0000");
    addPurchase(1, Date::fromYmd(2021, 1, 1), "2.5000");
    addPurchase(2, Date::fromYmd(2022, 1, 1), "7.0000");
    auto costs = ctx().access<GUSER16B>();
    // The middle value is a year, turned into its first of January below. Only the first entry
    // names std::tuple; the others convert to its type.
    for (auto [material, date, perTon] : {std::tuple{1u, 2020, "1800.00"}, {1u, 2021, "2500.00"}, {2u, 2019, "1234.56"}}) {
        costs->clear();
        costs.rec().MATNUMB = material;
        costs.rec().COSTDATE = Date::fromYmd(date, 1, 1);
        costs.rec().COSTTON = dec(perTon);
        ASSERT_EQ(costs->insert(), 0);
    }

    Decimal price = dec("9.99");   // the caller's two places stay
    EXPECT_EQ(GetDispItemUnitCost(ctx(), 1, price), Date::fromYmd(2021, 1, 1));
    EXPECT_EQ(price.toString(), "2.50");
    // With no purchase the date comes back unset and the price is zeroed, not left at the 2.50 of
    // the call before.
    EXPECT_EQ(GetDispItemUnitCost(ctx(), 3, price), Date());
    EXPECT_EQ(price.toString(), "0.00");
    // Set back to a nonzero price, so that the zero below can only come from the call for item 0.
    price = dec("9.99");
    EXPECT_EQ(GetDispItemUnitCost(ctx(), 0, price), Date());
    EXPECT_TRUE(price.isZero());
    GetLastDispensaryPrice(ctx(), 2, price);
    EXPECT_EQ(price.toString(), "7.00");

    Decimal perKg = dec("0.000");
    GetLastMaterialPrice(ctx(), 1, perKg);
    EXPECT_EQ(perKg.toString(), "2.500");
    GetLastMaterialPrice(ctx(), 2, perKg);
    // The cost is per ton and the result per kilogram: 1234.56 / 1000 = 1.23456, rounded to the
    // caller's three places.
    EXPECT_EQ(perKg.toString(), "1.235");
    GetLastMaterialPrice(ctx(), 3, perKg);
    EXPECT_TRUE(perKg.isZero());
}

// The one value rule of the snapshot and the stock print.
TEST(StockValue, NeedsAPurchaseAndStockAboveZero)
{
    struct Case {
        const char* units;
        Date last;
        const char* price;
        const char* value;
    };
    const Date bought = Date::fromYmd(2021, 1, 1);
    // The first two rows show the rounding to two places: 12.5 x 0.8080 = 10.10 and 3.0 x 0.3333 =
    // 0.9999, which gives 1.00. Each of the others breaks one condition: no purchase date, stock
    // below zero, stock of exactly zero.
    for (const Case& c : {Case{"12.5", bought, "0.8080", "10.10"}, Case{"3.0", bought, "0.3333", "1.00"},
                          Case{"12.5", Date(), "0.8080", "0.00"}, Case{"-3.0", bought, "0.8080", "0.00"},
                          Case{"0.0", bought, "0.8080", "0.00"}}) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(stockValue(dec(c.units), c.last, dec(c.price)).toString(), c.value);
    }
}

}  // namespace
}  // namespace vlk::test
