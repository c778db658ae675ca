/*
 * Keeps the dispensary's stock figures, finds the latest purchase prices and compiles the day's
 * stock snapshot from both. The snapshot is a header and its lines, replaced within one write
 * scope, with prices from GetDispItemUnitCost and values from stockValue. Postings change stock
 * through addDispensaryUnits, which re-reads the item and adds to it. They can ask
 * deletedItemRefusal and stockUnitsRefusal beforehand whether the item still exists and can take
 * the change. The price lookups give 0 when there is no purchase or cost.
 */
#include "common/dispensarystock.h"

#include <limits>

#include "common/calcsupport.h"
#include "common/errorhandler.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02C.h"
#include "dictionary/generated/GUSER02S.h"
#include "dictionary/generated/GUSER02T.h"
#include "dictionary/generated/GUSER16B.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::common {

using namespace vlk::dict;
using calcsupport::clearOut;
using calcsupport::setOut;

namespace {

// Start value for the searches by descending date: no stored date can be higher, so the first
// record from there is the latest.
constexpr Date kHighestDate{std::numeric_limits<std::int32_t>::max()};
constexpr std::string_view kCompile = "CmpDispensaryStockHistory";
constexpr std::string_view kStockTables = "GUSER02SZ,GUSER02TZ";
constexpr std::string_view kCaption = "Compile Dispensary Item Stock History Information";
// The delete pass shows its progress over a bar of this many steps, round and round.
constexpr std::int64_t kDeleteBar = 128;

// Does nothing for code 0. Any other code rolls back the open transaction and throws, so code
// after a call runs only when the write succeeded.
void haltOnWrite(DataContext& ctx, int rc, std::uint16_t step, std::string_view table, std::string_view message)
{
    if (rc != 0) GLOBALERRORHANDLER(ctx, kCompile, step, 1, rc, table, calcsupport::writeErrorText(), message);
}

// Removes the snapshot dated `day`: its lines, then its header.
void deleteSnapshot(DataContext& ctx, Date day)
{
    auto header = ctx.access<GUSER02SZ>();
    header->clear();
    header.rec().STOCKDATE = day;
    // Lines are looked for only under a header. This relies on header and lines being written and
    // removed in one transaction.
    if (header->fetch(GUDSHZ::STOCKDATEDK) != 0) return;

    ProgressScope progress(ctx.errors().port(), kCaption, kDeleteBar);
    auto lines = ctx.access<GUSER02TZ>();
    std::int64_t bar = 0;
    for (;;) {
        // The range is set afresh on each pass because the record it stood on has just been
        // removed; the next read then gives the first line left, until none is.
        lines->clear();
        lines.rec().STOCKDATE = day;
        lines->setRange(GUDSDZ::STOCKDATEK, 1);
        if (lines->next() != 0) break;
        haltOnWrite(ctx, lines->remove(), 2, "GUSER02T", "Unable to Delete Stock History Detail Record");
        // The step after 128 starts again at 0, as the number of lines is not counted beforehand.
        if (++bar > kDeleteBar) bar = 0;
        progress.step(bar, "Delete Dispensary Item Stock Statistics...");
    }
    haltOnWrite(ctx, header->remove(), 3, "GUSER02S", "Unable to Delete Stock History Header Record");
}

// Walks the items in the order the compile uses and counts those without stock too, since the
// compile moves its progress for each of them.
std::int64_t itemCount(DataContext& ctx)
{
    auto items = ctx.access<GUDITD99>();
    items->setOrder(GUDIDZ::DPENCODEK);
    std::int64_t n = 0;
    while (items->next() == 0) ++n;
    return n;
}

}  // namespace

void CmpDispensaryStockHistory(DataContext& ctx)
{
    // Read once, so a run that passes midnight still files header and lines under one date.
    const Date today = Date::today();
    // Replacing today's snapshot and compiling the new one is one action: a
    // compile that fails keeps the snapshot it was to replace.
    WriteScope tx(ctx.db());
    // Must come before the delete: without a started scope, the old snapshot would be removed with
    // nothing to bring it back.
    haltUnlessStarted(tx, ctx, kCompile, 1, kStockTables);
    deleteSnapshot(ctx, today);

    ProgressScope progress(ctx.errors().port(), kCaption, itemCount(ctx));
    auto header = ctx.access<GUSER02SZ>();
    header->clear();
    header.rec().STOCKDATE = today;
    haltOnWrite(ctx, header->tryInsert(), 5, "GUSER02S", "Unable to Add Stock History Header Record");

    auto items = ctx.access<GUDITD99>();
    auto lines = ctx.access<GUSER02TZ>();
    items->setOrder(GUDIDZ::DPENCODEK);
    std::int64_t done = 0;
    while (items->next() == 0) {
        progress.step(++done, "Compile Dispensary Item Stock Statistics...");
        const Decimal units = items.rec().DPENUNITS;
        // Only a stock of exactly 0 is left out. A negative stock gets its line, with a value of 0
        // from stockValue.
        if (units.isZero()) continue;
        lines->clear();
        auto& line = lines.rec();
        line.STOCKDATE = today;
        line.DPENNUMB = items.rec().DPENNUMB;
        line.DPENUNITS = units;
        // Fills the line's unit price through the reference. An item without a purchase gets price
        // 0 and a null date, which stockValue reads as no value.
        line.COSTDATE = GetDispItemUnitCost(ctx, items.rec().DPENNUMB, line.UNITPRICE);
        // A value too large for the line is kept as 0: its units and price still give it.
        if (const Decimal value = stockValue(units, line.COSTDATE, line.UNITPRICE); stockValueHeld(value))
            setOut(line.TOTVALUE, value);
        else
            clearOut(line.TOTVALUE);
        haltOnWrite(ctx, lines->tryInsert(), 6, "GUSER02T", "Unable to Add Stock History Detail Record");
    }
    // Up to here a halt undoes both the delete and the new records.
    commitOrHalt(tx, ctx, kCompile, 7, kStockTables);
    progress.finish();
}

std::optional<std::string> deletedItemRefusal(DataContext& ctx, std::uint32_t item, std::string_view code,
                                              std::string_view procedure, std::uint16_t step)
{
    // Number 0 means the line names no item, so there is nothing to look up.
    if (item == 0) return std::nullopt;
    auto items = ctx.access<GUDITD99>();
    items->clear();
    items.rec().DPENNUMB = item;
    const int rc = items->fetch(GUDIDZ::DPENNUMBK);
    if (rc == 0) return std::nullopt;
    // Only NoRecord shows that the item is gone. Another failure tells nothing about it, so the
    // handler ends the procedure and the refusal below is not reached.
    if (rc != ErrorCode::NoRecord)
        GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, GUSER02B::decl().label, readErrorText(ctx, rc),
                           "Unable to Read Dispensary Item record");
    return "The Dispensary Item (" + std::string(clip(code)) + ") has been deleted by another user";
}

std::optional<std::string> stockUnitsRefusal(DataContext& ctx, std::uint32_t item, Decimal units)
{
    if (item == 0 || units.isZero()) return std::nullopt;
    auto items = ctx.access<GUDITD99>();
    items->clear();
    items.rec().DPENNUMB = item;
    if (items->fetch(GUDIDZ::DPENNUMBK) != 0) return std::nullopt;
    // Rounded as addDispensaryUnits rounds, so the figure tested is the one that would be stored.
    // With 999,999.9 on hand, 0.1 more makes 1,000,000.0 and is refused.
    const Decimal after = (items.rec().DPENUNITS + units).rounded(1);
    if (fieldHolds(GUSER02B::decl(), GUDID::DPENUNITS, after)) return std::nullopt;
    const std::string what = "The Stock Units of the Dispensary Item (" + std::string(clip(items.rec().DPENCODE)) + ")";
    // The sign of the change tells which limit was passed: a dose given can only go below the
    // lower one, a dose taken back only above the upper.
    if (units.isNegative())
        return what + " cannot give this Dosage:\rthey would be less than -999,999.9 Units.";
    return what + " cannot take back this Dosage:\rthey would be more than 999,999.9 Units.";
}

int addDispensaryUnits(DataContext& ctx, std::uint32_t item, Decimal units)
{
    return addDispensaryUnits(ctx.manager(GUSER02B::decl()), item, units);
}

int addDispensaryUnits(TableManager& items, std::uint32_t item, Decimal units)
{
    // The cast is unchecked, so the manager passed in must be one whose buffer has the GUDID
    // record layout. The reference is taken before the fetch and sees the fetched values because
    // the buffer stays in place.
    auto& r = *static_cast<GUDID::Record*>(items.record());
    items.clear();
    r.DPENNUMB = item;
    if (const int rc = items.fetch(GUDID::DPENNUMBK); rc != 0) return rc;
    // Added to the stock just fetched, not to a figure the caller holds: 12.5 on hand and -0.3
    // give 12.2.
    r.DPENUNITS = (r.DPENUNITS + units).rounded(1);
    return items.update();
}

int addDispensaryStock(DataContext& ctx, std::uint32_t item, Decimal units)
{
    WriteScope scope(ctx);
    if (!scope.reportUnlessStarted(ctx.errors(), "GUSER02B")) return ErrorCode::IsLocked;
    // Leaves without a commit, so the scope keeps nothing of the attempt.
    if (const int rc = addDispensaryUnits(ctx, item, units); rc != 0) return rc;
    return scope.commit();
}

Decimal stockValue(Decimal units, Date lastPurchase, Decimal unitPrice)
{
    if (lastPurchase.isNull() || units <= Decimal()) return Decimal::fromUnits(0, 2);
    // For example, 2.5 units at 1.235 make 3.0875, kept as 3.09.
    return (units * unitPrice).rounded(2);
}

bool stockValueHeld(const Decimal& value)
{
    return fieldHolds(GUSER02T::decl(), GUDSD::TOTVALUE, value);
}

Decimal snapshotValue(Decimal units, Date costDate, Decimal unitPrice, Decimal stored)
{
    const Decimal value = stockValue(units, costDate, unitPrice);
    // Working the value out again shows whether it could have been stored. 900,000 units at 20.00
    // make 18,000,000.00, which the line holds as 0, so the computed value is returned; a value
    // that fits comes back as stored, even if it differs from the computed one.
    return stockValueHeld(value) ? stored : value;
}

Date GetDispItemUnitCost(DataContext& ctx, std::uint32_t item, Decimal& unitPrice)
{
    // Cleared first, so each early return below leaves a price of 0.
    clearOut(unitPrice);
    if (item == 0) return Date();
    auto purchases = ctx.access<GUDITP99>();
    purchases->clear();
    purchases.rec().DPENNUMB = item;
    purchases.rec().PURDATE = kHighestDate;
    purchases->setPosition(GUDIPZ::DPENNUMBPURDATEDK);
    // The position is only a starting point: for an item without purchases the next record may
    // belong to another item, so the number is compared before its price is used.
    if (purchases->next() != 0 || purchases.rec().DPENNUMB != item) return Date();
    setOut(unitPrice, purchases.rec().UNITPRICE);
    return purchases.rec().PURDATE;
}

void GetLastDispensaryPrice(DataContext& ctx, std::uint32_t item, Decimal& price)
{
    GetDispItemUnitCost(ctx, item, price);
}

void GetLastMaterialPrice(DataContext& ctx, std::uint32_t material, Decimal& price)
{
    // Same pattern as GetDispItemUnitCost: price cleared, search from the highest date, then the
    // material's number compared.
    clearOut(price);
    if (material == 0) return;
    auto costs = ctx.access<GUSER16BZ>();
    costs->clear();
    costs.rec().MATNUMB = material;
    costs.rec().COSTDATE = kHighestDate;
    costs->setPosition(GUFMCZ::MATNUMBCOSTDATEDK);
    if (costs->next() != 0 || costs.rec().MATNUMB != material) return;
    // A ton is 1000 kg, so a cost of 312.40 per ton gives 0.312 per kg.
    setOut(price, Decimal::divide(costs.rec().COSTTON, Decimal::fromInt(1000), 3));
}

}  // namespace vlk::common
