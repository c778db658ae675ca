#include "plans/ui/planwindows.h"

#include "ui/procedureregistry.h"

namespace vlk::plans {

void registerPlanProcedures(ui::ProcedureRegistry& registry)
{
    ui::registerBrowse(registry, QStringLiteral("BrwProjectPlanTemplate"), BrwProjectPlanTemplate);
}

}  // namespace vlk::plans
