// A hand-driven report prints the row it read: the fields (and memos) of
// one table that a band binds by name ("WRK1:IDENNUMB", "WRK1:Remarks") are
// set as report variables from the record, so the band prints them as a
// work-table report prints its view's fields.
#pragma once

#include "reportengine/reportlayout.h"
#include "reportengine/reportvalues.h"
#include "runtime/tabledecl.h"

namespace vlk::reports {

void setBandFields(ReportVariables& vars, const Band& band, const TableDecl& decl, const void* record);

// The names bound to `decl`'s fields and memos by `band`, as its layout's
// variables declare them.
std::vector<std::string> bandFieldNames(const Band& band, const TableDecl& decl);

}  // namespace vlk::reports
