// The lambing batch's windows.
#pragma once

#include <filesystem>

#include "batch/lambingreporttype.h"

class QWidget;

namespace vlk::batch {

// SelectBatchLambingReportType: the offered logs ticked, the others
// disabled; Next hands back what stays ticked, any other way out leaves
// `types` as they came.
void SelectBatchLambingReportType(LambingReportTypes& types, const std::filesystem::path& settings,
                                  QWidget* parent = nullptr);

}  // namespace vlk::batch
