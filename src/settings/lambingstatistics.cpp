/*
 * Recounts the lambing figures of one breeding group from the lambing records and stores them at
 * three levels: the ewe's nomination, the sub-group and the group header. One pass over the
 * sub-groups walks the nominated ewes of each, and each ewe's lambing rows are found through her
 * OESNUMB. The sub-group totals are added up for the header, which is written last, and the commit
 * follows it.
 */
#include "settings/lambingstatistics.h"

#include <algorithm>
#include <vector>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADREP01A.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"
#include "settings/breedinggroups.h"
#include "settings/nominations.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

constexpr std::string_view kLambingStatisticsProcedure = BreedingGroupsProcedure;

bool liveBirth(std::string_view status)
{
    for (const char* c : {"001", "002", "003", "004", "005", "006"})
        if (status == c) return true;
    return false;
}

}  // namespace

// The product is taken in 64 bits, so a large count cannot overflow: 45 progeny of 40 ewes is 4500
// / 40 = 112.50.
Decimal lambingPercentage(std::uint32_t progeny, std::uint32_t ewes)
{
    if (ewes == 0) return Decimal::fromUnits(0, 2);
    return Decimal::divide(Decimal::fromInt(std::int64_t{progeny} * 100), Decimal::fromInt(ewes), 2);
}

// 70,000 is stored as 65,535; a bare cast would leave 4,464.
std::uint16_t heldCount(std::uint32_t count)
{
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(count, 65535));
}

void UpdateGroupLambingStatistics(DataContext& ctx, AccessControl& access, std::uint32_t group)
{
    if (!requireBreedingGroupRight(access, ctx.errors().port(), UpdateLambingStatisticsEntry)) return;
    constexpr std::string_view kTables = "XHDATA04A,XHDATA04B";
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kLambingStatisticsProcedure, 45, kTables);
    auto groups = ctx.access<ZHDATA04A>();
    groups->clear();
    groups.rec().GROUPNUMB = group;
    if (groups->fetch(HDBGTZ::GROUPNUMBK) != 0) return;
    HDBGT::Record& g = groups.rec();
    ProgressScope progress(ctx.errors().port(),
                           "Update Lambing Statistics for Breeding Group: " + std::string(clip(g.GROUPCODE)), g.NOEWES,
                           false);
    std::int64_t done = 0;
    std::uint32_t groupLambed = 0, groupProgeny = 0;

    auto subs = ctx.access<ZHDATA04B>();
    subs->clear();
    subs.rec().GROUPNUMB = group;
    subs->setRange(HDSBGZ::GROUPNUMBK, 1);
    auto lambings = ctx.access<ADCALF99>();
    auto master = ctx.access<ZADATA01AZ>();
    while (subs->next() == 0) {
        HDSBG::Record& s = subs.rec();
        std::uint32_t lambed = 0, progeny = 0;
        walkNominations<Nominee::Ewe>(ctx, s.SUBGRPNUM, [&](HDBGE::Record& ewe, TableManager& rows) {
            progress.step(++done);
            // Nothing is taken from the master record, but a ewe whose record cannot be read stops
            // the recount, even when she has no mating.
            master->clear();
            master.rec().ANIMNUMB = ewe.ANIMNUMB;
            common::fetchOrHalt(master.manager(), ADAMDZ::ANIMNUMBK, kLambingStatisticsProcedure, 47,
                                "Unable to Read Master Animal Record");
            if (ewe.OESNUMB == 0) return true;
            bool first = true;
            lambings->clear();
            lambings.rec().OESNUMB = ewe.OESNUMB;
            lambings->setRange(ADREPZ::OESNUMBK, 1);
            // A ewe with two live lambs has two rows and adds 1 to lambed and 2 to progeny. One
            // whose rows hold no live birth still counts as lambed.
            while (lambings->next() == 0) {
                if (liveBirth(common::GetExtSystemCodeData(ctx, lambings.rec().BRTSTATUS))) ++progeny;
                if (first) ++lambed;
                first = false;
            }
            // The nomination is written just when its status changes; a ewe without lambing rows
            // keeps the status she has.
            if (!first && ewe.PREGSTATUS != 3) {
                ewe.PREGSTATUS = 3;
                haltOnFailedWrite(ctx, kLambingStatisticsProcedure, 48, rows.tryUpdate(), HDATA04D_decl, "Unable to Update Nominated Ewe Record");
            }
            return true;
        });
        s.NOLAMB = heldCount(lambed);
        s.NOPROG = heldCount(progeny);
        // The divisor is the stored NOEWES, not the number of ewes walked here.
        s.LAMPER = lambingPercentage(progeny, s.NOEWES);
        haltOnFailedWrite(ctx, kLambingStatisticsProcedure, 49, subs->tryUpdate(), HDATA04B_decl, "Unable to Update Sub-Breeding Group Record");
        // The group adds up the full counts, not the capped ones just stored, so a cap in a
        // sub-group does not distort the group's percentage.
        groupLambed += lambed;
        groupProgeny += progeny;
    }
    g.NOLAMB = heldCount(groupLambed);
    g.NOPROG = heldCount(groupProgeny);
    g.LAMPER = lambingPercentage(groupProgeny, g.NOEWES);
    haltOnFailedWrite(ctx, kLambingStatisticsProcedure, 50, groups->tryUpdate(), HDATA04A_decl, "Unable to Update Breeding Group Header Record");
    common::commitOrHalt(scope, ctx, kLambingStatisticsProcedure, 45, kTables);
}

}  // namespace vlk::settings
