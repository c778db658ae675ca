// The windows of one animal: an animal found by its identity over every
// flock, its sex as the breeding windows test it, the step to the animal
// before or after it in identity order (rams and, for the in-flock lists,
// animals gone skipped), and the guard of a new record.
#include "common/animal/animalframe.h"

#include <gtest/gtest.h>

#include "common/flockfixture.h"
#include "dictionary/generated/ADATA01A.h"

namespace vlk::test {
namespace {

using namespace vlk::common;

class AnimalFrameTest : public FlockTest {
protected:
    void SetUp() override
    {
        FlockTest::SetUp();
        addAnimal(1, "A-01", "001");
        addAnimal(2, "A-02", "002");
        addAnimal(3, "A-03", "001");
        addAnimal(4, "A-04", "003");
        addAnimal(5, "A-05", "004");
        addAnimal(6, "A-06", "001");
        // A second A-03 in another flock, and an animal that has died.
        addAnimal(7, "A-03X", "001");
        change(7, [](dict::ADAMD::Record& r) {
            r.HRDNUMB = 2;
            r.IDENNUMB = "A-03";
        });
        setStatus(6, "011");
    }
    void setStatus(std::uint32_t animal, const char* code)
    {
        const std::uint16_t number = codeNumber("CANC", code);
        change(animal, [&](dict::ADAMD::Record& r) { r.INHRDSTATUS = number; });
    }
    template <class F>
    void change(std::uint32_t animal, F f)
    {
        auto a = ctx().access<dict::ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = animal;
        ASSERT_EQ(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
        f(a.rec());
        ASSERT_EQ(a->update(), 0);
    }
};

TEST_F(AnimalFrameTest, AnIdentityFindsTheFirstOfItsAnimalsOverAllFlocks)
{
    const auto found = findAnimalByIdentity(ctx(), "a-03");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->number, 3u);
    EXPECT_EQ(found->flock, 1);
    EXPECT_FALSE(findAnimalByIdentity(ctx(), "A-99"));

    const auto record = readShownRecord(ctx(), 4);
    ASSERT_TRUE(record);
    // Only "001" counts as a ewe to be bred: a "003" animal does not.
    EXPECT_FALSE(shownAnimalOf(ctx(), *record, "BrwReproductionStats", 4).female);
    EXPECT_TRUE(shownAnimalOf(ctx(), *readShownRecord(ctx(), 1), "BrwReproductionStats", 4).female);
    EXPECT_FALSE(readShownRecord(ctx(), 0));
    EXPECT_FALSE(readShownRecord(ctx(), 99));
}

TEST_F(AnimalFrameTest, StepsSkipRamsAndWhileInFlockTheAnimalsGone)
{
    struct Case {
        const char* from;
        std::uint16_t flock;
        bool up;
        bool inFlock;
        std::uint32_t to;
    };
    const Case cases[] = {
        {"A-01", 1, false, false, 3},   // past the ram A-02
        {"A-03", 1, true, false, 1},
        {"A-03", 1, false, false, 7},   // the other flock's A-03 comes next
        {"A-03", 2, false, false, 4},
        {"A-04", 1, false, false, 6},   // past the wether A-05
        {"A-04", 1, false, true, 0},    // A-06 has died
        {"A-06", 1, false, false, 0},   // the end of the table
        {"A-01", 1, true, false, 0},
        {"A-01", 3, false, false, 0},   // not found in that flock
        {"", 1, false, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stepAnimal(ctx(), c.from, c.flock, c.up, c.inFlock), c.to)
            << c.from << " flock " << c.flock << (c.up ? " up" : " down") << (c.inFlock ? " in flock" : "");
}

TEST_F(AnimalFrameTest, OnlyAnimalsInTheFlockGetANewRecord)
{
    EXPECT_TRUE(inFlockForInsert(ctx(), 1, "BrwReproductionStats", 2));
    EXPECT_FALSE(inFlockForInsert(ctx(), 6, "BrwReproductionStats", 2));
    setStatus(1, "000");
    EXPECT_TRUE(inFlockForInsert(ctx(), 1, "BrwReproductionStats", 2));
    setStatus(1, "020");
    EXPECT_FALSE(inFlockForInsert(ctx(), 1, "BrwReproductionStats", 2));
}

}  // namespace
}  // namespace vlk::test
