// The user-defined reports' procedures the frame's menu starts.
#include "udr/designcategory.h"
#include "udr/ewefamily.h"
#include "udr/nominatedanimals.h"
#include "udr/standardreports.h"
#include "udr/ui/udrwindows.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"

namespace vlk::udr {

// Ties the procedure names to functions that build their windows on request, so registering opens
// nothing. The four browses are built from the access rights alone and leave the path they are
// handed unused. The names are shared constants; dispatcherBrowse, for one, puts the same
// DispatcherProcedure in its definition.
void registerUdrProcedures(ui::ProcedureRegistry& registry)
{
    ui::registerBrowse(registry, ui::fromUtf8(LayoutBrowseProcedure),
                       [](AccessControl* access, const std::filesystem::path&) { return layoutBrowse(access); });
    ui::registerBrowse(registry, ui::fromUtf8(SelectionBrowseProcedure),
                       [](AccessControl* access, const std::filesystem::path&) { return selectionBrowse(access); });
    ui::registerBrowse(registry, ui::fromUtf8(DispatcherProcedure),
                       [](AccessControl* access, const std::filesystem::path&) { return dispatcherBrowse(access); });
    ui::registerBrowse(registry, ui::fromUtf8(NominatedProcedure),
                       [](AccessControl* access, const std::filesystem::path&) { return nominatedBrowse(access); });
    // This window is not a browse definition, so it is added directly and receives the host.
    registry.addWindow(ui::fromUtf8(EweFamilyProcedure),
                       [](ui::ProcedureHost& host, const QString&) { return openEweFamilyInformation(host); });
}

}  // namespace vlk::udr
