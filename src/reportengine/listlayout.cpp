#include "reportengine/listlayout.h"

#include <algorithm>

#include "runtime/picture.h"

namespace vlk::reports {

ReportLayout listLayout(std::string name, const ListPage& page)
{
    ReportLayout l = ReportLayout::a4(std::move(name), page.orientation);
    for (Area* a : {&l.header, &l.body, &l.footer}) {
        a->x = page.left;
        a->width = page.width;
    }
    l.header.height = page.headerHeight;
    l.body.y = l.header.y + page.headerHeight;
    l.body.height = l.footer.y - l.body.y;
    return l;
}

Control listTitle(std::string title, double y, double width)
{
    return text(0, y, std::move(title), width).withFont(titleFont()).centred();
}

Band listPageFooter(Orientation orientation, const std::string& caption, const std::string& picture, double width)
{
    const double pageWidth = orientation == Orientation::Landscape ? 270 : 185;
    const double narrower = width > 0 ? std::max(0.0, pageWidth - width) : 0;
    // A number of more than three digits takes room from the caption, which
    // moves left by the width of the digits it adds (8 point: 1.6 mm each).
    const auto shown = Picture::parse(picture);
    const int extraDigits = shown ? std::max(0, shown->width() - 3) : 0;
    Band b = workTablePageFooter(orientation);
    for (Control& c : b.controls) {
        if (c.kind == ControlKind::Text) {
            c.text = caption;
            c.x -= 1.6 * extraDigits + narrower;
        }
        if (c.kind == ControlKind::PageNumber) {
            c.picture = picture;
            c.x -= narrower;
        }
    }
    return b;
}

}  // namespace vlk::reports
