// Long work that a Qt-free operation hands to whoever runs it: on a window's
// worker (a connection of its own, a bar, the user's Cancel), or at once on
// the caller's thread and context when nobody gives a runner.
#pragma once

#include <functional>

#include "runtime/workerprogress.h"

namespace vlk {

class DataContext;

// `work` is given a context (on a window's worker, one with a connection of
// its own) and the progress the window's bar follows, whose cancel throws
// WorkCancelled out of the work so that its write scope keeps nothing.
using WorkerWork = std::function<void(DataContext& ctx, WorkerProgress& progress)>;
// Runs the work; false when it was cancelled or the window is to close.
using WorkRunner = std::function<bool(const WorkerWork& work)>;

// `work` run by `runner`, or at once on `ctx` when it is unset, nobody to
// cancel it; whether it ran to its end.
inline bool runWork(DataContext& ctx, const WorkRunner& runner, const WorkerWork& work)
{
    if (runner) return runner(work);
    WorkerProgress progress;
    try {
        work(ctx, progress);
    } catch (const WorkCancelled&) {
        return false;
    }
    return true;
}

}  // namespace vlk
