// The group and tag batches, the semen stock and the whole-data-set
// recalculations, registered with the frame by their procedure names.
#pragma once

#include "batch/groupbatch.h"

namespace vlk::ui {
class MaintenanceBrowse;
class ProcedureHost;
class ProcedureRegistry;
}  // namespace vlk::ui

namespace vlk::batch {

// The member's batch window over its own rows, or null when the rights
// refuse it.
ui::MaintenanceBrowse* openGroupBatch(ui::ProcedureHost& host, GroupKind kind);
// BatchUpdateFlockNumbers, likewise.
ui::MaintenanceBrowse* openFlockBatch(ui::ProcedureHost& host);
void registerGroupBatchWindows(ui::ProcedureRegistry& registry);

void registerGroupBatchProcedures(ui::ProcedureRegistry& registry);

}  // namespace vlk::batch
