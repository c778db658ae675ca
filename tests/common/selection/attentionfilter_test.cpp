#include "common/selection/attentionfilter.h"

#include "common/selection/selectionfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::common;

class AttentionFilterTest : public SelectionTest {};

TEST_F(AttentionFilterTest, TheFirstTickedOptionLocksTheOthers)
{
    std::array<std::uint8_t, 31> none{};
    AttentionFilterEditor open(ctx(), none, 0);
    EXPECT_FALSE(open.locked(1));
    EXPECT_FALSE(open.locked(31));
    EXPECT_TRUE(open.identityLocked());

    std::array<std::uint8_t, 31> options{};
    options[2] = 1;
    options[6] = 1;
    AttentionFilterEditor e(ctx(), options, 0);
    EXPECT_FALSE(e.locked(3));
    EXPECT_TRUE(e.locked(7));
    EXPECT_TRUE(e.ticked(7));
    std::array<std::uint8_t, 31> back{};
    std::uint32_t animal = 77;
    EXPECT_TRUE(e.accept(back, animal));
    EXPECT_EQ(back, options);
    EXPECT_EQ(animal, 77u);   // without option 31 the caller's animal stays

    e.untick(3);
    EXPECT_FALSE(e.locked(7));
    e.erase();
    EXPECT_FALSE(e.ticked(7));
}

TEST_F(AttentionFilterTest, OptionThirtyOneNeedsAnAnimal)
{
    addAnimal(5, "ZA005");
    changeAnimal(5, [](auto& a) { a.NAME = "Bella"; });
    std::array<std::uint8_t, 31> options{};
    AttentionFilterEditor e(ctx(), options, 0);
    e.tick(31);
    EXPECT_FALSE(e.identityLocked());
    EXPECT_TRUE(e.locked(1));

    EXPECT_FALSE(e.acceptIdentity("NOSUCH"));   // SelAnimals opens
    EXPECT_EQ(dict::GBL.FILTYPE, "G");
    e.lookupCancelled();
    std::uint32_t animal = 9;
    EXPECT_FALSE(e.accept(options, animal));
    EXPECT_EQ(animal, 9u);

    EXPECT_TRUE(e.acceptIdentity("ZA005"));
    EXPECT_EQ(e.name(), "Bella");
    ASSERT_TRUE(e.accept(options, animal));
    EXPECT_EQ(animal, 5u);
    EXPECT_EQ(options[30], 1);

    // Opened again with that choice, the animal is shown.
    AttentionFilterEditor again(ctx(), options, 5);
    EXPECT_EQ(again.identity(), "ZA005");
    EXPECT_FALSE(again.identityLocked());
    again.untick(31);
    EXPECT_EQ(again.animal(), 0u);
    EXPECT_TRUE(again.identityLocked());
}

}  // namespace
}  // namespace vlk::test
