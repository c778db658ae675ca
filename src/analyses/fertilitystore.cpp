// The stored fertility analysis: the old analyses of the same flock, breed
// and end date replaced by the new one, and an analysis deleted, each with
// all its rows in one write scope.
#include <algorithm>

#include "analyses/fertilitycompile.h"
#include "common/errorhandler.h"
#include "dictionary/generated/HDATA02A.h"
#include "dictionary/generated/HDATA02B.h"
#include "dictionary/generated/HDATA02C.h"
#include "dictionary/generated/HDATA02D.h"
#include "dictionary/generated/HDATA02E.h"
#include "dictionary/generated/HDATA02F.h"
#include "dictionary/generated/HDATA02G.h"
#include "dictionary/generated/HDATA02H.h"
#include "runtime/datacontext.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::analyses {

using namespace vlk::dict;
using reports::ServiceDissection;

namespace {

constexpr std::string_view kFertilityStoreProcedure = FertilityCompileProcedure;
constexpr std::string_view kFertilityStoreTables =
    "HDATA02A,HDATA02B,HDATA02C,HDATA02D,HDATA02E,HDATA02F,HDATA02G,HDATA02H";

// A measure as its DECIMAL(5,2) field holds it: a rate beyond the field
// keeps the field's highest value rather than refusing the row.
Decimal held(const Decimal& d)
{
    static const Decimal highest = Decimal::fromUnits(99999, 2);
    return d > highest ? highest : d;
}

// Caps before narrowing to 16 bits, since 65536 would otherwise wrap to 0. The stores use it for
// event counts as well as for days.
std::uint16_t days(std::uint32_t d) { return static_cast<std::uint16_t>(std::min<std::uint32_t>(d, 65535)); }

// Inserts the record now in the table's buffer and passes the result to the halt check. The step
// number differs for each detail table and, with the table's label, tells which insert failed.
void addRow(DataContext& ctx, TableManager& t, std::uint16_t step)
{
    common::haltOnFailure(ctx, t.insert(), kFertilityStoreProcedure, step, t.decl().label,
                          "Unable to Add Flock Fertility Detail record");
}

void storeGroups(DataContext& ctx, std::uint32_t number, const std::vector<FertilityGroup>& groups)
{
    auto t = ctx.access<HDATA02B>();
    for (const FertilityGroup& g : groups) {
        // Each row starts from a cleared record, so that no field keeps a value from the row
        // before.
        t->clear();
        HDHFA::Record& r = t.rec();
        r.FERTNUMB = number;
        r.SORTFIELD = std::string(1, g.sort);
        r.ANIMGRP = g.name;
        r.ANIMALS = g.animals;
        r.SERVICES = g.services;
        r.CONCEPTIONS = g.conceptions;
        r.NOTCONCEIVED = g.notConceived;
        r.TSPC = held(g.tspc);
        r.PERPOSCON = held(g.conRate);
        r.SR = held(g.srm1);
        r.SRM2 = held(g.srm2);
        r.LTCD = days(g.ltcd);
        r.ICP = days(g.icp);
        r.DRY = days(g.dry);
        r.CYCINT = days(g.cycleInterval);
        r.FSCR = held(g.fsc);
        r.SSCR = held(g.ssc);
        r.TSCR = held(g.tsc);
        r.VSCR = held(g.vsc);
        r.PREG = held(g.prm1);
        r.PRM2 = held(g.prm2);
        r.LTSD = days(g.ltsd);
        r.STCD = days(g.stcd);
        r.SERVMASS = g.serviceMass;
        r.SERVCS = g.serviceScore;
        r.PSTPDH = days(g.postPd);
        r.NORESORP = days(g.resorptions);
        r.NOHABORTS = days(g.heatAbortions);
        r.NOCABORTS = days(g.lambAbortions);
        r.PREGB100DAYS = held(g.pregnantBefore100);
        r.OPENA200DAYS = held(g.openAfter200);
        r.SERVB80DAYS = held(g.servedBefore80);
        addRow(ctx, t.manager(), 58);
    }
}

// The sixteen measures the spotters, inseminators and months share.
template <class Record>
void serviceMeasures(Record& r, const ServiceDissection& d)
{
    r.THVESERV = d.theaveServices;
    r.THVECONCEP = d.theaveConceptions;
    r.TTSPC = held(d.theaveTspc);
    r.TCONRATE = held(d.theaveConRate);
    r.PERTHVESERV = held(d.theaveServiceShare);
    r.PERTHVEPCON = held(d.theaveConceptionShare);
    r.EWESERV = d.eweServices;
    r.EWECONCEP = d.eweConceptions;
    r.ETSPC = held(d.eweTspc);
    r.ECONRATE = held(d.eweConRate);
    r.PEREWESERV = held(d.eweServiceShare);
    r.PEREWEPCON = held(d.eweConceptionShare);
    r.SERVICES = d.services;
    r.CONCEPTIONS = d.conceptions;
    r.TSPC = held(d.tspc);
    r.PERPOSCON = held(d.conRate);
}

void storeSires(DataContext& ctx, std::uint32_t number, const std::map<std::string, ServiceDissection>& sires)
{
    auto t = ctx.access<HDATA02C>();
    for (const auto& [name, d] : sires) {
        t->clear();
        HDSFA::Record& r = t.rec();
        r.FERTNUMB = number;
        r.IDENNUMB = name;
        serviceMeasures(r, d);
        // These three exist for sires alone, because countService passes real straw numbers just
        // to the sire rows.
        r.TSTPC = held(d.theaveStpc);
        r.ESTPC = held(d.eweStpc);
        r.STPC = held(d.stpc);
        addRow(ctx, t.manager(), 60);
    }
}

// Spotters and inseminators have records with the same fields, so the table is the template
// argument and the step number keeps their failures apart.
template <class Table>
void storeOperators(DataContext& ctx, std::uint32_t number, const std::map<std::string, ServiceDissection>& rows,
                    std::uint16_t step)
{
    auto t = ctx.access<Table>();
    for (const auto& [name, d] : rows) {
        t->clear();
        t.rec().FERTNUMB = number;
        t.rec().IDENCODE = name;
        serviceMeasures(t.rec(), d);
        addRow(ctx, t.manager(), step);
    }
}

// Writes two tables, the service months and then the lambing months. The lambing total needs no
// special case: it is one more row of the map, and its key "999999" sorts after the year and month
// keys.
void storeMonths(DataContext& ctx, std::uint32_t number, const FertilityDissections& diss)
{
    auto months = ctx.access<HDATA02F>();
    for (const auto& [key, m] : diss.months) {
        months->clear();
        months.rec().FERTNUMB = number;
        months.rec().SORTFIELD = m.yearMonth;
        months.rec().PERIOD = m.period;
        serviceMeasures(months.rec(), m.counts);
        addRow(ctx, months.manager(), 66);
    }
    auto lambings = ctx.access<HDATA02H>();
    for (const auto& [key, c] : diss.lambingMonths) {
        lambings->clear();
        HDCMF::Record& r = lambings.rec();
        r.FERTNUMB = number;
        r.SORTFIELD = c.yearMonth;
        r.PERIOD = c.period;
        r.LAMBINGS = c.lambings;
        r.SERVICED = c.serviced;
        r.SERVICES = c.services;
        r.PERSERVICED = held(c.perServiced);
        r.CONCEPTIONS = c.conceptions;
        r.PERCONCEP = held(c.perConceived);
        r.TSPC = held(c.tspc);
        r.PERPOSCON = held(c.conRate);
        r.LTCD = days(c.ltcd);
        addRow(ctx, lambings.manager(), 70);
    }
}

void storeLactations(DataContext& ctx, std::uint32_t number, const FertilityDissections& diss)
{
    auto t = ctx.access<HDATA02G>();
    for (const auto& [sort, l] : diss.lactations) {
        t->clear();
        t.rec().FERTNUMB = number;
        // The one-character sort key becomes text for the field; it orders the rows, while
        // LACTATION holds the name shown.
        t.rec().SORTFIELD = std::string(1, l.sort);
        t.rec().LACTATION = l.lactation;
        t.rec().SERVICES = l.services;
        t.rec().CONCEPTIONS = l.conceptions;
        t.rec().TSPC = held(l.tspc);
        t.rec().PERPOSCON = held(l.conRate);
        addRow(ctx, t.manager(), 68);
    }
}

// Every stored analysis of the choice's end date, flock and breed, whatever
// its start, with its rows.
void deleteReplaced(DataContext& ctx, const FertilityChoice& choice)
{
    // The numbers are gathered first and the deletions follow in a second loop, so that removing
    // headers does not disturb the range still being read.
    std::vector<std::uint32_t> numbers;
    auto h = ctx.access<HDATA02A>();
    h->clear();
    h.rec().ENDDATE = choice.end;
    h.rec().HRDNUMB = choice.flock;
    h.rec().BRDCODE = choice.breed;
    // The range is held on all three leading key fields, so analyses of another end date, flock or
    // breed stay. The start date is not part of it.
    h->setRange(HDFER::ENDDATEFLKNUMBBRDCODEDK, 3);
    while (h->next() == 0) numbers.push_back(h.rec().FERTNUMB);
    for (const std::uint32_t n : numbers) {
        h->clear();
        h.rec().FERTNUMB = n;
        // remove() takes no number and works on the current record, so the header must be fetched
        // again first. Going through the relations, not the table alone, takes its detail rows
        // along.
        common::fetchOrHalt(h.manager(), HDFER::FERTNUMBK, kFertilityStoreProcedure, 54, "Unable to Delete Flock Fertility Header record");
        common::haltOnFailure(ctx, ctx.relate<HDATA02A>().remove(), kFertilityStoreProcedure, 54, HDATA02A_decl.label,
                              "Unable to Delete Flock Fertility Header record");
    }
}

// Starts from the highest possible number and steps back once, which lands on the highest one
// stored. With 41 as the highest the result is 42; with no record to step back to it is 1.
std::uint32_t nextNumber(DataContext& ctx)
{
    auto z = ctx.access<HDFERT99>();
    z->clear();
    z.rec().FERTNUMB = 0xFFFFFFFFu;
    z->setPosition(HDFERZ::FERTNUMBK);
    return z->previous() == 0 ? z.rec().FERTNUMB + 1 : 1;
}

}  // namespace

// Writes the header and all detail rows in one write scope and returns the new analysis number.
// The dissections must have been completed beforehand.
std::uint32_t storeFertilityAnalysis(DataContext& ctx, const FertilityChoice& choice, const FertilityAnalysis& a)
{
    // An analysis without groups returns 0 before the scope opens, so nothing is written and the
    // earlier analyses it would have replaced stay in place.
    if (a.groups.empty()) return 0;
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kFertilityStoreProcedure, 46, kFertilityStoreTables);
    // The analyses it replaces go first; the new one is numbered after them,
    // in the same scope (a lone analysis compiled again is 1 again).
    deleteReplaced(ctx, choice);
    const std::uint32_t number = nextNumber(ctx);
    auto h = ctx.access<HDATA02A>();
    h->clear();
    // The header goes in first, and each detail row below carries the same number, which is what
    // ties it to this header.
    h.rec().FERTNUMB = number;
    h.rec().HRDNUMB = choice.flock;
    h.rec().BRDCODE = choice.breed;
    h.rec().SRTDATE = choice.start;
    h.rec().ENDDATE = choice.end;
    common::haltOnFailure(ctx, h->insert(), kFertilityStoreProcedure, 56, HDATA02A_decl.label,
                          "Unable to Add Flock Fertility Header record");
    storeGroups(ctx, number, a.groups);
    storeSires(ctx, number, a.dissections.sires);
    storeOperators<HDATA02D>(ctx, number, a.dissections.spotters, 62);
    storeOperators<HDATA02E>(ctx, number, a.dissections.inseminators, 64);
    storeMonths(ctx, number, a.dissections);
    storeLactations(ctx, number, a.dissections);
    // The deletions and the new rows take effect together here; ending the scope earlier would
    // leave the old analyses gone without their replacement.
    common::commitOrHalt(scope, ctx, kFertilityStoreProcedure, 55, kFertilityStoreTables);
    return number;
}

// The compile runs before the write scope is opened, so the long reading holds no write
// transaction. The result is the stored number, or 0 when there was nothing to store.
std::uint32_t CompileFertilityAnalysis(DataContext& ctx, const FertilityChoice& choice, WorkerProgress& progress,
                                       std::vector<std::string>* warnings)
{
    FertilityAnalysis a = compileFertilityAnalysis(ctx, choice, progress);
    // Copied before storing, so the caller gets the warnings even when the result is 0. A null
    // pointer means they are not wanted.
    if (warnings) *warnings = a.warnings;
    return storeFertilityAnalysis(ctx, choice, a);
}

// The caller's procedure name goes into the error reports, as more than one procedure may delete.
// Returns true once the header and its rows are gone and committed.
bool deleteFertilityAnalysis(DataContext& ctx, std::uint32_t analysis, std::string_view procedure)
{
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, procedure, 8, kFertilityStoreTables);
    auto h = ctx.access<HDATA02A>();
    h->clear();
    h.rec().FERTNUMB = analysis;
    // Any fetch failure counts as "not there". The scope then ends without a commit, and nothing
    // has been changed in it yet.
    if (h->fetch(HDFER::FERTNUMBK) != 0) return false;
    common::haltOnFailure(ctx, ctx.relate<HDATA02A>().remove(), procedure, 8, HDATA02A_decl.label,
                          "Unable to Delete Flock Fertility Analysis Header record");
    common::commitOrHalt(scope, ctx, procedure, 8, kFertilityStoreTables);
    return true;
}

}  // namespace vlk::analyses
