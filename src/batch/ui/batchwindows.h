// The reproduction batches' windows.
#pragma once

#include "batch/ui/batchregistry.h"

namespace vlk::batch {

// BatchUpdateMatings: the window's own list of candidate ewes, or null when
// the rights refuse it.
ui::MaintenanceBrowse* openMatingBatch(ui::ProcedureHost& host);

// BatchUpdatePDMatings: likewise, with the diagnosis beside the mating.
ui::MaintenanceBrowse* openPDMatingBatch(ui::ProcedureHost& host);

// FilterMatings, run modally: the mating batches' candidate ewes compiled
// into the caller's WRKTAB02; true when the user compiled.
bool runFilterMatings(DataContext& ctx, UserPort& port, QWidget* parent);

}  // namespace vlk::batch
