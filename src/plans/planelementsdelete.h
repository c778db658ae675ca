// The plan delete (BatchDeleteProjectPlanElements): after the user's Yes,
// every activity of the plan with its elements, stock rows and their
// associations, and the header itself, in one write scope, so that a plan is
// never left half deleted.
#pragma once

#include <cstdint>
#include <string_view>

namespace vlk {
class AccessControl;
class DataContext;
}  // namespace vlk

namespace vlk::plans {

inline constexpr std::string_view PlanDeleteProcedure = "BatchDeleteProjectPlanElements";

// 0 when the plan is gone, 3 when nothing was deleted (number 0, a header
// that cannot be read, the user's No, or the header refused by its
// relations, which rolls everything back). A failed delete ends the
// procedure, everything rolled back.
std::uint8_t BatchDeleteProjectPlanElements(DataContext& ctx, std::uint32_t plan);

// The plan's Delete: the logged-in user's right to it first ("Delete PPH
// Button" of BrwProjectPlan), then the delete.
std::uint8_t deleteProjectPlan(DataContext& ctx, AccessControl* access, std::uint32_t plan);

}  // namespace vlk::plans
