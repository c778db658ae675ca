#include "codes/ui/codesprocedures.h"

namespace vlk::codes {

void registerLandscapeSettingsProcedures(ui::ProcedureRegistry&) {}

}  // namespace vlk::codes
