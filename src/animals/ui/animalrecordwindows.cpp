// The windows of one animal's records as the frame, the animal lists and
// the animal frame start them by name, each on the animal handed over.
#include "animals/ui/animalrecordwindows.h"

#include "animals/grouphistoryviews.h"
#include "common/ui/animalframe.h"
#include "dictionary/globals.h"
#include "ui/procedureregistry.h"

namespace vlk::animals {

void registerAnimalRecordWindows(ui::ProcedureRegistry& registry)
{
    common::registerAnimalFrame(registry, QStringLiteral("BrwHistoricalStats"), BrwHistoricalStats);
    common::registerAnimalFrame(registry, QStringLiteral("BrwBreedingValues"), BrwBreedingValues);
    registry.addWindow(QStringLiteral("ViewBreedComposition"), [](ui::ProcedureHost& host, const QString&) {
        return makeBreedCompositionView(host.context(), dict::GBL.ANIMNUMB, host.windowSettingsFile(), nullptr);
    });
    registry.addWindow(QStringLiteral("ViewAnimalPedigree"), [](ui::ProcedureHost& host, const QString&) {
        return makeAnimalPedigreeView(host.context(), dict::GBL.ANIMNUMB, host.windowSettingsFile(), nullptr);
    });
    registry.addWindow(QStringLiteral("ViewProductionGroupHistory"), [](ui::ProcedureHost& host, const QString&) {
        return makeGroupHistoryView(host, GroupKind::Production, dict::GBL.ANIMNUMB);
    });
    registry.addWindow(QStringLiteral("ViewFeedingGroupHistory"), [](ui::ProcedureHost& host, const QString&) {
        return makeGroupHistoryView(host, GroupKind::Feeding, dict::GBL.ANIMNUMB);
    });
}

}  // namespace vlk::animals
