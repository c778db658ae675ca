// The lookups over project plans and their templates. Each is a
// definition run as the kit's lookupdefinition.h says.
#pragma once

#include "ui/lookupdefinition.h"

namespace vlk::common {

ui::LookupDefinition SelProjectPlan();          // GUSER20A
ui::LookupDefinition SelProjectPlanTemplate();  // GUSER21A

}  // namespace vlk::common
