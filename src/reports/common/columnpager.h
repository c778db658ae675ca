// Three animals side by side on every line: a page runs its first column of
// animals down the left, the next down the middle and the next down the
// right; the last page has as many lines as its left column holds.
#pragma once

#include <string>
#include <vector>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"
#include "runtime/tabledecl.h"

namespace vlk::reports {

// The column letters of a line's variables: "LOC:IDENNUMBL", "...M", "...R".
inline constexpr char kColumnLetters[] = {'L', 'M', 'R'};
std::string columnVariable(const char* stem, char column);

struct ColumnPages {
    const ReportLayout* layout = nullptr;
    const TableDecl* table = nullptr;
    KeyId order{0};
    std::string title, heading;   // LOC:HEAD00, LOC:HEAD01; LOC:HEAD02 counts the rows
    std::vector<const char*> stems;
    // The table's field each stem shows ("WRK1:IDENNUMB"): only these are read.
    std::vector<const char*> fields;
    int lines = 40;               // lines per column, at least 1
    std::string band = "detail";  // the line band
};

// Prints the table in `order`, `lines` lines to a page, or as many as the
// page body holds where it holds fewer.
Response printColumns(DataContext& caller, ReportHost& host, const ColumnPages& pages, Date today);

}  // namespace vlk::reports
