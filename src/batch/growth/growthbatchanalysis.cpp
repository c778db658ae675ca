/*
 * Completes the work table's rows with each animal's mass history and prints the mass analysis
 * from them. The fill walks the rows once; for a row with an animal it blanks the history columns
 * and then sets them again from the weighings table, so a repeated fill leaves nothing stale. The
 * birth figures depend on the row's BRTDATE, which the fill itself sets only for a random entry.
 * The print starts only after the fill has returned, because the report works from the rows the
 * fill has committed.
 */
#include "batch/growth/growthbatchanalysis.h"

#include <functional>
#include <vector>

#include "common/animal/growth.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/multianimalselection.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reports/summaries/growthanalysismass.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

// A birth weighing lies at most this many days after birth.
constexpr std::int32_t kBirthWeighingDays = 7;

// Reads along the key with the newest date first, held to the one animal, and stops at `most`
// records. With 2 asked for, an animal weighed once gives one record and an animal never weighed
// gives an empty vector.
std::vector<ADAWS::Record> weighingsNewestFirst(DataContext& ctx, std::uint32_t animal, std::size_t most)
{
    std::vector<ADAWS::Record> out;
    auto w = ctx.access<ADWGHT99>();
    w->clear();
    w.rec().ANIMNUMB = animal;
    w->setRange(ADAWSZ::ANIMNUMBMEASDATEDK, 1);
    while (out.size() < most && w->next() == 0) out.push_back(w.rec());
    return out;
}

// The earliest weighing by date, taken as the first record of the ascending key; nullopt when the
// animal has none.
std::optional<ADAWS::Record> firstWeighing(DataContext& ctx, std::uint32_t animal)
{
    auto w = ctx.access<ADWGHT99>();
    w->clear();
    w.rec().ANIMNUMB = animal;
    w->setRange(ADAWSZ::ANIMNUMBMEASDATEK, 1);
    if (w->next() != 0) return std::nullopt;
    return w.rec();
}

// Reversed dates give 0: the order is tested before the cast, since a negative difference would
// wrap to a large unsigned number. From 1 March to 11 March is 10, the other way round is 0.
std::uint16_t daysBetween(Date from, Date to) { return to < from ? 0 : static_cast<std::uint16_t>(to - from); }

// Expects a row just blanked by clearMassHistory: every early return leaves the remaining columns
// untouched, and they would otherwise keep the figures of an earlier fill.
void massHistory(DataContext& ctx, WRK2::Record& r)
{
    const std::vector<ADAWS::Record> latest = weighingsNewestFirst(ctx, r.ANIMNUMB, 2);
    if (latest.empty()) return;
    const ADAWS::Record& last = latest[0];
    r.LASTMASS = last.WEIGHT;
    r.LASTWMDATE = last.MEASDATE;
    r.LSTWGHTYPE = common::ReturnExtWeighType(last.WGHTYPE);
    r.ADG = last.ADG;
    r.ADA = last.ADA;
    if (latest.size() > 1) {
        const ADAWS::Record& prev = latest[1];
        r.PREVMASS = prev.WEIGHT;
        r.PRVWMDATE = prev.MEASDATE;
        r.PRVWGHTYPE = common::ReturnExtWeighType(prev.WGHTYPE);
        // Both columns take the same gain, rounded to one decimal: 40.2 followed by 42.5 gives
        // 2.3, and a loss comes out negative.
        r.MASSVAR = r.DMGAINPRV = (last.WEIGHT - prev.WEIGHT).rounded(1);
        r.DMGDAYSPRV = daysBetween(prev.MEASDATE, last.MEASDATE);
    }
    const auto first = firstWeighing(ctx, r.ANIMNUMB);
    // The first weighing counts as the birth mass only when the birth date is known and not more
    // than kBirthWeighingDays earlier: on day 7 it does, on day 8 the three birth columns stay
    // blank.
    if (!first || r.BRTDATE.isNull() || first->MEASDATE - r.BRTDATE > kBirthWeighingDays) return;
    r.BRTMASS = first->WEIGHT;
    // With no ADA on the latest weighing the birth mass is still shown, but the gain since it and
    // its days stay blank.
    if (r.ADA == 0) return;
    r.DMGAINBRT = (last.WEIGHT - first->WEIGHT).rounded(1);
    r.DMGDAYSBRT = daysBetween(first->MEASDATE, last.MEASDATE);
}

void clearMassHistory(WRK2::Record& r)
{
    const WRK2::Record blank;
    r.LASTMASS = blank.LASTMASS;
    r.LASTWMDATE = Date();
    r.LSTWGHTYPE.clear();
    r.ADG = r.ADA = 0;
    r.PREVMASS = blank.PREVMASS;
    r.PRVWMDATE = Date();
    r.PRVWGHTYPE.clear();
    r.MASSVAR = blank.MASSVAR;
    r.DMGAINPRV = blank.DMGAINPRV;
    r.DMGDAYSPRV = 0;
    r.BRTMASS = blank.BRTMASS;
    r.DMGAINBRT = blank.DMGAINBRT;
    r.DMGDAYSBRT = 0;
}

}  // namespace

std::optional<std::string_view> analysisRefusal(const GrowthCapture& capture)
{
    if (!capture.isTicked(GrowthKind::Mass)) return GrowthNoMassText;
    if (!capture.captured) return GrowthNotCapturedText;
    return std::nullopt;
}

void fillGrowthAnalysis(DataContext& ctx, bool randomEntry, Date today, const std::function<void()>& step)
{
    // Looked up once ahead of the walk, as multiAnimalAge needs it for the rows of a random entry;
    // a 0 ends the procedure before any row is touched.
    const std::uint16_t female = common::GetIntSystemCodeData(ctx, "GENC", "000", "001");
    if (female == 0)
        common::GLOBALERRORHANDLER(ctx, GrowthProcedure, 2, 1, ErrorCode::NoRecord, "GDATA02A",
                                   ErrorManager::lastError().text, "Unable to Read System Gender Code '001' Record");
    const std::uint16_t failStep = randomEntry ? 5 : 1;
    // Only the window's own rows are written.
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, GrowthProcedure, 5, "WRKTAB02");
    // The rows in the natural order, in one walk of their own: each row is
    // read once and completed in the walk's buffer, whatever their number.
    TableManager walk(ctx, WRKTAB02::decl());
    auto& r = *static_cast<WRK2::Record*>(walk.record());
    walk.clear();
    walk.walkForUpdate(WRK2::INTNUMBK, 0);
    for (;;) {
        if (const int rc = walk.next(); rc != 0) {
            // NoRecord is the normal end of the walk. Any other code is a failed read and halts,
            // so a partly filled table is not committed.
            if (rc != ErrorCode::NoRecord)
                common::haltOnFailedRead(walk, GrowthProcedure, failStep, rc, "Unable to Update Work Table Record");
            break;
        }
        // What the step throws (the user's cancel) takes every row back.
        if (step) step();
        // Tested after the step, so a row without an animal still counts as walked; it is left as
        // it was.
        if (r.ANIMNUMB == 0) continue;
        // fillGrowthRow sets neither birth date nor age, so a random entry takes them from the
        // master record here. This has to come before massHistory, which compares the first
        // weighing with BRTDATE.
        if (randomEntry) {
            auto a = ctx.access<ZADATA01AZ>();
            a->clear();
            a.rec().ANIMNUMB = r.ANIMNUMB;
            common::fetchOrHalt(a.manager(), ADAMDZ::ANIMNUMBK, GrowthProcedure, 3,
                                "Unable to Read Master Animal Record for: " + std::string(clip(r.IDENNUMB)));
            const ADAMD::Record animal = a.rec();
            r.BRTDATE = animal.BRTDATE;
            r.AGEDAYS = animal.BRTDATE.isNull() ? 0 : daysBetween(animal.BRTDATE, today);
            r.AGE = common::multiAnimalAge(ctx, animal, female, today, GrowthProcedure, 4, 6, 0);
        }
        clearMassHistory(r);
        massHistory(ctx, r);
        if (const int rc = walk.tryUpdate(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, GrowthProcedure, failStep, 1, rc, "WRKTAB02",
                                       ErrorManager::lastError().text, "Unable to Update Work Table Record");
    }
    common::commitOrHalt(scope, ctx, GrowthProcedure, 5, "WRKTAB02");
}

Response printGrowthAnalysis(DataContext& ctx, reports::ReportHost& host, bool randomEntry,
                             const WeighListFilter& filter, Date today, const PassRunner& fill)
{
    // A cancelled fill returns before the report is built. The lambda works on the context the
    // runner hands it and not on `ctx`, since the fill may run on a worker.
    if (!runPass(ctx, fill, [&](DataContext& worker, const std::function<void()>& step) {
            fillGrowthAnalysis(worker, randomEntry, today, step);
        }))
        return Response::Cancelled;
    reports::GrowthAnalysisFilter f;
    // The flags go over as one array, so both filters must keep them in the same order.
    f.flags = filter.flags;
    f.flock = filter.flock;
    f.lowestLactation = filter.minLactation;
    f.highestLactation = filter.maxLactation;
    f.gender = filter.gender;
    f.breed = filter.breed;
    return reports::PrintGrowthAnalysisMass(ctx, host, f, today);
}

}  // namespace vlk::batch
