/*
 * Builds the three definitions for feeding materials, their suppliers and their buyers. None sets
 * conditions, so each lists its whole table, and each names a code key, a description and a number
 * with its key, so that a form can go from a typed code to the stored number and back.
 */
#include "common/ui/feedinglookups.h"

#include "common/ui/lookupcall.h"
#include "dictionary/generated/GUSER15A.h"
#include "dictionary/generated/GUSER15B.h"
#include "dictionary/generated/GUSER16A.h"

namespace vlk::common {

using namespace vlk::dict;
using ui::BrowseCondition;
using ui::BrowseOrder;
using ui::Compare;
using ui::LocatorKind;

LookupDefinition SelFeedingMaterial()
{
    LookupDefinition def;
    def.table = &GUSER16A_decl;
    def.procedure = "SelFeedingMaterial";
    def.caption = QStringLiteral("Select a Feeding Material record");
    def.listTip = QStringLiteral("Browsing Feeding Ration Records");
    def.format = "[45L(2)|M~Code~C(0)@s8@175L(2)|M~Description~@s68@]|M~Feeding Material~"
                 "[56L(2)|M~Tonnage~L(10)@n-15.4@]|M~Available~L(10)";
    // Three columns are shown; MATNUMB comes last and has no column, yet it is the number a form
    // stores.
    def.queue = {GUFMI::MATCODE, GUFMI::MATDESC, GUFMI::TONNAGE, GUFMI::MATNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Code"), GUFMI::MATCODEK},
                  BrowseOrder{QStringLiteral("Description"), GUFMI::MATDESCK}};
    def.codeKey = GUFMI::MATCODEK;
    def.description = GUFMI::MATDESC;
    def.number = GUFMI::MATNUMB;
    def.numberKey = GUFMI::MATNUMBK;
    return def;
}

// The supplier and buyer lookups re-read the whole chosen record like the
// rest, so no field of the buffer belongs to another row.
LookupDefinition SelFeedingMaterialSupplier()
{
    // SUPCODE leads the columns and is also the only order, so the list has a single tab, sorted
    // by code.
    LookupDefinition def;
    def.table = &GUSER15A_decl;
    def.procedure = "SelFeedingMaterialSupplier";
    def.caption = QStringLiteral("Select a Feeding Material Supplier...");
    def.listTip = QStringLiteral("Browsing Feeding Material Suppliers");
    def.widthDlu = 423;
    def.heightDlu = 222;
    def.format = "[30L(2)|FM~Code~C(0)@s6@]|FM~Supplier~120L(2)|M~Company Name~C(0)@s45@"
                 "120L(2)|M~Contact Person~C(0)@s45@70L(2)|M~Tel Number~C(0)@s20@80L(2)|M~Cell Number~@s20@";
    // Five columns for the first five fields, in the same order as the format; SUPNUMB is carried
    // unseen.
    def.queue = {GUSUP::SUPCODE,   GUSUP::SUPCOMP,    GUSUP::SUPCONT,
                 GUSUP::TELNUMBER, GUSUP::CELLNUMBER, GUSUP::SUPNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Tab 1"), GUSUP::SUPCODEK}};
    def.codeKey = GUSUP::SUPCODEK;
    def.description = GUSUP::SUPCOMP;
    def.number = GUSUP::SUPNUMB;
    def.numberKey = GUSUP::SUPNUMBK;
    return def;
}

// Has the same size, columns and single tab as the supplier lookup but reads its own table, so a
// change to the layout of one has to be made in the other too.
LookupDefinition SelFeedingMaterialBuyer()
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
    // BUYNUMB has to stay behind the five shown fields, or the columns would shift.
    def.queue = {GUFMB::BUYCODE,   GUFMB::BUYCOMP,    GUFMB::BUYCONT,
                 GUFMB::TELNUMBER, GUFMB::CELLNUMBER, GUFMB::BUYNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Tab 1"), GUFMB::BUYCODEK}};
    def.codeKey = GUFMB::BUYCODEK;
    def.description = GUFMB::BUYCOMP;
    def.number = GUFMB::BUYNUMB;
    def.numberKey = GUFMB::BUYNUMBK;
    return def;
}

}  // namespace vlk::common
