#include "reports/common/wholecolumns.h"

#include <string>

#include "runtime/picture.h"

namespace vlk::reports {

bool cutsOrSpillsItsColumn(const ReportLayout& layout, const Control& c, const TextMeasure& measure)
{
    const bool spills = c.whole && c.kind == ControlKind::Field && !c.grows && !c.narrows;
    if (!(cutAtItsBox(c) || spills) || c.width <= 0) return false;
    const auto picture = Picture::parse(c.picture);
    if (!picture || picture->kind() != PictureKind::String || picture->width() <= 0) return false;
    const std::string figures(static_cast<std::size_t>(picture->width()), '8');
    return measure.width(figures, c.font.value_or(layout.font)) <= c.width + 1e-6;
}

ReportLayout withWholeColumns(ReportLayout layout)
{
    const TextMeasure& measure = standardTextMeasure();
    for (Band& band : layout.bands)
        for (Control& c : band.controls)
            if (cutsOrSpillsItsColumn(layout, c, measure)) {
                c = c.narrowedToFit();
                c.whole = false;
            }
    return layout;
}

}  // namespace vlk::reports
