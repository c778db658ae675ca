// The windows of one animal: the sex the breeding windows take, and the
// guard of a new record.
#include "common/animal/animalframe.h"

#include "common/animal/animalstepping.h"

#include <gtest/gtest.h>

#include "common/flockfixture.h"
#include "dictionary/generated/ADATA01A.h"

namespace vlk::test {
namespace {

using namespace vlk::common;

// Number 6 is out of the flock from the start; the other animals keep the status addAnimal gives
// them until a test changes it.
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
        // An animal that has died.
        setStatus(6, "011");
    }
    void setStatus(std::uint32_t animal, const char* code)
    {
        const std::uint16_t number = codeNumber("CANC", code);
        change(animal, [&](dict::ADAMD::Record& r) { r.INHRDSTATUS = number; });
    }
    // Fetches before applying f, so f works on the stored record and the fields it leaves alone
    // are written back unchanged. A failed ASSERT leaves this helper without updating, but the
    // test itself runs on.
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

TEST_F(AnimalFrameTest, OnlyAEweIsBred)
{
    const auto ewe = readShownAnimal(ctx(), 1, port_);
    const auto spayed = readShownAnimal(ctx(), 4, port_);
    // Both reads must succeed before the results are dereferenced below.
    ASSERT_TRUE(ewe && spayed);
    EXPECT_TRUE(bredFemale(ctx(), *ewe, "BrwReproductionStats", 4));
    EXPECT_FALSE(bredFemale(ctx(), *spayed, "BrwReproductionStats", 4));
}

// Status 000 counts as in the flock, like the one addAnimal leaves, while 011 and 020 do not.
// Animal 1 changes status twice, so each result belongs to the setStatus just before it.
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
