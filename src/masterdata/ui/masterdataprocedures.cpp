/*
 * Registers the master data windows by handing one registry to each of the four family functions
 * in turn.
 */
#include "masterdata/ui/masterdataprocedures.h"

namespace vlk::masterdata {

void registerMasterdataProcedures(ui::ProcedureRegistry& registry)
{
    registerParameterProcedures(registry);
    registerMasterListProcedures(registry);
    registerOperatorProcedures(registry);
    registerDispensaryProcedures(registry);
}

}  // namespace vlk::masterdata
