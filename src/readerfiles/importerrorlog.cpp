/*
 * Adds refused input rows to the WRKTAB01 log, either at once or through the block of a running
 * import. Both ways fill the record alike and number it themselves when the caller gives 0. The
 * block's way has to look through the held rows first, since nextNumber sees only what is stored.
 */
#include "readerfiles/importerrorlog.h"

#include <algorithm>

#include "common/errorhandler.h"
#include "readerfiles/blockcommits.h"
#include "dictionary/generated/WRKTAB01.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::readerfiles {

using namespace vlk::dict;

namespace {

// Steps back from the end of the number order: a highest number of 41 gives 42 and an empty log
// gives 1. Any other read failure goes to the error handler.
std::uint32_t nextNumber(DataContext& ctx, std::string_view procedure, std::uint16_t step)
{
    auto last = ctx.access<WRK01TAB>();
    last->clear();
    last->setOrder(WRK1Z::INTNUMBK);
    const int rc = last->previous();
    if (rc == 0) return last.rec().INTNUMB + 1;
    if (rc != ErrorCode::NoRecord)
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, "WRKTAB01", common::readErrorText(ctx, rc),
                                   "Unable to Read Work Table record");
    return 1;
}

void fill(WRK1::Record& r, const ImportErrorRow& row, std::uint32_t number)
{
    r.INTNUMB = number;
    r.ANIMNUMB = row.number;
    r.IDENNUMB = assignString(row.identity, 14);
    r.ERRORMSG = assignString(row.message, 125);
    r.STRSORT = row.sortText.empty() ? padded(row.identity, 14) : assignString(row.sortText, 255);
}

constexpr std::string_view kAddFailed = "Unable to Add Work Table record";

}  // namespace

void addImportError(DataContext& ctx, const ImportErrorRow& row, std::string_view procedure,
                    std::uint16_t readStep, std::uint16_t addStep)
{
    const std::uint32_t number = row.number != 0 ? row.number : nextNumber(ctx, procedure, readStep);
    auto log = ctx.access<WRKTAB01>();
    log->clear();
    fill(log.rec(), row, number);
    if (const int rc = log->insert(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, addStep, 1, rc, "WRKTAB01", common::readErrorText(ctx, rc),
                                   kAddFailed);
}

void addImportError(BlockCommits& blocks, DataContext& ctx, const ImportErrorRow& row, std::string_view procedure,
                    std::uint16_t readStep, std::uint16_t addStep)
{
    auto log = ctx.access<WRKTAB01>();
    std::uint32_t number = row.number;
    if (number == 0) {
        // The highest of the rows the block holds, else of the log as stored.
        std::uint32_t highest = 0;
        // The callback only gathers the maximum; its false means "not this one", so the search
        // goes on through the held rows. Held numbers 7 and 8 give 9.
        blocks.anyHeld(log.manager(), [&](const void* r) {
            highest = std::max(highest, static_cast<const WRK1::Record*>(r)->INTNUMB);
            return false;
        });
        number = highest != 0 ? highest + 1 : nextNumber(ctx, procedure, readStep);
    }
    log->clear();
    fill(log.rec(), row, number);
    // The step and text go along with the record, because a failed add shows only when the block
    // is written.
    blocks.hold(log.manager(), addStep, "WRKTAB01", std::string(kAddFailed));
}

}  // namespace vlk::readerfiles
