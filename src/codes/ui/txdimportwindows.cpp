// The two imports from a dictionary text file as windowless procedures of
// the frame (the catalogue browse's Import buttons run them directly).
#include <QString>

#include <filesystem>

#include "codes/catalogue.h"
#include "codes/catalogueimport.h"
#include "codes/ui/codesprocedures.h"
#include "ui/procedureregistry.h"

namespace vlk::codes {

void registerTxdImportProcedures(ui::ProcedureRegistry& registry)
{
    registry.addWindow(QString::fromUtf8(ImpTablesProcedure.data(), static_cast<qsizetype>(ImpTablesProcedure.size())),
                       [](ui::ProcedureHost& host, const QString&) -> QWidget* {
                           runImpTables(host.context(), programFolder());
                           return nullptr;
                       });
    registry.addWindow(QString::fromUtf8(ImpFieldsProcedure.data(), static_cast<qsizetype>(ImpFieldsProcedure.size())),
                       [](ui::ProcedureHost& host, const QString&) -> QWidget* {
                           runImpFields(host.context(), programFolder());
                           return nullptr;
                       });
}

}  // namespace vlk::codes
