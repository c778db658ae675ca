// The breeding group and sub-group forms without their windows
// (UpdBreedingGroups, UpdSubBreedingGroups): members of the form kit numbered
// inside the inserting write, and the code checks as the code field is left
// (a group's code unique among groups, a sub-group's among all sub-groups).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/date.h"
#include "runtime/formmember.h"

namespace vlk::dict {
namespace HDBGT {
struct Record;
}
namespace HDSBG {
struct Record;
}
}  // namespace vlk::dict

namespace vlk::settings {

inline constexpr std::string_view BreedingGroupProcedure = "UpdBreedingGroups";
inline constexpr std::string_view SubBreedingGroupProcedure = "UpdSubBreedingGroups";

// A group or sub-group saved without its code is refused (the production and
// feeding groups' text for the group; a code another holds is blanked on insert).
inline constexpr std::string_view SubGroupCodeBlankText = "The Sub-Group Code cannot be blank";

// The browse's rights govern the group form (its header buttons).
FormMember breedingGroupMember();
FormMember subBreedingGroupMember();

// Leaving the code: another group with it is told; the code then goes back
// to `asOpened` (blank for an insert). True when the code may stand.
bool acceptBreedingGroupCode(DataContext& ctx, dict::HDBGT::Record& group, std::string_view asOpened, bool inserting);
bool acceptSubGroupCode(DataContext& ctx, dict::HDSBG::Record& sub, std::string_view asOpened, bool inserting);

// What the sub-group form shows of its group at the top: nullopt (nothing
// opens) for group 0, or one that cannot be read, after its warning.
struct SubGroupHeading {
    std::string code, description;
    Date start, end;
};
std::optional<SubGroupHeading> openSubBreedingGroups(DataContext& ctx, std::uint32_t group);
// A new sub-group of `group`, from a cleared record.
void primeSubBreedingGroup(dict::HDSBG::Record& sub, std::uint32_t group);

}  // namespace vlk::settings
