// The project plan template header (UpdProjectPlanTemplateHeader) without
// its window: what a new template starts with, the resting period that
// follows the plan type, and the template as a member of the form kit whose
// insert stores the header and its default over-all activities (23 without
// follow-up rams, 34 with them) in one write scope, so that a template is
// never left without its list.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/formmember.h"

namespace vlk::dict::GUPPP {
struct Record;
}

namespace vlk::plans {

inline constexpr std::string_view TemplateHeaderProcedure = "UpdProjectPlanTemplateHeader";

// One default over-all activity of a new template.
struct DefaultActivity {
    const char* number;   // two decimals
    const char* description;
    std::int16_t days;
    std::uint8_t type;
    const char* remark;
};

// The list a new template of follow-up option `followUpRams` is seeded with
// (1: without follow-up rams; any other value: with them).
std::span<const DefaultActivity> defaultActivities(std::uint8_t followUpRams);

// A new template: 9-month plan, without follow-up rams, 14 order days each
// and a resting period of 17 days.
void primeTemplateHeader(dict::GUPPP::Record& header);

// The resting period of plan type 1 to 5 (2, 17, 47, 78, 108); 0 for another.
std::uint16_t restingPeriod(std::uint8_t planType);
// Choosing a plan type on the form sets both order days to 14 and the
// resting period by the type.
void acceptPlanType(dict::GUPPP::Record& header);

// The header's member: numbered highest + 1 inside the inserting scope, its
// insert seeding the default activities in the same scope (a failed add
// ends the procedure, everything rolled back); its delete is the template
// delete (templatedelete.h).
FormMember templateHeaderMember();

// Writes the default activities of `header` (its number and follow-up
// option) through ZGUSER21B, inside the caller's write scope.
void seedDefaultActivities(DataContext& ctx, const dict::GUPPP::Record& header);

}  // namespace vlk::plans
