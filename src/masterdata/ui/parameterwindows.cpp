#include "masterdata/ui/masterdataprocedures.h"

namespace vlk::masterdata {

void registerParameterProcedures(ui::ProcedureRegistry& /*registry*/)
{
}

}  // namespace vlk::masterdata
