// Wrapping text on words to a width, for the controls that grow their band.
#pragma once

#include <string>
#include <vector>

#include "reportengine/pagedocument.h"

namespace vlk::reports {

// The lines of `text` no wider than `width` mm: broken at blanks, at line
// breaks of the text (CR LF, LF or CR), and inside a word only when the word
// alone is wider. Blank lines inside the text are kept; trailing ones and
// trailing blanks are not, so an empty text has no lines.
std::vector<std::string> wrapText(const std::string& text, double width, const FontSpec& font,
                                  const TextMeasure& measure);

}  // namespace vlk::reports
