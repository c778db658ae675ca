// The semen stock's windows: the stock browse with its header and detail
// forms, from Flock > Semen Stock & Purchases.
#pragma once

#include <filesystem>

#include "ui/maintenancebrowse.h"

namespace vlk::ui {
class ProcedureRegistry;
}  // namespace vlk::ui

namespace vlk::batch {

ui::BrowseMember BrwSemenStock(AccessControl* access, const std::filesystem::path& settings);

void registerSemenStockProcedures(ui::ProcedureRegistry& registry);

}  // namespace vlk::batch
