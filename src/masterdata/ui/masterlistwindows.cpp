/*
 * Registers six master-list browses under fixed procedure names. Each registration holds a small
 * function that builds the list definition from the access control it is given, so the definition
 * is built when that function runs. The settings path passed along with it is not used by these
 * lists.
 */
#include "masterdata/ui/masterlistwindows.h"

#include "masterdata/ui/masterdataprocedures.h"
#include "ui/updateform.h"

namespace vlk::masterdata {

void registerMasterListProcedures(ui::ProcedureRegistry& registry)
{
    ui::registerBrowse(registry, QStringLiteral("BrwUserCodes"),
                       [](AccessControl* access, const std::filesystem::path&) { return userCodeList(access); });
    ui::registerBrowse(registry, QStringLiteral("BrwSemenSupplierAgent"), [](AccessControl* access,
                                                                              const std::filesystem::path&) {
        return semenSupplierList(access);
    });
    ui::registerBrowse(registry, QStringLiteral("BrwSellerInformation"),
                       [](AccessControl* access, const std::filesystem::path&) { return sellerList(access); });
    ui::registerBrowse(registry, QStringLiteral("BrwBuyerInformation"),
                       [](AccessControl* access, const std::filesystem::path&) { return buyerList(access); });
    // Suppliers and buyers of feeding material come from one builder and differ by the side passed
    // to it, so each procedure name must keep its matching side.
    ui::registerBrowse(registry, QStringLiteral("BrwFeedingMaterialSuppliers"),
                       [](AccessControl* access, const std::filesystem::path&) {
                           return feedingPartnerList(FeedingPartner::Supplier, access);
                       });
    ui::registerBrowse(registry, QStringLiteral("BrwFeedingMaterialBuyers"),
                       [](AccessControl* access, const std::filesystem::path&) {
                           return feedingPartnerList(FeedingPartner::Buyer, access);
                       });
}

}  // namespace vlk::masterdata
