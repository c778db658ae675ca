#include "codes/ui/codesprocedures.h"

namespace vlk::codes {

void registerIsoDictionaryProcedures(ui::ProcedureRegistry& /*registry*/)
{
}

}  // namespace vlk::codes
