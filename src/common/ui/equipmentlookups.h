// The lookup over external equipment. The protocol is that of the kit's
// lookupdefinition.h; true when the call completed.
#pragma once

#include <string>

#include "ui/lookupdefinition.h"

class QWidget;

namespace vlk {
class DataContext;
}

namespace vlk::common {

// GDATA06A, the equipment of GBL:SENDGROUP; no header sorting.
bool SelAccessaryEquipment(DataContext& ctx, QWidget* parent = nullptr);
// Its list over the equipment of `sendGroup`, for a form's code field.
ui::LookupDefinition accessaryEquipmentLookup(std::string sendGroup);

}  // namespace vlk::common
