// The weighing's two operators: OK refuses an identity shown that its lookup
// left unchosen, naming the entry, where the pick would hand back none.
#include <gtest/gtest.h>

#include "batch/growth/getflockoperators.h"

namespace vlk::batch {
namespace {

TEST(FlockOperatorsPick, AnIdentityLeftUnchosenIsRefused)
{
    const common::FlockOperator none{}, chosen{4, "JS", "J Smith"};
    struct Case {
        OperatorRole role;
        common::FlockOperator op;
        const char* shown;
        std::optional<std::string> expected;
    } cases[] = {
        {OperatorRole::Mass, none, "NOSUCH", "The value typed is not valid for: Mass Flock Operator Iden"},
        {OperatorRole::ConditionScore, none, "XX", "The value typed is not valid for: BCS Flock Operator Iden"},
        {OperatorRole::Mass, none, " ", std::nullopt},
        {OperatorRole::ConditionScore, chosen, "JS", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(unchosenOperatorRefusal(c.role, c.op, c.shown), c.expected) << c.shown;
}

}  // namespace
}  // namespace vlk::batch
