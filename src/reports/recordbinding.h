// A hand-driven report's bands bind a table's fields by name ("WRK1:IDENNUMB"):
// before a band prints, each such field of the layout takes its value from
// the record the report read.
#pragma once

#include <string_view>

#include "reportengine/reportlayout.h"
#include "reportengine/reportvalues.h"
#include "runtime/tabledecl.h"

namespace vlk::reports {

// Sets every field of `layout` named with `prefix` ("WRK1") from `record` of
// `decl`; a memo is set by the caller.
void bindRecord(ReportVariables& variables, const ReportLayout& layout, std::string_view prefix, const TableDecl& decl,
                const void* record);

}  // namespace vlk::reports
