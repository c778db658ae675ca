// A text measure without Qt: the advance widths of the Arial-compatible face
// (Liberation Sans, regular and bold) for Latin-1, from a small table. Layout
// tests and the report API measure with it; its wrapping is close to what the
// window kit's measure, taken from the font itself, gives.
#pragma once

#include "reportengine/pagedocument.h"

namespace vlk::reports {

class StandardTextMeasure : public TextMeasure {
public:
    double width(const std::string& utf8, const FontSpec& font) const override;
    // The face's line spacing: 1.149 of the point size.
    double lineHeight(const FontSpec& font) const override;
};

// One process-wide instance, for hosts that have no font of their own.
const TextMeasure& standardTextMeasure();

}  // namespace vlk::reports
