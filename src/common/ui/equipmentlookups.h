// The lookups over external equipment, project plans and templates, and
// feeding materials with their suppliers and buyers. The protocol is that of
// lookupdefinition.h; true when the call completed.
#pragma once

class QWidget;

namespace vlk {
class DataContext;
}

namespace vlk::common {

// GDATA06A, the equipment of GBL:SENDGROUP; no header sorting.
bool SelAccessaryEquipment(DataContext& ctx, QWidget* parent = nullptr);
bool SelProjectPlan(DataContext& ctx, QWidget* parent = nullptr);          // GUSER20A
bool SelProjectPlanTemplate(DataContext& ctx, QWidget* parent = nullptr);  // GUSER21A
bool SelFeedingMaterial(DataContext& ctx, QWidget* parent = nullptr);      // GUSER16A
bool SelFeedingMaterialSupplier(DataContext& ctx, QWidget* parent = nullptr);  // GUSER15A
bool SelFeedingMaterialBuyer(DataContext& ctx, QWidget* parent = nullptr);     // GUSER15B

}  // namespace vlk::common
