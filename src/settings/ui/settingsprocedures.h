// The settings area's windows: registered with the frame by procedure name,
// and the windows the flock and breeder browse opens for one flock/breed row.
#pragma once

#include <cstdint>
#include <filesystem>

#include "runtime/datacontext.h"
#include "ui/maintenancebrowse.h"
#include "ui/updateform.h"

namespace vlk {
class AccessControl;
}
namespace vlk::ui {
class ProcedureRegistry;
}

namespace vlk::settings {

void registerSettingsProcedures(ui::ProcedureRegistry& registry);

// The flock and breeder browse (flockbreederbrowse.cpp) with its lists'
// forms: the flock (flockrecord.cpp), the flock/breed row
// (flockbreedgeneral.cpp), its marks and its prefixes and suffixes
// (datedhistories.cpp).
ui::BrowseMember BrwFlockBreederInformation(AccessControl* access, const std::filesystem::path& settings);
ui::FormDefinition flockForm();
ui::FormDefinition flockBreedForm();
ui::FormDefinition designationMarkForm();
ui::FormDefinition prefixSuffixForm();

// The windows of the highlighted flock/breed row, given by its number (0
// opens none): its defaults, its standards, its growth standards with their
// row form, and the growth curves of one gender.
Response UpdFlockBreedDefaults(DataContext& ctx, std::uint32_t flockBreed, AccessControl* access,
                               const std::filesystem::path& settings, QWidget* parent);
Response UpdFlockBreedStandards(DataContext& ctx, std::uint32_t flockBreed, AccessControl* access,
                                const std::filesystem::path& settings, QWidget* parent);
Response UpdFlockBreedGrowthStandards(DataContext& ctx, std::uint32_t flockBreed, AccessControl* access,
                                      const std::filesystem::path& settings, QWidget* parent);
// The list of growth standards: the row is read first (a row that is not
// there ends the procedure).
ui::BrowseMember growthStandardsList(DataContext& ctx, std::uint32_t flockBreed, const std::filesystem::path& settings);
void ViewGrowthCurveGraphs(DataContext& ctx, std::uint32_t flockBreed, std::uint16_t gender,
                           const std::filesystem::path& settings, QWidget* parent);

}  // namespace vlk::settings
