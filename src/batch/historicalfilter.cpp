/*
 * Compiles the historical animal list into WRKTAB02, one row per animal that passes the ticked
 * filters. compileHistorical walks the animals in identity order, settles lactation and gender
 * first, hands the rest to passesBatchFilter and takes each row from historicalRow, which starts
 * from vetRow and blanks the columns this list leaves out. The inserts share one work-only write
 * scope, committed after the last animal.
 */
#include "batch/historicalfilter.h"

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/selectionchecks.h"
#include "common/selection/worktables.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

WRK2::Record historicalRow(DataContext& ctx, const ADAMD::Record& a, Date today, bool typedIn,
                           std::string_view procedure, std::uint16_t firstStep)
{
    WRK2::Record w = vetRow(ctx, a, today, typedIn, procedure, firstStep);
    // The historical list shows the breed and the condition score alone.
    w.BRDCODE = a.BRDCODE;
    // Whatever vetRow put in these columns is reset, so each score stands empty together with its
    // date.
    w.FAMEVDATE = w.DAGEVDATE = Date();
    w.FAMACHA = 0;
    w.DAGSCORE = 0;
    if (typedIn) w.BGRPDATE = Date();
    return w;
}

std::optional<std::uint32_t> compileHistorical(DataContext& ctx, const VetFilter& f, Date today,
                                               const std::function<void(int)>& progress)
{
    // The range is tested before the table is emptied, so a refused range such as 4 to 2 leaves
    // the earlier list standing.
    if (f.lactation && f.maxLactation < f.minLactation) return std::nullopt;
    common::EMPTYWORKTABLE02(ctx, HistoricalFilterProcedure);
    std::uint32_t written = 0;
    {
        WriteScope scope(ctx, Writes::WorkOnly);
        common::haltUnlessStarted(scope, ctx, HistoricalFilterProcedure, 10, "WRKTAB02");
        const std::uint16_t ewe = common::GetIntSystemCodeData(ctx, "GENC", "000", "001");
        const std::uint16_t other = common::GetIntSystemCodeData(ctx, "GENC", "000", "003");
        auto animals = ctx.access<ADATA01A>();
        auto row = ctx.access<WRKTAB02>();
        animals->clear();
        animals->setOrder(ADAMD::IDENNUMBK);
        int count = 0;
        while (animals->next() == 0) {
            // The count wraps from 255 to 0, so after 300 animals progress is told 44.
            count = (count + 1) % 256;
            if (progress) progress(count);
            const ADAMD::Record a = animals.rec();
            // A gender of 0 never counts as female, even if one of the two code lookups gave 0.
            const bool female = a.GENDER != 0 && (a.GENDER == ewe || a.GENDER == other);
            // The lactation filter takes females only.
            if (f.lactation && !female) continue;
            if (f.gender && common::CHECKANIMALSGENDER(f.genderNumber, a.GENDER) != 1) continue;
            if (!passesBatchFilter(ctx, f, a)) continue;
            row->clear();
            row.rec() = historicalRow(ctx, a, today, false, HistoricalFilterProcedure, 11);
            if (const int rc = row->insert(); rc != 0)
                common::GLOBALERRORHANDLER(ctx, HistoricalFilterProcedure, 14, 1, rc, "WRKTAB02",
                                           common::readErrorText(ctx, rc), "Unable to Add Work Table record");
            ++written;
        }
        common::commitOrHalt(scope, ctx, HistoricalFilterProcedure, 10, "WRKTAB02");
    }
    if (progress) progress(0);
    return written;
}

}  // namespace vlk::batch
