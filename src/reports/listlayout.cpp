/*
 * Gives list reports a page whose areas share one left edge and width, with a matching title and
 * page footer.
 */
#include "reports/listlayout.h"

namespace vlk::reports {

ReportLayout listLayout(std::string name, const ListPage& page)
{
    ReportLayout l = ReportLayout::a4(std::move(name), page.orientation);
    for (Area* a : {&l.header, &l.body, &l.footer}) {
        a->x = page.left;
        a->width = page.width;
    }
    l.header.height = page.headerHeight;
    // The body fills what lies between header and footer, so its top must be set before its
    // height: a header 5 higher leaves a body 5 shorter.
    l.body.y = l.header.y + page.headerHeight;
    l.body.height = l.footer.y - l.body.y;
    return l;
}

Control listTitle(std::string title, double y, double width)
{
    return text(0, y, std::move(title), width).withFont(titleFont()).centred();
}

Band listPageFooter(Orientation orientation, const std::string& caption, const std::string& picture)
{
    Band b = workTablePageFooter(orientation);
    for (Control& c : b.controls) {
        if (c.kind == ControlKind::Text) c.text = caption;
        if (c.kind == ControlKind::PageNumber) c.picture = picture;
    }
    return b;
}

}  // namespace vlk::reports
