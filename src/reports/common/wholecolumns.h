// A report's text columns are given as so many characters: a box with room
// for its picture's characters at the width of figures is meant to hold them
// all. Capitals need more room than that, so such a column narrows a text
// wider than its box to fit it instead of cutting it or printing past it
// over the next column (an identity number of fourteen capitals, a ram's
// code, a group code typed in capitals). A box with less room than that (a
// code description shown in its first part) keeps cutting as it did.
#pragma once

#include "reportengine/reportlayout.h"
#include "reportengine/textmetrics.h"

namespace vlk::reports {

// What a text narrowed to its box leaves free before the column after it.
inline constexpr double kColumnGap = 1;

// Whether `c` of `layout` is such a column that cuts its text at its box or
// prints it past the box.
bool cutsOrSpillsItsColumn(const ReportLayout& layout, const Control& c, const TextMeasure& measure);

// `layout` with each such column narrowing to its box.
ReportLayout withWholeColumns(ReportLayout layout);

// `layout` with each animal's identity number ("s14") that its column would
// still cut printed whole in the smaller size that fits the column: cut to
// the column, a ram's identity keeps little more than its flock mark and
// year, and two rams of one flock and year read alike.
ReportLayout withWholeIdentities(ReportLayout layout);

}  // namespace vlk::reports
