/*
 * Selects live females for the mating batch and writes one WRKTAB02 row for each. compileMatings
 * empties the table, walks the animals by identity, drops those that passes refuses and inserts
 * what candidateRow builds. candidateRow copies the animal's own fields, then has helpers add
 * parents, groups, udder halves, matings and newest scores, each from its own tables. The same row
 * serves a typed-in animal, where RowSource changes how matings and days in lamb are worked out
 * and whether the row starts ticked. A missing health activity or system code halts the procedure
 * instead of leaving a gap.
 */
#include "batch/matingbatchfilter.h"

#include "common/animal/animalages.h"
#include "common/animal/grouphistory.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/selectionchecks.h"
#include "common/selection/selectionqueues.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADGRW08A.h"
#include "dictionary/generated/ADGRW09A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "dictionary/globals.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

// A missing start date or one after `to` gives 0, so the unsigned result cannot wrap from a
// negative difference. From 1 March to 31 March it gives 30.
std::uint16_t daysFrom(Date from, Date to)
{
    if (from.isNull() || to < from) return 0;
    return static_cast<std::uint16_t>(to - from);
}

// Animal number 0 means no link and gives an empty identity without a read; a number that is not
// on file gives the same.
std::string identityOf(DataContext& ctx, std::uint32_t animal)
{
    if (animal == 0) return {};
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    return a->fetch(ADAMDZ::ANIMNUMBK) == 0 ? a.rec().IDENNUMB : std::string();
}

std::string codeOrHalt(DataContext& ctx, std::uint16_t number, std::string_view procedure, std::uint16_t step,
                       std::string_view message)
{
    const common::SystemCodeRead code = common::FindSystemCodeNumber(ctx, number);
    if (!code.found()) common::haltOnFailedRead(ctx, code, procedure, step, message);
    return code.code;
}

// A row with no diagnosis date is undiagnosed, not negative, so a result of 0 counts only beside a
// date.
bool negativeDiagnosis(const ADOES::Record& r)
{
    return !r.PDDATE.isNull() && r.PDRESULT == 0;
}

// The lactation's rows, latest mating first, those without a mating last.
std::vector<ADOES::Record> rowsByMating(DataContext& ctx, const ADAMD::Record& a)
{
    std::vector<ADOES::Record> rows;
    auto r = ctx.access<ADOEST99>();
    r->clear();
    r.rec().ANIMNUMB = a.ANIMNUMB;
    r.rec().LACTNUMB = a.LACTNUMB;
    r->setRange(ADOESZ::ANIMLACTNUMBMATDATETIME2DK, 2);
    while (r->next() == 0) rows.push_back(r.rec());
    return rows;
}

// Fills the latest mating date, the number of matings and the days in lamb. A typed-in row trusts
// the latest mating's diagnosis alone; a compiled row goes by the animal's pregnancy status and,
// where that is 0, also treats an undiagnosed mating as possibly in lamb. Days in lamb stay at the
// record's default when no branch sets them.
void services(DataContext& ctx, const ADAMD::Record& a, Date today, RowSource source, WRK2::Record& w,
              std::string_view procedure)
{
    const std::vector<ADOES::Record> rows = rowsByMating(ctx, a);
    std::uint16_t mated = 0;
    for (const auto& r : rows) mated += r.MATDATE.isNull() ? 0 : 1;
    // Rows without a mating sort last, so an undated front row means that none is dated and the
    // count is 0.
    if (rows.empty() || rows.front().MATDATE.isNull()) {
        w.MATINGS = mated;
        return;
    }
    const ADOES::Record& latest = rows.front();
    w.MATDATE = latest.MATDATE;
    if (source == RowSource::TypedIn) {
        if (latest.PDRESULT != 0) w.DAYSINLAMB = daysFrom(latest.OESDATE, today);
        w.MATINGS = mated;
        return;
    }
    // For a pregnant animal the days and the service number come from the newest mating with a
    // positive diagnosis, which may be older than the MATDATE shown. If no row qualifies, both
    // columns keep their defaults.
    if (a.PREGSTATUS != 0) {
        for (const auto& r : rows)
            if (!r.MATDATE.isNull() && !r.PDDATE.isNull() && r.PDRESULT != 0) {
                w.DAYSINLAMB = daysFrom(r.OESDATE, today);
                w.MATINGS = r.NOSERVICES;
                break;
            }
        return;
    }
    w.MATINGS = mated;
    // An undiagnosed mating counts as in lamb, and so does a negative one marked for recheck. Only
    // a negative result without recheck rules it out here, and then the heat is not read at all.
    bool inLamb = !negativeDiagnosis(latest) || latest.RECHECK != 0;
    if (inLamb) {
        const auto heat = reproduction::newestHeat(ctx, a.ANIMNUMB, a.LACTNUMB);
        // Only a heat later than the mating can overturn it; one on the same day does not. With a
        // mating on 1 May and a heat on 18 May, any code but "003" ends the pregnancy, while a
        // "003" keeps it unless its own diagnosis is negative without a recheck.
        if (heat && heat->OESDATE > latest.OESDATE) {
            const std::string code = codeOrHalt(ctx, heat->OESCODE, procedure, 11,
                                                "Unable to Read Heat System Code record for: " +
                                                    std::string(clip(a.IDENNUMB)));
            if (code != "003")
                inLamb = false;
            else if (negativeDiagnosis(*heat))
                inLamb = heat->RECHECK != 0;
        }
    }
    // The days run from the latest mating row, even when a newer "003" heat was looked at.
    if (inLamb) w.DAYSINLAMB = daysFrom(latest.OESDATE, today);
}

// An "M" on the latest examination of her first mastitis of the lactation.
void udderHalves(DataContext& ctx, const ADAMD::Record& a, WRK2::Record& w, std::string_view procedure)
{
    // The animal's stored statuses are the starting point. An examination can only raise a half to
    // "M"; it never clears what is stored.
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
        common::fetchOrHalt(act.manager(), GUAHA::AHNUMBERK, procedure, 12,
                            "Unable to read Animal Health Activity record");
        // Ailments of other categories are passed over. The first "MAS" one ends the search
        // through the return below, even if it has no examination, so later ones in the key's
        // order are not read.
        if (codeOrHalt(ctx, act.rec().AHACODE, procedure, 13, "Unable to read Animal Health Activity Category record") !=
            "MAS")
            continue;
        auto exam = ctx.access<ADMED01C>();
        exam->clear();
        exam.rec().AILNUMB = ail.rec().AILNUMB;
        exam->setRange(ADMAS::AILNUMBMASTDATEDK, 1);
        if (exam->next() == 0) {
            if (clip(exam.rec().RFQSTATUS) == "M") w.RFQSTATUS = "M";
            if (clip(exam.rec().LFQSTATUS) == "M") w.LFQSTATUS = "M";
        }
        return;
    }
}

// Reads the first row of the animal's range, which the descending date key makes the newest
// evaluation. The member pointer picks the score column, so one body serves all three score
// tables. Without a row, date and value stay as the caller had them.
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

// Breeding group number and date are copied whatever the code lookup returns. Production group,
// feeding group and location are filled only when their record is found, so a number without a
// record leaves all three of its columns empty.
void groups(DataContext& ctx, const ADAMD::Record& a, WRK2::Record& w)
{
    if (a.BRDGNUMB != 0) {
        w.BGNUMB = a.BRDGNUMB;
        w.BGRPDATE = a.BGDATE;
        w.BRD_GROUP = common::GetExtBreedingGroup(ctx, a.BRDGNUMB);
        w.SUBGRPNUM = common::GetIntSub_BreedingGroupEwes(ctx, a.ANIMNUMB, a.BRDGNUMB);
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

// Gender and live status are tested on every animal; each further test runs only if its filter is
// ticked. The group criteria come last, so an animal already refused costs no group check.
bool passes(DataContext& ctx, const MatingFilter& f, const ADAMD::Record& a, std::uint16_t female)
{
    if (a.GENDER != female || common::CheckLiveStatus(ctx, a.INHRDSTATUS) != 1) return false;
    if (f.flock && common::CHECKFLOCKNUMBER(f.flockNumber, a.HRDNUMB) != 1) return false;
    if (f.breed && common::CHECKBREEDCODE(a.BRDCODE, f.breedCode) != 1) return false;
    if (f.lactation && common::CHECKLACTATIONNUMBER(f.minLactation, f.maxLactation, a.LACTNUMB) != 1) return false;
    return common::passesGroupCriteria(
        ctx, {f.breedingGroups, f.productionGroups, f.feedingGroups, f.whereIsAnimal}, a);
}

}  // namespace

// Values are copied whether or not their filter is ticked; passes reads a value only behind its
// flag, so leftovers in unticked fields have no effect.
MatingFilter matingFilterOf(const common::MultiAnimalCriteria& c)
{
    using namespace common;
    MatingFilter f;
    f.flock = c.ticked(FilterFlock);
    f.flockNumber = c.FLKNUMB;
    f.breed = c.ticked(FilterBreed);
    f.breedCode = c.BRDCODE;
    f.lactation = c.ticked(FilterLactation);
    f.minLactation = c.MINLACTNUMB;
    f.maxLactation = c.MAXLACTNUMB;
    f.breedingGroups = c.ticked(FilterBreedingGroups);
    f.productionGroups = c.ticked(FilterProductionGroups);
    f.feedingGroups = c.ticked(FilterFeedingGroups);
    f.whereIsAnimal = c.ticked(FilterWhereIsAnimal);
    return f;
}

// Equal limits are accepted: 2 to 2 passes, 3 to 2 is refused. compileMatings does not ask this
// itself, so it has to be asked before the compile empties the table.
bool lactationRangeRefused(const MatingFilter& f)
{
    return f.lactation && f.maxLactation < f.minLactation;
}

WRK2::Record candidateRow(DataContext& ctx, const ADAMD::Record& a, Date today, RowSource source,
                          std::string_view procedure)
{
    WRK2::Record w;
    w.INTNUMB = w.ANIMNUMB = a.ANIMNUMB;
    w.STRSORT = a.IDENNUMB;
    w.IDENNUMB = a.IDENNUMB;
    w.FLKNUMB = a.HRDNUMB;
    w.BRDCODE = a.BRDCODE;
    w.BRTDATE = a.BRTDATE;
    w.PREGSTATUS = a.PREGSTATUS;
    w.LACTSTATUS = a.LACTSTATUS;
    w.LAMBDATE = a.LASTCALFDATE;
    w.LACTNUMB = a.LACTNUMB;
    if (a.LACTSTATUS != 0) w.DAYSLACTAT = daysFrom(a.LASTCALFDATE, today);
    // An animal with a lactation number gets her age in the first format; one with lactation 0
    // gets the other format with "m" appended.
    w.AGE = a.LACTNUMB != 0 ? common::CALCANIMALSAGE(1, a.BRTDATE, today)
                            : common::CALCANIMALSAGE(0, a.BRTDATE, today, 1) + "m";
    {
        // Without a pedigree row both parent identities stay blank. The links are copied out
        // before identityOf opens the animal table for each parent.
        auto ped = ctx.access<ZADATA01BA>();
        ped->clear();
        ped.rec().ANIMNUMB = a.ANIMNUMB;
        if (ped->fetch(ADPSIRE::ANIMNUMBK) == 0) {
            const ADPED::Record links = ped.rec();
            w.SIREIDENNUMB = identityOf(ctx, links.SIRENUMB);
            w.BDAMIDENNUMB = identityOf(ctx, links.GDAMNUMB);
        }
    }
    groups(ctx, a, w);
    udderHalves(ctx, a, w, procedure);
    services(ctx, a, today, source, w, procedure);
    latestScore<ADCDSC99>(ctx, a.ANIMNUMB, ADACSZ::ANIMNUMBEVALDATEDK, &ADACS::Record::CONDSCORE, w.EVALDATE,
                          w.CONDSCORE);
    latestScore<ADGRW08A>(ctx, a.ANIMNUMB, ADAFS::ANIMNUMBEVALDATEDK, &ADAFS::Record::FAMACHA, w.FAMEVDATE, w.FAMACHA);
    latestScore<ADGRW09A>(ctx, a.ANIMNUMB, ADDAG::ANIMNUMBEVALDATEDK, &ADDAG::Record::DAGSCORE, w.DAGEVDATE,
                          w.DAGSCORE);
    w.SELECTED = source == RowSource::TypedIn ? 1 : 0;
    return w;
}

std::uint32_t compileMatings(DataContext& ctx, const MatingFilter& f, const std::function<void(int)>& progress)
{
    common::EMPTYWORKTABLE02(ctx, FilterProcedure);
    std::uint32_t written = 0;
    {
        // Only the caller's work table is written; the animals are read
        // apart, so others keep posting while the list compiles.
        WriteScope scope(ctx, Writes::WorkOnly);
        common::haltUnlessStarted(scope, ctx, FilterProcedure, 10, "WRKTAB02");
        // The gender number and today's date are read once before the walk, so all rows are judged
        // and dated alike even if the compile runs past midnight.
        const std::uint16_t female = common::GetIntSystemCodeData(ctx, "GENC", "000", "001");
        const Date today = Date::today();
        auto row = ctx.access<WRKTAB02>();
        common::walkAnimalsByIdentity(ctx, progress, [&](const ADAMD::Record& a) {
            if (!passes(ctx, f, a, female)) return;
            row->clear();
            row.rec() = candidateRow(ctx, a, today, RowSource::Compiled, FilterProcedure);
            if (const int rc = row->insert(); rc != 0)
                common::GLOBALERRORHANDLER(ctx, FilterProcedure, 14, 1, rc, "WRKTAB02", common::readErrorText(ctx, rc),
                                           "Unable to Add Work Table record");
            ++written;
        });
        common::commitOrHalt(scope, ctx, FilterProcedure, 10, "WRKTAB02");
    }
    // Progress goes back to 0 only after the commit, once the write scope has closed.
    if (progress) progress(0);
    return written;
}

}  // namespace vlk::batch
