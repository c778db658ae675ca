// The reproduction batches' windows, registered with the frame by their
// procedure names.
#pragma once

namespace vlk::ui {
class MaintenanceBrowse;
class ProcedureHost;
class ProcedureRegistry;
}  // namespace vlk::ui

namespace vlk::batch {

// BatchUpdateMatings: the window's own list of candidate ewes, or null when
// the rights refuse it.
ui::MaintenanceBrowse* openMatingBatch(ui::ProcedureHost& host);

void registerBatchProcedures(ui::ProcedureRegistry& registry);

}  // namespace vlk::batch
