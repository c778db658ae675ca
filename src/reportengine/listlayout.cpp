/*
 * Fits ready-made A4 layouts and work-table page footers to one list's width, header height and
 * caption. The functions share no state; each builds its part and hands it over by value.
 */
#include "reportengine/listlayout.h"

#include <algorithm>
#include <cmath>

#include "reportengine/textmetrics.h"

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
    // The footer's place is the fixed end, so a taller page header shortens the body and does not
    // push the footer down.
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
    // A portrait list 150 mm wide gives 185 - 150 = 35; one wider than the page gives 0, so
    // nothing moves right.
    const double narrower = width > 0 ? std::max(0.0, pageWidth - width) : 0;
    // The footer stands clear of a number of six figures whatever its
    // picture; a caption longer than "Page:" moves left by what it adds.
    const FontSpec font;
    const TextMeasure& measure = standardTextMeasure();
    const double longer = std::max(0.0, measure.width(caption, font) - measure.width("Page:", font));
    Band b = workTablePageFooter(orientation);
    for (Control& c : b.controls) {
        if (c.kind == ControlKind::Text) {
            c.text = caption;
            // The caption alone makes room for its extra length; the number moves by `narrower`
            // only.
            c.x -= std::ceil(longer) + narrower;
        }
        if (c.kind == ControlKind::PageNumber) {
            c.picture = picture;
            c.x -= narrower;
        }
    }
    return b;
}

}  // namespace vlk::reports
