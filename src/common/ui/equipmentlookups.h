// The lookup over external equipment. The protocol is that of the kit's
// lookupdefinition.h; true when the call completed.
#pragma once

class QWidget;

namespace vlk {
class DataContext;
}

namespace vlk::common {

// GDATA06A, the equipment of GBL:SENDGROUP; no header sorting.
bool SelAccessaryEquipment(DataContext& ctx, QWidget* parent = nullptr);

}  // namespace vlk::common
