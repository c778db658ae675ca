#include "codes/ui/codesprocedures.h"

namespace vlk::codes {

void registerIsoLinkProcedures(ui::ProcedureRegistry& /*registry*/)
{
}

}  // namespace vlk::codes
