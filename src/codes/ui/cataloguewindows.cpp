#include "codes/ui/codesprocedures.h"

namespace vlk::codes {

void registerCatalogueProcedures(ui::ProcedureRegistry&) {}

}  // namespace vlk::codes
