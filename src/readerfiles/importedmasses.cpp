/*
 * Turns the reviewed rows of a scale import into weighings. checkNewMeasuringDate and
 * acceptNewMass work on one record in memory and do not store it, while postImportedMasses reads
 * the stored ADGRW01B rows. The posting checks the user's right, then hands postInScope to the
 * caller's runner, which adds to ADGRW01A and marks the work rows inside one write scope. POSTED
 * carries the outcome between these steps: 1 is posted and final, 2 is refused and open to another
 * try, and countPostedMasses counts the rows at 1.
 */
#include "readerfiles/importedmasses.h"

#include <algorithm>
#include <climits>

#include "common/animal/growth.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/HDATA01B.h"
#include "readerfiles/blockcommits.h"
#include "readerfiles/scalemassimport.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/formmember.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::readerfiles {

using namespace vlk::dict;

namespace {

constexpr std::string_view kImportedMassesProc = kImportedMassBrowse;

}  // namespace

std::string checkNewMeasuringDate(const ADAMS::Record& row, Date date, Date today)
{
    // An empty text means no objection, so a posted row and a cleared date both pass without a
    // comparison.
    if (row.POSTED == 1 || date.isNull()) return {};
    // The previous date itself passes: with a last measuring on 10 May, 9 May is refused here and
    // 10 May is not. The posting is stricter and refuses 10 May when a weighing of that day is on
    // file.
    if (date < row.PRVMEASDATE_1) return "The new Measuring Date cannot be Before the Last Measuring Date";
    if (date > today) return "The new Measuring Date cannot be a Date in the Future";
    return {};
}

std::string acceptNewMass(DataContext& ctx, ADAMS::Record& row)
{
    // Tested before the date, so a mass can be taken back to 0 on a row that has no date yet.
    if (row.NEWMASS.isZero()) {
        row.NEWADG = 0;
        row.NEWADA = 0;
        row.VARIANCE = Decimal::fromUnits(0, 1);
        row.VARFLAG = 0;
        return {};
    }
    // Both gain calculations need the date; without it the row keeps its earlier figures and the
    // caller gets the warning.
    if (row.NEWMEASDATE.isNull()) return "The New Measuring Date is Compulsory!";
    row.NEWADG = common::CALCADG(ctx, row.ANIMNUMB, row.NEWMASS, row.NEWMEASDATE);
    row.NEWADA = common::CalcADA(ctx, row.ANIMNUMB, row.LACTNUMB, row.GENDER, row.BRTDATE, row.NEWMASS,
                                 row.NEWMEASDATE);
    row.VARFLAG = CalcMassVariance(ctx, row.HRDNUMB, row.BRDCODE, row.NEWMASS, row.PRVMASS_1, row.VARIANCE);
    return {};
}

RightsList importedMassRights()
{
    return standardRights(std::string(kImportedMassBrowse));
}

namespace {

// The pass of a posting in one scope whose blocks of 256 rows are its
// savepoints: `step` is taken once a row inside it, and what it throws (the
// user's cancel) leaves every row and weighing as it was.
void postInScope(DataContext& ctx, std::uint16_t weigher, std::string_view login, Date today, Time now,
                 MassPosting& result, const std::function<void()>& step)
{
    WriteScope whole(ctx);
    common::haltUnlessStarted(whole, ctx, kImportedMassesProc, 3, "ADGRW01A,ADGRW01B");
    // Declared after the outer scope, so when an exception unwinds, the open block is destroyed
    // first, while that scope still exists.
    BlockCommits blocks(ctx, Writes::DataSet, kImportedMassesProc, 3, 4, "ADGRW01A,ADGRW01B", 256);
    auto rows = ctx.access<ADGRW01B>();
    rows->clear();
    rows->setOrder(ADAMS::IDENNUMBK);
    while (rows->next() == 0) {
        // Called for each row read, the skipped ones included, so a block measures rows read and
        // not weighings added.
        blocks.nextRow();
        if (step) step();
        ADAMS::Record& row = rows.rec();
        // Rows at 1 are passed over, which keeps a second run from adding the same weighing again.
        // Rows at 2 are not, so they get their new try.
        if (row.POSTED == 1 || row.NEWMEASDATE.isNull() || row.NEWMASS.isZero()) continue;
        auto a = ctx.access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = row.ANIMNUMB;
        if (const int rc = a->fetch(ADAMD::ANIMNUMBK); rc != 0)
            common::GLOBALERRORHANDLER(ctx, kImportedMassesProc, 5, 1, rc, "ADATA01A", common::readErrorText(ctx, rc),
                                       "Unable to Read Master Animal Record for: " + std::string(clip(row.IDENNUMB)));
        // Copied by value, so a later read of the master table cannot change what CalcADA is given
        // below.
        const ADAMD::Record animal = a.rec();
        auto latest = ctx.access<ADWGHT99>();
        latest->clear();
        latest.rec().ANIMNUMB = row.ANIMNUMB;
        // Bound to this animal and read newest first, so a single next() is enough to find the
        // latest weighing.
        latest->setRange(ADAWSZ::ANIMNUMBMEASDATEDK, 1);
        // Equal dates are refused too: with the latest weighing on 10 May, a new date of 10 May is
        // refused and 11 May is posted. An animal without weighings fails the next() and goes on
        // to be posted.
        if (latest->next() == 0 && latest.rec().MEASDATE >= row.NEWMEASDATE) {
            row.POSTED = 2;
            row.Remarks = "There is already a Mass record on or after the new Measuring Data (" +
                          reproduction::messageDate(row.NEWMEASDATE) + ")";
            ++result.refused;
        } else {
            auto w = ctx.access<ADGRW01A>();
            w->clear();
            ADAWS::Record& r = w.rec();
            r.ANIMNUMB = row.ANIMNUMB;
            r.MEASDATE = row.NEWMEASDATE;
            r.WEIGHT = row.NEWMASS;
            // Both gains are worked out again instead of copied from NEWADG and NEWADA, and the
            // ADA uses the master record's LACTNUMB, GENDER and BRTDATE, not the work row's, so a
            // change to the animal since the row was reviewed counts.
            r.ADG = common::CALCADG(ctx, row.ANIMNUMB, row.NEWMASS, row.NEWMEASDATE);
            r.ADA = common::CalcADA(ctx, row.ANIMNUMB, animal.LACTNUMB, animal.GENDER, animal.BRTDATE, row.NEWMASS,
                                    row.NEWMEASDATE);
            r.HOPRNUMB = weigher;
            r.USERNAME = assignString(login, 12);
            r.USERDATE = today;
            r.USERTIME = now;
            if (const int rc = w->insert(); rc != 0)
                common::GLOBALERRORHANDLER(ctx, kImportedMassesProc, 6, 1, rc, "ADGRW01A", common::readErrorText(ctx, rc),
                                           "Unable to Add Mass Record for: " + std::string(clip(row.IDENNUMB)));
            row.POSTED = 1;
            // Removes the text that an earlier refusal may have left on the row.
            row.Remarks = std::string();
            ++result.posted;
        }
        // Reached from both branches, so the mark on the row and the weighing it stands for belong
        // to the same scope.
        if (const int rc = rows->tryUpdate(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, kImportedMassesProc, 7, 1, rc, "ADGRW01B", common::readErrorText(ctx, rc),
                                       "Unable to Update Mass Work Table Record");
    }
    // The last block is usually only partly filled and has to be closed before the outer scope
    // commits.
    blocks.finish();
    common::commitOrHalt(whole, ctx, kImportedMassesProc, 3, "ADGRW01A,ADGRW01B");
}

}  // namespace

MassPosting postImportedMasses(DataContext& ctx, AccessControl& access, std::uint16_t weigher,
                               std::string_view login, Date today, Time now, const WorkRunner& run)
{
    MassPosting result;
    if (!requireEntry(access, ctx.errors().port(), importedMassRights(), AccessEntry)) {
        result.notAllowed = true;
        return result;
    }
    // The right asked here; the pass alone runs where `run` puts it.
    const std::uint32_t rowCount = static_cast<std::uint32_t>(ctx.access<ADGRW01B>()->recordCount());
    const bool whole = runWork(ctx, run, [&](DataContext& work, WorkerProgress& progress) {
        // The counts live outside the work and are captured by reference, so each run of it starts
        // them at 0.
        result.posted = result.refused = 0;
        // One above the row count, capped first so that the addition cannot overflow an int: 500
        // rows give 501, and 3,000,000,000 would give 2,147,483,647.
        progress.cycleAt(static_cast<int>(std::min<std::uint32_t>(rowCount, INT_MAX - 1)) + 1);
        progress.setText("Posting the Imported Mass Records");
        postInScope(work, weigher, login, today, now, result, [&progress] { progress.step(); });
        progress.reset();
    });
    // The counts rose while the pass ran, so they are thrown away with it; of the four members
    // only `cancelled` is set.
    if (!whole) result = MassPosting{0, 0, false, true};
    return result;
}

std::uint32_t countPostedMasses(DataContext& ctx)
{
    auto rows = ctx.access<ADGRW01BZ>();
    rows->clear();
    rows.rec().POSTED = 1;
    // The range is held to POSTED = 1, so refused and untouched rows are not read at all.
    rows->setRange(ADAMSZ::POSTEDIDENNUMBK, 1);
    std::uint32_t n = 0;
    while (rows->next() == 0) ++n;
    return n;
}

// Follows a chain of three reads: the first system record names a flock and breed, their HDATA01B
// record names the operator, and GUSER06A must still hold that operator. A break at any link gives
// 0, not an error.
std::uint16_t defaultGrowthOperator(DataContext& ctx)
{
    auto system = ctx.access<GDATA03A>();
    system->clear();
    system->setPhysicalOrder();
    if (system->next() != 0 || system.rec().HRDNUMB == 0 || clip(system.rec().BRDCODE).empty()) return 0;
    auto params = ctx.access<HDATA01B>();
    params->clear();
    params.rec().HRDNUMB = system.rec().HRDNUMB;
    params.rec().BRDCODE = system.rec().BRDCODE;
    if (params->fetch(HDHBT::FLKNUMBBRDCODEK) != 0 || params.rec().GRWHOPRNUMB == 0) return 0;
    auto op = ctx.access<GUSER06A>();
    op->clear();
    op.rec().HOPRNUMB = params.rec().GRWHOPRNUMB;
    return op->fetch(GUHOP::HOPRNUMBK) == 0 ? op.rec().HOPRNUMB : 0;
}

}  // namespace vlk::readerfiles
