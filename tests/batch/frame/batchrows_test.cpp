// The compile of a batch's rows over real animals: the progress it reports.
#include "batch/frame/batchrows.h"

#include "batch/batchrowsfixture.h"

namespace vlk::test {
namespace {

// The filter window's bar runs to 256: full at every 256th animal, and
// starting again (not empty) at the next.
TEST_F(BatchRowsTest, TheCompilesProgressFillsItsBarAtEvery256thAnimal)
{
    for (std::uint32_t n = 1; n <= 257; ++n) addAnimal(n, "A" + std::to_string(10000 + n));
    std::vector<int> steps;
    const std::uint32_t written = batch::compileRows(
        ctx(), "Test", {1, 2}, [](const dict::ADAMD::Record&) { return std::optional<dict::WRK2::Record>(); },
        [&](int step) { steps.push_back(step); });
    EXPECT_EQ(written, 0u);
    // One step per animal, then the bar emptied as the compile ends.
    ASSERT_EQ(steps.size(), 258u);
    EXPECT_EQ(steps[0], 1);
    EXPECT_EQ(steps[254], 255);
    EXPECT_EQ(steps[255], 256);
    EXPECT_EQ(steps[256], 1);
    EXPECT_EQ(steps[257], 0);
}

}  // namespace
}  // namespace vlk::test
