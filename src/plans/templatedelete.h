// The template delete (BatchDeleteProjectPlanTemplate): after the user's Yes,
// every over-all activity of the template with its general, health and
// nutrition elements, and the header itself, in one write scope, so that a
// template is never left half deleted.
#pragma once

#include <cstdint>
#include <string_view>

namespace vlk {
class DataContext;
}

namespace vlk::plans {

inline constexpr std::string_view TemplateDeleteProcedure = "BatchDeleteProjectPlanTemplate";

// 0 when the template is gone, 3 when nothing was deleted (number 0, a
// header that cannot be read, the user's No, or the header's delete refused
// by its relations, which rolls everything back). A failed delete of an
// activity or element ends the procedure, everything rolled back.
std::uint8_t BatchDeleteProjectPlanTemplate(DataContext& ctx, std::uint32_t templateNumber);

}  // namespace vlk::plans
