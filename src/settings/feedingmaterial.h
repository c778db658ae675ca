// The feeding materials without their windows (BrwFeedingMaterial,
// UpdFeedMaterial): the browse's rights list, the material as a member of the
// form kit (numbered inside the inserting write, the stock the user's own
// correction), the escalation flag's rule, the suppliers the form shows, the
// reference check, and the browse's warnings before a purchase or a sale is
// changed or deleted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/formmember.h"

namespace vlk::dict::GUFMI {
struct Record;
}

namespace vlk::settings {

inline constexpr std::string_view FeedingMaterialProcedure = "BrwFeedingMaterial";
inline constexpr std::string_view FeedMaterialProcedure = "UpdFeedMaterial";

// A material is chosen by its code: one saved without it is refused.
inline constexpr std::string_view MaterialCodeBlankWarning = "The Feeding Material Identification Code cannot be blank";
inline constexpr std::string_view EditPurchaseWarning =
    "Editing the Purchase Record do NOT Alter the Available Tonnage\r   or Price List record... They have to be "
    "altered Manually.";
inline constexpr std::string_view DeletePurchaseWarning =
    "Deleting the Purchase Record do NOT Alter the Available Tonnage\r   or Price List record... They have to be "
    "altered Manually.";
inline constexpr std::string_view EditSaleWarning =
    "Editing the Sales Record do NOT Alter the Available Tonnage\r\r                 It have to be altered Manually.";
inline constexpr std::string_view DeleteSaleWarning =
    "Deleting the Sales Record do NOT Alter the Available Tonnage\r\r                  It have to be altered "
    "Manually.";

// "Access|InsertMatBtn|EditMatBtn|DeleteMatBtn|InsertPurBtn|EditPurBtn|
// DeletePurBtn|InsertPLBtn|EditPLBtn|DeletePLBtn" under BrwFeedingMaterial;
// the material form's buttons are the first three.
RightsList feedingMaterialRights();
// The window's list with the entries that guard one following list's buttons.
RightsList feedingMaterialListRights(std::string_view insert, std::string_view edit, std::string_view remove);

// Its delete asks "Confirm Delete..." and goes through the relation manager:
// the material's price list, purchases, consumption and sales go with it, and
// a plan, template or stock requirement naming it refuses it.
FormMember feedMaterialMember();

// Searches nothing: the relations' restrict rules refuse a delete.
ReferenceResult ChkFeedingMaterialRefInt(DataContext& ctx, std::uint32_t material);

// The percentage is open only while escalation is on; clearing the flag
// clears the percentage.
bool escalationPercentageOpen(std::uint8_t flag);
void acceptEscalationFlag(dict::GUFMI::Record& material);

// The code and company name of a supplier by number; blank for 0 or one not on file.
struct SupplierShown {
    std::string code;
    std::string company;
};
SupplierShown feedingSupplier(DataContext& ctx, std::uint16_t supplier);

}  // namespace vlk::settings
