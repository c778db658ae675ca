/*
 * Compiles, replaces and prints the dated snapshots of the dispensary stock. The monthly compile
 * deletes and rebuilds inside one write scope, so the old snapshot goes when the new one is
 * committed with it. The print runs in two stages: the lines of one date are first gathered into a
 * work table, and the shared stock print then runs on the result.
 */
#include "masterdata/stockhistory.h"

#include "common/dispensarystock.h"
#include "common/errorhandler.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02S.h"
#include "dictionary/generated/GUSER02T.h"
#include "dictionary/globals.h"
#include "masterdata/dispensary.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::masterdata {

using namespace vlk::dict;

namespace {

constexpr std::string_view kAutoCompile = "BrwDispensaryStockHistory";
constexpr std::string_view kHistoryPrint = "PrtDispensaryStockHistory";
// The print's bar runs to this many lines and starts again.
constexpr std::int64_t kProgressBar = 128;

bool sameMonth(Date a, Date b)
{
    return a.isValid() && b.isValid() && a.year() == b.year() && a.month() == b.month();
}

}  // namespace

bool isAutoCompMode(std::string_view mode)
{
    return clip(mode) == AutoCompMode;
}

void autoCompileStockHistory(DataContext& ctx)
{
    const Date today = Date::today();
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kAutoCompile, 1, "GUSER02S,GUSER02T");
    // Read inside the scope: another run may have compiled this month since
    // the start-up check found it due.
    auto header = ctx.access<GUSER02S>();
    header->clear();
    header->setOrder(GUDSH::STOCKDATEDK);
    // Looks at the first header in this order and no further. With today at 20 March, a snapshot
    // of 3 March is deleted and one of 28 February stays; one dated 20 March is not deleted here
    // but left to the compile call below.
    if (header->next() == 0 && header.rec().STOCKDATE != today && sameMonth(header.rec().STOCKDATE, today)) {
        if (const int rc = ctx.relation(GUSER02S::decl()).remove(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, kAutoCompile, 2, 1, rc, "GUSER02S", ErrorManager::lastError().text,
                                       "Unable to Delete Stock History Header Record");
    }
    common::CmpDispensaryStockHistory(ctx);
    common::commitOrHalt(scope, ctx, kAutoCompile, 3, "GUSER02S,GUSER02T");
    // Cleared after the commit, so a run that halts earlier leaves the flag as it was.
    GBL.AUTOCOMPDISP = 0;
}

FormMember stockHistoryMember()
{
    FormMember m;
    m.table = &GUSER02S::decl();
    m.procedure = "UpdDispensaryStockHistory";
    return m;
}

StockRows compileStockHistoryPrint(DataContext& ctx, Date stockDate)
{
    ProgressScope progress(ctx.errors().port(), "Print Historical Dispensary Stock Report", kProgressBar);
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, kHistoryPrint, 1, "WRKTAB09");
    auto lines = ctx.access<GUSER02TZ>();
    auto items = ctx.access<GUDITD99>();
    lines->clear();
    lines.rec().STOCKDATE = stockDate;
    // Limits the reading to the first part of the key, the stock date, so the loop ends with the
    // last line of this snapshot.
    lines->setRange(GUDSDZ::STOCKDATEK, 1);
    std::int64_t bar = 0;
    StockRows added;
    while (lines->next() == 0) {
        // Counts the lines read, including those skipped below: the bar goes from 1 to 127, and
        // the 128th line puts it back to 0.
        if (++bar >= kProgressBar) bar = 0;
        progress.step(bar, "Compile Dispensary Item Stock Statistics...");
        const GUDSDZ::Record& line = lines.rec();
        if (line.DPENUNITS.isZero()) continue;
        items->clear();
        items.rec().DPENNUMB = line.DPENNUMB;
        // A line whose item cannot be fetched is left out of the print, and the loop goes on.
        if (items->fetch(GUDIDZ::DPENNUMBK) != 0) continue;
        // The item's dosage and withdrawal now: the snapshot keeps neither.
        addStockRow(ctx, kHistoryPrint, items.rec(), line.DPENUNITS,
                    common::snapshotValue(line.DPENUNITS, line.COSTDATE, line.UNITPRICE, line.TOTVALUE), added);
    }
    common::commitOrHalt(scope, ctx, kHistoryPrint, 3, "WRKTAB09");
    progress.finish();
    return added;
}

Response PrtDispensaryStockHistory(DataContext& ctx, reports::ReportHost& host, Date stockDate, Date today)
{
    return printCompiledStock(
        ctx, host, kHistoryPrint, stockDate, [stockDate](DataContext& c) { return compileStockHistoryPrint(c, stockDate); },
        today);
}

}  // namespace vlk::masterdata
