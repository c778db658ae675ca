// The batch area's upkeep of the whole data set: the semen usage and
// where-is recalculations started from the Utilities menu, the window that
// archives identity numbers for re-use, and the ewe families' browse.
#pragma once

#include <filesystem>

#include "ui/maintenancebrowse.h"

class QWidget;

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::ui {
class ProcedureRegistry;
}  // namespace vlk::ui

namespace vlk::batch {

// ArchiveIdentityNumbers, run modally until its Cancel.
void runIdentityArchive(DataContext& ctx, UserPort& port, QWidget* parent);

// BrwEweFamilyInformation, from the Flock menu.
ui::BrowseMember BrwEweFamilyInformation(AccessControl* access, const std::filesystem::path& settings);

void registerUpkeepProcedures(ui::ProcedureRegistry& registry);

}  // namespace vlk::batch
