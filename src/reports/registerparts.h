// What the lambing and cancellation registers share: the heading of what
// the caller filtered on, the period line, and the bands of the summaries
// (a heading, a separating line) and the page footer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "reportengine/reportlayout.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::reports {

// "<flockWord>" and the flock's name, or "All the Flocks"; then
// "<breedWord>" and the breed's name, or "; All the Breeds". A flock or breed
// that cannot be read ends the procedure (steps 1 and 2).
std::string flockAndBreedText(DataContext& ctx, std::string_view procedure, std::uint16_t flock,
                              std::string_view breed, std::string_view flockWord, std::string_view breedWord);

// "Report Period: " with both dates as day/month/four-digit year, a zero date blank.
std::string periodText(Date first, Date last);

// The heading band of a summary, named `name`: LOC:SUMHEAD centred at the
// top, under it "Code" (none for `codeX` < 0), "Description" and
// `countTitle`, and "%" where `percentX` >= 0; a line across at y 9.
Band summaryHeading(std::string name, double width, double codeX, double descriptionX, std::string countTitle,
                    double countX, double percentX = -1);

// "separator": 2 high, a line across at y 1.
Band separatorBand(double width);

// A line across, today's date at (2,1) and "Page: " with the number at `pageX`.
Band registerPageFooter(double width, double pageX);

}  // namespace vlk::reports
