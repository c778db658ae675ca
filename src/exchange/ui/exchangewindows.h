// The breed-society exchange's windows, registered with the frame by their
// procedure names.
#pragma once

namespace vlk::ui {
class MaintenanceBrowse;
class ProcedureHost;
class ProcedureRegistry;
}  // namespace vlk::ui

namespace vlk::exchange {

// ExpVozeLambNotificationTransactions (`commercial` false) and
// ExpGradeLambNotificationTransactions: the window's own list of the flock's
// outstanding notifications, or null when the rights refuse it.
ui::MaintenanceBrowse* openNotificationExport(ui::ProcedureHost& host, bool commercial);

// BatchUpdateNotificationTransactions: the registry's answers typed on the
// window's own rows of transmitted notifications and posted.
ui::MaintenanceBrowse* openResultCapture(ui::ProcedureHost& host);

void registerExchangeProcedures(ui::ProcedureRegistry& registry);

}  // namespace vlk::exchange
