#include "common/ui/equipmentlookups.h"

#include "common/ui/lookupcall.h"
#include "dictionary/generated/GDATA06A.h"
#include "dictionary/generated/GUSER15A.h"
#include "dictionary/generated/GUSER15B.h"
#include "dictionary/generated/GUSER16A.h"
#include "dictionary/generated/GUSER20A.h"
#include "dictionary/generated/GUSER21A.h"

namespace vlk::common {

using namespace vlk::dict;
using ui::BrowseCondition;
using ui::BrowseOrder;
using ui::Compare;
using ui::LocatorKind;

bool SelAccessaryEquipment(DataContext& ctx, QWidget* parent)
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
    def.conditions = [](const ui::LookupContext& c, TableManager&) {
        return std::vector<BrowseCondition>{BrowseCondition(
            GDSEN::SENDGROUP, Compare::Equal, storedText(GDATA06A_decl, GDSEN::SENDGROUP, c.sendGroup))};
    };
    def.headerSort = false;
    return runLookup(ctx, def, parent);
}

bool SelProjectPlan(DataContext& ctx, QWidget* parent)
{
    LookupDefinition def;
    def.table = &GUSER20A_decl;
    def.procedure = "SelProjectPlan";
    def.caption = QStringLiteral("Select a Project Plan Record...");
    def.widthDlu = 260;
    def.heightDlu = 230;
    def.format = "180L(2)|M~Project Plan Name~C(0)@s45@";
    def.queue = {GUPPH::PROJNAME, GUPPH::PROJNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Name"), GUPPH::PROJNAMEK}};
    return runLookup(ctx, def, parent);
}

bool SelProjectPlanTemplate(DataContext& ctx, QWidget* parent)
{
    LookupDefinition def;
    def.table = &GUSER21A_decl;
    def.procedure = "SelProjectPlanTemplate";
    def.caption = QStringLiteral("Select a Project Plan Template Record...");
    def.widthDlu = 360;
    def.heightDlu = 230;
    def.format = "[40L(2)|M~Code~C(0)@s8@175L(2)|M~Name~C(0)@s68@]|~Project Plan Template~"
                 "[28R(2)|M~Perc~C(0)@n6.2@]|~Lam~[18R(2)|M~Nut~C(0)@n3@18R(2)|M~Hth~C(0)@n3@]|~Order Days~"
                 "[28L(2)|M~Mating~C(0)@n6@28L(3)|M~Resting~L(2)@n6@]|~Periods~L(17)";
    def.queue = {GUPPP::PROJCODE,   GUPPP::PROJNAME,   GUPPP::ANTLAMPERC, GUPPP::NUTORDDAYS,
                 GUPPP::HTHORDDAYS, GUPPP::MATEPERIOD, GUPPP::RESTPERIOD, GUPPP::PROJNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Name"), GUPPP::PROJCODEK}};
    return runLookup(ctx, def, parent);
}

bool SelFeedingMaterial(DataContext& ctx, QWidget* parent)
{
    LookupDefinition def;
    def.table = &GUSER16A_decl;
    def.procedure = "SelFeedingMaterial";
    def.caption = QStringLiteral("Select a Feeding Material record");
    def.listTip = QStringLiteral("Browsing Feeding Ration Records");
    def.format = "[45L(2)|M~Code~C(0)@s8@175L(2)|M~Description~@s68@]|M~Feeding Material~"
                 "[56L(2)|M~Tonnage~L(10)@n-15.4@]|M~Available~L(10)";
    def.queue = {GUFMI::MATCODE, GUFMI::MATDESC, GUFMI::TONNAGE, GUFMI::MATNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Code"), GUFMI::MATCODEK},
                  BrowseOrder{QStringLiteral("Description"), GUFMI::MATDESCK}};
    return runLookup(ctx, def, parent);
}

// The supplier and buyer lookups re-read the whole chosen record like the
// rest, so no field of the buffer belongs to another row.
bool SelFeedingMaterialSupplier(DataContext& ctx, QWidget* parent)
{
    LookupDefinition def;
    def.table = &GUSER15A_decl;
    def.procedure = "SelFeedingMaterialSupplier";
    def.caption = QStringLiteral("Select a Feeding Material Supplier...");
    def.listTip = QStringLiteral("Browsing Feeding Material Suppliers");
    def.widthDlu = 423;
    def.heightDlu = 222;
    def.format = "[30L(2)|FM~Code~C(0)@s6@]|FM~Supplier~120L(2)|M~Company Name~C(0)@s45@"
                 "120L(2)|M~Contact Person~C(0)@s45@70L(2)|M~Tel Number~C(0)@s20@80L(2)|M~Cell Number~@s20@";
    def.queue = {GUSUP::SUPCODE,   GUSUP::SUPCOMP,    GUSUP::SUPCONT,
                 GUSUP::TELNUMBER, GUSUP::CELLNUMBER, GUSUP::SUPNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Tab 1"), GUSUP::SUPCODEK}};
    return runLookup(ctx, def, parent);
}

bool SelFeedingMaterialBuyer(DataContext& ctx, QWidget* parent)
{
    LookupDefinition def;
    def.table = &GUSER15B_decl;
    def.procedure = "SelFeedingMaterialBuyer";
    def.caption = QStringLiteral("Select a Feeding Material Buyer...");
    def.listTip = QStringLiteral("Browsing Feeding Material Buyers");
    def.widthDlu = 423;
    def.heightDlu = 222;
    def.format = "[30L(2)|FM~Code~C(0)@s6@]|FM~Buyer~120L(2)|M~Company Name~C(0)@s45@"
                 "120L(2)|M~Contact Person~C(0)@s45@70L(2)|M~Tel Number~C(0)@s20@80L(2)|M~Cell Number~@s20@";
    def.queue = {GUFMB::BUYCODE,   GUFMB::BUYCOMP,    GUFMB::BUYCONT,
                 GUFMB::TELNUMBER, GUFMB::CELLNUMBER, GUFMB::BUYNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Tab 1"), GUFMB::BUYCODEK}};
    return runLookup(ctx, def, parent);
}

}  // namespace vlk::common
