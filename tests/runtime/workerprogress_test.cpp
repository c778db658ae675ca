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

// A cancel given at a known step: the steps before it go on, that one throws.
TEST(WorkerProgressTest, ACancelAfterStepsStopsTheWorkAtThatStep)
{
    WorkerProgress progress;
    progress.cancelAfter(3);
    progress.step();
    progress.step();
    EXPECT_FALSE(progress.cancelled());
    EXPECT_THROW(progress.step(), WorkCancelled);
    EXPECT_TRUE(progress.cancelled());
    EXPECT_EQ(progress.value(), 3);
}

}  // namespace
}  // namespace vlk
