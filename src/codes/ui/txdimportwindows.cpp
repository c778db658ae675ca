#include "codes/ui/codesprocedures.h"

namespace vlk::codes {

void registerTxdImportProcedures(ui::ProcedureRegistry& /*registry*/)
{
}

}  // namespace vlk::codes
