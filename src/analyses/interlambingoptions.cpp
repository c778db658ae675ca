/*
 * Fills a work table with one row per living ewe that passes the filters. compileEweRows does the
 * shared work: it walks the animals by identity, filters them and writes the common fields, while
 * two callbacks decide which lactations pass and which figures a report adds. The inter-lambing
 * report is one such pair of callbacks, its figures coming from a walk over each kept ewe's
 * lambing records. The check of the lactation range stands apart and is meant to run before the
 * compile.
 */
#include "analyses/interlambingoptions.h"

#include <algorithm>

#include "common/animal/animalages.h"
#include "common/animal/ewestatus.h"
#include "common/animal/grouphistory.h"
#include "common/selection/selectionchecks.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::analyses {

using namespace vlk::dict;

InterLambingPeriod AverageInterLambingPeriod(DataContext& ctx, std::uint32_t ewe)
{
    InterLambingPeriod ilp;
    auto lambings = ctx.access<ADREP01A>();
    lambings->clear();
    lambings.rec().ANIMNUMB = ewe;
    // The walk needs the records in lactation order: a repeat is recognised only by comparing with
    // the lactation counted last, so the records of one lactation must lie together.
    lambings->setRange(ADREP::ANIMLACTNUMBK, 1);
    std::uint64_t sum = 0;
    // No lactation number equals -1, so the first record from lactation 2 on is counted.
    std::int32_t lactation = -1;
    while (lambings->next() == 0) {
        const ADREP::Record& l = lambings.rec();
        // Twins and triplets are one lambing: the first record of a lactation counts.
        if (l.LACTNUMB < 2 || l.LACTNUMB == lactation) continue;
        lactation = l.LACTNUMB;
        ++ilp.lactations;
        sum += l.DAMICP;
    }
    // Adding half the divisor before dividing rounds to the nearest day: 735 days over 2
    // lactations give (1470 + 2) / 4 = 368 for 367.5. The result is held to 65535 to fit its
    // field, and without lactations the division is skipped.
    if (ilp.lactations > 0)
        ilp.average = static_cast<std::uint16_t>(
            std::min<std::uint64_t>((2 * sum + ilp.lactations) / (2 * std::uint64_t{ilp.lactations}), 0xFFFF));
    return ilp;
}

std::optional<std::string> interLambingRefusal(const common::FilterBlock& block)
{
    if (!block.lactation) return std::nullopt;
    // The minimum is tested first, so a range of 1 to 0 gets this text and only a range such as 4
    // to 3 gets the next one.
    if (block.minLactation < 2) return std::string(UnrealisticMinimumText);
    if (block.maxLactation < block.minLactation) return std::string(common::LactationRangeWarning);
    return std::nullopt;
}

namespace {

void fillEweStatistics(DataContext& ctx, GroupCodes& groups, const ADAMD::Record& ewe, Date today, WRK1::Record& w)
{
    w.INTNUMB = ewe.ANIMNUMB;
    w.STRSORT = ewe.IDENNUMB;
    w.IDENNUMB = ewe.IDENNUMB;
    w.FLKNUMB = ewe.HRDNUMB;
    w.LAMBDATE = ewe.LASTCALFDATE;
    w.LACTNUMB = ewe.LACTNUMB;
    std::uint16_t daysInLamb = 0;
    // This call also sets daysInLamb, so it must come before that value is stored. Only the first
    // letter of the status is kept; an empty status stays empty.
    w.PREGSTATUS = common::GetPregnancyStatus(ctx, ewe.ANIMNUMB, today, &daysInLamb).substr(0, 1);
    w.DAYSINLAMB = daysInLamb;
    if (ewe.BRDGNUMB != 0) {
        w.BRDGNUMB = ewe.BRDGNUMB;
        w.BRD_GROUP = groups.breedingGroup(ewe.BRDGNUMB);
        w.SUBGRPNUM = common::GetIntSub_BreedingGroupEwes(ctx, ewe.ANIMNUMB, ewe.BRDGNUMB);
        // Zero means no subgroup, and the code then stays blank from the caller's clear.
        if (w.SUBGRPNUM > 0) w.SUBGRPCDE = groups.subGroup(w.SUBGRPNUM);
    }
    w.PRODGROUP = groups.productionGroup(ewe.PRODNUMB);
    w.FEEDGROUP = groups.feedingGroup(ewe.FEEDNUMB);
    w.AGE = common::CALCANIMALSAGE(1, ewe.BRTDATE, today);
    const ParentIdentities parents = ReadParentIdentities(ctx, ewe.ANIMNUMB);
    w.SIREIDEN = parents.sireIdentity;
    w.BDAMIDEN = parents.damIdentity;
}

}  // namespace

CompileOutcome compileEweRows(DataContext& ctx, std::string_view procedure, const common::FilterBlock& block,
                              Date today, WorkerProgress& progress, const EweLactation& lactation,
                              const EweFigures& fill)
{
    common::EMPTYWORKTABLE01(ctx, procedure);
    const std::uint16_t female = femaleGender(ctx);
    GroupCodes groups(ctx);
    CompileRows rows(ctx, procedure, 11, "WRKTAB01", progress);
    auto animals = ctx.access<ADATA01A>();
    auto row = ctx.access<WRKTAB01>();
    animals->clear();
    animals->setOrder(ADAMD::IDENNUMBK);
    while (animals->next() == 0) {
        rows.read();
        const ADAMD::Record ewe = animals.rec();
        // The tests on the ewe's own fields come first, so the status and group checks, which are
        // handed the data context, run only for ewes still in question.
        if (ewe.GENDER != female || !lactation(ewe.LACTNUMB)) continue;
        if (!block.passesFlock(ewe.HRDNUMB) || !block.passesBreed(ewe.BRDCODE)) continue;
        if (common::CheckLiveStatus(ctx, ewe.INHRDSTATUS) != 1 || !block.passesGroups(ctx, ewe)) continue;
        // Needed for each ewe: the breeding group fields are written only when she has a group,
        // and would otherwise still show those of the ewe before.
        row->clear();
        fillEweStatistics(ctx, groups, ewe, today, row.rec());
        // Runs after the shared fields are set and before the row is added, so a report's callback
        // can read or replace them.
        fill(ewe, row.rec());
        rows.add(row.manager(), 12);
    }
    rows.commit();
    return CompileOutcome(rows.added());
}

CompileOutcome compileInterLambingStatistics(DataContext& ctx, const common::FilterBlock& block, Date today,
                                             WorkerProgress& progress)
{
    // A lactation filter replaces the limit of 2 rather than adding to it; interLambingRefusal is
    // what keeps its minimum from going below 2.
    const auto lactation = [&block](std::uint16_t n) { return block.lactation ? block.passesLactationRange(n) : n >= 2; };
    return compileEweRows(ctx, kInterLambingStatistics, block, today, progress, lactation,
                          [&ctx](const ADAMD::Record& ewe, WRK1::Record& row) {
                              const InterLambingPeriod ilp = AverageInterLambingPeriod(ctx, ewe.ANIMNUMB);
                              row.INTLAMBPER = ilp.average;
                              row.ILPLACTATIONS = ilp.lactations;
                          });
}

}  // namespace vlk::analyses
