/*
 * Builds the rows of the PD lists: each attention entry leads to the heat record it names, and
 * that heat decides which service the row shows. fillService writes the service fields from
 * whichever record was chosen, either the heat itself or the earlier mating found by
 * associatedMating. An entry whose records cannot be read gives a warning and no row, and the walk
 * goes on. Once fillEntries has filled the table, the window's report type picks the layout.
 */
#include "attention/fillpregnancy.h"

#include <optional>

#include "attention/printrowdetails.h"
#include "common/animal/ewestatus.h"
#include "common/codes/codes.h"
#include "common/datetimeutils.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "reports/attention/attentionlists.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::attention {

using namespace dict;

namespace {

// The service record and the mating date are separate arguments, because a heat's own service is
// dated by the heat and an associated one by its mating date. A mating on 1 March with a gestation
// of 147 days gives an expected lambing on 26 July; with no mating date the expected lambing is
// left as it was.
void fillService(DataContext& ctx, const ADOES::Record& service, Date mated, Time matedAt, std::uint16_t gestation,
                 const ADATT::Record& entry, WRK1::Record& row)
{
    row.MATDATE = mated;
    row.MATTIME = matedAt;
    if (!mated.isNull()) row.EXPLAMBDATE = mated.addDays(gestation);
    row.DAYSINLAMB = common::dayDifference(common::servedFrom(service), entry.STRDUEDATE);
    row.BULLIDEN = GetAnimalIdentity(ctx, service.SIRENUMB);
    row.INSEMINATOR = GetOperatorCode(ctx, service.MATHOPRNUMB);
    row.HEATSPOTTER = GetOperatorCode(ctx, service.OESHOPRNUMB);
    row.SYSCODE02 = GetSystemCodeText(ctx, service.IMPREGNATION, row.SCDESC02);
    row.NOSERVICES = GetLactationMatings(ctx, service.ANIMNUMB, service.LACTNUMB).count;
}

}  // namespace

std::optional<ADOES::Record> associatedMating(DataContext& ctx, const ADOES::Record& heat)
{
    auto h = ctx.access<ADOEST99>();
    h->clear();
    h.rec().ANIMNUMB = heat.ANIMNUMB;
    h.rec().LACTNUMB = heat.LACTNUMB;
    // The range fixes animal and lactation, so a mating of another lactation is never returned.
    h->setRange(ADOES::ANIMLACTNUMBOESDATETIME2DK, 2);
    while (h->next() == 0) {
        const auto& r = h.rec();
        // The strict comparison keeps out the heat itself and others of the same day; the first
        // match in key order wins.
        if (r.OESDATE < heat.OESDATE && !r.MATDATE.isNull() && !r.PDDATE.isNull()) return r;
    }
    return std::nullopt;
}

std::uint32_t FillAttentionsPD(FillRun& run, std::uint8_t pd, std::uint16_t code, LactationClass lactations)
{
    // Each PD has three step numbers of its own for error reports: 65 to 67 for the first, 68 to
    // 70 for the second, 71 to 73 for the third. The lowest is used for opening the scope, the
    // highest for adding the rows.
    const std::uint16_t step = static_cast<std::uint16_t>(65 + 3 * (pd - 1));
    const bool fullDetail = run.choices.reportType == 'F';
    const auto skip = [fullDetail](const ADATT::Record& e) { return fullDetail && e.FULLPRNT == 0; };
    const auto fill = [pd](FillRun& run, const ADATT::Record& entry, const ADAMD::Record& a, WRK1::Record& row) {
        DataContext& ctx = run.ctx;
        const std::string identity = clipped(a.IDENNUMB);
        auto h = ctx.access<ADREP02A>();
        h->clear();
        h.rec().OESNUMB = entry.OESNUMB;
        if (const int rc = h->fetch(ADOES::OESNUMBK); rc != 0) {
            run.warn("Unable to read Attention List Associated Reproduction record for: " + identity + "\r" +
                     clipped(common::readErrorText(ctx, rc)));
            // False drops this entry only; the warning waits in the run until the table is filled.
            return false;
        }
        const ADOES::Record heat = h.rec();
        // A flock and breed without parameters is warned about and the
        // animal left out, as the compile does, rather than ending the print.
        auto p = ctx.access<HDATA01B>();
        p->clear();
        p.rec().HRDNUMB = a.HRDNUMB;
        p.rec().BRDCODE = a.BRDCODE;
        if (p->fetch(HDHBT::FLKNUMBBRDCODEK) != 0) {
            run.warn("Unable to read Flock/Breed Parameter record for: " + identity);
            return false;
        }
        const std::uint16_t gestation = p.rec().AVGGESTATION;

        BuildAttentionRow(ctx, run.counter, entry, a, pd == 1 ? heat.MATDATE : heat.OESDATE, false, row);
        fillLambingDetails(ctx, entry.STRDUEDATE, a, row);
        if (a.LACTNUMB > 0) row.LACTSTATUS = a.LACTSTATUS != 0 ? "L" : "D";

        bool served = false;
        if (pd == 1 || !heat.MATDATE.isNull()) {
            if (heat.RECHECK != 0) row.RECHECK = "R";
            fillService(ctx, heat, heat.OESDATE, heat.OESTIME, gestation, entry, row);
            served = true;
        } else {
            const auto observed = common::FindSystemCodeNumber(ctx, heat.OESCODE);
            if (heat.OESCODE == 0 || !observed.found()) {
                run.warn("Unable to read Heat Observation code record for: " + identity + "\r" +
                         clipped(common::readErrorText(ctx, observed.rc)));
                return false;
            }
            const bool noPd = heat.PDDATE.isNull();
            // Only a heat observed with code "003" borrows an earlier mating, and only when it has
            // no PD date (shown as P) or is marked for recheck (shown as R). Other heats without a
            // mating keep their row, but without the service fields.
            if (clip(observed.code) == "003" && (noPd || heat.RECHECK != 0)) {
                const auto mating = associatedMating(ctx, heat);
                if (!mating) {
                    run.warn("Unable to find Associated Mating record for: " + identity);
                    return false;
                }
                row.RECHECK = noPd ? "P" : "R";
                fillService(ctx, *mating, mating->MATDATE, mating->MATTIME, gestation, entry, row);
                served = true;
            }
        }
        // Without an earlier lambing or an expected one there is no interval to measure.
        if (served && a.LACTNUMB > 0 && !row.EXPLAMBDATE.isNull())
            row.INTLAMBPER = common::dayDifference(a.LASTCALFDATE, row.EXPLAMBDATE);
        row.FEEDGROUP = feedingGroupCode(ctx, a.FEEDNUMB);
        row.SYSCODE03 = GetUserCodeText(ctx, a.WISA);
        GetQuarterMastitisStatus(ctx, a, a.LACTNUMB, row);
        return true;
    };
    const std::uint32_t rows = fillEntries(run, code, lactations, {step, static_cast<std::uint16_t>(step + 2)}, skip, fill);
    if (rows == 0) return 0;
    const auto kind = static_cast<std::uint8_t>(lactations);
    const Date first = run.window.start;
    const Date second = run.window.end;
    switch (run.choices.reportType) {
    case 'S': reports::PrintAttentions1PDShortened(run.ctx, run.host, pd, first, second, kind); break;
    case 'F': printFullDetail(run, pd); break;
    default: reports::PrintAttentions1PDCondensed(run.ctx, run.host, pd, first, second, kind); break;
    }
    return rows;
}

}  // namespace vlk::attention
