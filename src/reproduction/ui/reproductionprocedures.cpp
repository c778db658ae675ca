// The reproduction area's procedures as the frame starts them: the two
// members of the animal frame and the two views, which every member's
// right-click menu starts by name.
#include "common/ui/animalframe.h"
#include "dictionary/globals.h"
#include "reproduction/ui/reproductionwindows.h"
#include "ui/procedureregistry.h"

namespace vlk::reproduction {

void registerReproductionProcedures(ui::ProcedureRegistry& registry)
{
    common::registerAnimalFrame(registry, QStringLiteral("BrwReproductionStats"), BrwReproductionStats);
    common::registerAnimalFrame(registry, QStringLiteral("BrwSireRecommendations"), BrwSireRecommendations);
    // The views show the animal the window that started them handed over.
    registry.addWindow(QStringLiteral("ViewReproductionStatistics"),
                       [](ui::ProcedureHost& host, const QString&) -> QWidget* {
                           return makeReproductionStatisticsView(host.context(), dict::GBL.ANIMNUMB,
                                                                 host.windowSettingsFile(), nullptr);
                       });
    registry.addWindow(QStringLiteral("ViewSireRecommendations"), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        return makeSireRecommendationsView(host.context(), dict::GBL.ANIMNUMB, host.windowSettingsFile(), nullptr);
    });
}

}  // namespace vlk::reproduction
