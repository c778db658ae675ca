// The feeding-material information: for every material, in code order, the
// tons purchased, consumed and sold in a period, the tons used, the stock
// available, the escalation, the supplier codes and the newest price per ton,
// on A4 landscape. It reads the feeding-material tables and writes nothing.
#pragma once

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// Both dates are included; a consumption counts by its start date alone. An
// empty end selects nothing, an empty start everything up to the end.
Response PrintFeedingMaterialInformation(DataContext& ctx, ReportHost& host, Date start, Date end,
                                         Date today = Date::today());

const ReportLayout& feedingMaterialInformationLayout();

}  // namespace vlk::reports
