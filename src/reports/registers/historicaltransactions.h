// The historical transactions the batch capture has just posted, from the
// work table it fills: the animals taken off the books, each cancellation
// reason on pages of its own with the columns of that reason.
#pragma once

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

Response PrintHistoricalTransactions(DataContext& ctx, ReportHost& host, Date today = Date::today());

const ReportLayout& historicalTransactionsLayout();

}  // namespace vlk::reports
