// What the plan prints share: the rule that a plan activity described
// "Stock Control Activity" carries stock rows instead of instructions, the
// plans' gender texts, and the summaries of feed and dispensary stock
// required (one line per material or item, in code order, with its cost and
// the totals), printed by the project plan and by the action plan's stock
// orders alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reportengine/handdrivenreport.h"
#include "reportengine/reportlayout.h"
#include "runtime/decimal.h"

namespace vlk::reports {

// Exactly "Stock Control Activity", letter case significant, trailing blanks ignored.
bool isStockControlActivity(std::string_view description);

// A plan's gender digit as text ("1" "Ewes"); blank for a digit it has no text for.
std::string planGenderText(std::string_view digit);

// The stock a plan requires of one feeding material or dispensary item.
struct StockEntry {
    std::uint32_t number = 0;
    std::string code;
    std::string description;
    Decimal required;
    Decimal cost;
};

// `required` at `price` a unit, the whole product rounded half away from
// zero to cents: the summed stock of a plan at the dearest price has more
// digits than a product keeps before it is rounded.
Decimal stockCost(const Decimal& required, const Decimal& price);

// One entry per material (or item), found by its number.
class StockSummary {
public:
    // The entry of `number`, added with its code and description when it is new.
    StockEntry& entry(std::uint32_t number, std::string_view code, std::string_view description);
    bool empty() const { return entries_.empty(); }
    std::vector<StockEntry>& entries() { return entries_; }
    // By code, entries of one code in the order of their numbers.
    std::vector<StockEntry> byCode() const;

private:
    std::vector<StockEntry> entries_;
};

// The six summary bands, named "DETAIL:n" from `first` on: the feed
// summary's heading, line and totals, then the dispensary summary's.
std::vector<Band> stockSummaryBands(int first);
// The variables those bands bind.
std::vector<std::string> stockSummaryVariables();
// Prints each summary that has entries, through the bands numbered from `first`.
void printStockSummaries(HandDrivenRun& run, const StockSummary& feed, const StockSummary& dispensary, int first);

}  // namespace vlk::reports
