// The dated snapshot of the dispensary's stock and the latest purchase prices
// of dispensary items and feeding materials. Everything is read and written
// through aliases, so the callers' buffers stay as they were.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk {
class DataContext;
class TableManager;
}

namespace vlk::common {

// Stock changes only by an increment of what is stored at that moment, so a
// figure read earlier is never written back over one posted meanwhile.
// Inside the caller's write scope: the item re-read and `units` added to its
// stock (negative for a dose given). 0, or the failing operation's code (a
// missing item gives NoRecord).
int addDispensaryUnits(DataContext& ctx, std::uint32_t item, Decimal units);
// The same through `items`, a buffer of the dispensary table of the caller's
// own (one a posting reads narrow, in the stock alone).
int addDispensaryUnits(TableManager& items, std::uint32_t item, Decimal units);
// The same in a scope of its own: 0, or the failure's code with nothing changed.
int addDispensaryStock(DataContext& ctx, std::uint32_t item, Decimal units);

// Inside a posting's write scope, of a treatment of dispensary item `item`
// (`code`) a batch line holds: nullopt while the item is stored (or for 0);
// for one another station deleted since the line was made, the reason its
// animal's row is refused, so that no treatment names an item that is gone.
// A read that fails ends `procedure` at `step`.
std::optional<std::string> deletedItemRefusal(DataContext& ctx, std::uint32_t item, std::string_view code,
                                              std::string_view procedure, std::uint16_t step);

// Why the item's stock as stored cannot take `units` more (a dose given is
// negative): the units on hand would pass the 999,999.9 either way that the
// stock holds. nullopt when it can, for 0 units, or for an item not stored.
std::optional<std::string> stockUnitsRefusal(DataContext& ctx, std::uint32_t item, Decimal units);

// Compiles today's snapshot: one line per item with stock on hand, with its
// latest unit price and the stock's value. A snapshot compiled earlier today
// is replaced; those of other days stay. Progress goes to the context's user
// port. A failure ends the procedure through the global error handler with
// nothing changed.
void CmpDispensaryStockHistory(DataContext& ctx);

// The value of `units` of stock at the latest purchase's unit price, to
// 0.01: 0 without a purchase or for stock that is not above 0.
Decimal stockValue(Decimal units, Date lastPurchase, Decimal unitPrice);
// Whether a stock value fits where the snapshot line and the stock prints'
// rows keep it (to 9,999,999.99). Entries that would make a larger one are
// refused; one stored before is kept as 0 in the snapshot line, whose units
// and unit price still give it.
bool stockValueHeld(const Decimal& value);
// The line's value: the one stored, or, when that could not be held, the
// one its units and unit price give.
Decimal snapshotValue(Decimal units, Date costDate, Decimal unitPrice, Decimal stored);

// The date of the item's latest purchase (0 when none) and its unit price.
Date GetDispItemUnitCost(DataContext& ctx, std::uint32_t item, Decimal& unitPrice);
// The unit price of the item's latest purchase; 0 when none.
void GetLastDispensaryPrice(DataContext& ctx, std::uint32_t item, Decimal& price);
// The latest cost per ton of the material as a cost per kg, to 0.001.
void GetLastMaterialPrice(DataContext& ctx, std::uint32_t material, Decimal& price);

}  // namespace vlk::common
