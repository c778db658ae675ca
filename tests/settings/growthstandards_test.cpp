// The growth standards of a flock/breed on a real data set: the age a new row
// is proposed, up to the last age a row can have, and the mass and height
// bands a row is refused for.
#include "settings/growthstandards.h"

#include "dictionary/generated/HDATA01F.h"
#include "settingsfixture.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kHeightBandText = "The Minimum Height should be smaller than the Maximum Height";
const std::string kMassBandText = "The Minimum Mass should be smaller than the Maximum Mass";
const std::string kNoAgeLeftText = "The Age cannot be more than 255 Weeks";

using namespace vlk::dict;
using namespace vlk::settings;

class GrowthStandards : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        addFlock(1, "Karoo Flock");
        addFlockBreed(11, 1, "MER");
        addFlockBreed(12, 1, "DOP");
        female_ = codeNumber("GENC", "001");
        male_ = codeNumber("GENC", "002");
    }
    int add(std::uint32_t flockBreed, std::uint16_t gender, std::uint8_t age, const char* minMass = "0",
            const char* maxMass = "0", std::uint16_t minHeight = 0, std::uint16_t maxHeight = 0)
    {
        auto g = ctx().access<HDATA01F>();
        g->clear();
        primeGrowthStandard(g.rec(), flockBreed, gender);
        g.rec().AGE = age;
        g.rec().MINMASS = *Decimal::parse(minMass);
        g.rec().MAXMASS = *Decimal::parse(maxMass);
        g.rec().MINHEIGHT = minHeight;
        g.rec().MAXHEIGHT = maxHeight;
        const FormMember member = growthStandardMember();
        return insertRecord(ctx(), member, allowed(member));
    }
    std::uint16_t female_ = 0, male_ = 0;
};

TEST_F(GrowthStandards, ANewRowIsProposedTheWeekAfterTheOldestOfItsGender)
{
    EXPECT_EQ(proposeGrowthAge(ctx(), 11, female_), 1);
    for (std::uint8_t age : {1, 2, 3, 15, 19, 27, 35, 39}) ASSERT_EQ(add(11, female_, age), 0);
    EXPECT_EQ(proposeGrowthAge(ctx(), 11, female_), 40);
    // Other genders and flock/breed rows count for themselves.
    EXPECT_EQ(proposeGrowthAge(ctx(), 11, male_), 1);
    ASSERT_EQ(add(12, female_, 60), 0);
    EXPECT_EQ(proposeGrowthAge(ctx(), 12, female_), 61);
    EXPECT_EQ(proposeGrowthAge(ctx(), 11, female_), 40);
    // No gender yet: none, without a word (the form goes back to the gender).
    EXPECT_EQ(proposeGrowthAge(ctx(), 11, 0), 0);
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(GrowthStandards, ThereIsNoAgeAfterTwoHundredAndFiftyFiveWeeks)
{
    ASSERT_EQ(add(11, male_, 254), 0);
    EXPECT_EQ(proposeGrowthAge(ctx(), 11, male_), 255);
    ASSERT_EQ(add(11, male_, 255), 0);
    EXPECT_EQ(proposeGrowthAge(ctx(), 11, male_), 0);
    EXPECT_EQ(port_.lastMessage().text, kNoAgeLeftText);
    EXPECT_EQ(port_.lastMessage().caption, "Warning");
}

TEST_F(GrowthStandards, ABandWhoseMaximumIsBelowItsMinimumIsRefused)
{
    EXPECT_EQ(add(11, female_, 1, "12.5", "12.5", 30, 30), 0);
    EXPECT_NE(add(11, female_, 2, "13.0", "12.5", 30, 40), 0);
    EXPECT_EQ(port_.lastMessage().text, kMassBandText);
    EXPECT_NE(add(11, female_, 2, "12.0", "12.5", 41, 40), 0);
    EXPECT_EQ(port_.lastMessage().text, kHeightBandText);
    EXPECT_EQ(rowsOf<HDATA01F>(), 1);
    // The same flock/breed, gender and age again is the key's to refuse.
    EXPECT_NE(add(11, female_, 1, "1.0", "2.0"), 0);
    EXPECT_EQ(rowsOf<HDATA01F>(), 1);
}

}  // namespace
}  // namespace vlk::test
