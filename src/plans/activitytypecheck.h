// The activity-type check of templates and plans: a cycle without follow-up
// rams holds one Mating, PD Examination, Lambing and Weaning activity, one
// with them two of each but one PD Examination. The check only warns; the
// activities stay as they are.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vlk {
class DataContext;
}

namespace vlk::plans {

// Mating, PD Examination, Lambing and Weaning, in that order.
using ActivityTypeCounts = std::array<unsigned, 4>;

// What a follow-up option expects: 1 one of each; any other value 2, 1, 2, 2.
ActivityTypeCounts expectedActivityTypes(std::uint8_t followUpRams);

// The warning's text for counts that differ from the option's.
std::string activityTypeWarningText(std::uint8_t followUpRams, const ActivityTypeCounts& counts);

struct ActivityTypeWarning {
    std::string caption;
    std::string text;
};

// The warning for a template (its activities in GUSER21B), nullopt when its
// counts agree; a header that cannot be read ends the procedure.
std::optional<ActivityTypeWarning> templateActivityTypeWarning(DataContext& ctx, std::uint32_t templateNumber);
// The same for a plan (GUSER20B).
std::optional<ActivityTypeWarning> planActivityTypeWarning(DataContext& ctx, std::uint32_t plan);

// Runs the check and shows its warning, if any (exclamation, OK). Template
// number 0 (an empty list) checks nothing.
void checkTemplateActivityTypes(DataContext& ctx, std::uint32_t templateNumber);
void checkPlanActivityTypes(DataContext& ctx, std::uint32_t plan);

}  // namespace vlk::plans
