// The dispensary usage print: the treatments of a period that the usage
// window compiled into WRKTAB01, as detail lines, a summary per item with its
// opening stock, usage, cost and current stock, or both, and always a last
// page of the filters the user chose.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk::reports {

// The filters of the usage window: flags 1 flock, 2 breed, 3 lactation, 4
// gender, 5 date range, 6 item, 7 operator, 8 breeding, 9 production and 10
// feeding groups, 11 where-is-animal codes; the codes and descriptions of the
// first seven (the lactation's minimum and maximum, the dates as day numbers).
struct DispensaryUsageFilters {
    std::array<std::uint8_t, 11> flags{};
    std::array<std::string, 7> codes;
    std::array<std::string, 7> descriptions;
};

// `type` "D" detail, "S" summary, "B" both; `sort` "D" orders the detail by
// treatment date, anything else by item code with a total per item. The
// production, feeding and where-is selections are read from the global
// queues and never reordered there.
Response PrintDispensaryUsage(DataContext& ctx, ReportHost& host, Date start, Date end, std::string_view type,
                              std::string_view sort, const DispensaryUsageFilters& filters,
                              Date today = Date::today());

const ReportLayout& dispensaryUsageLayout();

}  // namespace vlk::reports
