// A feeding material's purchases (UpdFeedMaterialPurchases): the purchase
// date's checks as it is left (before OK only, the older-purchase answer
// kept while the form is open), the supplier by its code, and an insert that
// raises the stock and sets the price per ton of its date with it.
#include "settings/feedmaterialpurchases.h"

#include "common/ui/feedinglookups.h"
#include "dictionary/generated/GUSER16C.h"
#include "settings/ui/feedmaterialforms.h"
#include "settings/ui/settingsprocedures.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

ui::FormDefinition purchaseForm(const FeedMaterial& material, Request request)
{
    ui::FormDefinition def = materialForm(feedMaterialPurchaseMember(request), "Add a Feeding Material Purchase Record",
                                          "Edit Feeding Material Purchase Record", GUFMP::MATNUMB, material);
    ui::FormField date = recordDate(GUFMP::PURDATE, "Purchase Date .:");
    if (request == Request::Insert)
        date.leave = [](ui::UpdateForm& form) {
            auto& state = form.state<PurchaseFormState>();
            // From OK on the date's questions are not asked again.
            if (form.completing()) state.okPressed = true;
            if (leavePurchaseDate(form.context(), state, *static_cast<GUFMP::Record*>(form.record()), Date::today()))
                return true;
            form.focusField(GUFMP::PURDATE);
            return false;
        };
    def.fields.insert(def.fields.end(),
                      {date, partnerCode(GUFMP::SUPNUMB, "Supplier Identity Code .:", common::SelFeedingMaterialSupplier()),
                       pictured(GUFMP::TONNAGE, "Tonnage Purchased .:", "@n14.4"),
                       pictured(GUFMP::TOTPRICE, "Total Purchace Price .:", "@n13.2"),
                       pictured(GUFMP::MANEXPDATE, "Manufacturing or Expiry Date .:", "@d06B"),
                       pictured(GUFMP::BATCHREF, "Batch/Reference Number .:", "@s20")});
    return def;
}

}  // namespace

Response UpdFeedMaterialPurchases(DataContext& ctx, std::uint32_t material, std::int64_t rowid, AccessControl* access,
                                  const std::filesystem::path& settings, QWidget* parent, std::int64_t* written)
{
    return runMaterialForm(ctx, FeedMaterialPurchasesProcedure, material, purchaseForm, rowid, access, settings,
                           parent, written);
}

}  // namespace vlk::settings
