// A hand-driven report's bands bind a table's fields by name ("WRK1:IDENNUMB"):
// before a band prints, each such field of the layout takes its value from
// the record the report read.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reportengine/reportlayout.h"
#include "reportengine/reportvalues.h"
#include "runtime/tabledecl.h"

namespace vlk::reports {

// The fields of `layout` named with `prefix` ("WRK1"), found once in `decl`;
// a memo is set by the caller.
class RecordBinding {
public:
    RecordBinding(const ReportLayout& layout, std::string_view prefix, const TableDecl& decl);

    // Sets each bound field from `record`.
    void apply(ReportVariables& variables, const void* record) const;

private:
    const TableDecl& decl_;
    std::vector<std::pair<std::string, int>> fields_;
};

}  // namespace vlk::reports
