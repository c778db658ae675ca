#include "batch/matingbatchfilter.h"

#include "batch/batchrows.h"
#include "common/animal/animalages.h"
#include "common/animal/grouphistory.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/selectionchecks.h"
#include "common/selection/selectionqueues.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/globals.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {


std::string codeOrHalt(DataContext& ctx, std::uint16_t number, std::string_view procedure, std::uint16_t step,
                       std::string_view message)
{
    const common::SystemCodeRead code = common::FindSystemCodeNumber(ctx, number);
    if (!code.found()) common::haltOnFailedRead(ctx, code, procedure, step, message);
    return code.code;
}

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

void services(DataContext& ctx, const ADAMD::Record& a, Date today, RowSource source, WRK2::Record& w,
              std::string_view procedure)
{
    const std::vector<ADOES::Record> rows = rowsByMating(ctx, a);
    std::uint16_t mated = 0;
    for (const auto& r : rows) mated += r.MATDATE.isNull() ? 0 : 1;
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
    bool inLamb = !negativeDiagnosis(latest) || latest.RECHECK != 0;
    if (inLamb) {
        const auto heat = reproduction::newestHeat(ctx, a.ANIMNUMB, a.LACTNUMB);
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
    if (inLamb) w.DAYSINLAMB = daysFrom(latest.OESDATE, today);
}

bool passes(DataContext& ctx, const MatingFilter& f, const ADAMD::Record& a, std::uint16_t female)
{
    return a.GENDER == female && passesBatchFilter(ctx, f, a);
}

}  // namespace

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
    w.AGE = a.LACTNUMB != 0 ? common::CALCANIMALSAGE(1, a.BRTDATE, today)
                            : common::CALCANIMALSAGE(0, a.BRTDATE, today, 1) + "m";
    {
        auto ped = ctx.access<ZADATA01BA>();
        ped->clear();
        ped.rec().ANIMNUMB = a.ANIMNUMB;
        if (ped->fetch(ADPSIRE::ANIMNUMBK) == 0) {
            const ADPED::Record links = ped.rec();
            w.SIREIDENNUMB = identityOf(ctx, links.SIRENUMB);
            w.BDAMIDENNUMB = identityOf(ctx, links.GDAMNUMB);
        }
    }
    addGroupColumns(ctx, a, w, SubGroupOf::Ewes);
    addUdderHalves(ctx, a, w, {procedure, 12, 13});
    services(ctx, a, today, source, w, procedure);
    addLatestScores(ctx, a.ANIMNUMB, w);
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
        const std::uint16_t female = common::GetIntSystemCodeData(ctx, "GENC", "000", "001");
        const Date today = Date::today();
        auto animals = ctx.access<ADATA01A>();
        auto row = ctx.access<WRKTAB02>();
        animals->clear();
        animals->setOrder(ADAMD::IDENNUMBK);
        int count = 0;
        while (animals->next() == 0) {
            count = (count + 1) % 256;
            if (progress) progress(count);
            const ADAMD::Record a = animals.rec();
            if (!passes(ctx, f, a, female)) continue;
            row->clear();
            row.rec() = candidateRow(ctx, a, today, RowSource::Compiled, FilterProcedure);
            if (const int rc = row->insert(); rc != 0)
                common::GLOBALERRORHANDLER(ctx, FilterProcedure, 14, 1, rc, "WRKTAB02", common::readErrorText(ctx, rc),
                                           "Unable to Add Work Table record");
            ++written;
        }
        common::commitOrHalt(scope, ctx, FilterProcedure, 10, "WRKTAB02");
    }
    if (progress) progress(0);
    return written;
}

}  // namespace vlk::batch
