/*
 * Builds batch work rows from animal records: the fill functions look up an animal's status,
 * groups, matings and scores and copy them into a row the caller holds, and only compileRows and
 * listTypedAnimal write to the work table. compileRows decides neither which animals are taken nor
 * what their rows hold; both rest with the build function it is given, for which the filter and
 * the fill functions supply the parts. Most lookups that find nothing leave their columns as the
 * caller passed them, so a row should start out cleared. Typed identities take a separate path:
 * the flock is found first, then the animal is added by flock and identity.
 */
#include "batch/frame/batchrows.h"

#include "dictionary/generated/ADREP02A.h"

#include "common/animal/animalages.h"
#include "common/animal/grouphistory.h"
#include "common/animal/parentinformation.h"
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

// Narrows the key to one animal and reads a single row, so the result is the newest score only
// because the key runs newest date first within the animal. A key passed here must have the animal
// number as its first field and keep that order. With no score on file, date and value keep what
// they held.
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
    // The result is unsigned, so a negative difference must be stopped here: one day back would
    // come out as 65535. The 1st to the 11th of a month gives 10, the same day 0.
    if (from.isNull() || to < from) return 0;
    return static_cast<std::uint16_t>(to - from);
}

void fillEweStatus(const ADAMD::Record& a, Date today, WRK2::Record& w)
{
    w.PREGSTATUS = a.PREGSTATUS;
    w.LACTSTATUS = a.LACTSTATUS;
    w.LACTNUMB = a.LACTNUMB;
    w.LAMBDATE = a.LASTCALFDATE;
    // Lactation number 0 means she has not lambed yet, which is what switches the age from years
    // to the months text.
    w.AGE = a.LACTNUMB != 0 ? common::CALCANIMALSAGE(1, a.BRTDATE, today) : common::monthsAgeText(a.BRTDATE, today, 1);
    // DAYSLACTAT is left untouched for a ewe with status 0. For one in lactation whose last
    // lambing date is blank, daysSince makes it 0.
    if (a.LACTSTATUS != 0) w.DAYSLACTAT = daysSince(a.LASTCALFDATE, today);
}

std::string systemCodeOrHalt(DataContext& ctx, std::uint16_t number, std::string_view procedure, std::uint16_t step,
                             std::string_view message)
{
    const common::SystemCodeRead code = common::FindSystemCodeNumber(ctx, number);
    if (!code.found()) common::haltOnFailedRead(ctx, code, procedure, step, message);
    return code.code;
}

// Starts from the halves on the animal record and can only raise them to "M": an examination
// without an "M" does not clear one the animal already carries. The ailments are those of the
// current lactation only, since the range covers both animal and lactation number.
void fillUdderHalves(DataContext& ctx, const ADAMD::Record& a, WRK2::Record& w, std::string_view procedure,
                     std::uint16_t activityStep, std::uint16_t categoryStep)
{
    w.RFQSTATUS = a.RFQSTATUS;
    w.LFQSTATUS = a.LFQSTATUS;
    auto ail = ctx.access<ADMED01A>();
    ail->clear();
    ail.rec().ANIMNUMB = a.ANIMNUMB;
    ail.rec().LACTNUMB = a.LACTNUMB;
    ail->setRange(ADMED::ANIMLACTNUMBAILDATEDK, 2);
    while (ail->next() == 0) {
        auto act = ctx.access<GUSER02A>();
        act->clear();
        act.rec().AHNUMBER = ail.rec().AHNUMBER;
        common::fetchOrHalt(act.manager(), GUAHA::AHNUMBERK, procedure, activityStep,
                            "Unable to read Animal Health Activity record");
        // Ailments of other categories are passed over until the first "MAS" one. With a lameness
        // followed by two mastitis cases, the lameness is skipped, the first mastitis is examined
        // and the second is never read.
        if (systemCodeOrHalt(ctx, act.rec().AHACODE, procedure, categoryStep,
                             "Unable to read Animal Health Activity Category record") != "MAS")
            continue;
        auto exam = ctx.access<ADMED01C>();
        exam->clear();
        exam.rec().AILNUMB = ail.rec().AILNUMB;
        exam->setRange(ADMAS::AILNUMBMASTDATEDK, 1);
        if (exam->next() == 0) {
            if (clip(exam.rec().RFQSTATUS) == "M") w.RFQSTATUS = "M";
            if (clip(exam.rec().LFQSTATUS) == "M") w.LFQSTATUS = "M";
        }
        // Leaves after the first mastitis whether or not it had an examination; without one, the
        // halves stay as the animal record has them.
        return;
    }
}

void fillNewestMating(DataContext& ctx, const ADAMD::Record& a, Date today, WRK2::Record& w)
{
    auto mating = ctx.access<ADOEST99>();
    mating->clear();
    mating.rec().ANIMNUMB = a.ANIMNUMB;
    mating.rec().LACTNUMB = a.LACTNUMB;
    mating->setRange(ADOESZ::ANIMLACTNUMBMATDATETIME2DK, 2);
    // Only the first row of the range is read, so the key's order decides which mating counts as
    // newest. If that row has a blank date, nothing is filled and no older mating is tried.
    if (mating->next() == 0 && !mating.rec().MATDATE.isNull()) {
        w.MATDATE = mating.rec().MATDATE;
        // Counted from the heat date, not the mating date shown beside it: heat on the 1st, mating
        // on the 2nd and today the 31st give 30 days.
        if (mating.rec().PDRESULT != 0) w.DAYSINLAMB = daysSince(mating.rec().OESDATE, today);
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
    // The breeding group's number and date are written without checking that the group exists,
    // unlike the three blocks below, which fill number, code and date together or not at all.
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
        // A number whose group is no longer on file leaves all three columns alone, so the row
        // never shows a number or date without its code.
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

bool passesBatchFilter(DataContext& ctx, const BatchAnimalFilter& f, const ADAMD::Record& a)
{
    // Applies whatever options are ticked: a filter with every option off still admits live
    // animals only.
    if (common::CheckLiveStatus(ctx, a.INHRDSTATUS) != 1) return false;
    if (f.flock && common::CHECKFLOCKNUMBER(f.flockNumber, a.HRDNUMB) != 1) return false;
    if (f.breed && common::CHECKBREEDCODE(f.breedCode, a.BRDCODE) != 1) return false;
    if (f.lactation && common::CHECKLACTATIONNUMBER(f.minLactation, f.maxLactation, a.LACTNUMB) != 1) return false;
    // The four flags are matched to GroupOptions by position and are all bools, so a changed order
    // would still compile and filter on the wrong group.
    return passesGroupOptions(ctx, {f.breedingGroups, f.productionGroups, f.feedingGroups, f.whereIsAnimal}, a);
}

std::uint32_t compileRows(DataContext& ctx, std::string_view procedure, CompileSteps steps, const RowBuild& build,
                          const std::function<void(int)>& progress)
{
    std::uint32_t written = 0;
    {
        // The old rows go with the new ones: a compile that does not end
        // (cancelled, halted) leaves the rows it found.
        WriteScope scope(ctx, Writes::WorkOnly);
        common::haltUnlessStarted(scope, ctx, procedure, steps.scope, "WRKTAB02");
        // Emptying must come after the scope has started, or a failure later in the loop could not
        // bring the old rows back.
        common::EMPTYWORKTABLE02(ctx, procedure);
        auto animals = ctx.access<ADATA01A>();
        auto row = ctx.access<WRKTAB02>();
        animals->clear();
        animals->setOrder(ADAMD::IDENNUMBK);
        int count = 0;
        while (animals->next() == 0) {
            // 1 to 256: the bar stands full at every 256th animal and starts again at the next.
            count = count % 256 + 1;
            if (progress) progress(count);
            const ADAMD::Record a = animals.rec();
            std::optional<WRK2::Record> built = build(a);
            // An animal the build declines still moved the progress count but is not in the number
            // returned.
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
    // Reached only after the commit, so 0 tells the caller that the new rows stand.
    if (progress) progress(0);
    return written;
}

std::string identityOf(DataContext& ctx, std::uint32_t animal)
{
    return std::string(clip(common::identityOfAnimal(ctx, animal)));
}

IdentityFound findIdentity(DataContext& ctx, std::string_view identity)
{
    IdentityFound found;
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().IDENNUMB = assignString(identity, 14);
    a->setRange(ADAMDZ::IDENNUMBK, 1);
    // Two holders already prove the identity ambiguous, so a third is never read and the count
    // stops at 2.
    while (found.animals < 2 && a->next() == 0) {
        ++found.animals;
        found.flock = a.rec().HRDNUMB;
    }
    // The loop leaves the last holder's flock behind. For an identity held in flocks 3 and 7 that
    // would be 7, a guess, so it is set back to 0.
    if (found.animals != 1) found.flock = 0;
    return found;
}

// No refusal together with flock 0 means the identity is ambiguous, not accepted as it stands:
// listTypedAnimal needs the exact flock to find the animal.
TypedBatchIdentity acceptBatchIdentity(DataContext& ctx, std::string_view identity)
{
    const IdentityFound found = findIdentity(ctx, identity);
    TypedBatchIdentity typed{std::nullopt, found.flock};
    if (found.animals == 0) typed.refusal = std::string(NoSuchAnimalText);
    return typed;
}

// An empty result means the row was added; a text is the refusal to show. The checks run in order,
// so an animal that is both listed and no longer active gets `listedText`. No write scope is
// opened here, and a failed insert goes to the error handler instead of coming back as a refusal.
std::optional<std::string> listTypedAnimal(DataContext& ctx, std::uint16_t flock, std::string_view identity,
                                           std::string_view listedText,
                                           const std::function<WRK2::Record(const ADAMD::Record&)>& row,
                                           std::string_view procedure, std::uint16_t addStep)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().HRDNUMB = flock;
    a.rec().IDENNUMB = assignString(identity, 14);
    if (a->fetch(ADAMDZ::FLKIDENNUMBK) != 0) return std::string(NoSuchAnimalText);
    const ADAMD::Record animal = a.rec();
    auto listed = ctx.access<WRK02TAB>();
    listed->clear();
    listed.rec().FLKNUMB = flock;
    listed.rec().IDENNUMB = assignString(identity, 14);
    // Finds duplicates by the row's own FLKNUMB and IDENNUMB, so `row`, like a compile's build,
    // must fill both or the same animal could be listed twice.
    if (listed->fetch(WRK2Z::FLKIDENNUMBK) == 0) return std::string(listedText);
    const std::string status = common::GetExtSystemCodeData(ctx, animal.INHRDSTATUS);
    if (status != "000" && status != "001") return "This is not an Active Animal";
    auto added = ctx.access<WRKTAB02>();
    added->clear();
    added.rec() = row(animal);
    if (const int rc = added->insert(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, addStep, 1, rc, "WRKTAB02", common::readErrorText(ctx, rc),
                                   "Unable to Add Work Table record");
    return std::nullopt;
}

}  // namespace vlk::batch
