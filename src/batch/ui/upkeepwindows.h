// The batch area's upkeep of the whole data set: the semen usage and
// where-is recalculations started from the Utilities menu, and the window
// that archives identity numbers for re-use.
#pragma once

class QWidget;

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::ui {
class ProcedureRegistry;
}  // namespace vlk::ui

namespace vlk::batch {

// ArchiveIdentityNumbers, run modally until its Cancel.
void runIdentityArchive(DataContext& ctx, UserPort& port, QWidget* parent);

void registerUpkeepProcedures(ui::ProcedureRegistry& registry);

}  // namespace vlk::batch
