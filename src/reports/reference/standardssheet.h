// The standards sheet of one flock/breed: the 52 standard values of its row
// in three columns of captioned values, under a heading that names the flock
// and the breed, on one A4 page.
#pragma once

#include <cstdint>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// Flock/breed row 0 prints nothing; a row, flock or breed that cannot be
// read ends the procedure (steps 1 to 3).
Response PrintFlockBreedStandards(DataContext& ctx, ReportHost& host, std::uint32_t flockBreed,
                                  Date today = Date::today());

const ReportLayout& flockBreedStandardsLayout();

}  // namespace vlk::reports
