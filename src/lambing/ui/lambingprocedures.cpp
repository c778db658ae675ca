// The lambing area's procedures as the frame starts them.
#include "common/ui/animalframe.h"
#include "lambing/lambingbrowse.h"
#include "lambing/progenybrowse.h"
#include "lambing/ui/lambingwindows.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"

namespace vlk::lambing {

void registerLambingProcedures(ui::ProcedureRegistry& registry)
{
    common::registerAnimalFrame(registry, ui::fromUtf8(LambingBrowseProcedure), lambingBrowse);
    common::registerAnimalFrame(registry, ui::fromUtf8(ProgenyBrowseProcedure), progenyBrowse);
    // The view of the animal its caller handed over, from any one-animal window's views.
    registry.addWindow(ui::fromUtf8(LambingViewProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        return makeLambingView(host.context(), host.accessControl(), host.windowSettingsFile(), nullptr);
    });
}

}  // namespace vlk::lambing
