// The compile of a batch's rows over real animals: the progress it reports.
#include "batch/frame/batchrows.h"

#include "batch/batchrowsfixture.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/fixedstring.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::test {
namespace {

// A maiden ewe's age in months keeps its "m" in the row's five characters:
// from 100 months on in whole months; a ewe that has lambed in years and months.
TEST(BatchRowAge, AMaidenEwesMonthsKeepTheirUnitInTheRow)
{
    const Date today = Date::fromYmd(2027, 1, 3);
    const struct {
        std::int32_t days;
        std::uint16_t lactation;
        std::string expected;
    } cases[] = {
        {1561, 0, "51.3m"},
        {3083, 0, "101m"},
        {3083, 2, "8:05"},
    };
    for (const auto& c : cases) {
        dict::ADAMD::Record ewe;
        ewe.BRTDATE = today.addDays(-c.days);
        ewe.LACTNUMB = c.lactation;
        dict::WRK2::Record row;
        batch::fillEweStatus(ewe, today, row);
        EXPECT_EQ(clip(row.AGE), c.expected) << c.days;
    }
}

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

// A compile stopped part way (the user's Cancel thrown out of its progress)
// leaves the work table with the rows it had before, none of its own.
TEST_F(BatchRowsTest, ACompileStoppedPartWayLeavesTheRowsAsTheyWere)
{
    for (std::uint32_t n = 1; n <= 20; ++n) addAnimal(n, "A" + std::to_string(10000 + n));
    {
        WriteScope scope(ctx(), Writes::WorkOnly);
        auto row = ctx().access<dict::WRKTAB02>();
        row->clear();
        row.rec().INTNUMB = 999;
        ASSERT_EQ(row->insert(), 0);
        ASSERT_EQ(scope.commit(), 0);
    }
    const auto build = [](const dict::ADAMD::Record& a) {
        dict::WRK2::Record w;
        w.INTNUMB = a.ANIMNUMB;
        return std::optional<dict::WRK2::Record>(w);
    };
    EXPECT_THROW(batch::compileRows(ctx(), "Test", {1, 2}, build,
                                    [](int step) {
                                        if (step == 10) throw WorkCancelled{};
                                    }),
                 WorkCancelled);
    auto row = ctx().access<dict::WRKTAB02>();
    EXPECT_EQ(row->recordCount(), 1);
    row->clear();
    row->setOrder(dict::WRK2::INTNUMBK);
    ASSERT_EQ(row->next(), 0);
    EXPECT_EQ(row.rec().INTNUMB, 999u);
    // Run to its end, the compile's rows replace them.
    EXPECT_EQ(batch::compileRows(ctx(), "Test", {1, 2}, build, {}), 20u);
    EXPECT_EQ(ctx().access<dict::WRKTAB02>()->recordCount(), 20);
}

}  // namespace
}  // namespace vlk::test
