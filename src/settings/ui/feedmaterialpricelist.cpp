// A feeding material's price list (UpdFeedMaterialPriceList): a new entry
// only extends the list forward in time; an entry writes nothing else.
#include "settings/feedmaterialpricelist.h"

#include "dictionary/generated/GUSER16B.h"
#include "settings/ui/feedmaterialforms.h"
#include "settings/ui/settingsprocedures.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

ui::FormDefinition priceListForm(const FeedMaterial& material, Request request)
{
    ui::FormDefinition def = materialForm(feedMaterialPriceListMember(request), "Add a new Price List Record",
                                          "Edit the Price List Record", GUFMC::MATNUMB, material);
    ui::FormField date = recordDate(GUFMC::COSTDATE, "Effective Costing Date .:");
    // The check belongs to an insert alone: on a change recordDate has made the date read-only, so
    // there is nothing new to test.
    if (request == Request::Insert)
        date.leave = [](ui::UpdateForm& form) {
            // form.record() is untyped, so the cast relies on the form's member working on the
            // GUFMC record. Today's date is taken each time the field is left, not once when the
            // form opens.
            return standsUnless(form, GUFMC::COSTDATE,
                                priceDateRefusal(form.context(), *static_cast<GUFMC::Record*>(form.record()),
                                                 Date::today()));
        };
    // Appended at the end, so the material's code and description from materialForm stay above the
    // date and the cost.
    def.fields.insert(def.fields.end(), {date, pictured(GUFMC::COSTTON, "Cost per Ton:", "@n12.2")});
    return def;
}

}  // namespace

Response UpdFeedMaterialPriceList(DataContext& ctx, std::uint32_t material, std::int64_t rowid, AccessControl* access,
                                  const std::filesystem::path& settings, QWidget* parent, std::int64_t* written)
{
    // priceListForm is passed as a function and not called here, since the material it shows is
    // read inside runMaterialForm.
    return runMaterialForm(ctx, FeedMaterialPriceListProcedure, material, priceListForm, rowid, access, settings,
                           parent, written);
}

}  // namespace vlk::settings
