#include "codes/ui/codesprocedures.h"

namespace vlk::codes {

void registerTraitProcedures(ui::ProcedureRegistry&) {}

}  // namespace vlk::codes
