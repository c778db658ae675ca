// What the reference lists' layouts share: A4 areas cut to a list's page
// header and width, the centred title, and the page footer with its caption.
#pragma once

#include <string>

#include "reportengine/reportlayout.h"

namespace vlk::reports {

struct ListPage {
    Orientation orientation = Orientation::Portrait;
    double headerHeight = 20;
    double width = 185;
    double left = 10;   // mm from the paper's left edge
};

// The areas of the work-table shape, the body starting under a page header
// of `page.headerHeight` and running to the page footer.
ReportLayout listLayout(std::string name, const ListPage& page);

// A fixed title, centred across `width` at `y` in the shapes' title font.
Control listTitle(std::string title, double y, double width);

// The work-table shape's page footer (date of printing, page number) with
// "Page:" read as `caption` and the number shown through `picture`; on a
// list narrower than the page (`width`, 0: the page's) both move left with
// its right edge.
Band listPageFooter(Orientation orientation, const std::string& caption = "Page:", const std::string& picture = "N3",
                    double width = 0);

}  // namespace vlk::reports
