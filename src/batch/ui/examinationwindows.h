// The examination batches' windows (the PD results and, later, the
// post-partum results), registered with the frame by their procedure names.
#pragma once

#include <cstdint>

class QWidget;

namespace vlk {
class DataContext;
}

namespace vlk::ui {
class MaintenanceBrowse;
class ProcedureHost;
class ProcedureRegistry;
}  // namespace vlk::ui

namespace vlk::batch {

struct StatusCodeQueues;

// BatchUpdatePDResults: the window's own list of ewes to diagnose, or null
// when the rights refuse it.
ui::MaintenanceBrowse* openPDResultsBatch(ui::ProcedureHost& host);

// BatchUpdatePostPartum: likewise, for the ewes due for a post-partum or
// veterinary examination.
ui::MaintenanceBrowse* openPostPartumBatch(ui::ProcedureHost& host);

// CapturePDEResults: the findings of the batch row `intNumb`, chosen among
// the window's status codes; true when OK wrote them.
bool CapturePDEResults(DataContext& ctx, std::uint32_t intNumb, const StatusCodeQueues& queues, QWidget* parent);
// CapturePPEResults: as the PD form without the heat aid, its findings open
// only for a recheck.
bool CapturePPEResults(DataContext& ctx, std::uint32_t intNumb, const StatusCodeQueues& queues, QWidget* parent);

void registerExaminationBatches(ui::ProcedureRegistry& registry);

}  // namespace vlk::batch
