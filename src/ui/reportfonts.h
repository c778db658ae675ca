// The fonts reports are drawn and measured with. A layout names the faces of
// its day ("Arial", "MS Sans Serif"); every proportional face is drawn with
// Liberation Sans, which has Arial's metrics, and a fixed-pitch face with
// Liberation Mono, so a page looks the same on every machine and the widths
// the layout wrapped by are the widths drawn.
#pragma once

#include <QFont>
#include <QFontMetricsF>

#include <map>
#include <string_view>
#include <tuple>

#include "reportengine/pagedocument.h"

namespace vlk::ui {

// The family a layout's face is drawn with; loads it from the system's font
// folder when the platform's font database does not know it by name.
QString reportFamily(std::string_view layoutFamily);

// The font of `spec` at its point size.
QFont reportFont(const reports::FontSpec& spec);

// Text is measured and drawn with the font at a large whole pixel size, a
// hundred pixels ("units") to the point, unhinted: a font engine rounds
// sizes to whole pixels, which at a printer's or the screen's resolution
// would make a line wider than the layout measured it. Drawn scaled down to
// the device, a line is as wide on every device as it was measured.
inline constexpr double FontUnitsPerPoint = 100.0;
QFont reportFontInUnits(const reports::FontSpec& spec);
// Millimetres per unit.
inline constexpr double MmPerFontUnit = 25.4 / 72.0 / FontUnitsPerPoint;

// Text measured with the report fonts in units, given in millimetres.
// Keeps the metrics of each font it met; for the GUI thread.
class QtTextMeasure : public reports::TextMeasure {
public:
    double width(const std::string& utf8, const reports::FontSpec& font) const override;
    double lineHeight(const reports::FontSpec& font) const override;
    // From the top of a line to its baseline.
    double ascent(const reports::FontSpec& font) const;

private:
    const QFontMetricsF& metrics(const reports::FontSpec& font) const;

    using Key = std::tuple<std::string, double, bool, bool, bool>;
    mutable std::map<Key, QFontMetricsF> metrics_;
};

}  // namespace vlk::ui
