// The embryo prints: the embryo stock register from WRKTAB10 as the stock
// browse filled it (with each embryo's transfer on a second line, or one line
// per embryo with its place in the flask), and the flushing statistics from
// WRKTAB02 with the sums of every count at the end.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// `order` 1 to 9 picks the browse's sort (out of range: embryo number, no
// sort line); `criteria` is the number of filter criteria set, and `flags`
// the browse's eleven filter flags (1: set), named in their order on the
// closing line.
Response PrintEmbryoStockTransfered(DataContext& ctx, ReportHost& host, std::uint8_t order, std::uint8_t criteria,
                                    std::span<const std::uint8_t> flags, Date today = Date::today());
Response PrintEmbryoStockFlask(DataContext& ctx, ReportHost& host, std::uint8_t order, std::uint8_t criteria,
                               std::span<const std::uint8_t> flags, Date today = Date::today());
// `order` 1 to 4 only names the sort (the caller built the sort text);
// `flags` are the flushing filter's four.
Response PrintEmbryoFlushing(DataContext& ctx, ReportHost& host, std::uint8_t order,
                             std::span<const std::uint8_t> flags, Date today = Date::today());

// The registers' closing filter line: blank when no criterion is counted.
std::string embryoStockFilterLine(std::uint8_t criteria, std::span<const std::uint8_t> flags);

const ReportLayout& embryoStockTransferedLayout();
const ReportLayout& embryoStockFlaskLayout();
const ReportLayout& embryoFlushingLayout();

}  // namespace vlk::reports
