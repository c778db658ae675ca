// The dispensary's prints. The purchases of a period and of one item, one
// line each in date and code order with a rule between dates. The stock as
// on a date: one line per row of work table 9 (item, description, meat
// withdrawal, default dosage, units and value) in the order the caller
// sorted them, and the total value.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk::reports {

// The caller fills work table 9 and empties it afterwards. `wideValues`:
// by a row's WRK9:INTNUMB, the values too large for its WRK9:TOTVALUE.
Response PrintDispensaryStock(DataContext& ctx, ReportHost& host, Date asOn, Date today = Date::today(),
                              const std::map<std::uint32_t, Decimal>& wideValues = {});

const ReportLayout& dispensaryStockLayout();

// The purchase filter as its window hands it over: flag 1 limits to the
// dates first[0] to second[0] (dd/mm/yyyy; a date left 0 does not limit),
// flag 2 to the item whose code is first[1]. Without a purchase to print it
// says so and answers Cancelled.
struct PurchaseFilterTexts {
    std::array<std::uint8_t, 2> filters{};
    std::array<std::string, 2> first;
    std::array<std::string, 2> second;
};
inline constexpr const char* NoPurchasesText = "No Purchases were made for the Filtered Selection";
// Gathering the purchases shows progress under this caption; Cancel there
// ends the print without a word.
inline constexpr const char* PurchasesProgressCaption = "Dispensary Purchases";
Response PrintDispensaryPurchases(DataContext& ctx, ReportHost& host, const PurchaseFilterTexts& filter,
                                  Date today = Date::today());

const ReportLayout& dispensaryPurchasesLayout();

}  // namespace vlk::reports
