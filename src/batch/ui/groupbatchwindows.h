// The group and tag batches, the semen stock and the whole-data-set
// recalculations, registered with the frame by their procedure names.
#pragma once

namespace vlk::ui {
class ProcedureRegistry;
}

namespace vlk::batch {

void registerGroupBatchProcedures(ui::ProcedureRegistry& registry);

}  // namespace vlk::batch
