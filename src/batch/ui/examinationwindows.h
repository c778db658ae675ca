// The examination batches' windows: the PD results and the post-partum
// results.
#pragma once

#include <cstdint>

#include "batch/ui/batchregistry.h"

namespace vlk::batch {

struct StatusCodeQueues;

// BatchUpdatePDResults: the window's own list of ewes to diagnose, or null
// when the rights refuse it.
ui::MaintenanceBrowse* openPDResultsBatch(ui::ProcedureHost& host);

// BatchUpdatePostPartum: likewise, for the ewes due for a post-partum or
// veterinary examination.
ui::MaintenanceBrowse* openPostPartumBatch(ui::ProcedureHost& host);

// PrintPDEBatchFertilityAnalysis and PrintPPEBatchExaminationStatistics of
// the menu, each on a context of its own, so that the rows they gather
// leave every open batch window's alone.
void registerExaminationPrints(ui::ProcedureRegistry& registry);

// CapturePDEResults: the findings of the batch row `intNumb`, chosen among
// the window's status codes; true when OK wrote them.
bool CapturePDEResults(DataContext& ctx, std::uint32_t intNumb, const StatusCodeQueues& queues, QWidget* parent);
// CapturePPEResults: as the PD form without the heat aid, its findings open
// only for a recheck.
bool CapturePPEResults(DataContext& ctx, std::uint32_t intNumb, const StatusCodeQueues& queues, QWidget* parent);

}  // namespace vlk::batch
