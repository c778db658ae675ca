#include "analyses/ui/summaries.h"

#include "analyses/ui/groupanimallists.h"
#include "analyses/ui/groupsummaries.h"
#include "ui/procedureregistry.h"

namespace vlk::analyses {

void registerSummaryProcedures(ui::ProcedureRegistry& registry)
{
    registerGroupSummaryProcedures(registry);
    registerGroupAnimalListProcedures(registry);
    registry.addWindow(QStringLiteral("PrtWhereisAnimalSummary"),
                       [](ui::ProcedureHost& host, const QString&) { return openWhereisAnimalSummary(host); });
}

}  // namespace vlk::analyses
