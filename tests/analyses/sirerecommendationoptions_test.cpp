// The sire recommendation list: the ewes whose latest recommendation of the
// chosen type names a first choice, their four sires, and the sort keys of
// the ewe, a choice of sire and the HPR ranking.
#include "analyses/sirerecommendationoptions.h"

#include "analyses/breedingfixture.h"
#include "dictionary/generated/ADREP03A.h"
#include "runtime/fixedstring.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;
using namespace vlk::dict;

class SireRecommendationTest : public BreedingTest {
protected:
    void SetUp() override
    {
        BreedingTest::SetUp();
        addFlock(1, "Seven Hills");
        addAnimal(91, "RAM-A", "002");
        addAnimal(92, "RAM-B", "002");
    }
    void recommend(std::uint32_t ewe, Date on, const char* type, std::uint32_t first, std::uint32_t second = 0,
                   std::uint8_t ranking = 0)
    {
        auto r = ctx().access<ADREP03A>();
        r->clear();
        r.rec().ANIMNUMB = ewe;
        r.rec().SIRENUMB1 = first;
        r.rec().SIRENUMB2 = second;
        r.rec().RECODATE = on;
        r.rec().RECOTYPE = type;
        r.rec().HPRRANKING = ranking;
        ASSERT_EQ(r->insert(), 0);
    }
    std::vector<std::string> keys()
    {
        std::vector<std::string> v;
        for (const WRK1::Record& r : work1()) v.emplace_back(r.STRSORT);
        return v;
    }
    SireRecommendationOptions o;
};

// Only the latest recommendation of the type counts, and only with a first
// choice; a ram is never listed; ranking 12 keys "987 - " before ranking 5.
TEST_F(SireRecommendationTest, TheLatestRecommendationOfTheTypeWithAFirstChoice)
{
    addAnimal(1, "EWE-1", "001");
    recommend(1, Date::fromYmd(2024, 1, 1), "N", 91, 92, 12);
    recommend(1, Date::fromYmd(2024, 2, 1), "F", 92);
    addAnimal(2, "EWE-2", "001");
    recommend(2, Date::fromYmd(2024, 1, 1), "N", 92, 0, 5);
    addAnimal(3, "EWE-3", "001");
    recommend(3, Date::fromYmd(2024, 1, 1), "N", 91);
    recommend(3, Date::fromYmd(2024, 3, 1), "N", 0, 92);   // the latest has no first choice
    recommend(91, Date::fromYmd(2024, 1, 1), "N", 92);     // a ram

    EXPECT_EQ(compileSireRecommendations(ctx(), o, progress).rows, 2u);
    const auto rows = work1();
    EXPECT_EQ(rows[0].SIREIDEN1, "RAM-A");
    EXPECT_EQ(rows[0].SIREIDEN2, "RAM-B");
    EXPECT_EQ(rows[0].SIREIDEN3, "");
    EXPECT_EQ(rows[0].STRDATE, Date::fromYmd(2024, 1, 1));
    EXPECT_EQ(rows[0].GRPBREAK, "EWE-1");

    o.sort = 'R';
    compileSireRecommendations(ctx(), o, progress);
    EXPECT_EQ(keys(), (std::vector<std::string>{"987 - EWE-1", "994 - EWE-2"}));
    o.sort = '2';
    compileSireRecommendations(ctx(), o, progress);
    EXPECT_EQ(keys(), (std::vector<std::string>{" - EWE-2", "RAM-B - EWE-1"}));
    o.type = 'F';
    o.sort = 'I';
    compileSireRecommendations(ctx(), o, progress);
    EXPECT_EQ(keys(), (std::vector<std::string>{"EWE-1"}));
    EXPECT_EQ(work1()[0].SIREIDEN1, "RAM-B");
}

// A recommended sire no longer on file leaves his place blank and is told.
TEST_F(SireRecommendationTest, ASireNotOnFileIsLeftBlank)
{
    addAnimal(1, "EWE-1", "001");
    recommend(1, Date::fromYmd(2024, 1, 1), "N", 91, 77);
    const CompileOutcome done = compileSireRecommendations(ctx(), o, progress);
    EXPECT_EQ(done.rows, 1u);
    EXPECT_EQ(work1()[0].SIREIDEN2, "");
    EXPECT_FALSE(done.misses.empty());
}

}  // namespace
}  // namespace vlk::test
