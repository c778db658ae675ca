/*
 * Walks the semen stock headers in animal number order and writes a WRKTAB04 row, with the
 * animal's number and identity, for each header that passes the filter. The work table is emptied
 * first, so a second compile does not add to the rows of the one before. Animals that cannot be
 * read are gathered while walking and told in a single warning after the commit.
 */
#include "analyses/semenstockoptions.h"

#include <string>

#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/WRKTAB04.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using namespace vlk::dict;

CompileOutcome compileSemenStockStatistics(DataContext& ctx, SemenStockFilter filter, WorkerProgress& progress)
{
    CompileOutcome result;
    common::EMPTYWORKTABLE04(ctx, kSemenStockStatistics);
    progress.setText(filter == SemenStockFilter::All             ? "Build Un-Filtered Semen Stock Browse..."
                     : filter == SemenStockFilter::ActiveOrStock ? "Filter on Active Breeding Sires or Animals with "
                                                                   "Semen Stock..."
                                                                 : "Filter on Animals with Semen Stock...");
    // The filter sets the step numbers: All reads at 1 and adds at 2, ActiveOrStock 3 and 4, Stock
    // 5 and 6.
    const std::uint16_t step = 1 + 2 * static_cast<std::uint16_t>(filter);
    CompileRows rows(ctx, kSemenStockStatistics, step, "WRKTAB04", progress);
    auto headers = ctx.access<ADCSS01A>();
    auto animals = ctx.access<ZADATA01AZ>();
    auto row = ctx.access<WRKTAB04>();
    headers->clear();
    headers->setOrder(ADSSH::ANIMNUMBK);
    const Decimal none = Decimal::fromUnits(0, 2);
    std::string missing;
    while (headers->next() == 0) {
        rows.read();
        const ADSSH::Record h = headers.rec();
        animals->clear();
        animals.rec().ANIMNUMB = h.ANIMNUMB;
        if (animals->fetch(ADAMD::ANIMNUMBK) != 0) {
            missing += (missing.empty() ? "" : ", ") + std::to_string(h.ANIMNUMB);
            continue;
        }
        // Strictly more than zero: a header at 0.00 has no stock, so under ActiveOrStock it passes
        // only when the animal's ACTSTATUS is not 0.
        const bool stock = none < h.SEMSTOCK;
        if (filter == SemenStockFilter::Stock && !stock) continue;
        if (filter == SemenStockFilter::ActiveOrStock && !stock && animals.rec().ACTSTATUS == 0) continue;
        row->clear();
        row.rec().ANIMNUMB = animals.rec().ANIMNUMB;
        row.rec().IDENNUMB = animals.rec().IDENNUMB;
        rows.add(row.manager(), static_cast<std::uint16_t>(step + 1));
    }
    rows.commit();
    result.rows = rows.added();
    if (!missing.empty())
        result.warnings.push_back("Unable to Read Master Animal record (" + missing +
                                  ")\rThe Semen Stock Statistics of these Animals were left out.");
    return result;
}

}  // namespace vlk::analyses
