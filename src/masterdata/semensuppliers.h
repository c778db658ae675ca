// The semen suppliers and agents as a member of the form kit, numbered inside
// the write and guarded by the semen stock and purchases that name them.
#pragma once

#include <cstdint>

#include "runtime/datacontext.h"
#include "runtime/formmember.h"

namespace vlk::masterdata {

// The question the delete asks after "Confirm Delete...".
inline constexpr std::string_view SemenSupplierSecondDeleteQuestion =
    "Are you sure you want to delete the highlighted record?";

FormMember semenSupplierMember();

ReferenceResult ChkSemenSupplierRefInt(DataContext& ctx, std::uint32_t number);

}  // namespace vlk::masterdata
