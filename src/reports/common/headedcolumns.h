// A list's column as its layout table gives it: two heading lines (either
// may be empty) over the field of its row, each at its own position.
#pragma once

#include <span>

#include "reportengine/reportlayout.h"

namespace vlk::reports {

struct HeadedColumn {
    const char* top;
    double topX;
    const char* bottom;
    double bottomX;
    const char* field;   // nullptr: a heading over room left blank
    double x;
    const char* picture;
    double width;
};

// The headings as fixed text at `topY` and 3 mm under it, the fields on
// the row's first line.
void addHeadedColumns(Band& header, Band& row, std::span<const HeadedColumn> columns, double topY);

}  // namespace vlk::reports
