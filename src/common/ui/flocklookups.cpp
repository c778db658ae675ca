#include "common/ui/flocklookups.h"

#include "common/ui/lookupdefinition.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"

namespace vlk::common {

using namespace vlk::dict;
using ui::BrowseCondition;
using ui::BrowseOrder;
using ui::Compare;
using ui::LocatorKind;

bool SelFlockBreed(DataContext& ctx, QWidget* parent)
{
    LookupDefinition def;
    def.table = &HDATA01B_decl;
    def.procedure = "SelFlockBreed";
    def.caption = QStringLiteral("Select Breed in the Flock");
    def.listTip = QStringLiteral("Browsing Flock/Breed Records");
    def.widthDlu = 161;
    def.heightDlu = 145;
    def.format = "[20L(2)|M~SA~C(0)@s3@20L(2)|M~ICAR~C(0)@s3@]|M~Breed Code~200L(2)|M~Breed Name~@s50@";
    def.joins = {LookupJoin{&GDATA01A_decl, GDBRD::BRDCODEK, HDHBT::BRDCODE}};
    def.queue = {HDHBT::BRDCODE, LookupField(0, GDBRD::ICARBRDCODE), LookupField(0, GDBRD::BREEDNAME),
                 HDHBT::BRDNUMB, HDHBT::HRDNUMB,   LookupField(0, GDBRD::BRDCODE)};
    // The step locator searches the breed code: the flock is held by the filter.
    def.orders = {BrowseOrder{QStringLiteral("Tab 1"), HDHBT::FLKNUMBBRDCODEK, LocatorKind::Step}};
    def.conditions = [](const ui::LookupContext& c, TableManager&) {
        return std::vector<BrowseCondition>{BrowseCondition(HDHBT::HRDNUMB, Compare::Equal, c.flock)};
    };
    return runLookup(ctx, def, parent);
}

bool SelFeedingGroup(DataContext& ctx, QWidget* parent)
{
    LookupDefinition def;
    def.table = &HDATA07A_decl;
    def.procedure = "SelFeedingGroup";
    def.caption = QStringLiteral("Select a Feeding Group record");
    def.listTip = QStringLiteral("Browsing Feeding Group Records");
    def.widthDlu = 260;
    def.heightDlu = 230;
    def.format = "40L(2)|M~Grp Code~C(0)@s8@272L(2)|M~Feeding Group Description~@s68@";
    def.queue = {HDFGT::GROUPCODE, HDFGT::GROUPDESC, HDFGT::GROUPNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Group Code"), HDFGT::GROUPCODEK},
                  BrowseOrder{QStringLiteral("Feeding Group Description"), HDFGT::GROUPDESCK}};
    return runLookup(ctx, def, parent);
}

bool SelProductionGroup(DataContext& ctx, QWidget* parent)
{
    LookupDefinition def;
    def.table = &HDATA06A_decl;
    def.procedure = "SelProductionGroup";
    def.caption = QStringLiteral("Select a Production Group record");
    def.listTip = QStringLiteral("Browsing Production Group Records");
    def.widthDlu = 260;
    def.heightDlu = 230;
    def.format = "40L(2)|M~Grp Code~C(0)@s8@272L(2)|M~Production Group Description~@s68@";
    def.queue = {HDPGT::GROUPCODE, HDPGT::GROUPDESC, HDPGT::GROUPNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Group Code"), HDPGT::GROUPCODEK},
                  BrowseOrder{QStringLiteral("Production Group Description"), HDPGT::GROUPDESCK}};
    return runLookup(ctx, def, parent);
}

bool SelBreedingGroup(DataContext& ctx, QWidget* parent)
{
    LookupDefinition def;
    def.table = &HDATA04A_decl;
    def.procedure = "SelBreedingGroup";
    def.caption = QStringLiteral("Select a Breeding Group record");
    def.format = "[65L(2)|M~Code~C(0)@s14@120L(2)|M~Description~C(0)@s68@]|~Breeding Group~"
                 "[45L(2)|M~Start~C(0)@d06b@45L(2)|M~End~L(15)@d06b@]|~Breeding Period~L(19)";
    def.queue = {HDBGT::GROUPCODE, HDBGT::GROUPDESC, HDBGT::STRDATE, HDBGT::ENDDATE, HDBGT::GROUPNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Group Code"), HDBGT::GROUPCODEK}};
    return runLookup(ctx, def, parent);
}

}  // namespace vlk::common
