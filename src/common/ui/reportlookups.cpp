/*
 * Builds the pick list over user-defined report layouts, joining in the code of each layout's
 * category. The right to open it is checked in a hook when the list opens, not while the
 * definition is built.
 */
#include "common/ui/reportlookups.h"

#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER07A.h"
#include "runtime/formmember.h"

namespace vlk::common {

using namespace vlk::dict;
using ui::BrowseOrder;
using ui::ListField;
using ui::ListJoin;
using ui::LocatorKind;

ui::LookupDefinition SelectUserDefReport(AccessControl* access)
{
    ui::LookupDefinition def;
    def.table = &GUSER07A_decl;
    def.procedure = "SelectUserDefReport";
    def.caption = QStringLiteral("Browse User Defined Reports");
    def.listTip = QStringLiteral("Browsing Records");
    def.widthDlu = 420;
    def.heightDlu = 220;
    def.format = "52L(2)|M~Report Identity~C(0)@s12@16C(2)|M~Cat~C(0)@s3@280L(2)|M~Report Description~C(0)@s80@"
                 "[16C(2)|M~Seq~C(0)@s1@]|M~Sort~C(0)";
    // The queue's ListField(0, ...) names this join by its position, so a join put in front of it
    // would shift that index.
    def.joins = {ListJoin{&GDSCDE01_decl, GDSCDA::SCNUMBERK, GUSRH::REPCATEG}};
    def.queue = {GUSRH::REPIDEN, ListField(0, GDSCDA::SYSCODE), GUSRH::REPDESC, GUSRH::REPSORTSEQ, GUSRH::REPNUMB,
                 GUSRH::REPCATEG};
    def.orders = {BrowseOrder{QStringLiteral("Identity"), GUSRH::REPIDENK, LocatorKind::Incremental},
                  BrowseOrder{QStringLiteral("Description"), GUSRH::REPDESCK, LocatorKind::Incremental}};
    def.closeButton = true;
    const RightsList rights{"SelectUserDefReport", paddedControlList({"Access", "DelHdrBtn"}), RefusedControl::Hide,
                            KitEntries{"", "", "", ""}};
    // The rights are copied into the hook because the local ends with this function. The access
    // pointer is kept bare, so its object must live as long as the definition can still be opened.
    def.opening = [access, rights](ui::LookupDefinition&, DataContext& ctx, const ui::LookupContext&) {
        return openAllowed(ctx, WindowRights(access, rights));
    };
    return def;
}

}  // namespace vlk::common
