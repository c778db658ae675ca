// The feeding material's stock and prices: a purchase raises the stock and
// prices its date in its own write, a sale lowers it, a purchase without a
// price per ton the price list holds is refused, a change or delete of either
// leaves them, every form's refused write, the forms' date checks, and
// purchases and sales from two processes at once all counted.
#include <gtest/gtest.h>

#include "common/flockfixture.h"
#include "dictionary/generated/GUSER15A.h"
#include "dictionary/generated/GUSER15B.h"
#include "dictionary/generated/GUSER16A.h"
#include "dictionary/generated/GUSER16B.h"
#include "dictionary/generated/GUSER16C.h"
#include "dictionary/generated/GUSER16D.h"
#include "dictionary/generated/GUSER16E.h"
#include "dictionary/generated/GUSER20C.h"
#include "runtime/database.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/procedurehalted.h"
#include "runtime/tablemanager.h"
#include "settings/feedingmaterial.h"
#include "settings/feedingmaterialprint.h"
#include "settings/feedingstock.h"
#include "settings/feedmaterialpricelist.h"
#include "settings/feedmaterialpurchases.h"
#include "settings/feedmaterialsales.h"
#include "support/refusedwrite.h"
#include "support/secondstation.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kFutureDateText = "The Date cannot be a Date in the Future";
// The carriage returns are part of the text compared, so they must match the program's message
// exactly.
const std::string kNoTonnagePurchasedText = "The Tonnage Purchased cannot be 0\r\rA Purchase without a Tonnage has no Price per Ton";
const std::string kPricePerTonTooLargeText =
    "The Price per Ton of this Purchase is too large for the Price List\r\rA Cost per Ton cannot be more than 9999999.99";
// This refusal includes the day of the latest price itself, while the one for sales starts only
// after the latest sale's day.
const std::string kPriceOnOrAfterText = "There is Already a Price Record on or After the new Date";
const std::string kSaleAfterText = "There is Already a Sale Record After the new Date";

using namespace vlk::settings;
using namespace vlk::dict;

// A fixed today, handed to the date checks, keeps their results independent of the clock.
const Date kToday = Date::fromYmd(2024, 6, 30);

// The parse result is dereferenced unchecked, so the text must be a valid number. Tonnages have
// four decimals, which makes 0.0001 the smallest above zero.
Decimal tons(const char* text)
{
    return Decimal::parse(text)->rounded(4);
}
Decimal money(const char* text)
{
    return Decimal::parse(text)->rounded(2);
}

// Every test starts with supplier 1, buyer 1 and material 1, without stock or prices. The helpers
// below build their records on these three numbers.
class FeedingMaterial : public FlockTest {
protected:
    void SetUp() override
    {
        FlockTest::SetUp();
        auto s = ctx().access<GUSER15A>();
        s->clear();
        s.rec().SUPNUMB = 1;
        s.rec().SUPCODE = "SUP1";
        s.rec().SUPCOMP = "Voere Bpk";
        ASSERT_EQ(s->insert(), 0);
        auto b = ctx().access<GUSER15B>();
        b->clear();
        b.rec().BUYNUMB = 1;
        b.rec().BUYCODE = "BUY1";
        b.rec().BUYCOMP = "Neighbour";
        ASSERT_EQ(b->insert(), 0);
        // The material goes in through its form's insert, which gives it its number. Its supplier,
        // named by PRISUPP, was stored first.
        const FormMember m = feedMaterialMember();
        auto materials = ctx().access<GUSER16A>();
        materials->clear();
        materials.rec().MATCODE = "LUC";
        materials.rec().MATDESC = "Lucerne";
        materials.rec().PRISUPP = 1;
        ASSERT_EQ(insertRecord(ctx(), m, WindowRights(nullptr, m.rights)), 0);
        ASSERT_EQ(materials.rec().MATNUMB, 1u);
    }
    // Only builds the record. The default date, 1 June, lies before the default sale date of 10
    // June and before kToday.
    GUFMP::Record purchase(const char* tonnage, const char* price, Date date = Date::fromYmd(2024, 6, 1))
    {
        GUFMP::Record p;
        p.MATNUMB = 1;
        p.SUPNUMB = 1;
        p.PURDATE = date;
        p.TONNAGE = tons(tonnage);
        p.TOTPRICE = money(price);
        return p;
    }
    // TOTPRICE is left unset, so a test that needs a price has to propose or set one.
    GUFMS::Record sale(const char* tonnage, Date date = Date::fromYmd(2024, 6, 10))
    {
        GUFMS::Record s;
        s.MATNUMB = 1;
        s.BUYNUMB = 1;
        s.SALEDATE = date;
        s.TONNAGE = tons(tonnage);
        return s;
    }
    // Stores a purchase the way the form does at OK. insertRecord takes no record of its own but
    // works on the context's record for the table, which is why p is copied there first. It
    // returns 0 when stored.
    int insertPurchase(const GUFMP::Record& p)
    {
        auto purchases = ctx().access<GUSER16C>();
        purchases.rec() = p;
        return insertRecord(ctx(), purchaseMember_, WindowRights(nullptr, purchaseMember_.rights));
    }
    // Walks the price entries of material 1 through the key on material and date, oldest first,
    // until next() returns something other than 0. The walk overwrites the context's price record,
    // so fill that record only after calling this.
    std::vector<GUFMC::Record> prices()
    {
        std::vector<GUFMC::Record> out;
        auto p = ctx().access<GUSER16B>();
        p->clear();
        p.rec().MATNUMB = 1;
        p->setRange(GUFMC::MATNUMBCOSTDATEK, 1);
        while (p->next() == 0) out.push_back(p.rec());
        return out;
    }
    Decimal stock() { return materialStock(ctx(), 1); }
    // Inserts straight into the table, past the form and its date check, so a test can set up the
    // price list it needs.
    void addPrice(Date date, const char* cost)
    {
        auto p = ctx().access<GUSER16B>();
        p->clear();
        p.rec() = {1, date, money(cost)};
        ASSERT_EQ(p->insert(), 0);
    }

    FormMember purchaseMember_ = feedMaterialPurchaseMember();
};

TEST_F(FeedingMaterial, APurchaseRaisesTheStockAndPricesItsDateInOneWrite)
{
    ASSERT_EQ(insertPurchase(purchase("3", "1000.00")), 0);
    EXPECT_EQ(stock(), tons("3"));
    ASSERT_EQ(prices().size(), 1u);
    // 1000.00 over 3 tons is 333.33 a ton, rounded to cents.
    EXPECT_EQ(prices()[0].COSTTON, money("333.33"));
    EXPECT_EQ(prices()[0].COSTDATE, Date::fromYmd(2024, 6, 1));

    // A second purchase of that date replaces the entry's price.
    ASSERT_EQ(insertPurchase(purchase("2", "1000.00")), 0);
    // The tonnages add up, 3 + 2 = 5, whereas the price is replaced: 1000.00 over 2 tons gives
    // 500.00 and not an average of both purchases.
    EXPECT_EQ(stock(), tons("5"));
    ASSERT_EQ(prices().size(), 1u);
    EXPECT_EQ(prices()[0].COSTTON, money("500.00"));

    // A purchase the price entry cannot be added for stores nothing.
    RefusedWrite refused(db(), "INSERT", "GUSER16B");
    ASSERT_TRUE(refused.made());
    // The date has to be a new one. A purchase of 1 June would only replace the price entry there,
    // and the refused INSERT would never be reached.
    EXPECT_THROW(insertPurchase(purchase("4", "100.00", Date::fromYmd(2024, 6, 2))), ProcedureHalted);
    // The stock is still 5 and two purchases remain, so the failed price entry took the whole
    // purchase back with it.
    EXPECT_EQ(stock(), tons("5"));
    EXPECT_EQ(ctx().access<GUSER16C>()->recordCount(), 2);
}

// A tonnage of 0 gives no price per ton, and one too small for its price a
// price per ton the price list cannot hold: each is refused at OK, nothing
// stored; the largest price the list holds is taken.
TEST_F(FeedingMaterial, APurchaseWithoutAPricePerTonForThePriceListIsRefused)
{
    // Without a tonnage there is no result at all, rather than a division by zero.
    EXPECT_FALSE(costPerTon(money("100.00"), tons("0")));
    // 1000.00 over 0.0001 tons would be 10000000.00 a ton, just past the list's limit of
    // 9999999.99.
    const struct {
        const char* tonnage;
        const char* price;
        std::string_view told;
    } cases[] = {
        {"0", "100.00", kNoTonnagePurchasedText},
        {"0.0001", "1000.00", kPricePerTonTooLargeText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tonnage);
        // Clears the messages of the case before, so that the loop at the end looks at this case's
        // only.
        port_.clear();
        EXPECT_EQ(insertPurchase(purchase(c.tonnage, c.price)), ErrorCode::Cancelled);
        EXPECT_EQ(port_.lastMessage().text, c.told);
        GUFMP::Record p = purchase(c.tonnage, c.price);
        // The same purchase is posted directly, without the form's check at OK, and must be
        // refused with the same text.
        EXPECT_NE(postFeedMaterialPurchase(ctx(), users(), p), 0);
        EXPECT_EQ(port_.lastMessage().text, c.told);
        EXPECT_EQ(ctx().access<GUSER16C>()->recordCount(), 0);
        EXPECT_TRUE(prices().empty());
        EXPECT_TRUE(stock().isZero());
        // Each message has to appear with no transaction open; otherwise the data set would stay
        // held until the user answers.
        for (const auto& m : port_.messages()) EXPECT_EQ(m.openTransactions, 0);
    }
    // One cent less in price brings the result under the limit: 999.99 over 0.0001 tons is
    // 9999900.00.
    ASSERT_EQ(insertPurchase(purchase("0.0001", "999.99")), 0);
    ASSERT_EQ(prices().size(), 1u);
    EXPECT_EQ(prices()[0].COSTTON, money("9999900.00"));
}

// Each feeding-material form's write refused by the data set: the form as
// typed, and OK again stores it with its stock and price once.
TEST_F(FeedingMaterial, EveryFormsRefusedWriteLeavesItAsTypedForOkAgain)
{
    auto materials = ctx().access<GUSER16A>();
    materials->clear();
    materials.rec().MATNUMB = 1;
    ASSERT_EQ(materials->fetch(GUFMI::MATNUMBK), 0);
    // The copy is taken before the edit, as a change needs the record as it was read. The calls
    // further down pass no such copy and insert.
    GUFMI::Record materialAsRead = materials.rec();
    materials.rec().MATDESC = "Lucerne bales";
    refuseMemberThenRetry(ctx(), port_, feedMaterialMember(), &materialAsRead);
    // MATNUMB is still 1 in the record, so this reads the stored row over the typed one, and the
    // next check sees what was really saved.
    ASSERT_EQ(materials->fetch(GUFMI::MATNUMBK), 0);
    EXPECT_EQ(clip(materials.rec().MATDESC), "Lucerne bales");

    ctx().access<GUSER16C>().rec() = purchase("3", "1000.00");
    refuseMemberThenRetry(ctx(), port_, purchaseMember_);
    // One purchase and a stock of 3 show that the refused attempt left nothing to be counted a
    // second time.
    EXPECT_EQ(ctx().access<GUSER16C>()->recordCount(), 1);
    EXPECT_EQ(stock(), tons("3"));
    ASSERT_EQ(prices().size(), 1u);
    EXPECT_EQ(prices()[0].COSTTON, money("333.33"));

    // The purchase above has priced 1 June, so a new entry must have a later date to pass the
    // form's check.
    ctx().access<GUSER16B>().rec() = {1, Date::fromYmd(2024, 6, 2), money("340.00")};
    refuseMemberThenRetry(ctx(), port_, feedMaterialPriceListMember(Request::Insert, kToday));
    EXPECT_EQ(prices().size(), 2u);

    ctx().access<GUSER16E>().rec() = sale("1");
    refuseMemberThenRetry(ctx(), port_, feedMaterialSaleMember(Request::Insert, kToday));
    EXPECT_EQ(ctx().access<GUSER16E>()->recordCount(), 1);
    // 3 tons bought less 1 ton sold.
    EXPECT_EQ(stock(), tons("2"));
}

TEST_F(FeedingMaterial, APurchaseWithoutASupplierIsRefusedByTheTable)
{
    GUFMP::Record p = purchase("3", "1000.00");
    // Supplier 0 does not exist. Stock and prices must stay untouched as well, since they belong
    // to the same write as the purchase.
    p.SUPNUMB = 0;
    EXPECT_NE(insertPurchase(p), 0);
    EXPECT_TRUE(stock().isZero());
    EXPECT_TRUE(prices().empty());
}

TEST_F(FeedingMaterial, ASaleProposesItsPriceAndMayTakeTheStockBelowZero)
{
    ASSERT_EQ(insertPurchase(purchase("3", "1000.00")), 0);
    GUFMS::Record s = sale("2.5");
    // The price per ton comes from the entry of 1 June, made by the purchase above, although the
    // sale is of 10 June.
    proposeSalePrice(ctx(), s);
    EXPECT_EQ(s.TOTPRICE, money("833.33"));   // 2.5 x 333.33 = 833.325
    const FormMember member = feedMaterialSaleMember(Request::Insert, kToday);
    auto sales = ctx().access<GUSER16E>();
    sales.rec() = s;
    ASSERT_EQ(insertRecord(ctx(), member, WindowRights(nullptr, member.rights)), 0);
    EXPECT_EQ(stock(), tons("0.5"));

    // More than the stock: asked, and Yes lets it stand.
    GUFMS::Record big = sale("1.25");
    // Answers are set before the call that asks. No makes the check return false, Yes lets the
    // tonnage stand.
    port_.answer(Button::No);
    EXPECT_FALSE(leaveSaleTonnage(ctx(), big, stock()));
    port_.answer(Button::Yes);
    EXPECT_TRUE(leaveSaleTonnage(ctx(), big, stock()));
    // Posting itself does not refuse the shortfall: 0.5 - 1.25 leaves -0.75.
    ASSERT_EQ(postFeedMaterialSale(ctx(), big), 0);
    EXPECT_EQ(stock(), tons("-0.75"));
    // A sale of 0 tons passes although 0 is more than the stock of -0.75.
    EXPECT_TRUE(leaveSaleTonnage(ctx(), sale("0"), stock()));
}

TEST_F(FeedingMaterial, ChangingOrDeletingAPurchaseOrSaleLeavesStockAndPrices)
{
    ASSERT_EQ(insertPurchase(purchase("3", "1000.00")), 0);
    GUFMS::Record s = sale("1");
    ASSERT_EQ(postFeedMaterialSale(ctx(), s), 0);
    auto purchases = ctx().access<GUSER16C>();
    // The range and next() make the stored purchase the current row, which the change and the
    // delete below then work on.
    purchases->clear();
    purchases.rec().MATNUMB = 1;
    purchases->setRange(GUFMP::MATNUMBPURDATEDK, 1);
    ASSERT_EQ(purchases->next(), 0);
    GUFMP::Record asRead = purchases.rec();
    purchases.rec().TONNAGE = tons("9");
    ASSERT_EQ(changeRecord(ctx(), purchaseMember_, WindowRights(nullptr, purchaseMember_.rights), &asRead), 0);
    // The tonnage went from 3 to 9, yet the stock stays 3 - 1 = 2. It is a running figure, moved
    // by new purchases and sales and not recalculated from the stored ones.
    EXPECT_EQ(stock(), tons("2"));
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteRecord(ctx(), purchaseMember_, WindowRights(nullptr, purchaseMember_.rights),
                           purchases->currentRowid()),
              Response::Completed);
    // With its only purchase deleted the material still has 2 tons in stock and its price entry.
    EXPECT_EQ(stock(), tons("2"));
    EXPECT_EQ(prices().size(), 1u);
}

TEST_F(FeedingMaterial, NewPricesExtendTheListForwardAndSalesMayShareTheLatestDay)
{
    addPrice(Date::fromYmd(2024, 6, 5), "300.00");
    // Takes the day of the existing entry, which is refused; the next day, 6 June, is the first
    // one accepted.
    GUFMC::Record entry{1, Date::fromYmd(2024, 6, 5), money("310.00")};
    EXPECT_EQ(priceDateRefusal(ctx(), entry, kToday), kPriceOnOrAfterText);
    entry.COSTDATE = Date::fromYmd(2024, 6, 6);
    EXPECT_FALSE(priceDateRefusal(ctx(), entry, kToday));
    entry.COSTDATE = kToday.addDays(1);
    EXPECT_EQ(priceDateRefusal(ctx(), entry, kToday), kFutureDateText);
    // Checked again at OK of an insert only.
    const FormMember insert = feedMaterialPriceListMember(Request::Insert, kToday);
    auto list = ctx().access<GUSER16B>();
    // 1 June lies before the entry of 5 June, so the insert is refused by the check at OK, without
    // the date field having been left.
    list.rec() = {1, Date::fromYmd(2024, 6, 1), money("1.00")};
    EXPECT_NE(insertRecord(ctx(), insert, WindowRights(nullptr, insert.rights)), 0);
    EXPECT_FALSE(feedMaterialPriceListMember(Request::Change).recordCheck);

    GUFMS::Record s = sale("1", Date::fromYmd(2024, 6, 10));
    ASSERT_EQ(postFeedMaterialSale(ctx(), s), 0);
    // A second sale on the latest sale's day passes, and only one of the day before, 9 June, is
    // refused.
    EXPECT_FALSE(saleDateRefusal(ctx(), sale("1", Date::fromYmd(2024, 6, 10)), kToday));
    EXPECT_EQ(saleDateRefusal(ctx(), sale("1", Date::fromYmd(2024, 6, 9)), kToday), kSaleAfterText);
}

TEST_F(FeedingMaterial, AnOlderPurchaseIsAskedAndThenNoPriceDateIsWarned)
{
    ASSERT_EQ(insertPurchase(purchase("1", "100.00", Date::fromYmd(2024, 6, 10))), 0);
    // Purchases now end on 10 June and prices on 20 June, so a date can be tried before both or
    // between the two.
    addPrice(Date::fromYmd(2024, 6, 20), "120.00");
    // The state lives across calls: it remembers that an older purchase was agreed to and whether
    // OK was pressed.
    PurchaseFormState state;
    GUFMP::Record older = purchase("1", "90.00", Date::fromYmd(2024, 6, 5));
    port_.answer(Button::No);
    EXPECT_FALSE(leavePurchaseDate(ctx(), state, older, kToday));
    port_.answer(Button::Yes);
    EXPECT_TRUE(leavePurchaseDate(ctx(), state, older, kToday));
    EXPECT_TRUE(state.olderPurchase);
    // Two calls gave two messages, the question each time. Once Yes is given, the later price
    // entries bring no warning of their own.
    EXPECT_EQ(port_.messages().size(), 2u);

    // Without the older purchase, a price entry after the date is told.
    PurchaseFormState fresh;
    // 15 June follows the last purchase, so nothing is asked, but the price entry of 20 June still
    // lies after it.
    GUFMP::Record between = purchase("1", "90.00", Date::fromYmd(2024, 6, 15));
    EXPECT_FALSE(leavePurchaseDate(ctx(), fresh, between, kToday));
    EXPECT_EQ(port_.lastMessage().text, "There is Already a Price Record After the Purchase Date");
    EXPECT_FALSE(leavePurchaseDate(ctx(), fresh, purchase("1", "1", kToday.addDays(1)), kToday));
    EXPECT_EQ(port_.lastMessage().text, kFutureDateText);
    // With OK pressed, the very date refused above is let through.
    fresh.okPressed = true;
    EXPECT_TRUE(leavePurchaseDate(ctx(), fresh, between, kToday));

    // The older purchase still prices its own date.
    ASSERT_EQ(insertPurchase(older), 0);
    EXPECT_EQ(prices().front().COSTDATE, Date::fromYmd(2024, 6, 5));
}

TEST_F(FeedingMaterial, TheMaterialFormsRulesAndItsDelete)
{
    GUFMI::Record m;
    m.ESCALFLAG = 1;
    m.ESCALPERC = money("5.5");
    acceptEscalationFlag(m);
    EXPECT_EQ(m.ESCALPERC, money("5.5"));
    // Switching the flag off clears the percentage, so no old figure stays behind a closed field.
    m.ESCALFLAG = 0;
    acceptEscalationFlag(m);
    EXPECT_TRUE(m.ESCALPERC.isZero());
    EXPECT_FALSE(escalationPercentageOpen(0));
    EXPECT_EQ(feedingSupplier(ctx(), 1).company, "Voere Bpk");
    // An unknown supplier gives an empty result, not a failure.
    EXPECT_TRUE(feedingSupplier(ctx(), 9).code.empty());
    EXPECT_EQ(ChkFeedingMaterialRefInt(ctx(), 1), ReferenceResult::Free);
    EXPECT_EQ(feedingMaterialRights().position("DeletePLBtn"), 9u);

    // Gives the material a purchase and a price entry, so the delete below has dependent rows to
    // take along.
    ASSERT_EQ(insertPurchase(purchase("3", "1000.00")), 0);
    const FormMember member = feedMaterialMember();
    auto materials = ctx().access<GUSER16A>();
    // A material without its code: told, nothing stored.
    const auto before = materials->recordCount();
    materials->clear();
    materials.rec().MATDESC = "No code";
    EXPECT_NE(insertRecord(ctx(), member, WindowRights(nullptr, member.rights)), 0);
    EXPECT_EQ(port_.lastMessage().text, "The Feeding Material Identification Code cannot be blank");
    EXPECT_EQ(materials->recordCount(), before);
    // The refused record is still in the buffer; it is replaced by material 1 so that
    // currentRowid() names the row to delete.
    materials->clear();
    materials.rec().MATNUMB = 1;
    ASSERT_EQ(materials->fetch(GUFMI::MATNUMBK), 0);
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteRecord(ctx(), member, WindowRights(nullptr, member.rights), materials->currentRowid()),
              Response::Completed);
    EXPECT_EQ(ctx().access<GUSER16C>()->recordCount(), 0);
    EXPECT_TRUE(prices().empty());
}

TEST(FeedingMaterialPeriod, DatesInTheFutureOrTheWrongWayRoundAreRefused)
{
    // A period with both dates empty passes either check.
    const FeedingMaterialPeriod none;
    EXPECT_FALSE(startDateRefusal(none, kToday));
    EXPECT_FALSE(endDateRefusal(none, kToday));
    EXPECT_EQ(startDateRefusal({kToday.addDays(1), Date()}, kToday),
              std::string("The Start Date cannot be a Date in the Future"));
    EXPECT_EQ(endDateRefusal({Date(), kToday.addDays(1)}, kToday),
              std::string("The End Date cannot be a Date in the Future"));
    // Whichever of the two dates is checked, the wrong order is told with the same text.
    const FeedingMaterialPeriod backwards{Date::fromYmd(2024, 6, 10), Date::fromYmd(2024, 6, 1)};
    EXPECT_EQ(startDateRefusal(backwards, kToday), std::string("The End Date cannot be Before the Start Date"));
    EXPECT_EQ(endDateRefusal(backwards, kToday), std::string("The End Date cannot be Before the Start Date"));
    // Start and end on the same day make a valid period of one day.
    EXPECT_FALSE(endDateRefusal({Date::fromYmd(2024, 6, 1), Date::fromYmd(2024, 6, 1)}, kToday));
}

// One process adds purchases while another adds sales of the same material:
// every change of the stock lands.
TEST_F(FeedingMaterial, PurchasesAndSalesFromTwoProcessesAllCount)
{
    constexpr int kEach = 300;
    AccessControl& owner = users();
    // The station stops at its first failed sale and reports it as 1, without trying again.
    SecondStation<> sales(
        db().paths(),
        [&](DataContext& context, UserPort&) {
            for (int i = 0; i < kEach; ++i) {
                GUFMS::Record s = sale("0.5");
                if (postFeedMaterialSale(context, s) != 0) return 1;
            }
            return 0;
        },
        "sales.db");
    ASSERT_TRUE(sales.started());
    int failed = 0;
    for (int i = 0; i < kEach; ++i) {
        GUFMP::Record p = purchase("1.25", "100.00");
        // Failures are counted rather than asserted, so the loop runs to its end and the station
        // is still waited for.
        failed += postFeedMaterialPurchase(ctx(), owner, p) != 0;
    }
    // Both sides must have finished before the stock is read, or sales still to come would be
    // missing from it.
    EXPECT_EQ(sales.wait(), 0) << "a sale failed";
    EXPECT_EQ(failed, 0);
    // A single lost sale would leave 225.5 and a lost purchase 223.75, so the exact figure shows
    // that no write overwrote another.
    EXPECT_EQ(stock(), tons("225"));   // 300 x 1.25 - 300 x 0.5
    EXPECT_EQ(ctx().access<GUSER16C>()->recordCount(), kEach);
    EXPECT_EQ(ctx().access<GUSER16E>()->recordCount(), kEach);
}

}  // namespace
}  // namespace vlk::test
