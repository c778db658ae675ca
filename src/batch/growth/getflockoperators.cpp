/*
 * Vets and packages the choice of the two operators of a weighing. roleRefusal tests an operator
 * against a role, and conditionScoreFromMass uses it to let an empty condition-score entry borrow
 * the mass operator. unchosenOperatorRefusal stops typed text that has no operator behind it, and
 * pickOf builds the result. No state is kept between calls.
 */
#include "batch/growth/getflockoperators.h"

#include "common/operatorresponsibilities.h"
#include "runtime/formmember.h"

namespace vlk::batch {

std::optional<std::string> roleRefusal(DataContext& ctx, OperatorRole role, std::uint16_t flockOperator,
                                       std::uint16_t step)
{
    const bool mass = role == OperatorRole::Mass;
    // Step 3 is the takeover in conditionScoreFromMass. It has a text of its own whatever the
    // role, so it is tested first.
    const std::string_view missing = step == 3 ? "Unable the read BCS Measurement System Code record"
                                     : mass    ? "Unable the read Mass Measurement System Code record"
                                               : "Unable the read Condition Score System Code record";
    if (common::holdsResponsibility(ctx, flockOperator, mass ? "012" : "014", FlockOperatorsProcedure, step, missing))
        return std::nullopt;
    return std::string(mass ? "This Operator does not have the Mass Measurement Responsibility"
                            : "This Operator does not have the Condition Score Responsibility");
}

std::optional<common::FlockOperator> conditionScoreFromMass(DataContext& ctx, const common::FlockOperator& mass)
{
    if (mass.number == 0 || mass.identity.empty()) return std::nullopt;
    if (roleRefusal(ctx, OperatorRole::ConditionScore, mass.number, 3)) return std::nullopt;
    return mass;
}

FlockOperatorsPick pickOf(const common::FlockOperator& mass, const common::FlockOperator& conditionScore)
{
    // One missing operator voids both: mass 12 with condition score 0 gives result 0 and mass 0.
    if (mass.number == 0 || conditionScore.number == 0) return {};
    return {1, mass.number, conditionScore.number, mass.identity, conditionScore.identity};
}

std::optional<std::string> unchosenOperatorRefusal(OperatorRole role, const common::FlockOperator& chosen,
                                                   std::string_view shown)
{
    return unchosenEntryRefusal(true, chosen.number != 0, fieldName(OperatorPrompts[static_cast<std::size_t>(role)]),
                                shown, true);
}

}  // namespace vlk::batch
