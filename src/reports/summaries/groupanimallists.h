// The animals of the selected breeding, production or feeding groups, from
// the work tables the group-list windows fill (the females in WRKTAB02, the
// males in WRKTAB01): a block of rows per group, each on its own pages and
// closed by its number of animals.
#pragma once

#include <vector>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

Response PrintBreedingGroup_Ewe_List(DataContext& ctx, ReportHost& host, Date today = Date::today());
Response PrintBreedingGroup_Ram_List(DataContext& ctx, ReportHost& host, Date today = Date::today());
Response PrintProductionGroup_Ewe_List(DataContext& ctx, ReportHost& host, Date today = Date::today());
Response PrintProductionGroup_Ram_List(DataContext& ctx, ReportHost& host, Date today = Date::today());
Response PrintFeedingGroup_Ewe_List(DataContext& ctx, ReportHost& host, Date today = Date::today());
Response PrintFeedingGroup_Ram_List(DataContext& ctx, ReportHost& host, Date today = Date::today());

std::vector<const ReportLayout*> groupAnimalListLayouts();

}  // namespace vlk::reports
