// The lambing batch's windows.
#pragma once

#include <filesystem>

#include "batch/repro/lambingreporttype.h"
#include "batch/ui/batchregistry.h"

namespace vlk::batch {

// BatchUpdateLambings: the defaults on the first tab, the dams and their
// lambs typed in the list; null when the user's rights refuse it.
ui::MaintenanceBrowse* openLambingBatchWindow(ui::ProcedureHost& host);

// SelectBatchLambingReportType: the offered logs ticked, the others
// disabled; Next hands back what stays ticked, any other way out leaves
// `types` as they came.
void SelectBatchLambingReportType(LambingReportTypes& types, const std::filesystem::path& settings,
                                  QWidget* parent = nullptr);

}  // namespace vlk::batch
