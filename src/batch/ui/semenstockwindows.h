// The semen stock's windows from Flock > Semen Stock & Purchases: the stock
// browse with its header and detail forms, the suppliers' browse and the
// purchases' browse with its purchase and late-delivery forms.
#pragma once

#include <filesystem>
#include <vector>

#include "batch/ui/batchregistry.h"
#include "ui/maintenancebrowse.h"
#include "ui/updateform.h"

namespace vlk::batch {

// The sire of a stock or supplier record by his identity, whose number the
// record's `number` holds: typed (one not on file opens the male lookup) or
// chosen with F4, his name beside it; a female is refused.
ui::FormField semenSireField(const TableDecl& table, FieldId number);

// The semen agent whose number the record's `field` holds, typed by his
// code (one not on file opens the agents' lookup), his company beside it.
ui::FormField semenAgentField(FieldId field);

// The three audit fields after a semen form's own, display only.
void semenAuditFields(std::vector<ui::FormField>& fields, FieldId name, FieldId date, FieldId time);

ui::BrowseMember BrwSemenStock(AccessControl* access, const std::filesystem::path& settings);
ui::BrowseMember BrwSemenSuppliers(AccessControl* access, const std::filesystem::path& settings);
ui::BrowseMember BrwSemenPurchases(AccessControl* access, const std::filesystem::path& settings);

}  // namespace vlk::batch
