// The definition lists printed from the code browses: the linear
// classification traits and the BLUP traits of every breed, a breed to a
// page, and the catalogue of tables and fields that the user-defined reports
// offer, for the tables the user has marked, a table to a page.
#pragma once

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

Response PrintClassificationTraits(DataContext& ctx, ReportHost& host, Date today = Date::today());
Response PrintRSABlupTraits(DataContext& ctx, ReportHost& host, Date today = Date::today());
Response PrintTableDefinitions(DataContext& ctx, ReportHost& host, Date today = Date::today());

const ReportLayout& classificationTraitsLayout();
const ReportLayout& blupTraitsLayout();
const ReportLayout& tableDefinitionsLayout();

}  // namespace vlk::reports
