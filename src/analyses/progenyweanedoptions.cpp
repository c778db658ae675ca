/*
 * Checks a lambing period and counts, ewe by ewe, the lambs born in it that were weaned. The
 * checks give back a WeaningRefusal with its text and focus, or nullopt when the dates may stand;
 * weaningCompileRefusal tests the lactation range and both dates in one go. compileProgenyWeaned
 * leaves the walk over the ewes to compileEweRows and hands it two callbacks, one that tests a
 * lactation number and one that sets PROGWEANED through CountProgenyWeaned.
 */
#include "analyses/progenyweanedoptions.h"

#include "common/selection/selectionchecks.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB01.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"

namespace vlk::analyses {

using namespace vlk::dict;
using Focus = WeaningRefusal::Focus;

namespace {

constexpr std::uint8_t kWeaningWeight = 3;

WeaningRefusal refusal(const char* warning, Focus focus, bool clearEnd = false)
{
    return WeaningRefusal{warning, focus, clearEnd};
}

}  // namespace

WeaningPeriod defaultWeaningPeriod(Date today)
{
    return {today.addDays(-730), today};
}

std::optional<WeaningRefusal> weaningStartLeft(Date start, Date today)
{
    if (!start.isNull() && start > today)
        return refusal("The Period Start Date Cannot be a Date in the Future?", Focus::Start);
    return std::nullopt;
}

std::optional<WeaningRefusal> weaningEndLeft(Date start, Date end, Date today)
{
    if (end.isNull()) return std::nullopt;
    if (end > today) return refusal("The Period End Date Cannot be a Date in the Future?", Focus::End);
    // Equal dates pass and give a period of one day; with a blank start there is nothing to
    // compare.
    if (!start.isNull() && end < start)
        return refusal("The Period End Date Cannot be Before the Start Date?", Focus::Start, true);
    return std::nullopt;
}

std::optional<WeaningRefusal> weaningCompileRefusal(const common::FilterBlock& block, Date start, Date end, Date today)
{
    if (block.lactationRangeRefused()) {
        WeaningRefusal r = refusal(common::LactationRangeWarning.data(), Focus::MinLactation);
        r.caption = "Warning";
        return r;
    }
    // weaningEndLeft returns early on a blank end and never holds the start against today, so a
    // future start has to be caught here.
    if (start > today) return refusal("The Lambing Period Start Date cannot be a Date in the Future", Focus::Start);
    return weaningEndLeft(start, end, today);
}

std::uint16_t CountProgenyWeaned(DataContext& ctx, std::uint32_t ewe, const WeaningPeriod& period)
{
    std::uint16_t count = 0;
    auto lambings = ctx.access<ADREP01A>();
    auto weighings = ctx.access<ADGRW01A>();
    auto lambs = ctx.access<ZADATA01AZ>();
    auto parameters = ctx.access<HDHBRB99>();
    lambings->clear();
    lambings.rec().ANIMNUMB = ewe;
    lambings->setRange(ADREP::ANIMLACTNUMBK, 1);
    while (lambings->next() == 0) {
        const ADREP::Record& l = lambings.rec();
        // Both ends of the period count. A lambing with lamb number 0 has no animal to look up.
        if (l.CALFDATE < period.first || l.CALFDATE > period.last || l.PROGNUMB == 0) continue;
        weighings->clear();
        weighings.rec().ANIMNUMB = l.PROGNUMB;
        weighings.rec().WGHTYPE = kWeaningWeight;
        weighings->setRange(ADAWS::ANIMNUMBWGHTYPEMEASDATEK, 2);
        // One weighing of the weaning type settles it; its date is not tested.
        if (weighings->next() == 0) {
            ++count;
            continue;
        }
        lambs->clear();
        lambs.rec().ANIMNUMB = l.PROGNUMB;
        if (lambs->fetch(ADAMD::ANIMNUMBK) != 0) continue;
        const ADAMD::Record& lamb = lambs.rec();
        // A lamb that left is judged at its out date, even one after the period's end. Born on 1
        // March with a weaning age of 100 days, it reaches that age on 9 June and counts when the
        // reference is 9 June or later.
        const Date reference = lamb.OUTDATE.isNull() ? period.last : lamb.OUTDATE;
        parameters->clear();
        parameters.rec().HRDNUMB = lamb.HRDNUMB;
        parameters.rec().BRDCODE = lamb.BRDCODE;
        if (parameters->fetch(HDHBBZ::FLKNUMBBRDCODEK) != 0) continue;
        const std::uint16_t weaningAge =
            l.LACTNUMB == 1 ? parameters.rec().LACTLEN_1ST : parameters.rec().LACTLEN_MAT;
        if (!lamb.BRTDATE.isNull() && lamb.BRTDATE.addDays(weaningAge) <= reference) ++count;
    }
    return count;
}

CompileOutcome compileProgenyWeaned(DataContext& ctx, const common::FilterBlock& block, const WeaningPeriod& period,
                                    Date today, WorkerProgress& progress)
{
    // Lactation 0 is refused before the block is asked, so no range can let it in.
    const auto lactation = [&block](std::uint16_t n) { return n != 0 && block.passesLactationRange(n); };
    return compileEweRows(ctx, kProgenyWeaned, block, today, progress, lactation,
                          [&ctx, &period](const ADAMD::Record& ewe, WRK1::Record& row) {
                              row.PROGWEANED = CountProgenyWeaned(ctx, ewe.ANIMNUMB, period);
                          });
}

}  // namespace vlk::analyses
