// The lookups over feeding materials with their suppliers and buyers. The
// protocol is that of the kit's lookupdefinition.h; true when the call completed.
#pragma once

class QWidget;

namespace vlk {
class DataContext;
}

namespace vlk::common {

bool SelFeedingMaterial(DataContext& ctx, QWidget* parent = nullptr);      // GUSER16A
bool SelFeedingMaterialSupplier(DataContext& ctx, QWidget* parent = nullptr);  // GUSER15A
bool SelFeedingMaterialBuyer(DataContext& ctx, QWidget* parent = nullptr);     // GUSER15B

}  // namespace vlk::common
