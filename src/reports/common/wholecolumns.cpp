#include "reports/common/wholecolumns.h"

#include <algorithm>
#include <string>

#include "runtime/picture.h"

namespace vlk::reports {

namespace {

// The room the picture's characters take as figures; 0 for a control that
// is no text column of so many characters.
double figuresRoom(const ReportLayout& layout, const Control& c, const TextMeasure& measure)
{
    const auto picture = Picture::parse(c.picture);
    if (!picture || picture->kind() != PictureKind::String || picture->width() <= 0) return 0;
    const std::string figures(static_cast<std::size_t>(picture->width()), '8');
    return measure.width(figures, c.font.value_or(layout.font));
}

}  // namespace

bool cutsOrSpillsItsColumn(const ReportLayout& layout, const Control& c, const TextMeasure& measure)
{
    const bool spills = c.whole && c.kind == ControlKind::Field && !c.grows && !c.narrows;
    if (!(cutAtItsBox(c) || spills) || c.width <= 0) return false;
    const double room = figuresRoom(layout, c, measure);
    return room > 0 && room <= c.width + 1e-6;
}

ReportLayout withWholeColumns(ReportLayout layout)
{
    const TextMeasure& measure = standardTextMeasure();
    for (Band& band : layout.bands)
        for (Control& c : band.controls)
            if (cutsOrSpillsItsColumn(layout, c, measure)) {
                const double room = figuresRoom(layout, c, measure);
                c = c.narrowedToFit();
                c.whole = false;
                // A text narrowed to the whole box would run on into the
                // column after it: it keeps a gap where its figures allow.
                if (alignmentOf(c) == HAlign::Left) c.width = std::max(room, c.width - kColumnGap);
            }
    return layout;
}

ReportLayout withWholeIdentities(ReportLayout layout)
{
    for (Band& band : layout.bands)
        for (Control& c : band.controls)
            if (c.picture == "s14" && cutAtItsBox(c)) c = c.narrowedToFit();
    return layout;
}

}  // namespace vlk::reports
