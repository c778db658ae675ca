// The standard reports (GUSER09A): a printout identity, description and two
// heading lines joined with one selection and one layout of the same
// category; numbered highest + 1 as they are inserted. The dispatcher's
// control list guards their writes whichever window runs them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/formmember.h"

namespace vlk {
class DataContext;
}

namespace vlk::udr {

inline constexpr std::string_view DispatcherProcedure = "BrwPrtUserDefReports";
inline constexpr std::string_view StandardReportFormProcedure = "UpdPrtUserDefReports";
inline constexpr std::string_view CategoriesDiffer =
    "The User Defined Report Category and the\rSelection Criteria Category of the Selected\r"
    "User Defined Report and Selection Criteria\ris not the same category...";

// Access and the three buttons of the dispatcher's list.
RightsList dispatcherRights();
FormMember standardReportMember();

// The category number of selection or layout `number`, 0 for none.
std::uint16_t selectionCategory(DataContext& ctx, std::uint32_t selection);
std::uint16_t layoutCategory(DataContext& ctx, std::uint32_t layout);
// The warning when the categories of the selection and the layout a
// standard report names differ.
std::optional<std::string> checkCategories(DataContext& ctx, std::uint32_t selection, std::uint32_t layout);

}  // namespace vlk::udr
