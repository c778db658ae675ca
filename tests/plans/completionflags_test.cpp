// The completion flags at their three levels, as a table of an activity's
// elements before, the marking, and the activity's flags after.
#include <gtest/gtest.h>

#include <array>

#include "plans/completionflags.h"
#include "planfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::plans;
using namespace vlk::dict;

// Marks an activity whole, by kind or one element at a time, and checks how the marking reaches
// the element rows, the flag of each kind and the activity's own flag. In these flags 1 is
// performed, 2 is not done, and 0 stands for a kind with no elements or not marked yet. The tests
// share activity 1.00 of plan 1 from SetUp, add elements to it, mark, and reread the store. Adding
// an element does not touch the activity's flags; marking does.
const Date kDay = Date::fromYmd(2024, 3, 15);

// ACTCOMP, then the nutrition, health, general, feed stock and dispensary stock flags.
using Flags = std::array<int, 6>;

class CompletionFlagsTest : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        material(1, "LUC", "Lucerne");
        material(2, "HAY", "Hay");
        item(1, "DRN", "Drench");
        group(1, "BG01", 10, 1);
        plan(1, "P1", 1);
        activity(1, "1.00", kDay);
    }
    // Returns the row id, which markElement needs to find the one element.
    std::int64_t nutrition(std::uint32_t mat, std::uint8_t done = 2)
    {
        return add<GUSER20C>([&](auto& r) {
            r.PROJNUMB = 1;
            r.ACTNUMB = dec("1.00");
            r.MATNUMB = mat;
            r.GENDER = "1";
            r.ACTCOMP = done;
        });
    }
    std::int64_t health(std::uint8_t done = 2)
    {
        return add<GUSER20D>([&](auto& r) {
            r.PROJNUMB = 1;
            r.ACTNUMB = dec("1.00");
            r.DPENNUMB = 1;
            r.GENDER = "1";
            r.ACTCOMP = done;
        });
    }
    std::int64_t feedStock()
    {
        return add<GUSER20F>([&](auto& r) {
            r.PROJNUMB = 1;
            r.ACTNUMB = dec("1.00");
            r.MATNUMB = 1;
            r.ACTCOMP = 2;
        });
    }
    // Fetches the stored row afresh, so a change left in a buffer but never written would fail the
    // checks.
    Flags flags()
    {
        const GUPPD::Record a = storedActivity(1, "1.00");
        return {a.ACTCOMP, a.NUTACTCOMP, a.HTHACTCOMP, a.GENACTCOMP, a.MATORDCOMP, a.DISORDCOMP};
    }
    // In material order, so position 0 is material 1 whichever element was marked first.
    std::vector<int> nutritionFlags()
    {
        std::vector<int> out;
        for (const auto& e : rows<GUSER20C>(GUPPN::PROJACTMATNUMBK)) out.push_back(e.ACTCOMP);
        return out;
    }
};

TEST_F(CompletionFlagsTest, TheWholeActivitySetsEveryElementAndOnlyTheKindsItHas)
{
    nutrition(1);
    // One element starts as performed, to show that marking leaves it so and that reopening the
    // activity resets it too.
    nutrition(2, 1);
    feedStock();
    markActivity(ctx(), 1, dec("1.00"), Performed);
    EXPECT_EQ(flags(), (Flags{1, 1, 0, 0, 1, 0}));
    EXPECT_EQ(nutritionFlags(), (std::vector<int>{1, 1}));
    markActivity(ctx(), 1, dec("1.00"), NotDone);
    EXPECT_EQ(flags(), (Flags{2, 2, 0, 0, 2, 0}));
    EXPECT_EQ(nutritionFlags(), (std::vector<int>{2, 2}));
    for (const auto& r : rows<GUSER20F>(GUNSC::PROJACTNUMBK)) EXPECT_EQ(r.ACTCOMP, 2);
}

TEST_F(CompletionFlagsTest, AKindIsCompleteOnlyWhenEveryKindWithElementsIs)
{
    nutrition(1);
    health();
    markKindPerformed(ctx(), 1, dec("1.00"), ElementKind::Nutrition);
    EXPECT_EQ(flags(), (Flags{2, 1, 0, 0, 0, 0}));   // the health element is still not done
    markKindPerformed(ctx(), 1, dec("1.00"), ElementKind::Health);
    EXPECT_EQ(flags(), (Flags{1, 1, 1, 0, 0, 0}));
    // Reopening one kind reopens the activity, while nutrition keeps its 1.
    markKindNotDone(ctx(), 1, dec("1.00"), ElementKind::Health);
    EXPECT_EQ(flags(), (Flags{2, 1, 2, 0, 0, 0}));
}

TEST_F(CompletionFlagsTest, AKindWithoutElementsKeepsOrClearsItsFlagAndLeavesTheActivity)
{
    health();
    // With no nutrition rows there is nothing to perform: the flag stays 0 instead of becoming 1.
    markKindPerformed(ctx(), 1, dec("1.00"), ElementKind::Nutrition);
    EXPECT_EQ(flags(), (Flags{2, 0, 0, 0, 0, 0}));
    auto a = ctx().access<GUSER20B>();
    a.rec().PROJNUMB = 1;
    a.rec().ACTNUMB = dec("1.00");
    ASSERT_EQ(a->fetch(GUPPD::PROJACTNUMBK), 0);
    // Plants a not-done flag with no element behind it; the marking below must clear it to 0.
    a.rec().NUTACTCOMP = 2;
    ASSERT_EQ(a->update(), 0);
    markKindNotDone(ctx(), 1, dec("1.00"), ElementKind::Nutrition);
    EXPECT_EQ(flags(), (Flags{2, 0, 0, 0, 0, 0}));
}

TEST_F(CompletionFlagsTest, OneElementAtATime)
{
    const std::int64_t first = nutrition(1);
    const std::int64_t second = nutrition(2);
    // The second element is still open, so the kind goes from 0 to 2, not to 1.
    markElement(ctx(), ElementKind::Nutrition, first, Performed);
    EXPECT_EQ(flags(), (Flags{2, 2, 0, 0, 0, 0}));
    markElement(ctx(), ElementKind::Nutrition, second, Performed);   // the last one completes the activity
    EXPECT_EQ(flags(), (Flags{1, 1, 0, 0, 0, 0}));
    markElement(ctx(), ElementKind::Nutrition, first, NotDone);
    EXPECT_EQ(flags(), (Flags{2, 2, 0, 0, 0, 0}));
    EXPECT_EQ(nutritionFlags(), (std::vector<int>{2, 1}));
}

TEST_F(CompletionFlagsTest, NothingSelectedOrGoneWritesNothing)
{
    const std::int64_t element = nutrition(1);
    markActivity(ctx(), 0, dec("1.00"), Performed);
    markKindPerformed(ctx(), 1, dec("9.00"), ElementKind::Nutrition);
    markElement(ctx(), ElementKind::Nutrition, 0, Performed);
    // The health table is empty here, so no row has this id.
    markElement(ctx(), ElementKind::Health, element + 100, Performed);
    // A nutrition flag of 2 here would mean that one of the calls had recounted the activity.
    EXPECT_EQ(flags(), (Flags{2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(nutritionFlags(), (std::vector<int>{2}));
}

}  // namespace
}  // namespace vlk::test
