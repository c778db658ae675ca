// The two imports from a dictionary text file: windowless launchers that the
// catalogue browse's Import buttons start by name.
#include <QString>

#include <filesystem>

#include "codes/catalogue.h"
#include "codes/catalogueimport.h"
#include "codes/ui/codesprocedures.h"
#include "dictionary/globals.h"
#include "ui/procedureregistry.h"

namespace vlk::codes {
namespace {

// Where the file dialog starts: the program folder (the current folder is
// only read, never set).
std::filesystem::path programFolder()
{
    if (!dict::GAR.FOLDERS[0].empty()) return dict::GAR.FOLDERS[0];
    std::error_code ignored;
    return std::filesystem::current_path(ignored);
}

}  // namespace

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
