/*
 * Writes the ticks made in a window back to work table 9, each function in a single transaction
 * over rows found by rowid. storeQueueTicks sets ticked and unticked rows along with their
 * priority, while markTickedAnimals only adds marks. The writing has to be done before the ticked
 * rows are read back for a queue.
 */
#include "common/selection/tickwrites.h"

#include "common/calcsupport.h"
#include "common/errorhandler.h"
#include "dictionary/generated/WRKTAB09.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::common {

using namespace vlk::dict;

void storeQueueTicks(DataContext& ctx, std::string_view procedure, const std::vector<RowTick>& ticks)
{
    WriteScope tx(ctx.db(), Writes::WorkOnly);
    haltUnlessStarted(tx, ctx, procedure, 4, "WRKTAB09");
    auto rows = ctx.access<WRK09TAB>();
    for (const RowTick& t : ticks) {
        int rc = rows->fetchRowid(t.rowid);
        if (rc == 0) {
            const std::uint8_t selected = t.ticked ? 1 : 0;
            // Both fields must match for a row to be skipped: one that stays ticked but moves from
            // priority 2 to 1 still has to be written, or the queue would keep the old order.
            if (rows.rec().SELECTED == selected && rows.rec().SELPRIORITY == t.priority) continue;
            rows.rec().SELECTED = selected;
            rows.rec().SELPRIORITY = t.priority;
            rc = rows->tryUpdate();
        }
        // Catches a failed fetch as well as a failed update, since both leave their code in rc.
        if (rc != 0)
            GLOBALERRORHANDLER(ctx, procedure, 5, 1, rc, "WRKTAB09", calcsupport::writeErrorText(),
                               "Unable to Update Work Table record");
    }
    commitOrHalt(tx, ctx, procedure, 4, "WRKTAB09");
}

void markTickedAnimals(DataContext& ctx, const std::vector<std::int64_t>& ticked, WorkerProgress* progress)
{
    static constexpr std::string_view procedure = "SelMultipleAnimalRecords";
    // With nothing ticked, no transaction is opened at all.
    if (ticked.empty()) return;
    // A tick that cannot be stored ends the procedure with the reason; it is
    // never dropped while the selection goes on without it.
    WriteScope tx(ctx, Writes::WorkOnly);
    haltUnlessStarted(tx, ctx, procedure, 3, "WRKTAB09");
    auto rows = ctx.access<WRKTAB09>();
    for (std::int64_t rowid : ticked) {
        // The step comes before the row is touched, and a cancel there leaves ahead of
        // commitOrHalt, so the marks made so far are not kept.
        if (progress) progress->step();
        if (const int rc = rows->fetchRowid(rowid); rc != 0)
            GLOBALERRORHANDLER(ctx, procedure, 2, 1, rc, "WRKTAB09", readErrorText(ctx, rc),
                               "Unable to Read Work Table record");
        // Rows outside `ticked` keep the SELECTED value they had, as nothing here sets it to 0.
        rows.rec().SELECTED = 1;
        if (const int rc = rows->tryUpdate(); rc != 0)
            GLOBALERRORHANDLER(ctx, procedure, 2, 1, rc, "WRKTAB09", ErrorManager::lastError().text,
                               "Unable to Update Work Table record");
    }
    commitOrHalt(tx, ctx, procedure, 2, "WRKTAB09", "Unable to Update Work Table record");
}

}  // namespace vlk::common
