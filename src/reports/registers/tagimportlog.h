// The error log of the hand-held reader's tag file import: each refused
// line's identity number and reason, from the caller's WRKTAB01 in identity
// order, under the import file's name, and the lines counted.
#pragma once

#include <string>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

Response PrintAPR600ImportErrorLog(DataContext& ctx, ReportHost& host, const std::string& file,
                                   Date today = Date::today());

const ReportLayout& apr600ImportErrorLogLayout();

}  // namespace vlk::reports
