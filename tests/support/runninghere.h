// A work handed to a window's runner, run here instead: on the test's
// context, with the user's Cancel given at its `cancelAt`-th step (0: never),
// false back once it was met, as the window's worker answers; `span` is
// given the length the work set its bar to.
#pragma once

#include "runtime/workrunner.h"

namespace vlk::test {

inline WorkRunner runningHereUntil(DataContext& ctx, int cancelAt, int* span = nullptr)
{
    return [&ctx, cancelAt, span](const WorkerWork& work) {
        WorkerProgress progress;
        progress.cancelAfter(cancelAt);
        try {
            work(ctx, progress);
        } catch (const WorkCancelled&) {
            return false;
        }
        if (span) *span = progress.cycle();
        return true;
    };
}

}  // namespace vlk::test
