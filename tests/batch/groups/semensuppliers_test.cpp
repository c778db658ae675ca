// The semen suppliers through the form kit's writes: a male sire with an
// availability, once per agent, and the average price only where both of
// its figures are there.
#include <gtest/gtest.h>

#include "batch/groups/semensuppliers.h"
#include "common/flockfixture.h"
#include "dictionary/generated/ADCSS02A.h"
#include "dictionary/generated/GUSER03A.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;
using namespace vlk::dict;

// Sets up one agent, one male and one female, so that a refusal in the tests can be put down to
// the sire or the availability given.
class SemenSuppliersTest : public FlockTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first; the lines after it already need the context and its
        // tables.
        FlockTest::SetUp();
        auto a = ctx().access<GUSER03A>();
        a.rec().AGTNUMB = 1;
        a.rec().SEMAGENT = "GENET";
        ASSERT_EQ(a->insert(), 0);
        addAnimal(10, "RAM10", "002");
        addAnimal(20, "EWE20", "001");
    }
    // The agent is fixed at 1, so adding the same sire twice repeats the agent and animal key.
    int add(std::uint32_t sire, std::uint16_t availability)
    {
        auto s = ctx().access<ADCSS02A>();
        s->clear();
        s.rec().AGTNUMB = 1;
        s.rec().ANIMNUMB = sire;
        s.rec().SEMAVAIL = availability;
        return insertRecord(ctx(), member_, WindowRights{nullptr, member_.rights});
    }
    FormMember member_ = semenSupplierMember();
};

TEST_F(SemenSuppliersTest, ARecordNeedsAMaleAndAnAvailabilityAndIsOncePerAgent)
{
    const std::uint16_t available = codeNumber("SEMC", "001");
    // A code that was not found would make every add below fail for want of an availability, so
    // the test stops here.
    ASSERT_NE(available, 0);
    // The availability is good, so only the animal's sex can refuse this one; the next add turns
    // that round, with a male and no availability.
    EXPECT_NE(add(20, available), 0);
    EXPECT_EQ(port_.lastMessage().text, "The Selected Animal is not a Male Animal");
    EXPECT_NE(add(10, 0), 0);
    // Neither refusal may leave a row behind.
    EXPECT_EQ(ctx().access<ADCSS02A>()->recordCount(), 0);

    EXPECT_EQ(add(10, available), 0);
    port_.clear();
    EXPECT_NE(add(10, available), 0);
    EXPECT_NE(port_.lastMessage().text.find("ADSSA:AgtAnimNumbK"), std::string::npos) << port_.lastMessage().text;
    EXPECT_EQ(ctx().access<ADCSS02A>()->recordCount(), 1);
}

TEST_F(SemenSuppliersTest, AvailabilityCodesAreLookedUpWithBlankAsNone)
{
    const auto none = semenAvailability(ctx(), "   ");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->code, "000");
    EXPECT_EQ(none->number, codeNumber("SEMC", "000"));
    const auto available = semenAvailability(ctx(), DefaultSemenAvailability);
    ASSERT_TRUE(available);
    EXPECT_EQ(available->number, codeNumber("SEMC", "001"));
    EXPECT_FALSE(semenAvailability(ctx(), "999"));
    // A short code is matched once its blank is dropped and zeros are put in front: " 1" becomes
    // "001".
    const auto typed = semenAvailability(ctx(), " 1");
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->code, "001");
}

TEST(AverageSemenPrice, IsTakenOnlyFromBothFiguresToTheNearerHundredth)
{
    const auto money = [](std::int64_t cents) { return Decimal::fromUnits(cents, 2); };
    const auto count = [](std::int64_t n) { return Decimal::fromUnits(n, 0); };
    // 10000 / 3 is 3333.33 and goes down to 3333; 20000 / 3 is 6666.67 and goes up to 6667, so
    // cutting off the fraction would fail the second case.
    EXPECT_EQ(averageSemenPrice(money(10000), count(3)), money(3333));
    EXPECT_EQ(averageSemenPrice(money(20000), count(3)), money(6667));
    // An amount of zero gives no average at all, not an average of 0.00.
    EXPECT_FALSE(averageSemenPrice(money(0), count(3)));
    EXPECT_FALSE(averageSemenPrice(money(10000), count(0)));   // no purchases: the average stands
}

}  // namespace
}  // namespace vlk::test
