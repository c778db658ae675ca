// The dispensary on a real data set: items numbered and guarded, purchases
// that raise the stock in the same transaction as they are stored, debits
// from another process at the same time, and the stock print's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/flockfixture.h"
#include "common/dispensarystock.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02C.h"
#include "dictionary/generated/WRKTAB09.h"
#include "masterdata/dispensary.h"
#include "reports/reference/dispensaryprints.h"
#include "reportengine/headlesshost.h"
#include "runtime/database.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/refusedwrite.h"
#include "support/secondstation.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kFuturePurchaseDate = "The Purchase Date cannot be a date in the future";
const std::string kNoStockToPrint = "There is not any Dispensary Stock to Print";
// Completes a sentence that names the table holding the reference. The \r starts a second line in
// the message, and the wording must match to the letter because whole texts are compared.
const std::string kReferenceTail = "...\rThe record cannot be deleted while this reference exist.";
// Only the start of the message. A \r and the text of the failed read follow it, so the test
// compares it as a prefix.
const std::string kUnreadablePurchaseItem = "Unable to read Dispensary Item:";

using namespace vlk::masterdata;
using namespace vlk::dict;

// A fixed day handed to every check that needs today, so the date cases do not depend on the
// clock. The purchases below are dated before it.
const Date kToday = Date::fromYmd(2026, 12, 17);

// Helpers for setting up items and purchases. addItem and storePurchase insert straight into the
// tables and skip the checks that insertRecord applies, which lets a test start from a state those
// checks would refuse, such as 999999.9 units priced at 15.259.
class DispensaryTest : public FlockTest {
protected:
    // The caller chooses the number here, unlike with insertRecord, which assigns one. The units
    // are text and must parse as a number, since the result is dereferenced unchecked.
    std::uint32_t addItem(std::uint32_t number, const std::string& code, const char* units = "0",
                          const std::string& description = {})
    {
        auto items = ctx().access<GUSER02B>();
        items->clear();
        auto& r = items.rec();
        r.DPENNUMB = number;
        r.DPENCODE = code;
        r.DPENDESC = description.empty() ? "Item " + code : description;
        // Stock is kept to one decimal place, so "12.5" stays 12.5 and "5" becomes 5.0.
        r.DPENUNITS = Decimal::parse(units)->rounded(1);
        r.DOSAGE = Decimal::fromUnits(25, 1);
        r.REPUNITS = "N";
        r.MEATWDRAW = 14;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(items->insert(), 0) << code;
        return number;
    }

    // Builds the record in memory only; nothing is stored. The units bought are packs times units
    // times size, so 2, 10 and 50 stand for 1000.
    GUDIP::Record purchase(std::uint32_t item, std::uint16_t packs, std::uint16_t units, std::uint16_t size,
                           const char* cost = "0", Date date = Date::fromYmd(2026, 3, 1))
    {
        GUDIP::Record p;
        p.DPENNUMB = item;
        p.PURDATE = date;
        p.NUMBPACK = packs;
        p.PACKUNITS = units;
        p.UNITSIZE = size;
        p.TOTCOST = Decimal::parse(cost)->rounded(2);
        // The price is worked out here because storePurchase inserts the record as it is. A total
        // of 150.00 over 1000 units gives 0.1500.
        computeUnitPrice(p);
        return p;
    }

    // Reads the stock back from the table through GUDITD99, which sees the rows that addItem
    // inserts through GUSER02B. The result is therefore what was stored, not what a test still
    // holds in a record.
    Decimal stockOf(std::uint32_t item)
    {
        auto items = ctx().access<GUDITD99>();
        items->clear();
        items.rec().DPENNUMB = item;
        EXPECT_EQ(items->fetch(GUDIDZ::DPENNUMBK), 0);
        return items.rec().DPENUNITS;
    }

    // Counts the purchases of all items together, so a test with several cases has to compare
    // against a count taken beforehand.
    std::int64_t purchaseCount() { return ctx().access<GUSER02C>()->recordCount(); }

    // A purchase as stored before, its units not added to the stock.
    void storePurchase(const GUDIP::Record& p)
    {
        auto purchases = ctx().access<GUSER02C>();
        purchases->clear();
        purchases.rec() = p;
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_EQ(purchases->insert(), 0);
    }

    // Collects the text items of all previewed pages in page order and passes over other kinds of
    // item. There must be a preview, so the caller asserts that first.
    std::vector<std::string> printedTexts(const reports::HeadlessReportHost& host)
    {
        std::vector<std::string> out;
        for (const auto& page : host.previewed()->pages)
            for (const auto& item : page.items)
                if (const auto* t = std::get_if<reports::TextItem>(&item)) out.push_back(t->text);
        return out;
    }
};

TEST_F(DispensaryTest, ItemsAreNumberedPastTheHighestAtInsert)
{
    const FormMember member = dispensaryItemMember();
    // The form's own rights are used, as in the other tests that write through a member.
    const WindowRights rights(nullptr, member.rights);
    auto items = ctx().access<GUSER02B>();
    for (int n = 1; n <= 5; ++n) {
        items->clear();
        // DPENNUMB is left as clear() set it. insertRecord works on this same current record, so
        // the number it assigns can be read from items afterwards.
        items.rec().DPENCODE = "I" + std::to_string(n);
        items.rec().REPUNITS = "N";
        ASSERT_EQ(insertRecord(ctx(), member, rights), 0);
        EXPECT_EQ(items.rec().DPENNUMB, static_cast<std::uint32_t>(n));
    }
    // Removing number 3 leaves four rows with 5 as the highest number. Filling the gap would give
    // 3 and counting rows would give 5, which is taken; only going past the highest gives 6.
    items->clear();
    items.rec().DPENNUMB = 3;
    ASSERT_EQ(items->fetch(GUDID::DPENNUMBK), 0);
    ASSERT_EQ(items->remove(), 0);
    items->clear();
    items.rec().DPENCODE = "I6";
    items.rec().REPUNITS = "N";
    ASSERT_EQ(insertRecord(ctx(), member, rights), 0);
    EXPECT_EQ(items.rec().DPENNUMB, 6u);
}

TEST_F(DispensaryTest, ARepeatingItemWantsItsNumberOfRepeatsThenItsInterval)
{
    // checkDispensaryItem returns the field that still needs a value, or nothing when the record
    // is acceptable. It can also change the record it is given.
    GUDID::Record r;
    r.REPUNITS = "N";
    r.NOREPEATS = 4;
    r.REPINTER = 2;
    // With "N" the item does not repeat, so the leftover 4 and 2 are reset to 0 and the record
    // passes.
    EXPECT_FALSE(checkDispensaryItem(r));
    EXPECT_EQ(r.NOREPEATS, 0);
    EXPECT_EQ(r.REPINTER, 0);
    EXPECT_TRUE(itemRepeatsLocked("N"));
    r.REPUNITS = "D";
    EXPECT_FALSE(itemRepeatsLocked(r.REPUNITS));
    // Both figures are 0 at this point, yet the number of repeats is reported first. The interval
    // is reported only once NOREPEATS is filled in.
    EXPECT_EQ(checkDispensaryItem(r)->index, GUDID::NOREPEATS.index);
    r.NOREPEATS = 3;
    EXPECT_EQ(checkDispensaryItem(r)->index, GUDID::REPINTER.index);
    r.REPINTER = 1;
    EXPECT_FALSE(checkDispensaryItem(r));
}

TEST_F(DispensaryTest, UnitPriceNeedsEveryPackagingFigure)
{
    // The price is the total cost divided by packs, units and size: 150.00 / (2 * 10 * 50) =
    // 0.1500, or 1500 at four places. The 20.00 row gives 6.66666..., expected as 6.6667, so the
    // last place is rounded and not cut off.
    const struct {
        std::uint16_t packs, units, size;
        const char* cost;
        std::optional<FieldId> focus;
        std::int64_t priceUnits;   // at four places
    } cases[] = {
        {2, 10, 50, "150.00", std::nullopt, 1500},
        {0, 10, 50, "150.00", GUDIP::NUMBPACK, 0},
        {2, 0, 50, "150.00", GUDIP::PACKUNITS, 0},
        {2, 10, 0, "150.00", GUDIP::UNITSIZE, 0},
        {3, 1, 1, "10.00", std::nullopt, 33333},   // 3.33333... kept to four places
        {3, 1, 1, "20.00", std::nullopt, 66667},
    };
    for (const auto& c : cases) {
        GUDIP::Record p;
        p.NUMBPACK = c.packs;
        p.PACKUNITS = c.units;
        p.UNITSIZE = c.size;
        p.TOTCOST = *Decimal::parse(c.cost);
        const auto focus = computeUnitPrice(p);
        // Fatal on a mismatch, because the next step reads both optionals whenever the first one
        // holds a field.
        ASSERT_EQ(focus.has_value(), c.focus.has_value()) << c.cost;
        if (focus) {
            EXPECT_EQ(focus->index, c.focus->index);
        }
        // Checked for the incomplete rows as well: a packaging figure of 0 leaves the price at 0
        // instead of dividing by zero.
        EXPECT_EQ(p.UNITPRICE, Decimal::fromUnits(c.priceUnits, 4));
    }
    EXPECT_EQ(purchaseUnits(purchase(1, 2, 10, 50)), Decimal::fromInt(1000));
}

TEST_F(DispensaryTest, PurchaseDatesAndFilterDates)
{
    EXPECT_EQ(*checkPurchaseDate(kToday.addDays(1), kToday), kFuturePurchaseDate);
    // Today itself is allowed, and so is an empty date; only a later day is refused.
    EXPECT_FALSE(checkPurchaseDate(kToday, kToday));
    EXPECT_FALSE(checkPurchaseDate(Date(), kToday));

    // Leaving the date: a future one is told and cleared, others stay.
    GUDIP::Record p;
    // The return value tells whether the date was kept. On false the record has already been
    // changed, so the caller must not go on using the date it entered.
    p.PURDATE = kToday.addDays(1);
    EXPECT_FALSE(leavePurchaseDate(ctx(), p, kToday));
    EXPECT_TRUE(p.PURDATE.isNull());
    EXPECT_EQ(port_.lastMessage().text, kFuturePurchaseDate);
    EXPECT_EQ(port_.lastMessage().caption, "Warning");
    p.PURDATE = kToday;
    EXPECT_TRUE(leavePurchaseDate(ctx(), p, kToday));
    EXPECT_EQ(p.PURDATE, kToday);

    const Date may = Date::fromYmd(2026, 5, 1);
    const Date june = Date::fromYmd(2026, 6, 1);
    // Start and end are checked separately, each against today and against the other. An empty
    // date on the other side does not count as out of order.
    const auto futureStart = checkStartDate(kToday.addDays(1), Date(), kToday);
    EXPECT_EQ(futureStart->warning, "The Start Date Cannot be a Date in the Future");
    EXPECT_TRUE(futureStart->corrected.isNull());
    // A date on the wrong side of the other is corrected to that other date, so the range shrinks
    // to a single day: start June with end May becomes May to May. A start in the future is
    // emptied instead.
    const auto lateStart = checkStartDate(june, may, kToday);
    EXPECT_EQ(lateStart->warning, "The Start Date Cannot be After the End Date");
    EXPECT_EQ(lateStart->corrected, may);
    EXPECT_FALSE(checkStartDate(may, june, kToday));
    const auto earlyEnd = checkEndDate(june, may, kToday);
    EXPECT_EQ(earlyEnd->warning, "The End Date Cannot be Before the Start Date");
    EXPECT_EQ(earlyEnd->corrected, june);
    EXPECT_EQ(checkEndDate(Date(), kToday.addDays(3), kToday)->warning, "The End Date Cannot be a Date in the Future");
    EXPECT_FALSE(checkEndDate(Date(), Date(), kToday));
}

// What the filter hands the purchases print: a range switched off hands on
// no dates, a long description is cut to its 45 characters, and an item is
// found by its code as typed in any case.
TEST_F(DispensaryTest, ThePurchaseFilterTextsAndItsItemByCode)
{
    PurchaseFilter f;
    f.start = Date::fromYmd(2026, 5, 1);
    f.end = Date::fromYmd(2026, 6, 1);
    f.itemCode = "OXY";
    f.itemDescription = std::string(60, 'D');
    auto texts = purchaseFilterTexts(f);
    // Dates, code and description are all filled in, but neither switch is on. Both filter flags
    // must be 0, and their sum checks them in one go.
    EXPECT_EQ(texts.filters[0] + texts.filters[1], 0);
    // Joining the four texts lets one comparison show that all of them are empty.
    EXPECT_EQ(std::string(clip(texts.first[0])) + std::string(clip(texts.second[0])) + texts.first[1] + texts.second[1], "");
    f.byDate = f.byItem = true;
    texts = purchaseFilterTexts(f);
    // Index 0 carries the date range and index 1 the item, with its code first and its description
    // second. Dates are written day first, so 1 May is 01/05/2026.
    EXPECT_EQ(texts.first[0], "01/05/2026");
    EXPECT_EQ(texts.second[0], "01/06/2026");
    EXPECT_EQ(texts.first[1], "OXY");
    EXPECT_EQ(texts.second[1], std::string(45, 'D'));

    addItem(3, "OXY", "0", "Oxytetracycline");
    const auto found = dispensaryItemByCode(ctx(), "OXY");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->description, "Oxytetracycline");
    EXPECT_FALSE(dispensaryItemByCode(ctx(), "ZZZ"));
    // A code of blanks finds no item, just like an unknown one.
    EXPECT_FALSE(dispensaryItemByCode(ctx(), "  "));
}

// The purchase form opens only on an item it can read: none without a
// word, one gone since the list showed it with the read's failure; the form
// shows the item's code and description, not its number.
TEST_F(DispensaryTest, ThePurchaseFormsItemIsReadByItsNumber)
{
    // The description is stored with two leading blanks, which dispensaryItemCode is expected to
    // strip.
    addItem(7, "IVO", "0", "  Ivermectin");
    EXPECT_TRUE(purchaseItemReadable(ctx(), 7));
    const auto code = dispensaryItemCode(ctx(), 7);
    ASSERT_TRUE(code);
    EXPECT_EQ(code->code, "IVO");
    EXPECT_EQ(code->description, "Ivermectin");
    EXPECT_FALSE(dispensaryItemCode(ctx(), 8));
    EXPECT_FALSE(dispensaryItemCode(ctx(), 0));
    // Looking up the code stays silent even for a missing item. Only purchaseItemReadable may tell
    // the user, so the message count starts from none.
    EXPECT_TRUE(port_.messages().empty());

    EXPECT_FALSE(purchaseItemReadable(ctx(), 0));
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_FALSE(purchaseItemReadable(ctx(), 8));
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.lastMessage().caption, "Warning");
    // rfind with position 0 matches only at the very start, which makes this a prefix test.
    EXPECT_EQ(port_.lastMessage().text.rfind(kUnreadablePurchaseItem + "\r", 0), 0u)
        << port_.lastMessage().text;
    // Some failure text must follow the \r. Its wording comes from the read and is not fixed here.
    EXPECT_GT(port_.lastMessage().text.size(), kUnreadablePurchaseItem.size() + 1);
}

// The stock is read and raised inside the purchase's own transaction: a
// debit posted after the form read the item is kept.
TEST_F(DispensaryTest, APurchaseAddsItsUnitsToTheStockAsStoredNow)
{
    addItem(1, "OXY", "5");
    const FormMember member = dispensaryPurchaseMember();
    auto purchases = ctx().access<GUSER02C>();
    purchases->clear();
    purchases.rec() = purchase(1, 2, 10, 50, "150.00");
    // Posted after the purchase record is filled and before it is inserted, so the stock changes
    // between the two.
    ASSERT_EQ(addDispensaryStock(ctx(), 1, Decimal::fromInt(-2)), 0);   // a treatment meanwhile
    ASSERT_EQ(insertRecord(ctx(), member, WindowRights(nullptr, member.rights)), 0);
    // 5 - 2 + 1000 = 1003. Had the insert used the stock of 5 from before the debit, the result
    // would be 1005 and the debit would be lost.
    EXPECT_EQ(stockOf(1), Decimal::fromInt(1003));
    EXPECT_EQ(purchaseCount(), 1);

    Decimal price = Decimal::fromUnits(0, 4);
    // The latest purchase supplies both results: its date is returned and its price of 0.1500 is
    // written into the last argument.
    EXPECT_EQ(common::GetDispItemUnitCost(ctx(), 1, price), Date::fromYmd(2026, 3, 1));
    EXPECT_EQ(price, Decimal::fromUnits(1500, 4));
}

// A purchase whose unit price or whose units the fields cannot hold is
// refused with why, before anything is written; one that just fits is
// stored. A change leaves the stock alone, so only its unit price counts.
TEST_F(DispensaryTest, APurchasePastWhatItsFieldsHoldIsRefusedWithWhy)
{
    // The stock field ends at 999999.9: 999989.9 + 10 just reaches it, while 999990.0 + 10 makes
    // 1000000.0. The size of 65535 is the largest a 16-bit field takes. A single unit at 99999.99
    // still fits the price field and one at 100000.00 does not.
    const struct {
        const char* stock;
        std::uint16_t size;
        const char* cost;
        std::string warning;   // empty: stored
        FieldId focus;
    } cases[] = {
        {"999989.9", 10, "10.00", {}, {}},
        {"999990.0", 10, "10.00", std::string(PurchaseStockOverflowText), GUDIP::NUMBPACK},
        {"0", 65535, "10.00", {}, {}},
        {"0", 1, "99999.99", {}, {}},
        {"0", 1, "100000.00", std::string(UnitPriceOverflowText), GUDIP::TOTCOST},
    };
    const FormMember member = dispensaryPurchaseMember();
    auto purchases = ctx().access<GUSER02C>();
    std::uint32_t item = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stock) + " + " + std::to_string(c.size) + " at " + c.cost);
        ++item;
        // A new item for each case keeps the stock and prices of earlier cases out of the sums.
        addItem(item, "IT" + std::to_string(item), c.stock);
        // Purchases and messages pile up over the loop, so both are counted before the insert and
        // compared afterwards.
        const auto stored = purchaseCount();
        const auto told = port_.messages().size();
        purchases->clear();
        purchases.rec() = purchase(item, 1, 1, c.size, c.cost);
        std::optional<RecordRefusal> refused;
        const int rc = insertRecord(ctx(), member, WindowRights(nullptr, member.rights), refused);
        if (c.warning.empty()) {
            EXPECT_EQ(rc, 0);
            // Packs and units are both 1, so the size alone is the number of units added.
            EXPECT_EQ(stockOf(item), *Decimal::parse(c.stock) + Decimal::fromInt(c.size));
            EXPECT_EQ(purchaseCount(), stored + 1);
            continue;
        }
        // A refusal has to do everything at once: fail, name the field to go to, show exactly one
        // message and leave stock and purchases as they were.
        EXPECT_NE(rc, 0);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->field.index, c.focus.index);
        ASSERT_EQ(port_.messages().size(), told + 1);
        EXPECT_EQ(port_.lastMessage().text, c.warning);
        EXPECT_EQ(port_.lastMessage().caption, "Warning");
        EXPECT_EQ(stockOf(item), *Decimal::parse(c.stock));
        EXPECT_EQ(purchaseCount(), stored);
    }

    // The item with a full stock takes a changed purchase, but no price past its field.
    GUDIP::Record changed = purchase(2, 1, 1, 1, "10.00");
    EXPECT_FALSE(purchaseRefusal(ctx(), changed, false));
    // Only the total is changed here and UNITPRICE keeps its old value, so the check has to work
    // the price out anew.
    changed.TOTCOST = *Decimal::parse("100000.00");
    const auto refused = purchaseRefusal(ctx(), changed, false);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, UnitPriceOverflowText);

    // The same refusal ends a purchase posted on its own, nothing written.
    GUDIP::Record posted = purchase(2, 1, 1, 10, "10.00");
    EXPECT_NE(postDispensaryPurchase(ctx(), users(), posted), 0);
    EXPECT_EQ(port_.lastMessage().text, PurchaseStockOverflowText);
    EXPECT_EQ(stockOf(2), *Decimal::parse("999990.0"));
}

// 999,999.9 units at 15.259 are worth 15,258,998.47, more than the stock
// history and the stock prints keep for an item.
TEST_F(DispensaryTest, APurchaseThatWouldMakeTheStockWorthTooMuchIsRefusedWithWhy)
{
    const Date march = Date::fromYmd(2026, 3, 1);
    const Date april = Date::fromYmd(2026, 4, 1);
    // The worth is the stock after the purchase times the price of the latest purchase.
    // 9,999,990.00 is accepted, while 9999999.99 over 1000 units rounds to a price of 10000.0000
    // and a worth of 10,000,000.00. In the last two rows 656000 units at 15.259 make
    // 10,009,904.00, refused, and 655000 make 9,994,645.00, accepted. The item number 0 is filled
    // in by the loop.
    const struct {
        const char* stock;
        std::optional<GUDIP::Record> stored;  // an earlier purchase
        GUDIP::Record entered;
        bool refused;
    } cases[] = {
        {"999989.9", {}, purchase(0, 1, 1, 10, "152.59", march), true},
        {"0", {}, purchase(0, 1, 1, 1000, "9999990.00", march), false},
        {"0", {}, purchase(0, 1, 1, 1000, "9999999.99", march), true},
        // A later purchase prices the stock, at 1.00.
        {"999989.9", purchase(0, 1, 1, 1, "1.00", april), purchase(0, 1, 1, 10, "152.59", march), false},
        // A later purchase at 15.259 prices the units the earlier one adds.
        {"655000", purchase(0, 1, 1, 1000, "15259.00", april), purchase(0, 1, 1, 1000, "1000.00", march), true},
        {"654000", purchase(0, 1, 1, 1000, "15259.00", april), purchase(0, 1, 1, 1000, "1000.00", march), false},
    };
    const FormMember member = dispensaryPurchaseMember();
    auto purchases = ctx().access<GUSER02C>();
    std::uint32_t item = 0;
    for (const auto& c : cases) {
        ++item;
        SCOPED_TRACE(item);
        addItem(item, "IT" + std::to_string(item), c.stock);
        if (c.stored) {
            GUDIP::Record earlier = *c.stored;
            earlier.DPENNUMB = item;
            // Stored without raising the stock, so the stock column is exactly what the entered
            // purchase adds to.
            storePurchase(earlier);
        }
        const auto stored = purchaseCount();
        purchases->clear();
        purchases.rec() = c.entered;
        purchases.rec().DPENNUMB = item;
        std::optional<RecordRefusal> refused;
        const int rc = insertRecord(ctx(), member, WindowRights(nullptr, member.rights), refused);
        if (!c.refused) {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(purchaseCount(), stored + 1);
            continue;
        }
        EXPECT_NE(rc, 0);
        ASSERT_TRUE(refused);
        // The total cost is the field to go to even when it is the added units that push the worth
        // over.
        EXPECT_EQ(refused->field.index, GUDIP::TOTCOST.index);
        EXPECT_EQ(port_.lastMessage().text, StockValueOverflowText);
        EXPECT_EQ(port_.lastMessage().caption, "Warning");
        EXPECT_EQ(stockOf(item), *Decimal::parse(c.stock));
        EXPECT_EQ(purchaseCount(), stored);
    }

    // A changed price of the latest purchase is refused the same way; that
    // of one priced over by a later purchase is not.
    addItem(10, "FULL", "999999.9");
    GUDIP::Record latest = purchase(10, 1, 1, 10, "10.00", march);
    storePurchase(latest);
    // Raises the price from 1.00 to 15.259 by way of the total alone, for a worth of
    // 15,258,998.47.
    latest.TOTCOST = *Decimal::parse("152.59");
    const auto refused = purchaseRefusal(ctx(), latest, false);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, StockValueOverflowText);
    // With an April purchase at 1.00 the March one no longer prices the stock, so the very same
    // change is now accepted.
    storePurchase(purchase(10, 1, 1, 1, "1.00", april));
    EXPECT_FALSE(purchaseRefusal(ctx(), latest, false));
}

TEST_F(DispensaryTest, ChangedStockUnitsThatWouldBeWorthTooMuchAreRefused)
{
    addItem(1, "OXY", "10");
    // Sets the price at 15.259 without touching the stock of 10.
    storePurchase(purchase(1, 1, 1, 1000, "15259.00"));
    auto items = ctx().access<GUSER02B>();
    items->clear();
    items.rec().DPENNUMB = 1;
    ASSERT_EQ(items->fetch(GUDID::DPENNUMBK), 0);
    // A copy, so that the edited units differ from the stored row, which stays at 10.
    GUDID::Record item = items.rec();
    item.DPENUNITS = *Decimal::parse("999999.9");
    const auto refused = itemRefusal(ctx(), item);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->field.index, GUDID::DPENUNITS.index);
    EXPECT_EQ(refused->message, StockValueOverflowText);
    // 655000 * 15.259 = 9,994,645.00, which still fits.
    item.DPENUNITS = *Decimal::parse("655000.0");
    EXPECT_FALSE(itemRefusal(ctx(), item));
    // Stock stored before at such a value: the item's other fields still change.
    addItem(2, "PEN", "999999.9");
    storePurchase(purchase(2, 1, 1, 1000, "15259.00"));
    items->clear();
    items.rec().DPENNUMB = 2;
    ASSERT_EQ(items->fetch(GUDID::DPENNUMBK), 0);
    GUDID::Record stored = items.rec();
    // The units equal those stored, so their worth of over 15 million is no reason to refuse a new
    // description.
    stored.DPENDESC = "Penicillin";
    EXPECT_FALSE(itemRefusal(ctx(), stored));
}

TEST_F(DispensaryTest, AFailedPurchaseInsertLeavesTheStockUnchanged)
{
    addItem(1, "OXY", "5");
    // Makes inserts into GUSER02C fail from here to the end of the test. Both ways of posting
    // below depend on it.
    RefusedWrite refused(db(), "INSERT", "GUSER02C");
    ASSERT_TRUE(refused.made());
    GUDIP::Record p = purchase(1, 1, 1, 10);
    EXPECT_NE(postDispensaryPurchase(ctx(), users(), p), 0);
    // A stock raised apart from the purchase's transaction would read 15 here, with no purchase to
    // account for it.
    EXPECT_EQ(stockOf(1), Decimal::fromInt(5));

    // The same through the form's insert.
    const FormMember member = dispensaryPurchaseMember();
    auto purchases = ctx().access<GUSER02C>();
    purchases->clear();
    purchases.rec() = purchase(1, 1, 1, 10);
    EXPECT_NE(insertRecord(ctx(), member, WindowRights(nullptr, member.rights)), 0);
    EXPECT_EQ(stockOf(1), Decimal::fromInt(5));
    EXPECT_EQ(purchaseCount(), 0);
}

// One process posts purchases while another posts debits on the same item:
// every increment lands.
TEST_F(DispensaryTest, PurchasesAndDebitsFromTwoProcessesAllCount)
{
    addItem(1, "OXY", "50");
    constexpr int kEach = 1000;
    AccessControl& owner = users();
    // Runs the function on its own DataContext over the same database paths. kEach is a constexpr,
    // so the lambda can use it without capturing it. A failed debit ends the loop with 1, which
    // wait() hands back.
    SecondStation<> debits(
        db().paths(),
        [](DataContext& context, UserPort&) {
            for (int i = 0; i < kEach; ++i)
                if (addDispensaryStock(context, 1, Decimal::fromInt(-1)) != 0) return 1;
            return 0;
        },
        "debits.db");
    ASSERT_TRUE(debits.started());
    int failed = 0;
    // Failures are counted instead of ending the test, so the posting goes on beside the debits
    // for the full number of rounds.
    for (int i = 0; i < kEach; ++i) {
        GUDIP::Record p = purchase(1, 1, 2, 1, "4.00");
        failed += postDispensaryPurchase(ctx(), owner, p) != 0;
    }
    // The debits have to be finished before the stock is read, or the total would still be moving.
    EXPECT_EQ(debits.wait(), 0) << "a debit failed";
    EXPECT_EQ(failed, 0);
    // Each purchase adds 1 * 2 * 1 = 2 units and each debit takes 1: 50 + 2000 - 1000 = 1050. A
    // single overwritten update would change the sum.
    EXPECT_EQ(stockOf(1), Decimal::fromInt(50 + 2 * kEach - kEach));
    EXPECT_EQ(purchaseCount(), kEach);
}

TEST_F(DispensaryTest, AnItemInUseIsNotDeleted)
{
    addItem(1, "OXY", "5");
    addItem(2, "FREE");
    {
        // One treatment names item 1, which is enough to block its deletion; item 2 is named
        // nowhere.
        auto t = ctx().access<ADMED01B>();
        t->clear();
        t.rec().TRTNUMB = 1;
        t.rec().DPENNUMB = 1;
        ASSERT_EQ(t->insert(), 0);
    }
    const FormMember member = dispensaryItemMember();
    const WindowRights rights(nullptr, member.rights);
    auto items = ctx().access<GUSER02B>();
    items->clear();
    items.rec().DPENNUMB = 1;
    ASSERT_EQ(items->fetch(GUDID::DPENNUMBK), 0);
    // deleteRecord takes the row id of the current row, so the item has to be fetched first.
    EXPECT_EQ(deleteRecord(ctx(), member, rights, items->currentRowid()), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, "The Dispensary Item is Referenced in the Treatment table" +
                                            kReferenceTail);
    EXPECT_EQ(stockOf(1), Decimal::fromInt(5));

    items->clear();
    items.rec().DPENNUMB = 2;
    ASSERT_EQ(items->fetch(GUDID::DPENNUMBK), 0);
    // The answer is set before the call because the question is asked inside deleteRecord.
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteRecord(ctx(), member, rights, items->currentRowid()), Response::Completed);
    EXPECT_EQ(ctx().access<GUSER02B>()->recordCount(), 1);
}

// Negative stock and stock without a purchase are worth nothing; an item
// without stock is left out; the rows are emptied after the print.
TEST_F(DispensaryTest, StockPrintRowsAndValues)
{
    addItem(1, "AAA", "-3");
    addItem(2, "BBB", "0");
    addItem(3, "CCC", "12.5");
    addItem(4, "DDD", "40");
    // Each of the two items gains 100 units at 25.00 / 100 = 0.25 and then loses 100. Their stock
    // ends where it began, at -3 and 40, but they now have a purchase to price it.
    for (std::uint32_t item : {1u, 4u}) {
        GUDIP::Record p = purchase(item, 1, 10, 10, "25.00");
        ASSERT_EQ(postDispensaryPurchase(ctx(), users(), p), 0);
        ASSERT_EQ(addDispensaryStock(ctx(), item, Decimal::fromInt(-100)), 0);
    }
    // Three rows, because BBB has a stock of 0.
    EXPECT_EQ(compileDispensaryStock(ctx()).added, 3);
    auto rows = ctx().access<WRKTAB09>();
    // The order must be set before the rows are read. next() returns 0 for as long as it finds a
    // row.
    rows->setOrder(WRK9::STRSORTK);
    std::vector<std::pair<std::string, std::string>> seen;
    while (rows->next() == 0)
        seen.emplace_back(std::string(clip(rows.rec().DPENCODE)),
                          rows.rec().DPENUNITS.toString() + "/" + rows.rec().TOTVALUE.toString());
    // DDD is worth 40 * 0.25 = 10.00. AAA has a price but negative stock, and CCC has stock but no
    // price, so both show 0.00.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{
                        {"AAA", "-3.0/0.00"}, {"CCC", "12.5/0.00"}, {"DDD", "40.0/10.00"}}));

    reports::HeadlessReportHost host;
    EXPECT_EQ(PrtDispensaryStock(ctx(), host, kToday), Response::Completed);
    EXPECT_TRUE(host.previewed().has_value());
    // The three rows compiled above are gone too, so nothing is left over for the next print.
    EXPECT_EQ(ctx().access<WRKTAB09>()->recordCount(), 0);
}

// Stock stored before entries were refused at such a value: the print
// still comes out, with the item's value and the total whole.
TEST_F(DispensaryTest, StockWorthMoreThanARowHoldsPrintsWhole)
{
    // 999999.9 * 15.259 gives 15,258,998.47. The second item adds 40 * 0.25 = 10.00, which makes
    // the total 15,259,008.47.
    addItem(1, "BIG", "999999.9");
    storePurchase(purchase(1, 1, 1, 1000, "15259.00"));
    addItem(2, "SML", "40");
    storePurchase(purchase(2, 1, 10, 10, "25.00"));
    reports::HeadlessReportHost host;
    // The print compiles its own rows, so compileDispensaryStock is not called beforehand.
    EXPECT_EQ(PrtDispensaryStock(ctx(), host, kToday), Response::Completed);
    ASSERT_TRUE(host.previewed().has_value());
    const auto texts = printedTexts(host);
    // Looks for the amounts anywhere in the printed texts, with their thousands separators,
    // whatever their place on the page.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "15,258,998.47"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "15,259,008.47"), texts.end());
    EXPECT_EQ(ctx().access<WRKTAB09>()->recordCount(), 0);
}

TEST_F(DispensaryTest, NoStockNoPrint)
{
    // An item exists, but its stock of 0 yields no row, so the user gets a message in place of an
    // empty preview.
    addItem(1, "AAA", "0");
    reports::HeadlessReportHost host;
    PrtDispensaryStock(ctx(), host, kToday);
    EXPECT_FALSE(host.previewed().has_value());
    EXPECT_EQ(port_.lastMessage().text, kNoStockToPrint);
    EXPECT_EQ(port_.lastMessage().caption, "Warning...");
}

}  // namespace
}  // namespace vlk::test
