// The feeding groups without their windows: the member of the form kit for
// HDATA07A and its delete guard ChkFeedGroupRefInt. As the production groups,
// less the lactation-number range, the project plan and the where-is-animal
// group; the guard searches a lambing's dam's group before the lamb's.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/formmember.h"

namespace vlk::dict::HDFGT {
struct Record;
}

namespace vlk::settings {

inline constexpr std::string_view FeedingGroupsProcedure = "BrwFeedingGroups";
inline constexpr std::string_view FeedingGroupProcedure = "UpdFeedingGroups";

FormMember feedingGroupMember();

ReferenceResult ChkFeedGroupRefInt(DataContext& ctx, std::uint32_t group);

void primeFeedingGroup(dict::HDFGT::Record& group);

}  // namespace vlk::settings
