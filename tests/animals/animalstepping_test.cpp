// Finding and stepping through the animals of the one-animal windows: the
// first of an identity, the step from the shown animal's own record among
// animals of one identity, and the animals each window passes over.
#include <gtest/gtest.h>

#include <optional>

#include "animals/animalfixture.h"
#include "common/animal/animalstepping.h"
#include "animals/breedingvalues.h"

namespace vlk::test {
namespace {

using common::StepDirection;

class SteppingTest : public AnimalTest {
protected:
    void SetUp() override
    {
        AnimalTest::SetUp();
        addStored(1, "E-1", "001");
        addStored(2, "E-2", "002");
        addStored(3, "E-2 of flock 2", "001");
        updateStored(3, [](dict::ADAMD::Record& r) {
            r.HRDNUMB = 2;
            r.IDENNUMB = "E-2";
        });
        addStored(4, "E-3", "001");
        updateStored(4, [&](dict::ADAMD::Record& r) { r.INHRDSTATUS = codeNumber("CANC", "013"); });
    }
    std::uint32_t step(std::string_view identity, std::uint16_t flock, StepDirection direction,
                       const common::StepSkip& skip)
    {
        const auto found = common::stepAnimal(ctx(), identity, flock, direction, skip);
        return found ? found->ANIMNUMB : 0;
    }
};

TEST_F(SteppingTest, TheFirstOfAnIdentity)
{
    EXPECT_EQ(common::animalByIdentity(ctx(), "e-2")->ANIMNUMB, 2u);
    EXPECT_FALSE(common::animalByIdentity(ctx(), "E-9"));
    EXPECT_FALSE(common::animalByIdentity(ctx(), ""));
    EXPECT_TRUE(common::femaleAnimal(ctx(), stored(3)));
    EXPECT_FALSE(common::femaleAnimal(ctx(), stored(2)));
}

TEST_F(SteppingTest, EachWindowPassesOverItsOwnAnimals)
{
    const auto females = common::femaleStepping(ctx(), false);
    EXPECT_EQ(step("E-1", 1, StepDirection::Down, females), 3u);   // past the ram
    EXPECT_EQ(step("E-2", 2, StepDirection::Down, females), 4u);
    EXPECT_EQ(step("E-2", 1, StepDirection::Up, females), 1u);      // from the ram's own record
    EXPECT_EQ(step("E-3", 1, StepDirection::Down, females), 0u);    // the last
    EXPECT_EQ(step("E-1", 1, StepDirection::Up, females), 0u);
    EXPECT_EQ(step("E-2", 9, StepDirection::Down, females), 0u);    // not found in that flock
    EXPECT_EQ(step("", 1, StepDirection::Down, females), 0u);
    EXPECT_EQ(step("E-2", 2, StepDirection::Down, common::femaleStepping(ctx(), true)), 0u);

    EXPECT_EQ(step("E-1", 1, StepDirection::Down, common::everyAnimalStepping(ctx(), false, false)), 2u);
    EXPECT_EQ(step("E-1", 1, StepDirection::Down, common::everyAnimalStepping(ctx(), true, false)), 3u);
    EXPECT_EQ(step("E-1", 1, StepDirection::Down, common::everyAnimalStepping(ctx(), false, true)), 2u);
    EXPECT_EQ(step("E-2", 1, StepDirection::Down, common::everyAnimalStepping(ctx(), false, true)), 0u);
    EXPECT_EQ(step("E-1", 1, StepDirection::Down, common::everyAnimalStepping(ctx(), true, true)), 0u);
    EXPECT_EQ(animals::breedingValuesRights().window, "BrwBreedingValues");
}

}  // namespace
}  // namespace vlk::test
