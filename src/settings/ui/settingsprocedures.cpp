#include "settings/ui/settingsprocedures.h"

#include "settings/flockbreederbrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"

namespace vlk::settings {

void registerSettingsProcedures(ui::ProcedureRegistry& registry)
{
    ui::registerBrowse(registry, ui::fromUtf8(FlockBreederBrowseProcedure),
                       [](AccessControl* access, const std::filesystem::path& settings) {
                           return BrwFlockBreederInformation(access, settings);
                       });
}

}  // namespace vlk::settings
