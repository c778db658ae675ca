/*
 * Passes one registry through the registration functions of the codes area, so that a single call
 * makes the windows of eight families known by name.
 */
#include "codes/ui/codesprocedures.h"

namespace vlk::codes {

void registerCodesProcedures(ui::ProcedureRegistry& registry)
{
    registerSystemCodeProcedures(registry);
    registerBreedProcedures(registry);
    registerTraitProcedures(registry);
    registerCatalogueProcedures(registry);
    registerLandscapeSettingsProcedures(registry);
    registerTxdImportProcedures(registry);
    registerIsoDictionaryProcedures(registry);
    registerIsoLinkProcedures(registry);
}

}  // namespace vlk::codes
