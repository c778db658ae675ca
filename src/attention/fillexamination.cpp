#include "attention/fillexamination.h"

#include "attention/printrowdetails.h"
#include "reports/attentionlists.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"

namespace vlk::attention {

using namespace dict;

namespace {

// Age at the due date for a maiden, at the first lambing for a first
// lactation; with a lambing its days in milk and dystocia.
void ageAndLactation(DataContext& ctx, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row)
{
    if (a.LACTNUMB == 0) row.AGEATLAMB = ageInMonths(a.BRTDATE, e.STRDUEDATE);
    if (a.LACTNUMB == 1) row.AGEATLAMB = ageInMonths(a.BRTDATE, a.LASTCALFDATE);
    if (a.LACTNUMB > 0) {
        row.DAYSLACTAT = static_cast<std::uint16_t>(e.STRDUEDATE.count() - a.LASTCALFDATE.count());
        lastLambingDystocia(ctx, a, row);
    }
}

}  // namespace

std::uint32_t FillAttentionsMED(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    const bool fullDetail = run.choices.reportType == 'F';
    const auto skip = [fullDetail](const ADATT::Record& e) { return fullDetail && e.FULLPRNT == 0; };
    const auto fill = [](FillRun& r, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row) {
        DataContext& ctx = r.ctx;
        BuildAttentionRow(ctx, r.counter, e, a, e.STRDUEDATE, false, row);
        ageAndLactation(ctx, e, a, row);
        row.FEEDGROUP = feedingGroupCode(ctx, a.FEEDNUMB);
        row.SYSCODE03 = GetUserCodeText(ctx, a.WISA);
        GetQuarterMastitisStatus(ctx, a, a.LACTNUMB, row);
        return true;
    };
    const std::uint32_t rows = fillEntries(run, code, lactations, {183, 184}, skip, fill);
    if (rows == 0) return 0;
    if (fullDetail) printFullDetail(run, 4);
    else reports::PrintAttentionsMED(run.ctx, run.host, run.window.start, run.window.end, 0, run.today);
    return rows;
}

std::uint32_t FillAttentionsFUM(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    const auto fill = [](FillRun& r, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row) {
        DataContext& ctx = r.ctx;
        BuildAttentionRow(ctx, r.counter, e, a, e.STRDUEDATE, false, row);
        ageAndLactation(ctx, e, a, row);
        row.SCDESC03 = dispensaryItemText(ctx, e.DPENNUMB);
        return true;
    };
    const std::uint32_t rows = fillEntries(run, code, lactations, {181, 182}, {}, fill);
    if (rows > 0) reports::PrintAttentionsFUM(run.ctx, run.host, run.window.start, run.window.end, run.today);
    return rows;
}

}  // namespace vlk::attention
