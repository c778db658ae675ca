// The buyer and seller lists printed from their browses: code, name and
// telephone, cell and fax numbers, in the order the browse shows.
#pragma once

#include <cstdint>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// The browse's tabs: by code (its first) or by name.
enum class TradeListOrder : std::uint8_t { ByCode = 1, ByName = 2 };

Response PrintBuyerInformation(DataContext& ctx, ReportHost& host, TradeListOrder order, Date today = Date::today());
Response PrintSellerInformation(DataContext& ctx, ReportHost& host, TradeListOrder order,
                                Date today = Date::today());

const ReportLayout& buyerInformationLayout();
const ReportLayout& sellerInformationLayout();

}  // namespace vlk::reports
