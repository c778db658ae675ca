#include "common/selection/growthoperators.h"

#include <gtest/gtest.h>

#include "common/errorhandler.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "common/flockfixture.h"

namespace vlk::common {
namespace {

using namespace vlk::dict;

class GrowthOperatorsTest : public test::FlockTest {
protected:
    // An operator holding the responsibilities with these RSPC codes.
    void addOperator(std::uint16_t number, const char* identity, std::initializer_list<const char*> codes)
    {
        auto op = ctx().access<GUSER06A>();
        op->clear();
        op.rec().HOPRNUMB = number;
        op.rec().HOPRIDEN = identity;
        op.rec().HOPRNAME = "Operator";
        ASSERT_EQ(op->insert(), 0);
        for (const char* code : codes) {
            auto r = ctx().access<GUSER06B>();
            r->clear();
            r.rec().HOPRNUMB = number;
            r.rec().RESPCODE = responsibility(code);
            ASSERT_EQ(r->insert(), 0);
        }
    }
    // The RSPC code's number, added when the seed lacks it.
    std::uint16_t responsibility(const char* code)
    {
        auto c = ctx().access<GDATA02A>();
        c->clear();
        c.rec().CATEGORY = "RSPC";
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = code;
        if (c->fetch(GDSCDA::CATEGORYBREEDSYSCODEK) != 0) {
            c.rec().SCNUMBER = static_cast<std::uint16_t>(60000 + std::stoi(code));
            EXPECT_EQ(c->insert(), 0);
        }
        return c.rec().SCNUMBER;
    }
};

TEST_F(GrowthOperatorsTest, ResponsibilityDecidesWhoMayTakeEachMeasurement)
{
    for (const char* code : {"012", "013", "014"}) responsibility(code);
    addOperator(5, "WEIGHER", {"012"});
    addOperator(6, "ALLROUND", {"012", "013", "014"});
    EXPECT_TRUE(hasGrowthResponsibility(ctx(), 5, GrowthCategory::Mass));
    EXPECT_FALSE(hasGrowthResponsibility(ctx(), 5, GrowthCategory::Height));
    EXPECT_FALSE(hasGrowthResponsibility(ctx(), 5, GrowthCategory::Bcs));
    for (GrowthCategory c : kGrowthCategories) EXPECT_TRUE(hasGrowthResponsibility(ctx(), 6, c));
    EXPECT_FALSE(hasGrowthResponsibility(ctx(), 7, GrowthCategory::Mass));   // not on file

    ASSERT_TRUE(flockOperatorByIdentity(ctx(), "weigher"));   // identities without regard to case
    EXPECT_EQ(flockOperatorByIdentity(ctx(), "weigher")->number, 5);
    EXPECT_FALSE(flockOperatorByNumber(ctx(), 0));
    EXPECT_FALSE(flockOperatorByIdentity(ctx(), "  "));
}

TEST(GrowthOperators, OnlyTickedCategoriesWithAnOperatorCount)
{
    EXPECT_EQ(countGrowthOperators({true, true, true}, {5, 0, 6}), 2);
    EXPECT_EQ(countGrowthOperators({false, true, false}, {5, 6, 7}), 1);
    EXPECT_EQ(countGrowthOperators({false, false, false}, {5, 6, 7}), 0);
}

}  // namespace
}  // namespace vlk::common
