// What the tick-lists over work table 9 write when the user presses OK.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vlk {
class DataContext;
}

namespace vlk {
class WorkerProgress;
}

namespace vlk::common {

// A listed row of work table 9 as the user left it: ticked or not, and the
// order it was ticked in (0 when unticked).
struct RowTick {
    std::int64_t rowid = 0;
    bool ticked = false;
    std::uint16_t priority = 0;
};

// The queue tick-lists: each row's tick and priority written back in one
// transaction (a row already as it stands is not written); a failure halts
// `procedure`.
void storeQueueTicks(DataContext& ctx, std::string_view procedure, const std::vector<RowTick>& rows);

// The multi-animal tick-list: the ticked rows marked selected in one
// transaction. A row that cannot be read or written, or a transaction that
// cannot begin or commit, ends the procedure (halt) with nothing stored.
// With `progress` (work on a worker) each row is a step of it, and a cancel
// there takes every mark back.
void markTickedAnimals(DataContext& ctx, const std::vector<std::int64_t>& ticked, WorkerProgress* progress = nullptr);

}  // namespace vlk::common
