#include "masterdata/ui/masterdataprocedures.h"

namespace vlk::masterdata {

void registerOperatorProcedures(ui::ProcedureRegistry& /*registry*/)
{
}

}  // namespace vlk::masterdata
