/*
 * Counts a flushing's embryos and transfers from the stored records and puts two of the counts
 * into its header. Each call counts anew instead of adding or taking off one, so the same recount
 * serves after a transfer and after its removal. It has to follow the embryo's own write, or it
 * counts the state before it.
 */
#include "embryo/flushingcounts.h"

#include <algorithm>

#include "common/errorhandler.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP04A.h"
#include "dictionary/generated/ADREP04B.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"

namespace vlk::embryo {

using namespace vlk::dict;

std::uint8_t byteCount(int count)
{
    // Held within 0 to 255 before the cast, which would otherwise wrap: 256 would become 0.
    return static_cast<std::uint8_t>(std::clamp(count, 0, 255));
}

FlushingCounts countFlushing(DataContext& ctx, std::uint32_t flushing, Date flushDate)
{
    FlushingCounts counts;
    auto embryos = ctx.access<ADREP04BZ>();
    auto matings = ctx.access<ADOEST99>();
    embryos->clear();
    embryos.rec().FLUSHNUMB = flushing;
    embryos->setRange(ADFLDZ::FLUSHEMBNUMBK, 1);
    while (embryos->next() == 0) {
        const ADFLD::Record& e = embryos.rec();
        ++counts.recorded;
        // Without a surrogate there is no transfer to date and no mating to look for, so only the
        // recorded count grows.
        if (e.SDAMNUMB == 0) continue;
        ++counts.transferred;
        // Without the null test, a blank transfer date would equal a blank flushing date and count
        // as given on the day.
        if (!flushDate.isNull() && e.TRPDATE == flushDate) ++counts.onFlushingDay;
        matings->clear();
        matings.rec().EMBNUMB = e.EMBNUMB;
        // A positive needs a mating on file with both a diagnosis date and a result other than 0.
        if (matings->fetch(ADOESZ::EMBNUMBK) == 0 && !matings.rec().PDDATE.isNull() && matings.rec().PDRESULT != 0)
            ++counts.positive;
    }
    return counts;
}

FlushingCounts recountFlushingHeader(DataContext& ctx, std::uint32_t flushing, std::string_view procedure,
                                     std::uint16_t step)
{
    auto header = ctx.access<ADREP04AZ>();
    header->clear();
    header.rec().FLUSHNUMB = flushing;
    common::fetchOrHalt(header.manager(), ADFLHZ::FLUSHNUMBK, procedure, step,
                        "Unable to Update Embryo Flushing Header record");
    const Date flushDate = header.rec().FLUSHDATE;
    const FlushingCounts counts = countFlushing(ctx, flushing, flushDate);
    // Compared as the bytes the header stores: 300 transfers are held as 255, and comparing 300
    // itself with that would write the header at each call.
    if (header.rec().NOIMPEMB == byteCount(counts.transferred) && header.rec().NOPOSCON == byteCount(counts.positive))
        return counts;
    header.rec().NOIMPEMB = byteCount(counts.transferred);
    header.rec().NOPOSCON = byteCount(counts.positive);
    common::haltOnFailure(ctx, header->tryUpdate(), procedure, step, ADREP04A_decl.label,
                          "Unable to Update Embryo Flushing Header record");
    return counts;
}

}  // namespace vlk::embryo
