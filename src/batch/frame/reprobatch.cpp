/*
 * Works on the rows of WRKTAB02 through the context passed in and keeps no state of its own
 * between calls. The two counts differ only in the key they walk. The single-row marks fetch a row
 * into the record buffer, change its flag there and write that buffer back, while marking all rows
 * goes through one change inside its own write scope. Most failures reach the error handler with
 * the procedure's name and a step number that tells which operation failed.
 */
#include "batch/frame/reprobatch.h"

#include "batch/frame/batchframework.h"
#include "common/errorhandler.h"
#include "dictionary/generated/WRKTAB01.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/tablescan.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

// The rows whose flag of `key` is 1, counted along the key a row at a time:
// the counters under a list of 100,000 rows hold none of them. A read that
// fails ends the procedure; the rows read before it would be a count that
// disagrees with the list.
std::uint32_t countMarked(DataContext& ctx, KeyId key, std::string_view procedure, std::uint16_t step)
{
    const SqlValue marked[] = {std::int64_t{1}};
    KeyOrderScan rows(ctx, WRKTAB02::decl(), key, {}, marked);
    std::uint32_t n = 0;
    while (rows.next()) ++n;
    // The loop ends the same way at the last row and on a failed read, so the two are told apart
    // only here, before the count is returned.
    if (rows.failed())
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, ErrorCode::DataError, "WRKTAB02",
                                   ErrorManager::lastError().text, "Unable to Read Work Table record");
    return n;
}

// Writes back the row now in the buffer, so it must have been fetched first.
void put(DataContext& ctx, TableManager& rows, std::string_view procedure, std::uint16_t step)
{
    if (const int rc = rows.update(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, "WRKTAB02", common::readErrorText(ctx, rc),
                                   "Unable to Update Work Table record");
}

}  // namespace

std::uint32_t countSelected(DataContext& ctx, std::string_view procedure, std::uint16_t step)
{
    return countMarked(ctx, WRK2::SELECTEDK, procedure, step);
}

std::uint32_t countPosted(DataContext& ctx, std::string_view procedure, std::uint16_t step)
{
    return countMarked(ctx, WRK2::POSTEDK, procedure, step);
}

void markAllRows(DataContext& ctx, bool selected, std::string_view procedure, const MarkSteps& steps,
                 const TableManager::BlockDone& eachBlock)
{
    // With BatchMarkSteps, selecting reports scope failures as step 1 and write failures as 2;
    // deselecting uses 4 and 5.
    const std::uint16_t scopeStep = selected ? steps.selectScope : steps.deselectScope;
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, procedure, scopeStep, "WRKTAB02");
    changeWorkRows(ctx, procedure, selected ? steps.selectWrite : steps.deselectWrite,
                   {ColumnChange(WRK2::SELECTED, std::int64_t{selected ? 1 : 0})}, {}, eachBlock);
    common::commitOrHalt(scope, ctx, procedure, scopeStep, "WRKTAB02");
}

namespace {

// The row in the buffer, as read, marked and put; false when it has no animal.
bool putMark(DataContext& ctx, TableManager& rows, WRK2::Record& row, std::optional<bool> selected,
             std::string_view procedure, std::uint16_t step)
{
    // Tested before the flag is touched, so a row without an animal is never written.
    if (row.ANIMNUMB == 0) return false;
    // Without a given mark, 1 becomes 0 and any other value becomes 1.
    row.SELECTED = selected ? (*selected ? 1 : 0) : (row.SELECTED == 1 ? 0 : 1);
    put(ctx, rows, procedure, step);
    return true;
}

}  // namespace

bool toggleRow(DataContext& ctx, std::uint32_t intNumb, std::string_view procedure)
{
    auto rows = ctx.access<WRKTAB02>();
    rows->clear();
    rows.rec().INTNUMB = intNumb;
    // Any nonzero code gives false here, without a call to the error handler.
    if (rows->fetch(WRK2::INTNUMBK) != 0) return false;
    return putMark(ctx, rows.manager(), rows.rec(), std::nullopt, procedure, 33);
}

bool markBatchRow(DataContext& ctx, std::int64_t rowid, std::optional<bool> selected, std::string_view procedure)
{
    auto rows = ctx.access<WRKTAB02>();
    if (rows->fetchRowid(rowid) != 0) return false;
    // Turning over reports step 33, selecting 3 and deselecting 6.
    const std::uint16_t step = !selected ? 33 : *selected ? 3 : 6;
    return putMark(ctx, rows.manager(), rows.rec(), selected, procedure, step);
}

// Changes `row` in memory only, and the caller has to update it; the log line is inserted here.
void addRejection(DataContext& ctx, WRK2::Record& row, std::string_view text, std::string_view procedure)
{
    // The row takes at most 1000 characters and the log 1024, so a text of 1010 is cut only in the
    // row.
    row.Rejections = std::string(text.substr(0, 1000));
    auto log = ctx.access<WRKTAB01>();
    log->clear();
    // The log's INTNUMB holds the animal's number, not the work row's own INTNUMB.
    log.rec().INTNUMB = row.ANIMNUMB;
    log.rec().STRSORT = assignString(row.IDENNUMB, 255);
    log.rec().IDENNUMB = row.IDENNUMB;
    log.rec().Remarks = std::string(text.substr(0, 1024));
    if (const int rc = log->insert(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, 32, 1, rc, "WRKTAB01", common::readErrorText(ctx, rc),
                                   "Unable to Add Work Table record");
}

}  // namespace vlk::batch
