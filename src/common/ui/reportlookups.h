// The lookup over the user-defined report layouts, a definition run as
// lookupdefinition.h says.
#pragma once

#include "ui/lookupdefinition.h"

namespace vlk::common {

// GUSER07A, every layout whatever its category, by description or identity.
ui::LookupDefinition SelectUserDefReport();

}  // namespace vlk::common
