/*
 * Builds the definitions of two pick lists, one over project plans and one over plan templates.
 * Each function fills a new definition and returns it by value; no window is opened and no record
 * is read while it is built.
 */
#include "common/ui/planlookups.h"

#include "common/ui/lookupcall.h"
#include "dictionary/generated/GUSER20A.h"
#include "dictionary/generated/GUSER21A.h"

namespace vlk::common {

using namespace vlk::dict;
using ui::BrowseCondition;
using ui::BrowseOrder;
using ui::Compare;
using ui::LocatorKind;

LookupDefinition SelProjectPlan()
{
    LookupDefinition def;
    def.table = &GUSER20A_decl;
    def.procedure = "SelProjectPlan";
    def.caption = QStringLiteral("Select a Project Plan Record...");
    def.widthDlu = 260;
    def.heightDlu = 230;
    def.format = "180L(2)|M~Project Plan Name~C(0)@s45@";
    // The format draws a single column, for PROJNAME; PROJNUMB is carried in the row without one.
    def.queue = {GUPPH::PROJNAME, GUPPH::PROJNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Name"), GUPPH::PROJNAMEK}};
    return def;
}

LookupDefinition SelProjectPlanTemplate()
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
    // The first seven fields stand in the order of the format's columns, Code to Resting; PROJNUMB
    // comes eighth, with no column. A new column needs its field at the matching place.
    def.queue = {GUPPP::PROJCODE,   GUPPP::PROJNAME,   GUPPP::ANTLAMPERC, GUPPP::NUTORDDAYS,
                 GUPPP::HTHORDDAYS, GUPPP::MATEPERIOD, GUPPP::RESTPERIOD, GUPPP::PROJNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Name"), GUPPP::PROJCODEK}};
    return def;
}

}  // namespace vlk::common
