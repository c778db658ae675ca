#include "common/ui/reportlookups.h"

#include "common/ui/lookupcall.h"
#include "dictionary/generated/GUSER07A.h"

namespace vlk::common {

using namespace vlk::dict;
using ui::BrowseOrder;
using ui::LocatorKind;

LookupDefinition SelectUserDefReport()
{
    LookupDefinition def;
    def.table = &GUSER07A_decl;
    def.procedure = "SelectUserDefReport";
    def.caption = QStringLiteral("Select a User Defined Report Layout");
    def.listTip = QStringLiteral("Browsing User Defined Report Layouts");
    def.format = "200L(2)|M~Description~C(0)@s80@60L(2)|M~Report Iden~C(0)@s12@";
    def.queue = {GUSRH::REPDESC, GUSRH::REPIDEN, GUSRH::REPNUMB, GUSRH::REPCATEG};
    def.orders = {BrowseOrder{QStringLiteral("Description"), GUSRH::REPDESCK, LocatorKind::Incremental},
                  BrowseOrder{QStringLiteral("Report Iden"), GUSRH::REPIDENK, LocatorKind::Incremental}};
    def.codeKey = GUSRH::REPIDENK;
    def.description = GUSRH::REPDESC;
    def.number = GUSRH::REPNUMB;
    def.numberKey = GUSRH::REPNUMBK;
    return def;
}

}  // namespace vlk::common
