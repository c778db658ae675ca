// The stock recalculation of a plan (the project plan browse's
// Re-Calculate): every feed and dispensary stock requirement of the plan's
// stock-control activities worked out again from the breeding group's head
// counts now and the elements each requirement is associated with, in one
// write scope. Performed and not-done elements count alike.
#pragma once

#include <cstdint>

namespace vlk {
class DataContext;
}

namespace vlk::plans {

// Plan 0 (an empty plan list) does nothing. A plan or breeding group that
// cannot be read, or a failed write, ends the procedure with everything
// rolled back; a requirement more than its row holds is refused with a
// message and nothing is changed. True when the requirements were written.
bool recalculateStockRequirements(DataContext& ctx, std::uint32_t plan);

}  // namespace vlk::plans
