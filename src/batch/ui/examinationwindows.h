// The examination batches' windows (the PD results and, later, the
// post-partum results), registered with the frame by their procedure names.
#pragma once

namespace vlk::ui {
class MaintenanceBrowse;
class ProcedureHost;
class ProcedureRegistry;
}  // namespace vlk::ui

namespace vlk::batch {

// BatchUpdatePDResults: the window's own list of ewes to diagnose, or null
// when the rights refuse it.
ui::MaintenanceBrowse* openPDResultsBatch(ui::ProcedureHost& host);

void registerExaminationBatches(ui::ProcedureRegistry& registry);

}  // namespace vlk::batch
