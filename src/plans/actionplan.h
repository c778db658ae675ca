// The action plan's compile (BrwActionPlan): every activity not yet
// performed of every plan not completed, one row each in the window's own
// WRKTAB09 with the instructions of its elements not yet performed, and per
// day and feeding material or dispensary item one row in its WRKTAB08 with
// the stock the day's stock-control activities order and its cost at the
// latest price.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk {
class DataContext;
}

namespace vlk::plans {

inline constexpr std::string_view ActionPlanProcedure = "BrwActionPlan";

// The sort text of an activity row: the due date as yyyymmdd, the breeding
// group's code and the activity number in its shortest form, each apart by
// "-" ("20240315-BG01-12.5").
std::string actionPlanSort(Date due, std::string_view groupCode, const Decimal& activity);

// A target as the instructions name it: "(1) - Ewes"; a blank one is "0".
std::string targetText(std::string_view target);

// The instruction lines of the elements, as they are added to their memos.
std::string nutritionInstruction(std::string_view material, std::uint16_t grams, std::uint16_t days,
                                 std::string_view target, std::string_view remarks);
std::string healthInstruction(std::string_view item, const Decimal& dosage, std::string_view target,
                              std::string_view remarks);
std::string generalInstruction(std::string_view instruction, std::string_view target, std::string_view remarks);
std::string feedOrderInstruction(std::string_view material, const Decimal& kilograms, std::string_view remarks);
std::string dispensaryOrderInstruction(std::string_view item, const Decimal& units, std::string_view remarks);
// `memo` with `line` added on a line of its own, kept to its first 1000 characters.
void appendInstruction(std::string& memo, std::string_view line);

// The tab of the window's instructions to show for an activity row: "Order
// Instructions" for a stock-control activity (its description, without its
// trailing blanks, "Stock Control Activity"), else "Activity Instructions".
std::string_view actionPlanInstructionTab(std::string_view activityDescription);

// Empties the work tables and fills them anew, in one write scope of the
// run's work tables alone; the data set is only read. Cancelling the
// progress leaves them empty. The number of activity rows.
std::int64_t compileActionPlan(DataContext& ctx);

// Empties both work tables (the window closing).
void emptyActionPlan(DataContext& ctx);

}  // namespace vlk::plans
