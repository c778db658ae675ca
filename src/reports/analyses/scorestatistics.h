// The score statistics after a stick-reader import: each imported animal's
// previous and latest body condition, FAMACHA or soiling score and the
// change between them, closed by each column's minimum, maximum and
// average and the number of animals.
#pragma once

#include <optional>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"
#include "runtime/tabledecl.h"

namespace vlk::reports {

// Every row of the work table, or with `onlyFlagged` only the rows whose
// flag field holds 1 (a reader's rows posted in the score's category).
Response PrintBodyConditionStatistics(DataContext& ctx, ReportHost& host, Date today = Date::today(),
                                      std::optional<FieldId> onlyFlagged = std::nullopt);
Response PrintFamachaStatistics(DataContext& ctx, ReportHost& host, Date today = Date::today(),
                                std::optional<FieldId> onlyFlagged = std::nullopt);
Response PrintSoilingStatistics(DataContext& ctx, ReportHost& host, Date today = Date::today(),
                                std::optional<FieldId> onlyFlagged = std::nullopt);

const ReportLayout& bodyConditionStatisticsLayout();
const ReportLayout& famachaStatisticsLayout();
const ReportLayout& soilingStatisticsLayout();

}  // namespace vlk::reports
