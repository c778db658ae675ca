#include "codes/ui/codesprocedures.h"

namespace vlk::codes {

void registerBreedProcedures(ui::ProcedureRegistry&) {}

}  // namespace vlk::codes
