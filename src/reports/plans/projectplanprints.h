// The intensive lambing system's plan prints, read from the stored plan
// tables: a project plan with its activities, their instructions or stock
// rows and the summaries of the feed and dispensary stock it requires at the
// latest prices, and a plan template with its activities and instructions.
#pragma once

#include <cstdint>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// A plan (or template) number without a header prints an empty page; the
// preview opens all the same.
Response Print_ILS_ProjectPlan(DataContext& ctx, ReportHost& host, std::uint32_t plan, Date today = Date::today());
Response Print_ILS_ProjectPlanTemplate(DataContext& ctx, ReportHost& host, std::uint32_t templateNumber,
                                       Date today = Date::today());

const ReportLayout& projectPlanLayout();
const ReportLayout& projectPlanTemplateLayout();

}  // namespace vlk::reports
