/*
 * Builds animal rows for the historical batch. compileHistorical turns down a bad lactation range,
 * looks up two gender codes and gives compileRows a callback that runs for an animal: nullopt
 * leaves the animal out, a row keeps it. Both that callback and an animal typed in take their row
 * from historicalRow, which starts from vetRow and then trims it.
 */
#include "batch/records/historicalfilter.h"

#include "batch/frame/batchrows.h"
#include "common/codes/codes.h"
#include "common/selection/selectionchecks.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"

namespace vlk::batch {

using namespace vlk::dict;

WRK2::Record historicalRow(DataContext& ctx, const ADAMD::Record& a, Date today, bool typedIn,
                           std::string_view procedure, std::uint16_t firstStep)
{
    WRK2::Record w = vetRow(ctx, a, today, typedIn, procedure, firstStep);
    // The historical list shows the breed and the condition score alone.
    w.BRDCODE = a.BRDCODE;
    // vetRow may have filled these, so they are blanked after it has run; a typed-in row loses its
    // group date as well.
    w.FAMEVDATE = w.DAGEVDATE = Date();
    w.FAMACHA = 0;
    w.DAGSCORE = 0;
    if (typedIn) w.BGRPDATE = Date();
    return w;
}

std::optional<std::uint32_t> compileHistorical(DataContext& ctx, const VetFilter& f, Date today,
                                               const std::function<void(int)>& progress)
{
    if (lactationRangeRefused(f)) return std::nullopt;
    const std::uint16_t ewe = common::GetIntSystemCodeData(ctx, "GENC", "000", "001");
    const std::uint16_t other = common::GetIntSystemCodeData(ctx, "GENC", "000", "003");
    return compileRows(
        ctx, HistoricalFilterProcedure, {10, 14},
        [&](const ADAMD::Record& a) -> std::optional<WRK2::Record> {
            // Gender 0 is ruled out first, so an animal without a gender does not count as female
            // even if one of the two codes were 0.
            const bool female = a.GENDER != 0 && (a.GENDER == ewe || a.GENDER == other);
            // The lactation filter takes females only.
            if (f.lactation && !female) return std::nullopt;
            if (f.gender && common::CHECKANIMALSGENDER(f.genderNumber, a.GENDER) != 1) return std::nullopt;
            if (!passesBatchFilter(ctx, f, a)) return std::nullopt;
            return historicalRow(ctx, a, today, false, HistoricalFilterProcedure, 11);
        },
        progress);
}

}  // namespace vlk::batch
