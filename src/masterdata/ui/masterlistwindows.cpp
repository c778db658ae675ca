#include "masterdata/ui/masterdataprocedures.h"

namespace vlk::masterdata {

void registerMasterListProcedures(ui::ProcedureRegistry& /*registry*/)
{
}

}  // namespace vlk::masterdata
