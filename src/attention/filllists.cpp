/*
 * Fills the print work table for two lists and hands it to their reports. The stockman list goes
 * through the ticked categories in turn and adds an animal only when the table has no row for her
 * yet, so the rows already written are the memory of who has been taken. The user code list leaves
 * emptying, walking and writing to fillEntries and supplies only the skip test and the row filler.
 * In both, the table is filled completely before the report runs, and no rows means no report.
 */
#include "attention/filllists.h"

#include "attention/printrowdetails.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "reports/attention/attentionlists.h"
#include "reports/common/multicolumnlists.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::attention {

using namespace dict;

namespace {

// Looks the animal up by key in the work table itself, so rows added earlier in the same walk
// count too.
bool hasRow(DataContext& ctx, std::uint32_t animal)
{
    auto w = ctx.access<WRK01TAB>();
    w->clear();
    w.rec().ANIMNUMB = animal;
    return w->fetch(WRK1::ANIMNUMBK) == 0;
}

}  // namespace

std::uint32_t FillStockmanList(FillRun& run)
{
    DataContext& ctx = run.ctx;
    common::EMPTYWORKTABLE01(ctx, kPrintProcedure);
    // One counter serves all the categories, since their rows end up in a single list.
    run.counter = RowCounter{run.choices.sort};
    std::uint32_t rows = 0;
    for (std::size_t n = 0; n < kPrintCategories; ++n) {
        if (!run.choices.selected[n]) continue;
        const std::uint16_t code = run.choices.codes[n];
        const bool feeding = n == 25;   // "FGV" shows the feeding group
        std::string sysCode;
        if (code != 0) {
            const auto c = common::FindSystemCodeNumber(ctx, code);
            if (c.found()) sysCode = c.code;
        }
        WriteScope scope(ctx, Writes::WorkOnly);
        common::haltUnlessStarted(scope, ctx, kPrintProcedure, 213, "WRKTAB01");
        // walkEntries inserts each row at once, which hasRow depends on: a row held back in a
        // block would be missed when the same animal has a second entry.
        rows += walkEntries(
            run, code, LactationClass::All, 214, [&](const ADATT::Record& e) { return hasRow(ctx, e.ANIMNUMB); },
            [&](FillRun& r, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row) {
                BuildAttentionRow(r.ctx, r.counter, e, a, e.STRDUEDATE, feeding, row);
                row.SYSCODE01 = GetUserCodeText(r.ctx, a.WISA);
                row.SYSCODE06 = sysCode;
                return true;
            });
        common::commitOrHalt(scope, ctx, kPrintProcedure, 214, "WRKTAB01");
    }
    if (rows > 0)
        reports::PrintStockmanList(ctx, run.host, run.choices.filters.isTicked(PrintFilter::None) ? 1 : 0);
    return rows;
}

std::uint32_t FillAttentionsUAR(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    const bool fullDetail = run.choices.reportType == 'F';
    // The filler widens this period entry by entry, so it must start empty, and the last argument
    // of fillEntries keeps it from setting a window. Entries due 3 to 10 May and then 1 to 5 May
    // give 1 to 10 May.
    run.window = {};
    const auto skip = [fullDetail](const ADATT::Record& e) { return fullDetail && e.FULLPRNT == 0; };
    const auto fill = [fullDetail](FillRun& r, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row) {
        DataContext& ctx = r.ctx;
        BuildAttentionRow(ctx, r.counter, e, a, e.STRDUEDATE, false, row);
        if (r.window.start.isNull() || e.STRDUEDATE < r.window.start) r.window.start = e.STRDUEDATE;
        if (e.ENDDUEDATE > r.window.end) r.window.end = e.ENDDUEDATE;
        fillLambingDetails(ctx, e.STRDUEDATE, a, row);
        row.SYSCODE02 = GetUserCodeText(ctx, e.UATTCODE, &row.SCDESC02);
        row.SCDESC03 = dispensaryItemText(ctx, e.DPENNUMB);
        if (fullDetail) {
            GetQuarterMastitisStatus(ctx, a, a.LACTNUMB, row);
            row.FEEDGROUP = feedingGroupCode(ctx, a.FEEDNUMB);
            row.SYSCODE03 = GetUserCodeText(ctx, a.WISA);
        }
        return true;
    };
    const std::uint32_t rows = fillEntries(run, code, lactations, {211, 212}, skip, fill, false);
    if (rows == 0) return 0;
    if (fullDetail) {
        printFullDetail(run, 10);
    } else {
        reports::PrintAttentionsUAR(run.ctx, run.host);
    }
    return rows;
}

}  // namespace vlk::attention
