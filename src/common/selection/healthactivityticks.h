// The health-activity tick-list's rows: the activities of one health
// category, or of every category with "FUP", whose repeat unit is offered;
// OK hands the ticked activities to GQU.AHACT.
#pragma once

#include <string>
#include <string_view>

namespace vlk {
class DataContext;
}

namespace vlk::common {

// Empties work table 9 and GQU.AHACT (so Cancel leaves the queue empty) and
// adds one unticked row per activity whose one-letter repeat unit occurs in
// `repeatUnits` ("|S|D|W|M|Y|"); a blank unit never does. One category: in
// activity-code order; "FUP": by category number, then activity code. A
// category that is no "AHAC" code, or an activity whose category has none,
// ends the procedure through the error handler.
void fillHealthActivityRows(DataContext& ctx, std::string_view category, std::string_view repeatUnits);

// GQU.AHACT from the ticked rows, in the order they were added; the sequence
// number stays 0 and the code blank.
void queueHealthActivities(DataContext& ctx);

// The window's caption for the category.
std::string healthActivityCaption(std::string_view category);

}  // namespace vlk::common
