// The growth area's procedures as the frame starts them: the statistics
// browses (members of the animal frame), their views and the graphs, each on
// the animal handed over as it opens (GBL.ANIMNUMB).
#include "growth/ui/growthwindows.h"

#include "dictionary/globals.h"
#include "ui/linegraph.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"

namespace vlk::growth {

// Only factories are stored here; no window is built and no animal is read until the frame starts
// a procedure by its name.
void registerGrowthProcedures(ui::ProcedureRegistry& registry)
{
    // The factories keep the bare pointer after this loop ends, so each definition has to outlive
    // the registry.
    for (const StatisticsBrowse* browse :
         {&growthStatisticsBrowse(), &ruminantStatisticsBrowse(), &parasiteStatisticsBrowse()})
        common::registerAnimalFrame(registry, ui::fromUtf8(browse->procedure), [browse](ui::ProcedureHost& host) {
            // The access control is taken from the starting host, since a delete in
            // runEvaluationForm dereferences it.
            return statisticsFrame(*browse, host.accessControl());
        });
    for (const StatisticsView* view : {&growthStatisticsView(), &ruminantStatisticsView(), &parasiteStatisticsView()})
        common::registerAnimalView(registry, ui::fromUtf8(view->procedure),
                                   [view](ui::ProcedureHost&) { return statisticsView(*view); });

    // Each pair must agree with growthProcedure(), which names the window from the kind alone. The
    // kind is captured by copy because the list of pairs ends with the loop.
    for (const auto& [procedure, kind] : {std::pair{MassGrowthGraphProcedure, GrowthGraphKind::Mass},
                                          std::pair{HeightGrowthGraphProcedure, GrowthGraphKind::Height}})
        registry.addWindow(ui::fromUtf8(procedure), [kind](ui::ProcedureHost& host, const QString&) -> QWidget* {
            // The number is read at each start and passed by value, so a later change of the
            // global leaves an open graph on its animal.
            return makeGrowthGraph(host.context(), kind, dict::GBL.ANIMNUMB, host.windowSettingsFile());
        });
    for (const auto& [procedure, kind] : {std::pair{LactationMassGraphProcedure, LactationGraphKind::Mass},
                                          std::pair{LactationBcsGraphProcedure, LactationGraphKind::ConditionScore}})
        registry.addWindow(ui::fromUtf8(procedure), [kind](ui::ProcedureHost& host, const QString&) -> QWidget* {
            // The host's context lends only its database and error handler; the window adopts a
            // context of its own. Null comes back when the graph does not open.
            return makeLactationGraph(host.context(), kind, dict::GBL.ANIMNUMB, host.windowSettingsFile());
        });
}

}  // namespace vlk::growth
