/*
 * Keeps one map from row id to tick number; new numbers come from a scan for the highest, and the
 * order is rebuilt by sorting on demand.
 */
#include "runtime/tickpriorities.h"

#include <algorithm>
#include <utility>

namespace vlk {

int TickPriorities::priority(std::int64_t id) const
{
    const auto it = priorities_.find(id);
    return it == priorities_.end() ? 0 : it->second;
}

int TickPriorities::nextPriority() const
{
    int highest = 0;
    for (const auto& [id, p] : priorities_) highest = std::max(highest, p);
    return highest + 1;
}

void TickPriorities::toggle(std::int64_t id)
{
    if (isTicked(id))
        untick(id);
    else
        tick(id);
}

void TickPriorities::tick(std::int64_t id)
{
    // The row's own old number counts too: ticking again the row that holds 3, the highest, gives
    // it 4.
    const int next = nextPriority();
    priorities_[id] = next;
}

void TickPriorities::untick(std::int64_t id)
{
    if (priorities_.erase(id) != 0) renumber();
}

void TickPriorities::tickAll(const std::vector<std::int64_t>& ids)
{
    // The highest number found once: looked for again for every row, a list
    // of the whole flock took seconds to tick.
    int next = nextPriority();
    // An id listed twice keeps its later number, leaving a gap.
    for (std::int64_t id : ids) priorities_[id] = next++;
}

std::vector<std::int64_t> TickPriorities::inPriorityOrder() const
{
    std::vector<std::pair<int, std::int64_t>> order;
    for (const auto& [id, p] : priorities_) order.emplace_back(p, id);
    // The map runs by id, so the pairs are sorted with the number first.
    std::sort(order.begin(), order.end());
    std::vector<std::int64_t> out;
    for (const auto& entry : order) out.push_back(entry.second);
    return out;
}

void TickPriorities::renumber()
{
    int n = 0;
    // Walks a separate list while rewriting the map; 1, 3, 4 become 1, 2, 3.
    for (std::int64_t id : inPriorityOrder()) priorities_[id] = ++n;
}

}  // namespace vlk
