#include <gtest/gtest.h>

#include "runtime/workerprogress.h"

namespace vlk {
namespace {

// A pass that starts part way along the bar puts the count there, inside
// the bar's length, and stops the work once the user cancelled, as a step does.
TEST(WorkerProgressTest, MovingAlongTheBarStaysInsideItAndMeetsACancel)
{
    WorkerProgress progress;
    progress.cycleAt(100);
    progress.moveTo(40);
    progress.step();
    EXPECT_EQ(progress.value(), 41);
    progress.moveTo(250);
    EXPECT_EQ(progress.value(), 50);
    progress.moveTo(-3);
    EXPECT_EQ(progress.value(), 0);

    progress.cancel();
    EXPECT_THROW(progress.moveTo(60), WorkCancelled);
    EXPECT_EQ(progress.value(), 60) << "the bar shows where the work stopped";
}

}  // namespace
}  // namespace vlk
