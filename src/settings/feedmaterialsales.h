// A feeding material's sales without their window (UpdFeedMaterialSales):
// the sale date's checks, the question when a sale takes the stock below
// zero, the total price proposed from the latest price per ton, and the member
// of the form kit whose insert stores the sale and lowers the stock by its
// tonnage in one write scope. A change or delete of a sale leaves the stock.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/date.h"
#include "runtime/decimal.h"
#include "runtime/formmember.h"

namespace vlk::dict::GUFMS {
struct Record;
}

namespace vlk::settings {

inline constexpr std::string_view FeedMaterialSalesProcedure = "UpdFeedMaterialSales";
inline constexpr std::string_view SaleAfterText = "There is Already a Sale Record After the new Date";
inline constexpr std::string_view StockBelowZeroQuestion =
    "The Remaining Stock would be below Zero if the\rSupplied Tonnage for this Sale is Retained.\r\r            "
    "Accept the Supplied Tonnage?";

// The sale date of a new sale (an empty date passes): the warning, or nullopt.
// A sale dated on the day of the latest sale stands.
std::optional<std::string> saleDateRefusal(DataContext& ctx, const dict::GUFMS::Record& sale, Date today);

// Leaving the tonnage of a new sale: when it takes `stockAsOpened` below zero
// the user is asked; false (No) sends the focus back.
bool leaveSaleTonnage(DataContext& ctx, const dict::GUFMS::Record& sale, const Decimal& stockAsOpened);

// Entering the total price of a new sale still 0 with a tonnage: the tonnage
// times the latest price per ton, to 0.01; nothing without a price entry.
void proposeSalePrice(DataContext& ctx, dict::GUFMS::Record& sale);

// For `request`: an insert checks the date again at OK and lowers the stock.
FormMember feedMaterialSaleMember(Request request, Date today = Date::today());

// A sale (its material set) stored and its tonnage taken off the stock in a
// write scope of its own. 0, or the failure's code with nothing stored.
int postFeedMaterialSale(DataContext& ctx, dict::GUFMS::Record& sale);

}  // namespace vlk::settings
