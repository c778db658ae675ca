// A feeding material's sales (UpdFeedMaterialSales): the sale date's checks,
// the buyer by its code, the question when the sale takes the stock below
// zero (before OK only), the total price proposed from the latest price per
// ton as it is entered, and an insert that lowers the stock with it.
#include "settings/feedmaterialsales.h"

#include "common/ui/feedinglookups.h"
#include "dictionary/generated/GUSER16E.h"
#include "settings/ui/feedmaterialforms.h"
#include "settings/ui/settingsprocedures.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

// From the first OK on the tonnage's question is not asked again.
struct SaleFormState {
    bool okPressed = false;
};

GUFMS::Record& saleOf(ui::UpdateForm& form)
{
    return *static_cast<GUFMS::Record*>(form.record());
}

ui::FormDefinition saleForm(const FeedMaterial& material, Request request)
{
    const bool inserting = request == Request::Insert;
    ui::FormDefinition def = materialForm(feedMaterialSaleMember(request), "Add a Feeding Material Sales Record",
                                          "Edit Feeding Material Sales Record", GUFMS::MATNUMB, material);
    ui::FormField date = recordDate(GUFMS::SALEDATE, "Sale Date .:");
    ui::FormField tonnage = pictured(GUFMS::TONNAGE, "Tonnage Sold .:", "@n14.4");
    ui::FormField price = pictured(GUFMS::TOTPRICE, "Total Sold Price .:", "@n13.2");
    if (inserting) {
        date.leave = [](ui::UpdateForm& form) {
            return standsUnless(form, GUFMS::SALEDATE, saleDateRefusal(form.context(), saleOf(form), Date::today()));
        };
        // Asked before OK only, against the stock as the form opened.
        tonnage.leave = [stock = material.tonnage](ui::UpdateForm& form) {
            bool& okPressed = form.state<SaleFormState>().okPressed;
            okPressed = okPressed || form.completing();
            if (okPressed || leaveSaleTonnage(form.context(), saleOf(form), stock)) return true;
            form.focusField(GUFMS::TONNAGE);
            return false;
        };
        price.enter = [](ui::UpdateForm& form) {
            form.apply([](DataContext& ctx, void* record) { proposeSalePrice(ctx, *static_cast<GUFMS::Record*>(record)); });
        };
    }
    def.fields.insert(def.fields.end(),
                      {date, partnerCode(GUFMS::BUYNUMB, "Buyer Identity Code .:", common::SelFeedingMaterialBuyer()),
                       tonnage, price, pictured(GUFMS::BATCHREF, "Batch/Reference Number .:", "@s20")});
    return def;
}

}  // namespace

Response UpdFeedMaterialSales(DataContext& ctx, std::uint32_t material, std::int64_t rowid, AccessControl* access,
                              const std::filesystem::path& settings, QWidget* parent, std::int64_t* written)
{
    return runMaterialForm(ctx, FeedMaterialSalesProcedure, material, saleForm, rowid, access, settings, parent,
                           written);
}

}  // namespace vlk::settings
