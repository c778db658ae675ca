// The animals area's procedures as the frame starts them.
#include "animals/ui/animalwindows.h"
#include "animals/ui/animalrecordwindows.h"

#include "dictionary/globals.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"

namespace vlk::animals {

void registerAnimalProcedures(ui::ProcedureRegistry& registry)
{
    ui::registerHostBrowse(registry, QStringLiteral("BrwMasterAnimalRecords"), BrwMasterAnimalRecords);
    // The view of the animal the list that started it handed over.
    registry.addWindow(QStringLiteral("ViewMasterRecords"), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        return makeMasterRecordView(host.context(), dict::GBL.ANIMNUMB, host.windowSettingsFile(), nullptr);
    });
    registerAnimalRecordWindows(registry);
}

}  // namespace vlk::animals
