// The ticks of a multiple-selection list and the order the user ticked them
// in. Rows are named by an id of the caller's (a rowid); a ticked row holds a
// priority from 1, an unticked row none.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace vlk {

class TickPriorities {
public:
    bool isTicked(std::int64_t id) const { return priorities_.count(id) != 0; }
    // 0 when not ticked.
    int priority(std::int64_t id) const;
    int count() const { return static_cast<int>(priorities_.size()); }
    // The highest priority held plus 1.
    int nextPriority() const;

    // A double-click: an unticked row is ticked last; a ticked row is
    // unticked and the others close up.
    void toggle(std::int64_t id);
    // Ticks the row last in the order, also when it was ticked already; the
    // others keep their numbers, so a gap may stay until the next renumbering.
    void tick(std::int64_t id);
    // Unticks the row; the others close up to 1..n in their order.
    void untick(std::int64_t id);
    // Ticks every row in the order given, each last in turn, above the
    // highest number held before.
    void tickAll(const std::vector<std::int64_t>& ids);
    void clear() { priorities_.clear(); }

    // The ticked rows, first ticked first.
    std::vector<std::int64_t> inPriorityOrder() const;

private:
    void renumber();

    std::map<std::int64_t, int> priorities_;
};

}  // namespace vlk
