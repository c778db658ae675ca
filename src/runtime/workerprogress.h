// What long work on a worker thread (a compile into a window's work table)
// and the window waiting for it tell each other: the records read, as a
// count that starts again at 0 after 255 so that a bar moves without the
// records being counted first (or at another length the work sets, which
// the window's bar then spans: a pass over a known number of rows); a line
// naming the pass under way; and the user's Cancel.
//
// The work calls step() for every record it reads; once the user cancelled,
// step() throws WorkCancelled, so the work's write scope rolls back as it
// unwinds and nothing of it stands. Every member may be called from either
// thread.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vlk {

// Thrown out of the work when the user cancelled it; not a failure.
struct WorkCancelled {};

class WorkerProgress {
public:
    // One record read.
    void step()
    {
        count_.store((count_.load(std::memory_order_relaxed) + 1) % cycle_.load(std::memory_order_relaxed),
                     std::memory_order_relaxed);
        if (cancelAt_.load(std::memory_order_relaxed) > 0 && cancelAt_.fetch_sub(1) == 1) cancel();
        if (cancelled()) throw WorkCancelled{};
    }
    // The user's cancel given at the `steps`-th step (or move along the bar)
    // from now: a work stopped part way at a known record, whatever the
    // machine's speed.
    void cancelAfter(int steps) { cancelAt_.store(steps < 1 ? 0 : steps); }
    // The count starts again at 0 once it reaches `length` (at least 1), and
    // is back at 0 now.
    void cycleAt(int length)
    {
        cycle_.store(length < 1 ? 1 : length, std::memory_order_relaxed);
        reset();
    }
    int cycle() const { return cycle_.load(std::memory_order_relaxed); }
    // The bar back at 0 (a new pass, or the work done).
    void reset() { count_.store(0, std::memory_order_relaxed); }
    // The count set to `value` (a pass that starts part way along the
    // bar), kept inside the cycle; a cancel is met here as at a step.
    void moveTo(int value)
    {
        const int cycle = cycle_.load(std::memory_order_relaxed);
        count_.store(value < 0 ? 0 : value % cycle, std::memory_order_relaxed);
        if (cancelAt_.load(std::memory_order_relaxed) > 0 && cancelAt_.fetch_sub(1) == 1) cancel();
        if (cancelled()) throw WorkCancelled{};
    }
    int value() const { return count_.load(std::memory_order_relaxed); }
    // A pass of `of` blocks with `done` of them done: the bar spans the
    // blocks and stands at `done`; a cancel is met here as at a step.
    void blocksDone(long long done, long long of)
    {
        const long long span = of < 1 ? 1 : of + 1;
        const int length = span > 1'000'000'000 ? 1'000'000'000 : static_cast<int>(span);
        if (cycle() != length) cycleAt(length);
        moveTo(static_cast<int>(done < 0 ? 0 : done > length - 1 ? length - 1 : done));
    }

    void setText(std::string_view text)
    {
        const std::lock_guard lock(mutex_);
        text_ = std::string(text);
        if (keepTexts_) texts_.push_back(text_);
    }
    // From now on every line set is kept, in turn (for a look at the passes
    // a piece of work named).
    void keepTexts()
    {
        const std::lock_guard lock(mutex_);
        keepTexts_ = true;
    }
    std::vector<std::string> textsKept() const
    {
        const std::lock_guard lock(mutex_);
        return texts_;
    }
    std::string text() const
    {
        const std::lock_guard lock(mutex_);
        return text_;
    }

    void cancel() { cancelled_.store(true); }
    bool cancelled() const { return cancelled_.load(); }

private:
    std::atomic<int> count_{0};
    std::atomic<int> cycle_{256};
    std::atomic<bool> cancelled_{false};
    std::atomic<int> cancelAt_{0};
    mutable std::mutex mutex_;
    std::string text_;
    bool keepTexts_ = false;
    std::vector<std::string> texts_;
};

}  // namespace vlk
