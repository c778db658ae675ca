// The printed items of one ISO data dictionary, table group by table group.
#pragma once

#include <cstdint>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// The items of dictionary `dictionary` under their table groups, the groups
// in name order and each group's items in item-number order; items without
// a group are left out. Dictionary 0 prints nothing; one that is not there
// is told under "Warning".
Response PrintDataDictionaryTable(DataContext& ctx, ReportHost& host, std::uint32_t dictionary,
                                  Date today = Date::today());

const ReportLayout& dataDictionaryTableLayout();

}  // namespace vlk::reports
