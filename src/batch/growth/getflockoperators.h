// The pick of the two flock operators of a weighing without its window: the
// one who measures mass and the one who scores body condition, each held to
// his responsibility, and what the pick hands back to its caller.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/selection/growthoperators.h"

namespace vlk {
class DataContext;
}

namespace vlk::batch {

inline constexpr std::string_view FlockOperatorsProcedure = "GetFlockOperators";

enum class OperatorRole : std::uint8_t { Mass = 0, ConditionScore = 1 };

// The warning refusing an operator for the role, nullopt when he holds its
// responsibility ("012" mass, "014" condition score). A missing system code
// ends the procedure at `step`.
std::optional<std::string> roleRefusal(DataContext& ctx, OperatorRole role, std::uint16_t flockOperator,
                                       std::uint16_t step);

// The condition-score operator an empty entry takes over from the mass
// operator as the focus comes to it: nullopt, silently, when there is none
// or he lacks the condition-score responsibility.
std::optional<common::FlockOperator> conditionScoreFromMass(DataContext& ctx, const common::FlockOperator& mass);

// What the pick hands back: 1 and both operators when both were chosen,
// else 0 with every output 0 and blank.
struct FlockOperatorsPick {
    std::uint8_t result = 0;
    std::uint16_t mass = 0;
    std::uint16_t conditionScore = 0;
    std::string massIdentity;
    std::string conditionScoreIdentity;
};
FlockOperatorsPick pickOf(const common::FlockOperator& mass, const common::FlockOperator& conditionScore);

// The entries' prompts, and what OK refuses of an entry whose identity was
// typed and left unchosen in its lookup (the entry shows it, the pick would
// hand back no operator): nullopt for one chosen or left blank.
inline constexpr std::array<std::string_view, 2> OperatorPrompts = {"Mass Flock Operator Iden .:",
                                                                    "BCS Flock Operator Iden .:"};
std::optional<std::string> unchosenOperatorRefusal(OperatorRole role, const common::FlockOperator& chosen,
                                                   std::string_view shown);

}  // namespace vlk::batch
