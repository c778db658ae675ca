#include "codes/ui/codesprocedures.h"

namespace vlk::codes {

void registerSystemCodeProcedures(ui::ProcedureRegistry&) {}

}  // namespace vlk::codes
