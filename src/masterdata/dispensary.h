// The dispensary: its items and their purchases as members of the form kit,
// the stock they hold and the rules of their forms without a window.
//
// Stock only ever changes by an increment inside the writing transaction: a
// purchase re-reads its item, adds its units and is inserted in one scope,
// and a debit (a treatment given) does the same with the units taken, so a
// figure read earlier is never written back over one posted meanwhile.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02C.h"
#include "runtime/date.h"
#include "runtime/decimal.h"
#include "common/dispensarystock.h"
#include "common/numberingfailure.h"
#include "runtime/formmember.h"

namespace vlk::reports {
class ReportHost;
struct PurchaseFilterTexts;
}

namespace vlk::masterdata {


inline constexpr std::string_view DispensaryItemSeveralDataSetsQuestion =
    "Did you make sure that the Dispensary Item is NOT\rReferenced in one of the other Data Sets...?"
    "\r\rAre you sure you want to delete the highlighted record?";

// The items' browse (BrwDispensaryItems): "Access|DidInsBtn|DidEdtBtn|
// DidDelBtn|DipInsBtn|DipEdtBtn|DipDelBtn", the items' buttons and their
// purchases'.
RightsList dispensaryBrowseRights();
// The item form's own list (UpdDispensaryItems): "Access|StockUnit".
RightsList dispensaryItemFormRights();

// Numbered through GUDITD99, guarded by the attention list, the treatments,
// the purchases and the activity links; its inserts, changes and deletes by
// the browse's item entries.
FormMember dispensaryItemMember();

// Repeat units of None clear and lock the interval and the number of repeats.
bool itemRepeatsLocked(std::string_view repeatUnits);
// OK on an item: None zeroes the repeats; other units want a number of
// repeats, then an interval (the field that gets the focus, without a word).
std::optional<FieldId> checkDispensaryItem(dict::GUDID::Record& r);

// The stock units a purchase brings: packages x units per package x unit size.
Decimal purchaseUnits(const dict::GUDIP::Record& p);
// Leaving the total cost: the first zero packaging field gets the focus and
// no price is computed; otherwise the unit price is the total cost over the
// units, to four places (rounded half away from zero).
std::optional<FieldId> computeUnitPrice(dict::GUDIP::Record& p);

inline constexpr std::string_view FuturePurchaseDate = "The Purchase Date cannot be a date in the future";
// The warning for a purchase date after today; nullopt for a good one (0 too).
std::optional<std::string> checkPurchaseDate(Date purchase, Date today);
// Leaving the purchase date: a date after today is told under "Warning" and
// cleared to 0. False when it was.
bool leavePurchaseDate(DataContext& ctx, dict::GUDIP::Record& purchase, Date today);

inline constexpr std::string_view UnreadablePurchaseItem = "Unable to read Dispensary Item:";
// Whether the purchase form may open on `item` (insert, change, view): item
// 0 ends it without a word, an item that cannot be read after the warning
// (UnreadablePurchaseItem, a line break and the read's text, under "Warning").
bool purchaseItemReadable(DataContext& ctx, std::uint32_t item);
// The code and description of item `number`; nullopt when there is none.
struct DispensaryItemCode {
    std::string code;
    std::string description;
};
std::optional<DispensaryItemCode> dispensaryItemCode(DataContext& ctx, std::uint32_t number);

// Inside the caller's write scope: re-reads the item, adds the purchase's
// units to it and inserts the purchase. 0, or the failing operation's code
// (the caller's scope then rolls everything back).
int insertPurchase(DataContext& ctx, dict::GUDIP::Record& purchase);
// The same in a scope of its own, for a user with the right of the
// purchases' Insert: everything, or nothing, is stored.
int postDispensaryPurchase(DataContext& ctx, AccessControl& access, dict::GUDIP::Record& purchase);
// Adds `units` (negative for a treatment given) to the item's stock in a
// scope of its own (common/dispensarystock.h).
using common::addDispensaryStock;

inline constexpr std::string_view PurchaseStockOverflowText =
    "The Stock Units of this Dispensary Item cannot hold this Purchase:\r"
    "they would be more than 999,999.9 Units.";
inline constexpr std::string_view UnitPriceOverflowText =
    "The Unit Price of this Purchase would be more than 99,999.9999:\r"
    "the Total Cost is too high for the Units purchased.";
// What refuses a purchase before it is written, against the item as stored:
// a unit price its field cannot hold (at the total cost), and, for a new
// purchase, units that would take the item's stock past what its field holds
// (at the number of packages). The unit price is computed first.
// The stock's value too (the item's units, with a new purchase's, at the
// unit price of what would then be its latest purchase), which the stock
// history and prints must hold (at the total cost).
std::optional<RecordRefusal> purchaseRefusal(DataContext& ctx, dict::GUDIP::Record& purchase, bool inserting);

inline constexpr std::string_view StockValueOverflowText =
    "The Stock Value of this Dispensary Item would be more than 9,999,999.99:\r"
    "its Stock Units at the Unit Price of its latest Purchase are too high.";
// What refuses an item before it is written: repeats without their number
// or interval, and stock units changed to more than the stock value can hold
// at the unit price of the item's latest purchase.
std::optional<RecordRefusal> itemRefusal(DataContext& ctx, dict::GUDID::Record& item);

// The purchases of one item; no number, no reference check, the stock
// raised in the inserting scope; guarded by the browse's purchase entries.
// A change (`request` other than Insert) leaves the stock as it stands.
FormMember dispensaryPurchaseMember(Request request = Request::Insert);

inline constexpr std::string_view PurchaseChangeWarning =
    "Editing a Dispensary Item Purchase Transaction\r   does NOT alter the Item Stock levels...\r\r"
    "If it needs adjustement then it must be performed manually!";
inline constexpr std::string_view PurchaseDeleteWarning =
    "Deleting a Dispensary Item Purchase Transaction\r   does NOT alter the Item Stock levels...\r\r"
    "If it needs adjustement then it must be performed manually!";

inline constexpr std::string_view NoStockToPrint = "There is not any Dispensary Stock to Print";

// The current stock print: the work table 9 rows of every item holding
// stock, then the print as on `today`, then the rows emptied again. Without
// stock it says so and prints nothing.
Response PrtDispensaryStock(DataContext& ctx, reports::ReportHost& host, Date today = Date::today());
// The rows a stock print compiled into work table 9, and the values too
// large for a row's field, kept here by the row's WRK9:INTNUMB so that the
// print still shows them whole.
struct StockRows {
    std::int64_t added = 0;
    std::map<std::uint32_t, Decimal> wideValues;
};
// One stock print row of work table 9: the item's code, description, dosage
// and meat withdrawal (as they are now) with the units and value given.
void addStockRow(DataContext& ctx, std::string_view procedure, const dict::GUDIDZ::Record& item,
                 const Decimal& units, const Decimal& value, StockRows& rows);
// Fills work table 9 with the items holding stock now.
StockRows compileDispensaryStock(DataContext& ctx);
// What both stock prints do: work table 9 emptied, filled by `compile`, the
// stock as on `asOn` printed (or, with no row, the warning), emptied again.
Response printCompiledStock(DataContext& ctx, reports::ReportHost& host, std::string_view procedure, Date asOn,
                            const std::function<StockRows(DataContext&)>& compile, Date today);

// What the purchase filter hands the purchases print.
struct PurchaseFilter {
    bool byDate = false;
    bool byItem = false;
    Date start, end;
    std::string itemCode;
    std::string itemDescription;
};
// The texts the purchases print reads: the two ticks, the dates as
// dd/mm/yyyy (a range switched off hands on no dates), the item's code and
// its description cut to 45 characters.
reports::PurchaseFilterTexts purchaseFilterTexts(const PurchaseFilter& filter);
// The item whose code is `code` (as typed: blanks and case as stored codes
// have them); nullopt when there is none.
std::optional<DispensaryItemCode> dispensaryItemByCode(DataContext& ctx, std::string_view code);

// Leaving a filter date: the warning and the date the field then holds.
struct FilterDateCheck {
    std::string warning;
    Date corrected;
};
std::optional<FilterDateCheck> checkStartDate(Date start, Date end, Date today);
std::optional<FilterDateCheck> checkEndDate(Date start, Date end, Date today);

}  // namespace vlk::masterdata
