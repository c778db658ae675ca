// The recalculations run from the menu on the frame's context: each asks
// its question and shows its own progress, so no window of its own stands.
#include "batch/groups/ewefamilies.h"
#include "batch/groups/identityarchive.h"
#include "batch/groups/semenusage.h"
#include "batch/ui/upkeepwindows.h"
#include "batch/groups/whereisreallocation.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"

namespace vlk::batch {

namespace {

template <class Run>
void addProcess(ui::ProcedureRegistry& registry, std::string_view procedure, Run run)
{
    registry.addWindow(ui::fromUtf8(procedure), [run](ui::ProcedureHost& host, const QString&) -> QWidget* {
        run(host);
        return nullptr;
    });
    ui::registerBrowse(registry, ui::fromUtf8(EweFamilyBrowseProcedure), BrwEweFamilyInformation);
}

}  // namespace

void registerUpkeepProcedures(ui::ProcedureRegistry& registry)
{
    addProcess(registry, SemenUsageProcedure,
               [](ui::ProcedureHost& host) { ReCalculateSemenUsedStatistics(host.context()); });
    addProcess(registry, WhereIsReallocationProcedure,
               [](ui::ProcedureHost& host) { ReAllocateWhereisAnimalCodes(host.context(), Date::today()); });
    registry.addWindow(ui::fromUtf8(IdentityArchiveProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        runIdentityArchive(host.context(), host.port(), host.hostWidget());
        return nullptr;
    });
    ui::registerBrowse(registry, ui::fromUtf8(EweFamilyBrowseProcedure), BrwEweFamilyInformation);
}

}  // namespace vlk::batch
