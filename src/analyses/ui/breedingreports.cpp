/*
 * Ties each breeding report's procedure name to the function that opens its window, by walking one
 * table and handing the registry a small opener for each entry.
 */
#include "analyses/ui/breedingreports.h"

#include <QString>

#include <utility>

#include "ui/procedureregistry.h"

namespace vlk::analyses {

void registerBreedingReportProcedures(ui::ProcedureRegistry& registry)
{
    using Open = QWidget* (*)(ui::ProcedureHost&);
    // The entries are plain function pointers, so the two notification registers, which share one
    // function, are wrapped in lambdas without captures that fix its `commercial` flag: false for
    // Registered, true for Commercial.
    const std::pair<const char*, Open> windows[] = {
        {"PrtLambingRegister", openLambingRegister},
        {"PrtInterLambingStatistics", openInterLambingStatistics},
        {"PrtNumber_of_ProgenyWeaned", openProgenyWeaned},
        {"PrtCancellationRegister", openCancellationRegister},
        {"PrtTabularPedigreeList", openTabularPedigree},
        {"PrtNotificationExportLog", openNotificationExportLog},
        {"PrtReadyForMatingAnimals", openReadyForMating},
        {"PrtServiceRegister", openServiceRegister},
        {"PrtReproductionList", openReproductionList},
        {"PrtSireRecommendations", openSireRecommendations},
        {"PrtSemenStockStatistics", openSemenStockStatistics},
        {"PrtRecordUpdateStatistics", openRecordUpdateStatistics},
        {"PrtSemenStockStatisticsperSire", openSemenStockStatisticsPerSire},
        {"PrtReproductionStatistics", openReproductionStatistics},
        {"PrtNotificationTransactionsRegistered", [](ui::ProcedureHost& host) { return openNotificationRegister(host, false); }},
        {"PrtNotificationTransactionsCommercial", [](ui::ProcedureHost& host) { return openNotificationRegister(host, true); }},
    };
    // The opener copies the function pointer because the table is local and is gone once
    // registration returns. The mode string is ignored, so these windows open the same way
    // whatever mode they are started with.
    for (const auto& [procedure, open] : windows)
        registry.addWindow(QString::fromLatin1(procedure),
                           [open](ui::ProcedureHost& host, const QString&) -> QWidget* { return open(host); });
}

}  // namespace vlk::analyses
