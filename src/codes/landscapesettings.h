// The one record of the landscape settings of the user-defined reports: how
// wide a report may grow in portrait, and where its bands and lines go when
// it prints in landscape.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/datacontext.h"

namespace vlk::codes {

inline constexpr std::string_view LandscapeSettingsProcedure = "UpdUDRLandscapeSettings";

// The stored record, added with its defaults when the table has none; the
// record is in the context's buffer of GDATA05A. A failed add ends the
// procedure; a failed read is told and gives nullopt (the form does not open).
std::optional<std::int64_t> openLandscapeSettings(DataContext& ctx);

// Writes the buffer over the record as read (`asRead`); what another user
// saved meanwhile is refused as the kit refuses it, any other failure ends
// the procedure.
int writeLandscapeSettings(DataContext& ctx, void* asRead);

}  // namespace vlk::codes
