// The production groups without their windows: the member of the form kit
// for HDATA06A (numbered inside the inserting write, its limits checked at
// OK, its age unit settled), the delete guard ChkProdGroupRefInt with its
// searches in their order, and what the form shows beside the record (the
// project plan's name, the where-is-animal code and its description).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/formmember.h"

namespace vlk::dict::HDPGT {
struct Record;
}

namespace vlk::settings {

inline constexpr std::string_view ProductionGroupsProcedure = "BrwProductionGroups";
inline constexpr std::string_view ProductionGroupProcedure = "UpdProductionGroups";
inline constexpr std::string_view WhereIsCategory = "WIA";

// The guard's searches run before "Confirm Delete"; the check at OK refuses
// the first limit out of order and stores the unit as the limits want it.
FormMember productionGroupMember();

// 0 when nothing refers to the group; 3 after the warning naming the first
// table that does (animals, their history, lambings, heats and matings, the
// flock/breed defaults, in that order).
ReferenceResult ChkProdGroupRefInt(DataContext& ctx, std::uint32_t group);

// A new group of an insert series: empty, its unit "N" (locked).
void primeProductionGroup(dict::HDPGT::Record& group);

// What the form shows beside a stored group: blank for none, or for a plan or
// code no longer on file.
struct ProductionGroupShown {
    std::string projectName;
    std::string whereIsCode;
    std::string whereIsDescription;
};
ProductionGroupShown productionGroupShown(DataContext& ctx, const dict::HDPGT::Record& group);

// Leaving the project plan's name: blank clears the plan and its start date
// (true); otherwise the first plan of that name is taken (true) or, when
// there is none, false: the window opens the plan selection, and a plan it
// chose is taken with takeProjectPlan, a cancelled one clears the plan.
bool acceptProjectPlanName(DataContext& ctx, dict::HDPGT::Record& group, std::string_view name);
void takeProjectPlan(dict::HDPGT::Record& group, std::uint32_t plan);

}  // namespace vlk::settings
