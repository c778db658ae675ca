#include "masterdata/ui/masterdataprocedures.h"

namespace vlk::masterdata {

void registerDispensaryProcedures(ui::ProcedureRegistry& /*registry*/)
{
}

}  // namespace vlk::masterdata
