// The two imports from a dictionary text file as windowless procedures of
// the frame (the catalogue browse's Import buttons run them directly).
#include <QString>

#include <filesystem>

#include "codes/catalogue.h"
#include "codes/catalogueimport.h"
#include "codes/ui/codesprocedures.h"
#include "dictionary/globals.h"
#include "ui/procedureregistry.h"

namespace vlk::codes {

void registerTxdImportProcedures(ui::ProcedureRegistry& registry)
{
    registry.addWindow(QString::fromUtf8(ImpTablesProcedure.data(), static_cast<qsizetype>(ImpTablesProcedure.size())),
                       [](ui::ProcedureHost& host, const QString&) -> QWidget* {
                           runImpTables(host.context(), dict::runFolder(0));
                           return nullptr;
                       });
    registry.addWindow(QString::fromUtf8(ImpFieldsProcedure.data(), static_cast<qsizetype>(ImpFieldsProcedure.size())),
                       [](ui::ProcedureHost& host, const QString&) -> QWidget* {
                           runImpFields(host.context(), dict::runFolder(0));
                           return nullptr;
                       });
}

}  // namespace vlk::codes
