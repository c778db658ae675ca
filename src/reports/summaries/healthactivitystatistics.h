// The animal health activity statistics: a line per animal of WRKTAB15 with
// its age and, under each of up to ten chosen activities (GQU.AHACT by
// sequence number), the last incident date with the number of incidents.
#pragma once

#include <cstdint>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// `order` 2 sorts by birth date and identity number, anything else by
// identity number. The caller's GQU.AHACT keeps its order; sequence numbers
// past the ten columns are left out.
Response PrintAnimalHealthActivityStatistics(DataContext& ctx, ReportHost& host, std::uint16_t order,
                                             Date today = Date::today());

const ReportLayout& healthActivityStatisticsLayout();

}  // namespace vlk::reports
