// The lookup over external equipment. A definition run as the kit's
// lookupdefinition.h says.
#pragma once

#include "ui/lookupdefinition.h"

namespace vlk::common {

// GDATA06A, the equipment of GBL:SENDGROUP; no header sorting.
ui::LookupDefinition SelAccessaryEquipment();

}  // namespace vlk::common
