// The batch area's windows registered with the frame by their procedure
// names, and the names the area's window headers speak of: the frame
// includes this header alone.
#pragma once

class QWidget;

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::ui {
class FilterWindow;
class MaintenanceBrowse;
class ProcedureHost;
class ProcedureRegistry;
}  // namespace vlk::ui

namespace vlk::batch {

// The mating batches.
void registerBatchProcedures(ui::ProcedureRegistry& registry);
// The group and tag batches, the semen stock and the recalculations.
void registerGroupBatchProcedures(ui::ProcedureRegistry& registry);
void registerUpkeepProcedures(ui::ProcedureRegistry& registry);
void registerSemenStockProcedures(ui::ProcedureRegistry& registry);
void registerLambingBatchProcedures(ui::ProcedureRegistry& registry);
// The veterinary, sire recommendation and historical batches.
void registerRecordBatchProcedures(ui::ProcedureRegistry& registry);
void registerGrowthBatchProcedures(ui::ProcedureRegistry& registry);
// The batch prints of three-generation pedigrees and ewe cards.
void registerBatchPrintProcedures(ui::ProcedureRegistry& registry);
// The PD results and post-partum batches.
void registerExaminationBatches(ui::ProcedureRegistry& registry);

}  // namespace vlk::batch
