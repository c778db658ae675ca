// The breeding reports' windows, registered with the frame by their
// procedure names.
#pragma once

class QWidget;

namespace vlk::ui {
class ProcedureHost;
class ProcedureRegistry;
}  // namespace vlk::ui

namespace vlk::analyses {

// Each window on the host's connection and a context of its own; null when
// its rights refuse it.
QWidget* openLambingRegister(ui::ProcedureHost& host);
QWidget* openInterLambingStatistics(ui::ProcedureHost& host);
QWidget* openProgenyWeaned(ui::ProcedureHost& host);
QWidget* openCancellationRegister(ui::ProcedureHost& host);
QWidget* openTabularPedigree(ui::ProcedureHost& host);
QWidget* openNotificationExportLog(ui::ProcedureHost& host);
QWidget* openReadyForMating(ui::ProcedureHost& host);
QWidget* openServiceRegister(ui::ProcedureHost& host);
QWidget* openReproductionList(ui::ProcedureHost& host);
QWidget* openSireRecommendations(ui::ProcedureHost& host);
QWidget* openSemenStockStatistics(ui::ProcedureHost& host);
QWidget* openRecordUpdateStatistics(ui::ProcedureHost& host);
QWidget* openSemenStockStatisticsPerSire(ui::ProcedureHost& host);
QWidget* openReproductionStatistics(ui::ProcedureHost& host);
// PrtNotificationTransactionsRegistered, or with `commercial`
// PrtNotificationTransactionsCommercial.
QWidget* openNotificationRegister(ui::ProcedureHost& host, bool commercial);

void registerBreedingReportProcedures(ui::ProcedureRegistry& registry);

}  // namespace vlk::analyses
