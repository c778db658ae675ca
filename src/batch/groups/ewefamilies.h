// The ewe families of each flock as a member of the form kit: numbered
// inside the write, a name unique within its flock, the sequence counter
// within its range, and no delete while an animal names the family.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/datacontext.h"
#include "runtime/formmember.h"

namespace vlk::batch {

inline constexpr std::string_view EweFamilyBrowseProcedure = "BrwEweFamilyInformation";
inline constexpr std::string_view EweFamilyFormProcedure = "UpdEweFamilyInformation";

FormMember eweFamilyMember();

// The flock's name; nothing when no such flock exists.
std::optional<std::string> eweFamilyFlockName(DataContext& ctx, std::uint16_t flock);

// A family name as it is kept: in capitals, without the blanks around it.
std::string eweFamilyName(std::string_view typed);

}  // namespace vlk::batch
