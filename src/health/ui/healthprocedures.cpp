// The health records' procedures as the frame starts them.
#include "health/ui/healthwindows.h"

#include "ui/procedureregistry.h"

namespace vlk::health {

void registerHealthProcedures(ui::ProcedureRegistry& registry)
{
    registerMedicalProcedures(registry);
    registerHoofCareProcedures(registry);
}

}  // namespace vlk::health
