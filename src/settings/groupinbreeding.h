// The inbreeding check of a breeding group's nominated animals: every sire of
// a sub-group against every ewe of it, each related pair marking both with a
// warning line; the group's and sub-groups' sire counts set from their rows
// on the way, all in one write scope. The warning resets run alone too, when
// a sub-group's nominations change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/datacontext.h"

namespace vlk {
class AccessControl;
}

namespace vlk::settings {

inline constexpr std::size_t SireMessageSize = 1000;

struct InbreedingCount {
    std::uint16_t sires = 0;
    std::uint16_t ewes = 0;
};
InbreedingCount UpdateGroupInbreeding(DataContext& ctx, std::uint32_t group);

// Inside the caller's write scope: true when a ewe of the sub-group is a
// close relative of the sire; each such ewe is marked, `ewesFlagged` counting
// her once, and her line is added to `sireMessage` (cut at 1000 characters).
bool CheckSireInbreeding(DataContext& ctx, std::uint32_t subGroup, std::uint32_t sire, std::uint16_t& ewesFlagged,
                         std::string& sireMessage, std::string_view sireIdentity);

// The warning flags and messages of a sub-group's sires (ewes) cleared, in a
// write scope of their own or inside the caller's; nothing for a sub-group
// not on file.
void ClearSireWarningFlags(DataContext& ctx, std::uint32_t subGroup, bool insideTransaction);
void ClearEweWarningFlags(DataContext& ctx, std::uint32_t subGroup, bool insideTransaction);

// "Update Inbreeding": refused without the right of its button; the refusal
// when the group has no sires or no ewes, otherwise the check and its count,
// told after its scope.
void runUpdateInbreeding(DataContext& ctx, AccessControl& access, std::uint32_t group);

}  // namespace vlk::settings
