// The attention lists printed from the work table the attention-list window
// fills: one row per animal in the order of its sort text, each with its
// remarks under it.
#pragma once

#include <cstdint>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// The due-to-lamb list over WRKTAB01. `kind` 1 theaves, 2 ewes (both with
// the attention window from `first` to `second`), 3 the lambing-overdue
// problem list (with the problem date `first`); any other kind prints with
// an empty title and heading line.
Response PrintAttentionsDTL(DataContext& ctx, ReportHost& host, Date first, Date second, std::uint8_t kind,
                            Date today = Date::today());

const ReportLayout& attentionsDTLLayout();

// "Attention Window Period: 01/03/2026 to 31/03/2026"; a date of 0 shows
// as nothing.
std::string attentionWindowLine(Date first, Date second);
// "Potential Problem Date: 01/03/2026".
std::string problemDateLine(Date date);

}  // namespace vlk::reports
