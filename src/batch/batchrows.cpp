/*
 * Fills the part of a work row that comes from the animal itself and compiles whole sets of such
 * rows into WRKTAB02. compileRows walks the animals and hands each one to the caller's build
 * function, which can use the fill functions here to complete its row and passesGroupOptions to
 * turn an animal down. The fill functions write into the record they are given and leave its
 * columns alone where the animal has no such group or score, so what the caller put there stays.
 * Keyed lookups clear the table buffer first, so that no value of an earlier read is left in the
 * key.
 */
#include "batch/batchrows.h"

#include "common/animal/grouphistory.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/selectionchecks.h"
#include "common/selection/selectionqueues.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADGRW08A.h"
#include "dictionary/generated/ADGRW09A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

// Pins the key to one animal and takes the first row of that range, so it is the key's own order
// that makes this the newest score. An animal without a score leaves `date` and `value` as the
// caller passed them.
template <class Table, class Rec, class Value>
void latestScore(DataContext& ctx, std::uint32_t animal, KeyId key, Value Rec::*score, Date& date, Value& value)
{
    auto s = ctx.access<Table>();
    s->clear();
    s.rec().ANIMNUMB = animal;
    s->setRange(key, 1);
    if (s->next() != 0) return;
    date = s.rec().EVALDATE;
    value = s.rec().*score;
}

}  // namespace

std::uint16_t daysSince(Date from, Date to)
{
    // The order test must come before the subtraction because the result is unsigned: with `to`
    // five days before `from`, -5 would come back as 65531. From day 100 to day 107 gives 7.
    if (from.isNull() || to < from) return 0;
    return static_cast<std::uint16_t>(to - from);
}

std::string systemCodeOrHalt(DataContext& ctx, std::uint16_t number, std::string_view procedure, std::uint16_t step,
                       std::string_view message)
{
    const common::SystemCodeRead code = common::FindSystemCodeNumber(ctx, number);
    if (!code.found()) common::haltOnFailedRead(ctx, code, procedure, step, message);
    return code.code;
}

void fillUdderHalves(DataContext& ctx, const ADAMD::Record& a, WRK2::Record& w, std::string_view procedure)
{
    // The animal's own halves go in first, so they stand when no mastitis ailment or no
    // examination turns up below.
    w.RFQSTATUS = a.RFQSTATUS;
    w.LFQSTATUS = a.LFQSTATUS;
    auto ail = ctx.access<ADMED01A>();
    ail->clear();
    ail.rec().ANIMNUMB = a.ANIMNUMB;
    ail.rec().LACTNUMB = a.LACTNUMB;
    // Two key parts are fixed, animal and lactation, so ailments of her other lactations do not
    // enter the loop.
    ail->setRange(ADMED::ANIMLACTNUMBAILDATEDK, 2);
    while (ail->next() == 0) {
        auto act = ctx.access<GUSER02A>();
        act->clear();
        act.rec().AHNUMBER = ail.rec().AHNUMBER;
        common::fetchOrHalt(act.manager(), GUAHA::AHNUMBERK, procedure, 12,
                            "Unable to read Animal Health Activity record");
        // The category is two reads away from the ailment: its activity record, then the system
        // code of that activity. A failure of either goes to the error handling instead of passing
        // the ailment over.
        if (systemCodeOrHalt(ctx, act.rec().AHACODE, procedure, 13, "Unable to read Animal Health Activity Category record") !=
            "MAS")
            continue;
        auto exam = ctx.access<ADMED01C>();
        exam->clear();
        exam.rec().AILNUMB = ail.rec().AILNUMB;
        exam->setRange(ADMAS::AILNUMBMASTDATEDK, 1);
        if (exam->next() == 0) {
            // Only an M overrides; another finding leaves the value taken from the animal.
            if (clip(exam.rec().RFQSTATUS) == "M") w.RFQSTATUS = "M";
            if (clip(exam.rec().LFQSTATUS) == "M") w.LFQSTATUS = "M";
        }
        // The first mastitis ailment settles the matter, even one without an examination; later
        // ailments are not looked at.
        return;
    }
}

void fillConditionScore(DataContext& ctx, std::uint32_t animal, WRK2::Record& w)
{
    latestScore<ADCDSC99>(ctx, animal, ADACSZ::ANIMNUMBEVALDATEDK, &ADACS::Record::CONDSCORE, w.EVALDATE, w.CONDSCORE);
}

void fillLatestScores(DataContext& ctx, std::uint32_t animal, WRK2::Record& w)
{
    fillConditionScore(ctx, animal, w);
    latestScore<ADGRW08A>(ctx, animal, ADAFS::ANIMNUMBEVALDATEDK, &ADAFS::Record::FAMACHA, w.FAMEVDATE, w.FAMACHA);
    latestScore<ADGRW09A>(ctx, animal, ADDAG::ANIMNUMBEVALDATEDK, &ADDAG::Record::DAGSCORE, w.DAGEVDATE, w.DAGSCORE);
}

void fillGroupColumns(DataContext& ctx, const ADAMD::Record& a, WRK2::Record& w, bool ram)
{
    // Zero means no group. The breeding group's number and date are copied before its code is
    // looked up, whereas the three blocks below fill their columns only when the group or code
    // record is found.
    if (a.BRDGNUMB != 0) {
        w.BGNUMB = a.BRDGNUMB;
        w.BGRPDATE = a.BGDATE;
        w.BRD_GROUP = common::GetExtBreedingGroup(ctx, a.BRDGNUMB);
        w.SUBGRPNUM = ram ? common::GetIntSub_BreedingGroupRams(ctx, a.ANIMNUMB, a.BRDGNUMB)
                          : common::GetIntSub_BreedingGroupEwes(ctx, a.ANIMNUMB, a.BRDGNUMB);
        if (w.SUBGRPNUM != 0) w.SUBGRPCDE = common::GetExtSubBreedingGroup(ctx, w.SUBGRPNUM);
    }
    if (a.PRODNUMB != 0) {
        auto g = ctx.access<HDGRTP99>();
        g->clear();
        g.rec().GROUPNUMB = a.PRODNUMB;
        if (g->fetch(HDPGTZ::GROUPNUMBK) == 0) {
            w.PGNUMB = a.PRODNUMB;
            w.PRODGROUP = g.rec().GROUPCODE;
            w.PRODDATE = a.PGDATE;
        }
    }
    if (a.FEEDNUMB != 0) {
        auto g = ctx.access<HDGRTF99>();
        g->clear();
        g.rec().GROUPNUMB = a.FEEDNUMB;
        if (g->fetch(HDFGTZ::GROUPNUMBK) == 0) {
            w.FGNUMB = a.FEEDNUMB;
            w.FEEDGROUP = g.rec().GROUPCODE;
            w.FEEDDATE = a.FGDATE;
        }
    }
    if (a.WISA != 0) {
        auto u = ctx.access<GUSCDE99>();
        u->clear();
        u.rec().UCNUMBER = a.WISA;
        if (u->fetch(GUUCDZ::UCNUMBERK) == 0) {
            w.WISANUMB = a.WISA;
            w.WISACODE = u.rec().USERCODE;
            w.WISADATE = a.WISADATE;
        }
    }
}

bool passesGroupOptions(DataContext& ctx, const GroupOptions& o, const ADAMD::Record& a)
{
    using common::passesGroupSelection;
    // With an empty breeding queue the membership check is not run and 0 stands in for its answer.
    // The other three options call their check either way.
    if (o.breedingGroups &&
        !passesGroupSelection(GQU.BGRP.empty(), a.BRDGNUMB,
                              GQU.BGRP.empty() ? 0 : common::CheckBreedingGroup(ctx, a.BRDGNUMB, a.ANIMNUMB, a.GENDER)))
        return false;
    if (o.productionGroups &&
        !passesGroupSelection(GQU.PGRP.empty(), a.PRODNUMB, common::CheckProductionGroup(a.PRODNUMB)))
        return false;
    if (o.feedingGroups && !passesGroupSelection(GQU.FGRP.empty(), a.FEEDNUMB, common::CheckFeedingGroup(a.FEEDNUMB)))
        return false;
    if (o.whereIsAnimal && !passesGroupSelection(GQU.WISA.empty(), a.WISA, common::CheckWhereIsAnimalGroup(a.WISA)))
        return false;
    return true;
}

std::uint32_t compileRows(DataContext& ctx, std::string_view procedure, CompileSteps steps, const RowBuild& build,
                          const std::function<void(int)>& progress)
{
    // The emptying comes before the scope below and is not one of the writes made inside it.
    common::EMPTYWORKTABLE02(ctx, procedure);
    std::uint32_t written = 0;
    {
        WriteScope scope(ctx, Writes::WorkOnly);
        common::haltUnlessStarted(scope, ctx, procedure, steps.scope, "WRKTAB02");
        auto animals = ctx.access<ADATA01A>();
        auto row = ctx.access<WRKTAB02>();
        animals->clear();
        animals->setOrder(ADAMD::IDENNUMBK);
        int count = 0;
        while (animals->next() == 0) {
            // Runs 1, 2 and so on to 255, then 0, so the 256th animal reports 0. Animals that
            // `build` turns down count here too, but not in `written`.
            count = (count + 1) % 256;
            if (progress) progress(count);
            // A copy, so that `build` keeps a steady record even if it reads other animals through
            // the same table.
            const ADAMD::Record a = animals.rec();
            std::optional<WRK2::Record> built = build(a);
            if (!built) continue;
            row->clear();
            row.rec() = std::move(*built);
            if (const int rc = row->insert(); rc != 0)
                common::GLOBALERRORHANDLER(ctx, procedure, steps.add, 1, rc, "WRKTAB02",
                                           common::readErrorText(ctx, rc), "Unable to Add Work Table record");
            ++written;
        }
        common::commitOrHalt(scope, ctx, procedure, steps.scope, "WRKTAB02");
    }
    // Puts the caller's indicator back to 0 once the rows are committed.
    if (progress) progress(0);
    return written;
}

}  // namespace vlk::batch
