// The standard reproduction list of a flock: two lines per female of the
// caller's WRKTAB01 with her services, heats, status and dates, her remarks
// under them, and the number of rows at the end.
#pragma once

#include <cstdint>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// `kind` 1: the first, second and last services; 2: the last three.
Response PrintReproductionListStandard(DataContext& ctx, ReportHost& host, std::uint16_t flock, std::uint8_t kind,
                                       Date today = Date::today());

const ReportLayout& reproductionListStandardLayout();

// The same two lines per female printed by the report's own loop, so that an
// empty table still prints its count of 0; `option` as `kind` above.
Response PrintReproductionList(DataContext& ctx, ReportHost& host, std::uint16_t flock, std::uint8_t option,
                               Date today = Date::today());

const ReportLayout& reproductionListLayout();

}  // namespace vlk::reports
