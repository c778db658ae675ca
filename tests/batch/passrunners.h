// A posting's pass run as its window's worker runs it, without a window:
// stopped at a step as the user's cancel stops it (the step throws, and the
// runner says the pass did not run whole), or run whole; the steps taken
// counted either way.
#pragma once

#include "batch/frame/batchframework.h"
#include "runtime/datacontext.h"
#include "runtime/workerprogress.h"

namespace vlk::test {

struct StepCountingRunner {
    DataContext& ctx;
    int stopAt = 0;   // the step that throws; 0: none does
    int steps = 0;

    batch::PassRunner runner()
    {
        return [this](const batch::StepWork& pass) {
            steps = 0;
            try {
                pass(ctx, [this] {
                    if (++steps == stopAt) throw WorkCancelled{};
                });
            } catch (const WorkCancelled&) {
                return false;
            }
            return true;
        };
    }
};

}  // namespace vlk::test
