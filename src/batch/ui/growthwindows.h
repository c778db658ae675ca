// The growth batch's windows.
#pragma once

#include <cstdint>
#include <string>

#include "batch/ui/batchregistry.h"

class QWidget;

namespace vlk::batch {

struct WeighListFilter;

// BatchUpdateGrowth: the window's own rows of one measuring day, entered in
// the list, and the Data Capturing Options with Post on their tab.
ui::MaintenanceBrowse* openGrowthBatch(ui::ProcedureHost& host);

// FilterGrowthWeighList: on Compile the window's rows replaced by the
// animals that pass the filters ticked, and their values in `filter`; true.
// Cancel keeps both as they were.
bool FilterGrowthWeighList(DataContext& ctx, WeighListFilter& filter, QWidget* parent = nullptr);

// GetFlockOperators: asks for the mass and the condition-score operator of a
// weighing. 1 with both operators' numbers and identities when the user
// pressed Ok with both chosen; otherwise 0, every output 0 and blank. A
// window opened to view (`viewOnly`) opens no lookup.
std::uint8_t GetFlockOperators(DataContext& ctx, UserPort& port, std::uint16_t& massOperator,
                               std::uint16_t& conditionScoreOperator, std::string& massIdentity,
                               std::string& conditionScoreIdentity, QWidget* parent = nullptr,
                               bool viewOnly = false);

}  // namespace vlk::batch
