// The animals that carry an allocated RFID tag, from the work table the tag
// print window fills: each identity beside its electronic tag number, with
// its flock, group, name and reproduction figures.
#pragma once

#include <cstdint>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// `sort` 1 by identity, 2 by tag number: it only names the order, which the
// caller's sort text gives.
Response PrintVID_EID_RFIDTagNumbers(DataContext& ctx, ReportHost& host, std::uint8_t sort,
                                     Date today = Date::today());

const ReportLayout& tagNumberListLayout();

}  // namespace vlk::reports
