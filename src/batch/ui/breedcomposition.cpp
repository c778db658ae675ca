// Utilities > Re-Calculate Breed Composition Percentages: the rebuild runs at
// once behind its progress window and opens no window of its own.
#include <QString>
#include <QWidget>

#include "batch/groups/breedcomposition.h"
#include "batch/ui/groupbatchwindows.h"
#include "runtime/datacontext.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"

namespace vlk::batch {

void registerGroupBatchProcedures(ui::ProcedureRegistry& registry)
{
    registry.addWindow(ui::fromUtf8(BreedCompositionProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        AccessControl* access = host.accessControl();
        if (!access) return nullptr;
        DataContext ctx(host.context().db(), host.context().errors());
        ReCalculateBreedComposition(ctx, *access);
        return nullptr;
    });
    registerGroupBatchWindows(registry);
}

}  // namespace vlk::batch
