// Who added or changed which records in a period: a line per updated
// record of the caller's WRKTAB01 (identity, operator, date and time),
// grouped by the kind of record.
#pragma once

#include <array>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// `period` is the first and the last day; `sort` "I" by identity, "D" by
// date, as the caller ordered the rows.
Response PrintRecordUpdateStatistics(DataContext& ctx, ReportHost& host, const std::array<Date, 2>& period, char sort,
                                     Date today = Date::today());

const ReportLayout& recordUpdateStatisticsLayout();

}  // namespace vlk::reports
