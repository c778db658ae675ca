// The two empty frames that hand-driven reports are laid out in, portrait
// and landscape: the title twice, an empty line, a rule and the page
// footer on one page. Their windows wait for Print.
#pragma once

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

Response Print_HWReport_Portrait_Template(DataContext& ctx, ReportHost& host, Date today = Date::today());
Response Print_HWReport_Landscape_Template(DataContext& ctx, ReportHost& host, Date today = Date::today());

const ReportLayout& portraitFrameLayout();
const ReportLayout& landscapeFrameLayout();

}  // namespace vlk::reports
