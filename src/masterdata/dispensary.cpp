/*
 * Holds the rules for dispensary items and their purchases, and compiles the stock report. A
 * purchase gets its unit price from its cost and quantity, is checked against what the stock
 * fields can hold, and then raises the item's units before it is stored. Stock is valued at the
 * price of the latest purchase, so a purchase or a change of units can be refused for the value it
 * would produce. Lookups go through GUDITD99, a second view of the item table, which leaves the
 * item being edited untouched. The report fills the work table WRKTAB09, prints from it and
 * empties it again.
 */
#include "masterdata/dispensary.h"

#include <algorithm>

#include "common/dispensarystock.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/GDATA00A.h"
#include "dictionary/generated/GUSER02L.h"
#include "dictionary/generated/WRKTAB09.h"
#include "reports/reference/dispensaryprints.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::masterdata {

using namespace vlk::dict;

namespace {

constexpr std::string_view kStockPrint = "PrtDispensaryStock";

// Blank units count as no repeats, just as "N" does; trailing blanks are clipped before the
// comparison.
bool repeatsNone(std::string_view units)
{
    const std::string_view u = clip(units);
    return u.empty() || u == "N";
}

}  // namespace

FormMember dispensaryItemMember()
{
    FormMember m = common::numberedMember(GUSER02B::decl(), "UpdDispensaryItems", GUDITD99::decl(), GUDIDZ::DPENNUMBK, GUDID::DPENNUMB,
                                          "Unable to read GUDITD99 Table");
    // Each entry pairs a table's key with the item number and the text for a record found there; a
    // further table that stores item numbers needs its own entry.
    m.references = {
        {&ADATT01A::decl(), ADATT::DPENNUMBK, GUDID::DPENNUMB,
         "The Dispensary Item is Referenced in the Attention List table"},
        {&ADMED01B::decl(), ADMTS::DPENNUMBK, GUDID::DPENNUMB,
         "The Dispensary Item is Referenced in the Treatment table"},
        {&GUSER02C::decl(), GUDIP::DPENNUMBPURDATEK, GUDID::DPENNUMB,
         "The Dispensary Item is Referenced in the Dispensary Purchases table"},
        {&GUSER02L::decl(), GUADL::DPENNUMBK, GUDID::DPENNUMB,
         "The Dispensary Item is Referenced in the Dispensary Link table"},
    };
    m.dataSetTable = &GDATA00A::decl();
    m.severalDataSetsQuestion = std::string(DispensaryItemSeveralDataSetsQuestion);
    m.rights = dispensaryBrowseRights();
    // The rights list is the browse's, shared with the purchases; only these entry names tell the
    // item buttons from the purchase ones.
    m.rights.entries = {"DidInsBtn", "DidEdtBtn", "DidDelBtn", ""};
    return m;
}

RightsList dispensaryBrowseRights()
{
    return {"BrwDispensaryItems", paddedControlList({"Access", "DidInsBtn", "DidEdtBtn", "DidDelBtn", "DipInsBtn",
                                                     "DipEdtBtn", "DipDelBtn"})};
}

RightsList dispensaryItemFormRights()
{
    return {"UpdDispensaryItems", paddedControlList({"Access", "StockUnit"}), RefusedControl::Disable};
}

bool itemRepeatsLocked(std::string_view repeatUnits)
{
    return repeatsNone(repeatUnits);
}

std::optional<FieldId> checkDispensaryItem(GUDID::Record& r)
{
    // This check also writes: an item without repeats loses any count and interval left from
    // earlier units. With other units both must be above zero, and the field returned is the first
    // one still at zero.
    if (repeatsNone(r.REPUNITS)) {
        r.NOREPEATS = 0;
        r.REPINTER = 0;
        return std::nullopt;
    }
    if (r.NOREPEATS == 0) return GUDID::NOREPEATS;
    if (r.REPINTER == 0) return GUDID::REPINTER;
    return std::nullopt;
}

Decimal purchaseUnits(const GUDIP::Record& p)
{
    // The first factor is widened so that the product is formed in 64 bits. Four packs of 10 units
    // of size 50 give 4 * 10 * 50 = 2000.
    return Decimal::fromInt(std::int64_t{p.NUMBPACK} * p.PACKUNITS * p.UNITSIZE);
}

std::optional<FieldId> computeUnitPrice(GUDIP::Record& p)
{
    // These tests also keep the divisor from being zero. A cost of 150.00 over 2000 units gives
    // 0.0750, held to four decimals.
    if (p.NUMBPACK == 0) return GUDIP::NUMBPACK;
    if (p.PACKUNITS == 0) return GUDIP::PACKUNITS;
    if (p.UNITSIZE == 0) return GUDIP::UNITSIZE;
    p.UNITPRICE = Decimal::divide(p.TOTCOST, purchaseUnits(p), 4);
    return std::nullopt;
}

std::optional<std::string> checkPurchaseDate(Date purchase, Date today)
{
    // An empty date passes, and so does today's.
    if (!purchase.isNull() && purchase > today) return std::string(FuturePurchaseDate);
    return std::nullopt;
}

bool leavePurchaseDate(DataContext& ctx, GUDIP::Record& purchase, Date today)
{
    const auto warning = checkPurchaseDate(purchase.PURDATE, today);
    if (!warning) return true;
    ctx.errors().port().notify(*warning, "Warning", Icon::Exclamation);
    // The refused date is emptied in the caller's record, so it cannot be saved by leaving the
    // field again.
    purchase.PURDATE = Date();
    return false;
}

namespace {

// The item by its number into the second buffer, so that the caller's item
// buffer stays as it was; the read's code.
int readItem(DataContext& ctx, std::uint32_t item)
{
    // Cleared first so that the key is built from the item number alone. The record found stays in
    // this buffer, where callers pick it up after a result of 0.
    auto items = ctx.access<GUDITD99>();
    items->clear();
    items.rec().DPENNUMB = item;
    return items->fetch(GUDIDZ::DPENNUMBK);
}

}  // namespace

bool purchaseItemReadable(DataContext& ctx, std::uint32_t item)
{
    // No item chosen yet is refused without a message; only a failed read is told to the user.
    if (item == 0) return false;
    const int rc = readItem(ctx, item);
    if (rc == 0) return true;
    ctx.errors().port().notify(std::string(UnreadablePurchaseItem) + "\r" + common::readErrorText(ctx, rc), "Warning",
                               Icon::Exclamation);
    return false;
}

std::optional<DispensaryItemCode> dispensaryItemCode(DataContext& ctx, std::uint32_t number)
{
    if (number == 0 || readItem(ctx, number) != 0) return std::nullopt;
    // Reaches the record that readItem has just left in the buffer.
    const auto& item = ctx.access<GUDITD99>().rec();
    std::string_view description = clip(item.DPENDESC);
    // In a blank description find_first_not_of returns npos, which min turns into the full length,
    // so the view becomes empty instead of running past its end. For "  Drench" it removes two
    // characters.
    description.remove_prefix(std::min(description.find_first_not_of(' '), description.size()));
    // Copied into strings, because the views point into a buffer that the next read overwrites.
    return DispensaryItemCode{std::string(clip(item.DPENCODE)), std::string(description)};
}

namespace {

// Whether `units` of the item are worth more at its latest purchase's unit
// price than the stock value holds.
bool stockWorthTooMuch(DataContext& ctx, std::uint32_t item, const Decimal& units)
{
    Decimal price = Decimal::fromUnits(0, 4);
    const Date latest = common::GetDispItemUnitCost(ctx, item, price);
    return !common::stockValueHeld(common::stockValue(units, latest, price));
}

}  // namespace

std::optional<RecordRefusal> purchaseRefusal(DataContext& ctx, GUDIP::Record& purchase, bool inserting)
{
    // Stores the computed UNITPRICE in the purchase as a side effect, and the checks below rely on
    // it. A missing quantity is refused with a field and no message.
    if (const auto focus = computeUnitPrice(purchase)) return RecordRefusal{*focus};
    if (!fieldHolds(GUSER02C::decl(), GUDIP::UNITPRICE, purchase.UNITPRICE))
        return RecordRefusal{GUDIP::TOTCOST, std::string(UnitPriceOverflowText)};
    // An item that cannot be read offers no stock to test, so this check does not refuse the
    // purchase.
    if (readItem(ctx, purchase.DPENNUMB) != 0) return std::nullopt;
    // Only a new purchase adds its units: stock 30 and a purchase of 20 are tested as 50, while a
    // changed purchase is tested against the 30 already held.
    const Decimal units = ctx.access<GUDITD99>().rec().DPENUNITS + (inserting ? purchaseUnits(purchase) : Decimal());
    if (inserting && !fieldHolds(GUSER02B::decl(), GUDID::DPENUNITS, units))
        return RecordRefusal{GUDIP::NUMBPACK, std::string(PurchaseStockOverflowText)};
    // The purchase prices the stock when none is dated later; a new one
    // raises the stock at the latest price otherwise. Purchases of one day
    // may come in either order, so both prices count then.
    Decimal latestPrice = Decimal::fromUnits(0, 4);
    const Date latest = common::GetDispItemUnitCost(ctx, purchase.DPENNUMB, latestPrice);
    const bool pricesStock = latest.isNull() || purchase.PURDATE >= latest;
    // With the latest purchase on 10 May, a new one of 12 May is tested at its own price, one of 3
    // May at the latest price, and one of 10 May at both. A changed purchase is tested at its own
    // price alone, and only if none is dated later.
    if ((pricesStock && !common::stockValueHeld(common::stockValue(units, purchase.PURDATE, purchase.UNITPRICE)))
        || (inserting && !latest.isNull() && latest >= purchase.PURDATE
            && !common::stockValueHeld(common::stockValue(units, latest, latestPrice))))
        return RecordRefusal{GUDIP::TOTCOST, std::string(StockValueOverflowText)};
    return std::nullopt;
}

std::optional<RecordRefusal> itemRefusal(DataContext& ctx, GUDID::Record& item)
{
    if (const auto focus = checkDispensaryItem(item)) return RecordRefusal{*focus};
    // Only a change of the units is refused: an item stored before with a
    // value too large can still have its other fields changed.
    if (readItem(ctx, item.DPENNUMB) == 0 && ctx.access<GUDITD99>().rec().DPENUNITS == item.DPENUNITS)
        return std::nullopt;
    // The units are tested as they would be saved, at the latest purchase's price, since the item
    // itself holds no price.
    if (stockWorthTooMuch(ctx, item.DPENNUMB, item.DPENUNITS))
        return RecordRefusal{GUDID::DPENUNITS, std::string(StockValueOverflowText)};
    return std::nullopt;
}

int insertPurchase(DataContext& ctx, GUDIP::Record& purchase)
{
    // Expects an open write block of the caller's: the stock is raised first, and a failed insert
    // below does not take the units back by itself.
    if (const int rc = common::addDispensaryUnits(ctx, purchase.DPENNUMB, purchaseUnits(purchase)); rc != 0)
        return rc;
    auto purchases = ctx.access<GUSER02C>();
    // The caller may pass the table's own buffer, which then needs no copy.
    if (purchases.manager().record() != &purchase) purchases->copyRecordFrom(&purchase);
    return purchases->insert();
}

int postDispensaryPurchase(DataContext& ctx, AccessControl& access, GUDIP::Record& purchase)
{
    const RightsList rights = dispensaryPurchaseMember().rights;
    // Tested before the write block opens, so a user without the right never holds a lock.
    if (!requireEntry(access, ctx.errors().port(), rights, rights.entries.insert)) return ErrorCode::Cancelled;
    WriteScope scope(ctx);
    if (!scope.reportUnlessStarted(ctx.errors(), "GUSER02B")) return ErrorCode::IsLocked;
    if (const auto refusal = purchaseRefusal(ctx, purchase, true)) {
        // The block is ended before the message, so nothing stays locked while the user reads it.
        scope.rollback();
        // A refusal that only names a field has no text; the caller then sees just Cancelled.
        if (!refusal->message.empty())
            ctx.errors().port().message(refusal->message, refusal->caption, Icon::Exclamation, Button::Ok);
        return ErrorCode::Cancelled;
    }
    // Leaves without a commit, so the raised stock is not committed without its purchase.
    if (const int rc = insertPurchase(ctx, purchase); rc != 0) return rc;
    return scope.commit();
}

FormMember dispensaryPurchaseMember(Request request)
{
    FormMember m;
    m.table = &GUSER02C::decl();
    m.procedure = "UpdDispensaryPurchases";
    // Whether units are added is fixed when the member is built, so a member made for a change
    // must not serve an insert: it would skip the test of the added units.
    m.recordCheck = [inserting = request == Request::Insert](DataContext& ctx, void* record) {
        return purchaseRefusal(ctx, *static_cast<GUDIP::Record*>(record), inserting);
    };
    // Replaces the plain insert so that a purchase saved from the form raises the stock as well.
    m.insert = [](DataContext& ctx, void* record) {
        return insertPurchase(ctx, *static_cast<GUDIP::Record*>(record));
    };
    m.rights = dispensaryBrowseRights();
    m.rights.entries = {"DipInsBtn", "DipEdtBtn", "DipDelBtn", ""};
    return m;
}

void addStockRow(DataContext& ctx, std::string_view procedure, const GUDIDZ::Record& item, const Decimal& units,
                 const Decimal& value, StockRows& added)
{
    auto rows = ctx.access<WRKTAB09>();
    rows->clear();
    auto& row = rows.rec();
    // Rows are numbered from 1 through the caller's counter. The number also serves as the key in
    // wideValues, so one StockRows must be carried through the whole compilation.
    row.INTNUMB = static_cast<std::uint32_t>(++added.added);
    row.STRSORT = item.DPENCODE;
    row.DPENCODE = item.DPENCODE;
    row.DPENDESC = item.DPENDESC;
    row.DPENUNITS = units;
    row.DOSAGE = item.DOSAGE;
    row.MEATWDRAW = item.MEATWDRAW;
    // A value too wide for TOTVALUE is kept beside the table under its row number, and the print
    // receives that map; the row's own field stays cleared.
    if (fieldHolds(WRKTAB09::decl(), WRK9::TOTVALUE, value))
        row.TOTVALUE = value;
    else
        added.wideValues.emplace(row.INTNUMB, value);
    if (const int rc = rows->tryInsert(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, 2, 1, rc, "WRKTAB09", ErrorManager::lastError().text,
                                   "Unable to Add Stock History Detail Record");
}

StockRows compileDispensaryStock(DataContext& ctx)
{
    auto items = ctx.access<GUDITD99>();
    ProgressScope progress(ctx.errors().port(), "Print Dispensary Stock Report", items->recordCount());
    // The scope is opened for work tables only; the items are just read.
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, kStockPrint, 1, "WRKTAB09");
    items->clear();
    // Reading by code also makes the row numbers follow the order of the codes.
    items->setOrder(GUDIDZ::DPENCODEK);
    std::int64_t read = 0;
    StockRows added;
    while (items->next() == 0) {
        progress.step(++read, "Compile Dispensary Item Stock Statistics...");
        const GUDIDZ::Record& item = items.rec();
        // Only exactly zero is left out; an item with negative units still gets a row. Skipped
        // items have already moved the progress bar, whose bound is the record count.
        if (item.DPENUNITS.isZero()) continue;
        Decimal price = Decimal::fromUnits(0, 4);
        const Date last = common::GetDispItemUnitCost(ctx, item.DPENNUMB, price);
        addStockRow(ctx, kStockPrint, item, item.DPENUNITS, common::stockValue(item.DPENUNITS, last, price), added);
    }
    common::commitOrHalt(scope, ctx, kStockPrint, 3, "WRKTAB09");
    progress.finish();
    return added;
}

Response printCompiledStock(DataContext& ctx, reports::ReportHost& host, std::string_view procedure, Date asOn,
                            const std::function<StockRows(DataContext&)>& compile, Date today)
{
    // Emptied before compiling so that rows of an earlier print cannot mix in, and again
    // afterwards so that none remain.
    common::EMPTYWORKTABLE09(ctx, procedure);
    Response response = Response::Completed;
    // Finding no stock is told to the user but still counts as Completed.
    if (const StockRows rows = compile(ctx); rows.added == 0)
        ctx.errors().port().notify(NoStockToPrint, "Warning...", Icon::Exclamation);
    else
        response = reports::PrintDispensaryStock(ctx, host, asOn, today, rows.wideValues);
    common::EMPTYWORKTABLE09(ctx, procedure);
    return response;
}

Response PrtDispensaryStock(DataContext& ctx, reports::ReportHost& host, Date today)
{
    // The stock is printed as it stands now, so today is both the as-on date and the print date.
    return printCompiledStock(ctx, host, kStockPrint, today, compileDispensaryStock, today);
}

reports::PurchaseFilterTexts purchaseFilterTexts(const PurchaseFilter& filter)
{
    reports::PurchaseFilterTexts texts;
    texts.filters = {static_cast<std::uint8_t>(filter.byDate), static_cast<std::uint8_t>(filter.byItem)};
    // Dates left in a filter that is switched off are not printed: they count as empty unless
    // byDate is set, and the item's code and description follow byItem in the same way.
    const Date start = filter.byDate ? filter.start : Date();
    const Date end = filter.byDate ? filter.end : Date();
    std::string description = filter.byItem ? filter.itemDescription : std::string();
    // Cut to 45 characters, so a description of 60 loses its last 15.
    if (description.size() > 45) description.resize(45);
    // The first pair holds the start date and item code, the second the end date and description.
    texts.first = {formatPicture(start, "@d06"), filter.byItem ? filter.itemCode : std::string()};
    texts.second = {formatPicture(end, "@d06"), description};
    return texts;
}

std::optional<DispensaryItemCode> dispensaryItemByCode(DataContext& ctx, std::string_view code)
{
    // A blank code is no search and finds nothing, without touching the buffer.
    if (clip(code).empty()) return std::nullopt;
    auto items = ctx.access<GUDITD99>();
    items->clear();
    items.rec().DPENCODE = code;
    if (items->fetch(GUDIDZ::DPENCODEK) != 0) return std::nullopt;
    return DispensaryItemCode{std::string(clip(items.rec().DPENCODE)), std::string(clip(items.rec().DPENDESC))};
}

std::optional<FilterDateCheck> checkStartDate(Date start, Date end, Date today)
{
    // An empty start leaves the range open and passes. With today 10 June, a start of 12 June is
    // refused with an empty date, and one of 8 June against an end of 5 June is refused with 5
    // June. Equal dates pass.
    if (start.isNull()) return std::nullopt;
    if (start > today) return FilterDateCheck{"The Start Date Cannot be a Date in the Future", Date()};
    if (!end.isNull() && end < start) return FilterDateCheck{"The Start Date Cannot be After the End Date", end};
    return std::nullopt;
}

std::optional<FilterDateCheck> checkEndDate(Date start, Date end, Date today)
{
    // Mirrors the start check: the future is tested first, so an end that is both after today and
    // before the start gets the future message. An end before the start comes back with the start
    // date.
    if (end.isNull()) return std::nullopt;
    if (end > today) return FilterDateCheck{"The End Date Cannot be a Date in the Future", Date()};
    if (!start.isNull() && start > end) return FilterDateCheck{"The End Date Cannot be Before the Start Date", start};
    return std::nullopt;
}

}  // namespace vlk::masterdata
