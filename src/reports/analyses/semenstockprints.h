// The semen stock prints: the stock figures of the animals the caller put
// into WRKTAB04, and the semen usage of a period per sire from WRKTAB08 (one
// row per sire) and WRKTAB02 (one row per mating), as detail, summary or both.
#pragma once

#include <cstdint>
#include <string_view>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk::reports {

// `option` only chooses the subtitle: 0 all animals with semen stock
// statistics, 1 active breeding sires and animals with stock, 2 only animals
// with stock.
Response PrintSemenStockStatistics(DataContext& ctx, ReportHost& host, std::uint8_t option,
                                   Date today = Date::today());

// `kind` "D" detail, "S" summary, "B" both (detail pages first); any other
// kind prints nothing.
Response PrintSemenStockStatisticsperSire(DataContext& ctx, ReportHost& host, Date start, Date end,
                                          std::string_view kind, Date today = Date::today());

// The share of live progeny that is female, in percent to 0.01; 0 without
// live progeny. The report's total takes it over the summed counts, so each
// sire weighs by its progeny.
Decimal femaleShare(std::int64_t female, std::int64_t alive);

const ReportLayout& semenStockStatisticsLayout();
const ReportLayout& semenStockPerSireLayout();

}  // namespace vlk::reports
