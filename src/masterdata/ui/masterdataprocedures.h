// The masterdata area's windows, registered with the frame by procedure name.
#pragma once

namespace vlk::ui {
class ProcedureRegistry;
}

namespace vlk::masterdata {

void registerMasterdataProcedures(ui::ProcedureRegistry& registry);

// One per family, each in its own file.
void registerParameterProcedures(ui::ProcedureRegistry& registry);   // parameterwindows.cpp
void registerMasterListProcedures(ui::ProcedureRegistry& registry);  // masterlistwindows.cpp
void registerOperatorProcedures(ui::ProcedureRegistry& registry);    // operatorwindows.cpp
void registerDispensaryProcedures(ui::ProcedureRegistry& registry);  // dispensarywindows.cpp

}  // namespace vlk::masterdata
