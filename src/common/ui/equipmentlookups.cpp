/*
 * Builds the equipment list for one send group, and runs it for the group in the current lookup
 * context.
 */
#include "common/ui/equipmentlookups.h"

#include "common/ui/lookupcall.h"
#include "dictionary/generated/GDATA06A.h"

namespace vlk::common {

using namespace vlk::dict;
using ui::BrowseCondition;
using ui::BrowseOrder;
using ui::Compare;
using ui::LocatorKind;

LookupDefinition accessaryEquipmentLookup(std::string sendGroup)
{
    LookupDefinition def;
    def.table = &GDATA06A_decl;
    def.procedure = "SelAccessaryEquipment";
    def.caption = QStringLiteral("Select External Accessary Equipment");
    def.widthDlu = 180;
    def.heightDlu = 145;
    def.format = "110L(2)|M~Equipment Name~C(0)@s24@32L(2)|M~Version~@s8@";
    def.queue = {GDSEN::SENDNAME, GDSEN::SENDVER, GDSEN::SENDNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Tab 1"), GDSEN::SENDNAMEVERK, LocatorKind::Step}};
    // The group is moved into the lambda, which then owns it, so the filter doesn't depend on the
    // caller's string. The context argument is ignored.
    def.conditions = [sendGroup = std::move(sendGroup)](const ui::LookupContext&, TableManager&) {
        return std::vector<BrowseCondition>{BrowseCondition(
            GDSEN::SENDGROUP, Compare::Equal, storedText(GDATA06A_decl, GDSEN::SENDGROUP, sendGroup))};
    };
    def.headerSort = false;
    return def;
}

bool SelAccessaryEquipment(DataContext& ctx, QWidget* parent)
{
    // The group is read once, before the lookup starts; a later change of the context does not
    // alter the filter.
    return runLookup(ctx, accessaryEquipmentLookup(currentLookupContext().sendGroup), parent);
}

}  // namespace vlk::common
