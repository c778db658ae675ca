/*
 * Spreads each column over two bands; top is dereferenced to test for empty text, so it must not
 * be null, while field may be.
 */
#include "reports/common/headedcolumns.h"

namespace vlk::reports {

void addHeadedColumns(Band& header, Band& row, std::span<const HeadedColumn> columns, double topY)
{
    for (const HeadedColumn& c : columns) {
        if (*c.top) header.controls.push_back(text(c.topX, topY, c.top));
        header.controls.push_back(text(c.bottomX, topY + 3, c.bottom));
        if (c.field) row.controls.push_back(field(c.x, 0, c.field, c.picture, c.width));
    }
}

}  // namespace vlk::reports
