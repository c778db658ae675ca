// The batch area's upkeep of the whole data set: the semen usage and
// where-is recalculations started from the Utilities menu, the window that
// archives identity numbers for re-use, and the ewe families' browse.
#pragma once

#include <filesystem>

#include "batch/ui/batchregistry.h"
#include "ui/maintenancebrowse.h"

namespace vlk::batch {

// ArchiveIdentityNumbers, run modally until its Cancel.
void runIdentityArchive(DataContext& ctx, UserPort& port, QWidget* parent);

// BrwEweFamilyInformation, from the Flock menu.
ui::BrowseMember BrwEweFamilyInformation(AccessControl* access, const std::filesystem::path& settings);

}  // namespace vlk::batch
