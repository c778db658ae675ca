/*
 * Builds two lookup definitions that the ui code runs as browse windows. The ewe-family list is
 * limited by a callback that reads the flock out of the table's record buffer, so chooseEweFamily
 * fills that buffer before it hands the definition to ui::choose. The animal lookup sets no
 * condition and lists whatever rows the work table holds.
 */
#include "common/ui/worktablelookups.h"

#include "common/ui/lookupcall.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/WRKTAB09.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"

namespace vlk::common {

using namespace vlk::dict;
using ui::BrowseCondition;
using ui::BrowseOrder;
using ui::Compare;
using ui::LocatorKind;

LookupDefinition SelEweFamily()
{
    LookupDefinition def;
    def.table = &ADATA01C_decl;
    def.procedure = "SelEweFamily";
    def.caption = QStringLiteral("Browse the Ewe Family Records...");
    def.listTip = QStringLiteral("Browsing Ewe Family Records");
    def.format = "25R(2)|FM~Flock~C(0)@n_6@110L(2)|FM~Family~C(0)@s25@24L(2)|FM~Seq No~@n6@";
    // The first three fields match the three columns of the format in order; CFAMNUMB follows them
    // and has no column.
    def.queue = {ADFAM::HRDNUMB, ADFAM::FAMILY, ADFAM::SEQNO, ADFAM::CFAMNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Ewe Family"), ADFAM::FLKNUMBFAMILYK}};
    // The range: the flock the caller left in the buffer.
    def.conditions = [](const ui::LookupContext&, TableManager& families) {
        // The value is taken when the callback runs, not when the definition is built, so a flock
        // stored in the buffer in between still counts.
        return std::vector<BrowseCondition>{
            BrowseCondition(ADFAM::HRDNUMB, Compare::Equal, elementSqlValue(families.decl(), families.record(),
                                                                            ADFAM::HRDNUMB.index, 0))};
    };
    return def;
}

std::optional<ADFAM::Record> chooseEweFamily(const ui::LookupCall& call, std::uint16_t flock, QWidget* parent)
{
    // Must go through the context that choose gets: with flock 12 here, the condition becomes
    // HRDNUMB equal to 12.
    call.ctx.access<ADATA01C>().rec().HRDNUMB = flock;
    return ui::choose<ADATA01C>(call, SelEweFamily(), parent);
}

LookupDefinition SelanAnimal()
{
    LookupDefinition def;
    def.table = &WRKTAB09_decl;
    def.offers = &ADATA01A_decl;   // the animals the caller's search found
    def.procedure = "SelanAnimal";
    def.caption = QStringLiteral("Select an Animal Record...");
    def.format = "[15R(2)|M~No~C(0)@n_6@]|~Flk~[65L(2)|M~Identity~C(0)@s14@18L(2)|M~Brd~C(0)@s3@"
                 "45L(2)|M~Birth Date~C(0)@d06B@45L(2)|M~Lamb Date~C(0)@d06B@65L(2)|M~Sire's Identity~C(0)@s14@"
                 "65L(2)|M~BDam's Identity~C(0)@s14@40L(2)|M~Prod Group~C(0)@s8@40L(2)|M~Feed Group~C(0)@s8@"
                 "12L(5)|M~WisA~L(2)@s3@]|~Animal's~";
    // Ten fields for the ten columns, in the same order, then STRSORT and INTNUMB without a
    // column; a new column needs its field before these two.
    def.queue = {WRK9::FLKNUMB,  WRK9::IDENNUMB,  WRK9::BRDCODE,   WRK9::BRTDATE,   WRK9::LAMBDATE, WRK9::SIREIDEN,
                 WRK9::BDAMIDEN, WRK9::PGRP_CODE, WRK9::FGRP_CODE, WRK9::WISA_CODE, WRK9::STRSORT,  WRK9::INTNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Identity"), WRK9::STRSORTK, LocatorKind::Step}};
    def.headerSort = false;
    def.browseOrSelect = true;
    return def;
}

}  // namespace vlk::common
