#include "common/selection/tickwrites.h"

#include "common/calcsupport.h"
#include "common/errorhandler.h"
#include "dictionary/generated/WRKTAB09.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"

namespace vlk::common {

using namespace vlk::dict;

void storeQueueTicks(DataContext& ctx, std::string_view procedure, const std::vector<RowTick>& ticks)
{
    Transaction tx(ctx.db());
    calcsupport::haltUnlessStarted(ctx, tx, procedure, 4, "WRK09TAB");
    auto rows = ctx.access<WRK09TAB>();
    for (const RowTick& t : ticks) {
        int rc = rows->fetchRowid(t.rowid);
        if (rc == 0) {
            const std::uint8_t selected = t.ticked ? 1 : 0;
            if (rows.rec().SELECTED == selected && rows.rec().SELPRIORITY == t.priority) continue;
            rows.rec().SELECTED = selected;
            rows.rec().SELPRIORITY = t.priority;
            rc = rows->update();
        }
        if (rc != 0)
            GLOBALERRORHANDLER(ctx, procedure, 5, 1, rc, "WRK09TAB", calcsupport::writeErrorText(),
                               "Unable to Update Work Table record");
    }
    calcsupport::commitOrHalt(ctx, tx, procedure, 4, "WRK09TAB");
}

bool markTickedAnimals(DataContext& ctx, const std::vector<std::int64_t>& ticked)
{
    static constexpr std::string_view procedure = "SelMultipleAnimalRecords";
    if (ticked.empty()) return true;
    Transaction tx(ctx.db());
    if (!tx.started()) {
        GLOBALERRORHANDLER(ctx, procedure, 3, 1, ErrorManager::lastError().code, "WRK09TAB",
                           ErrorManager::lastError().text, "Unable to Logout Relevant Table(s)");
        return false;
    }
    auto rows = ctx.access<WRKTAB09>();
    for (std::int64_t rowid : ticked) {
        if (rows->fetchRowid(rowid) != 0) continue;
        rows.rec().SELECTED = 1;
        if (const int rc = rows->update(); rc != 0) {
            GLOBALERRORHANDLER(ctx, procedure, 2, 1, rc, "WRKTAB09", ErrorManager::lastError().text,
                               "Unable to Update Work Table record");
            return false;
        }
    }
    return tx.commit() == 0;
}

}  // namespace vlk::common
