#include "attention/fillpregnancy.h"

#include <optional>

#include "attention/printrowdetails.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA07A.h"
#include "dictionary/generated/GUSER01A.h"
#include "reports/attentionlists.h"
#include "reports/ewecard.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::attention {

using namespace dict;

namespace {

std::string clipped(std::string_view text)
{
    return std::string(clip(trimmed(text)));
}

// The earlier heat of the same lactation with both a mating and a PD date.
std::optional<ADOES::Record> associatedMating(DataContext& ctx, const ADOES::Record& heat)
{
    auto h = ctx.access<ADOEST99>();
    h->clear();
    h.rec().ANIMNUMB = heat.ANIMNUMB;
    h.rec().LACTNUMB = heat.LACTNUMB;
    h->setRange(ADOES::ANIMLACTNUMBOESDATETIME2DK, 2);
    while (h->next() == 0) {
        const auto& r = h.rec();
        if (r.OESDATE < heat.OESDATE && !r.MATDATE.isNull() && !r.PDDATE.isNull()) return r;
    }
    return std::nullopt;
}

void fillLambing(DataContext& ctx, const ADATT::Record& entry, const ADAMD::Record& a, WRK1::Record& row)
{
    if (a.LACTNUMB == 0) {
        row.AGEATLAMB = ageInMonths(a.BRTDATE, entry.STRDUEDATE);
        return;
    }
    row.LACTSTATUS = a.LACTSTATUS != 0 ? "L" : "D";
    if (a.LACTSTATUS != 0)
        row.DAYSLACTAT = static_cast<std::uint16_t>(entry.STRDUEDATE.count() - a.LASTCALFDATE.count());
    auto lambing = ctx.access<ADREP01A>();
    lambing->clear();
    lambing.rec().ANIMNUMB = a.ANIMNUMB;
    lambing.rec().CALFDATE = a.LASTCALFDATE;
    lambing->setRange(ADREP::ANIMNUMBCALFDATEPROGIDENK, 2);
    if (lambing->next() == 0) row.SYSCODE01 = GetSystemCodeText(ctx, lambing.rec().DYSTOKIA, row.SCDESC01);
}

void fillService(DataContext& ctx, const ADOES::Record& service, Date mated, Time matedAt, std::uint16_t gestation,
                 const ADATT::Record& entry, WRK1::Record& row)
{
    row.MATDATE = mated;
    row.MATTIME = matedAt;
    if (!mated.isNull()) row.EXPLAMBDATE = mated.addDays(gestation);
    row.DAYSINLAMB = static_cast<std::uint16_t>(entry.STRDUEDATE.count() - service.OESDATE.count());
    row.BULLIDEN = GetAnimalIdentity(ctx, service.SIRENUMB);
    row.INSEMINATOR = GetOperatorCode(ctx, service.MATHOPRNUMB);
    row.HEATSPOTTER = GetOperatorCode(ctx, service.OESHOPRNUMB);
    row.SYSCODE02 = GetSystemCodeText(ctx, service.IMPREGNATION, row.SCDESC02);
    row.NOSERVICES = GetLactationMatings(ctx, service.ANIMNUMB, service.LACTNUMB).count;
}

}  // namespace

std::uint32_t FillAttentionsPD(FillRun& run, std::uint8_t pd, std::uint16_t code, LactationClass lactations)
{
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
            run.warn("Unable to read Attention List Associated Reproduction record for: " + identity + "\r\n" +
                     clipped(common::readErrorText(ctx, rc)));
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
        fillLambing(ctx, entry, a, row);

        bool served = false;
        if (pd == 1 || !heat.MATDATE.isNull()) {
            if (heat.RECHECK != 0) row.RECHECK = "R";
            fillService(ctx, heat, heat.OESDATE, heat.OESTIME, gestation, entry, row);
            served = true;
        } else {
            const auto observed = common::FindSystemCodeNumber(ctx, heat.OESCODE);
            if (heat.OESCODE == 0 || !observed.found()) {
                run.warn("Unable to read Heat Observation code record for: " + identity + "\r\n" +
                         clipped(common::readErrorText(ctx, observed.rc)));
                return false;
            }
            const bool noPd = heat.PDDATE.isNull();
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
        if (served && a.LACTNUMB > 0 && !row.EXPLAMBDATE.isNull())
            row.INTLAMBPER = static_cast<std::uint16_t>(row.EXPLAMBDATE.count() - a.LASTCALFDATE.count());
        if (a.FEEDNUMB != 0) {
            auto g = ctx.access<HDATA07A>();
            g->clear();
            g.rec().GROUPNUMB = a.FEEDNUMB;
            if (g->fetch(HDFGT::GROUPNUMBK) == 0) row.FEEDGROUP = g.rec().GROUPCODE;
        }
        if (a.WISA != 0) {
            auto u = ctx.access<GUSER01A>();
            u->clear();
            u.rec().UCNUMBER = a.WISA;
            if (u->fetch(GUUCD::UCNUMBERK) == 0) row.SYSCODE03 = u.rec().USERCODE;
        }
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
    case 'F': {
        const auto o = [](char c) { return std::string_view(c == 'A' ? "A" : c == 'C' ? "C" : " "); };
        reports::PrintAttentionsFDR(run.ctx, run.host, pd, first, second, o(run.choices.ppPdOptions),
                                    o(run.choices.prodOptions), o(run.choices.reproOptions), run.choices.fullDetail);
        break;
    }
    default: reports::PrintAttentions1PDCondensed(run.ctx, run.host, pd, first, second, kind); break;
    }
    return rows;
}

}  // namespace vlk::attention
