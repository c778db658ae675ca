// The lookups over project plans and their templates. The protocol is that
// of the kit's lookupdefinition.h; true when the call completed.
#pragma once

class QWidget;

namespace vlk {
class DataContext;
}

namespace vlk::common {

bool SelProjectPlan(DataContext& ctx, QWidget* parent = nullptr);          // GUSER20A
bool SelProjectPlanTemplate(DataContext& ctx, QWidget* parent = nullptr);  // GUSER21A

}  // namespace vlk::common
