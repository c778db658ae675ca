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

// The production and feeding groups with their forms (productiongroups.cpp,
// feedinggroups.cpp).
ui::BrowseMember BrwProductionGroups(AccessControl* access, const std::filesystem::path& settings);
ui::BrowseMember BrwFeedingGroups(AccessControl* access, const std::filesystem::path& settings);

// The breeding groups (breedinggroups.cpp) with the group and sub-group forms
// (breedinggroupforms.cpp) and the nominations of one sire or ewe
// (nominatedanimals.cpp). The sub-group form takes its group, the nomination
// forms their sub-group (0 opens none), each with the request in
// GLOBALREQUEST and, for a change or delete, the record `rowid`.
ui::BrowseMember BrwBreedingGroups(AccessControl* access, const std::filesystem::path& settings);
ui::FormDefinition breedingGroupForm();
ui::FormDefinition subBreedingGroupForm(std::uint32_t group);
Response UpdSubBreedingGroups(DataContext& ctx, std::uint32_t group, std::int64_t rowid, AccessControl* access,
                              const std::filesystem::path& settings, QWidget* parent, std::int64_t* written = nullptr);
Response UpdNominatedSire(DataContext& ctx, std::uint32_t subGroup, std::int64_t rowid, AccessControl* access,
                          const std::filesystem::path& settings, QWidget* parent, std::int64_t* written = nullptr);
Response UpdNominatedEwe(DataContext& ctx, std::uint32_t subGroup, std::int64_t rowid, AccessControl* access,
                         const std::filesystem::path& settings, QWidget* parent, std::int64_t* written = nullptr);

// The feeding materials (feedingmaterial.cpp) and the forms of one
// material's purchases, price list and sales (feedmaterialpurchases.cpp,
// feedmaterialpricelist.cpp, feedmaterialsales.cpp; material 0 opens none),
// and the period of the feeding-material print (feedingmaterialprint.cpp).
ui::BrowseMember BrwFeedingMaterial(AccessControl* access, const std::filesystem::path& settings);
Response UpdFeedMaterialPurchases(DataContext& ctx, std::uint32_t material, std::int64_t rowid, AccessControl* access,
                                  const std::filesystem::path& settings, QWidget* parent,
                                  std::int64_t* written = nullptr);
Response UpdFeedMaterialPriceList(DataContext& ctx, std::uint32_t material, std::int64_t rowid, AccessControl* access,
                                  const std::filesystem::path& settings, QWidget* parent,
                                  std::int64_t* written = nullptr);
Response UpdFeedMaterialSales(DataContext& ctx, std::uint32_t material, std::int64_t rowid, AccessControl* access,
                              const std::filesystem::path& settings, QWidget* parent, std::int64_t* written = nullptr);
// Completed when the report ran to its preview.
Response PrtFeedingMaterialInformation(DataContext& ctx, const std::filesystem::path& settings, QWidget* parent);

}  // namespace vlk::settings
