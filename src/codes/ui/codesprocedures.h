// The codes area's windows, registered with the frame by procedure name.
#pragma once

namespace vlk::ui {
class ProcedureRegistry;
}

namespace vlk::codes {

void registerCodesProcedures(ui::ProcedureRegistry& registry);

// One per family of code tables, each in its own file.
void registerSystemCodeProcedures(ui::ProcedureRegistry& registry);
void registerBreedProcedures(ui::ProcedureRegistry& registry);
void registerTraitProcedures(ui::ProcedureRegistry& registry);
void registerCatalogueProcedures(ui::ProcedureRegistry& registry);
void registerLandscapeSettingsProcedures(ui::ProcedureRegistry& registry);
void registerTxdImportProcedures(ui::ProcedureRegistry& registry);       // txdimportwindows.cpp
void registerIsoDictionaryProcedures(ui::ProcedureRegistry& registry);   // isodictionarywindows.cpp
void registerIsoLinkProcedures(ui::ProcedureRegistry& registry);         // isolinkwindows.cpp

}  // namespace vlk::codes
