// The animals area's procedures as the frame starts them.
#include "animals/ui/animalwindows.h"
#include "animals/ui/animalrecordwindows.h"

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/globals.h"
#include "runtime/tablemanager.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"

namespace vlk::animals {

namespace {

// The master record form of the animal a list of another area hands over
// (GBL.ANIMNUMB), run to change it: the in-flock lists' Edit.
void changeHandedOverAnimal(ui::ProcedureHost& host)
{
    DataContext ctx(host.context().db(), host.context().errors());
    auto animal = ctx.access<dict::ADATA01A>();
    animal->clear();
    animal.rec().ANIMNUMB = dict::GBL.ANIMNUMB;
    if (animal.rec().ANIMNUMB == 0 || animal->fetch(dict::ADAMD::ANIMNUMBK) != 0) return;
    ctx.GLOBALREQUEST = Request::Change;
    UpdMasterRecords(ctx, host.accessControl(), host.windowSettingsFile(), host.hostWidget(),
                     [&host](QWidget& window, const RightsList& rights) { host.setUpRights(window, rights); });
}

}  // namespace

void registerAnimalProcedures(ui::ProcedureRegistry& registry)
{
    registry.addAction(QStringLiteral("UpdMasterRecords"), changeHandedOverAnimal);
    ui::registerHostBrowse(registry, QStringLiteral("BrwMasterAnimalRecords"), BrwMasterAnimalRecords);
    // The view of the animal the list that started it handed over.
    registry.addWindow(QStringLiteral("ViewMasterRecords"), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        return makeMasterRecordView(host.context(), dict::GBL.ANIMNUMB, host.windowSettingsFile(), nullptr);
    });
    registerAnimalRecordWindows(registry);
}

}  // namespace vlk::animals
