/*
 * Pairs each settings browse's procedure name, converted from UTF-8, with the function that builds
 * its window, and hands both to the registry it is given; no window is built by the pairing
 * itself.
 */
#include "settings/ui/settingsprocedures.h"

#include "settings/feedinggroups.h"
#include "settings/feedingmaterial.h"
#include "settings/flockbreederbrowse.h"
#include "settings/lambingstatistics.h"
#include "settings/productiongroups.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"

namespace vlk::settings {

void registerSettingsProcedures(ui::ProcedureRegistry& registry)
{
    // The lambda takes the same two arguments as the functions passed directly below, and forwards
    // both unchanged.
    ui::registerBrowse(registry, ui::fromUtf8(FlockBreederBrowseProcedure),
                       [](AccessControl* access, const std::filesystem::path& settings) {
                           return BrwFlockBreederInformation(access, settings);
                       });
    ui::registerBrowse(registry, ui::fromUtf8(ProductionGroupsProcedure), BrwProductionGroups);
    ui::registerBrowse(registry, ui::fromUtf8(FeedingGroupsProcedure), BrwFeedingGroups);
    ui::registerBrowse(registry, ui::fromUtf8(BreedingGroupsProcedure), BrwBreedingGroups);
    ui::registerBrowse(registry, ui::fromUtf8(FeedingMaterialProcedure), BrwFeedingMaterial);
}

}  // namespace vlk::settings
