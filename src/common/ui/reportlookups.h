// The lookups of the user-defined reports that other areas' windows call:
// the layout picker a list of animals prints or exports through.
#pragma once

#include "ui/lookupdefinition.h"

namespace vlk {
class AccessControl;
}

namespace vlk::common {

// SelectUserDefReport: every report layout (GUSER07A) with its category's
// code, by identity or description; the chosen layout is in the GUSRH
// buffer. It opens only with the Access of its control list.
ui::LookupDefinition SelectUserDefReport(AccessControl* access = nullptr);

}  // namespace vlk::common
