// The group and tag batches, the semen stock and the whole-data-set
// recalculations.
#pragma once

#include <vector>

#include "batch/groups/groupbatch.h"
#include "batch/ui/batchlist.h"
#include "batch/ui/batchregistry.h"

namespace vlk::batch {

// The member's batch window over its own rows, or null when the rights
// refuse it.
ui::MaintenanceBrowse* openGroupBatch(ui::ProcedureHost& host, GroupKind kind);
// BatchUpdateFlockNumbers and BatchUpdateRFIDTagNumbers, likewise.
ui::MaintenanceBrowse* openFlockBatch(ui::ProcedureHost& host);
ui::MaintenanceBrowse* openTagBatch(ui::ProcedureHost& host);
// The flock batch's list columns, which the tag batch's list shows too.
std::vector<BatchColumn> flockBatchColumns();
void registerGroupBatchWindows(ui::ProcedureRegistry& registry);

}  // namespace vlk::batch
