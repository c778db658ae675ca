/*
 * Holds the rules for marking ewes in the post-partum work table before posting. The result leads:
 * it decides whether a row is selected, whether its examination type and findings may stay, and
 * whether the ewe may have treatment lines. The cell functions change only the record passed in
 * and leave storing it to the caller, while the functions taking a rowid, and enterAllClean, write
 * the work tables in their own scope. Rows already posted are left as they are by the bulk and
 * clearing functions and closed to editing.
 */
#include "batch/repro/postpartumbatch.h"

#include "batch/repro/pdtreatments.h"
#include "common/errorhandler.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

// Each finding is a code and its number in two fields; both are emptied together so that no number
// outlives its code.
void clearFindings(WRK2::Record& row)
{
    for (const StatusCell& cell : statusCells()) {
        setElementFromSql(WRKTAB02::decl(), &row, cell.code.index, 0, SqlValue(std::string()));
        setElementFromSql(WRKTAB02::decl(), &row, cell.number.index, 0, SqlValue(std::int64_t{0}));
    }
}

void put(DataContext& ctx, TableManager& rows, std::uint16_t step)
{
    if (const int rc = rows.update(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, PostPartumProcedure, step, 1, rc, "WRKTAB02", common::readErrorText(ctx, rc),
                                   "Unable to Update Work Table record");
}

// The type set for this flock and breed, or "S" when there is no such record or its type is blank,
// so the answer is never empty.
std::string flockExamType(DataContext& ctx, const WRK2::Record& row)
{
    auto b = ctx.access<HDHBRB99>();
    b->clear();
    b.rec().HRDNUMB = row.FLKNUMB;
    b.rec().BRDCODE = row.BRDCODE;
    if (b->fetch(HDHBBZ::FLKNUMBBRDCODEK) != 0 || clip(b.rec().PPEXAMTYPE).empty()) return "S";
    return std::string(clip(b.rec().PPEXAMTYPE));
}

}  // namespace

Refusal acceptPostPartumNextVisit(const PostPartumParticulars& p)
{
    // The examination day itself is refused too; the earliest date accepted is the day after.
    if (p.nextVetDate.isNull() || p.nextVetDate <= p.examDate)
        return std::string("The Next Vet Visit Data cannot be before\rthe current Post Partum Examination Date");
    return std::nullopt;
}

void enterAllClean(DataContext& ctx, PostPartumParticulars& p)
{
    {
        WriteScope scope(ctx, Writes::WorkOnly);
        common::haltUnlessStarted(scope, ctx, PostPartumProcedure, 60, "WRKTAB02");
        auto w = ctx.access<WRKTAB02>();
        // Rows are rewritten while being walked, and physical order keeps the walk independent of
        // any key.
        w->setPhysicalOrder();
        while (w->next() == 0) {
            WRK2::Record& row = w.rec();
            // A posted row keeps the result it was posted with.
            if (row.POSTED == 1) continue;
            row.SELECTED = 1;
            row.PPRESULT = "C";
            row.PPRDAYS = 0;
            // Replaces a type already entered on the row with the flock's, unlike
            // postPartumExamTypeBefore, which prefers the row's own.
            const std::string type = flockExamType(ctx, row);
            row.EXAMTYPE.assign(type.data(), type.size());
            clearFindings(row);
            row.Remarks.clear();
            put(ctx, w.manager(), 61);
        }
        common::commitOrHalt(scope, ctx, PostPartumProcedure, 60, "WRKTAB02");
    }
    // Set only after the commit, so the batch is not flagged for marks that were not stored.
    p.unposted = true;
}

void clearPostPartumRow(DataContext& ctx, std::int64_t rowid)
{
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, PostPartumProcedure, 62, "WRKTAB02,WRKTAB08");
    auto w = ctx.access<WRKTAB02>();
    // Read inside the scope, so the posted test and the changes below belong together; a missing
    // or posted row leaves with nothing written.
    if (w->fetchRowid(rowid) != 0 || w.rec().POSTED == 1) return;
    WRK2::Record& row = w.rec();
    // The lines go in the same scope as the marks, so a ewe is not left unmarked with treatments
    // still waiting.
    deleteTreatmentLines(ctx, row.ANIMNUMB, PostPartumProcedure);
    row.SELECTED = 0;
    row.PPRESULT.clear();
    row.PPRDAYS = 0;
    row.EXAMTYPE.clear();
    clearFindings(row);
    row.Remarks.clear();
    put(ctx, w.manager(), 63);
    common::commitOrHalt(scope, ctx, PostPartumProcedure, 62, "WRKTAB02,WRKTAB08");
}

void highlightPostPartumRow(DataContext& ctx, std::int64_t rowid)
{
    auto w = ctx.access<WRK02TAB>();
    // A marked ewe keeps her lines, and no write scope is opened for her. An unmarked one loses
    // any lines left from an earlier mark, in keeping with postPartumMayTreat.
    if (w->fetchRowid(rowid) != 0 || postPartumMarked(w.rec())) return;
    const std::uint32_t ewe = w.rec().ANIMNUMB;
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, PostPartumProcedure, 64, "WRKTAB08");
    deleteTreatmentLines(ctx, ewe, PostPartumProcedure);
    common::commitOrHalt(scope, ctx, PostPartumProcedure, 64, "WRKTAB08");
}

bool postPartumMarked(const WRK2::Record& row)
{
    return clip(row.PPRESULT) == "C" || asksRecheck(row.PPRESULT);
}

Refusal acceptPostPartumResult(PostPartumParticulars& p, WRK2::Record& row, std::string_view text)
{
    // Emptying the result is allowed and takes the row out of the selection. The type and findings
    // stay until leavePostPartumResult clears them.
    if (trimmed(text).empty()) {
        row.PPRESULT.clear();
        row.SELECTED = 0;
        return std::nullopt;
    }
    // A refused text returns before the row is selected or the batch flagged as unposted.
    if (auto refused = acceptResult(row, text, PostPartumCleanText)) return refused;
    row.SELECTED = 1;
    p.unposted = true;
    // Findings belong to a recheck only, so changing "2" to "C" drops them.
    if (!asksRecheck(row.PPRESULT)) clearFindings(row);
    return std::nullopt;
}

std::string postPartumExamTypeBefore(DataContext& ctx, const WRK2::Record& row)
{
    if (!clip(row.EXAMTYPE).empty()) return std::string(clip(row.EXAMTYPE));
    return flockExamType(ctx, row);
}

Refusal acceptPostPartumExamType(WRK2::Record& row, std::string_view text)
{
    const std::string value(trimmed(text));
    // A blank type passes only when the result asks for a recheck. Otherwise it takes exactly one
    // capital letter of the three: "S" passes, "s" and "SR" are refused.
    const bool taken = value.empty() ? asksRecheck(row.PPRESULT)
                                     : value.size() == 1 && std::string_view("SRT").find(value[0]) != std::string_view::npos;
    if (!taken) return std::string("Use \"S\" (Speculum), \"R\" (Rectal) or \"T\" (Speculum & Rectal)");
    row.EXAMTYPE = value;
    return std::nullopt;
}

// Decides whether a cell may be edited and, on the way, empties a cell the result no longer
// allows. A posted row is left untouched: its result cell abandons the edit and its other cells
// are passed over.
CellStart startPostPartumCell(WRK2::Record& row, PostPartumCell cell, const StatusCell* finding)
{
    if (row.POSTED == 1) return cell == PostPartumCell::Result ? CellStart::Abandon : CellStart::MoveOn;
    if (cell == PostPartumCell::ExamType && clip(row.PPRESULT).empty()) {
        row.EXAMTYPE.clear();
        return CellStart::MoveOn;
    }
    if (cell == PostPartumCell::Finding && finding && !asksRecheck(row.PPRESULT)) {
        setElementFromSql(WRKTAB02::decl(), &row, finding->code.index, 0, SqlValue(std::string()));
        setElementFromSql(WRKTAB02::decl(), &row, finding->number.index, 0, SqlValue(std::int64_t{0}));
        return CellStart::MoveOn;
    }
    return CellStart::Edit;
}

bool postPartumCellOpen(const WRK2::Record& row, PostPartumCell cell, const StatusCell* finding)
{
    // Starting a cell can clear fields, so the question is put to a copy and the caller's row
    // stays as it was.
    WRK2::Record asItStands = row;
    return startPostPartumCell(asItStands, cell, finding) == CellStart::Edit;
}

Refusal leavePostPartumResult(PostPartumParticulars& p, WRK2::Record& row, std::string_view text)
{
    if (auto refused = acceptPostPartumResult(p, row, text)) return refused;
    // Starts the dependent cells only for their clearing and ignores the answers. After a blank
    // result both type and findings go; after "C" the type stays and the findings go.
    startPostPartumCell(row, PostPartumCell::ExamType);
    for (const StatusCell& cell : statusCells()) startPostPartumCell(row, PostPartumCell::Finding, &cell);
    return std::nullopt;
}

Refusal postPartumMayTreat(const WRK2::Record& row)
{
    // Clean ewes may be treated as well as those for recheck; only a row without a valid result is
    // turned away.
    if (postPartumMarked(row)) return std::nullopt;
    return std::string("The Highlighted Post Partum Record is not Marked for Recheck or Clean Uterus!\r\rOnly records "
                       "marked for Recheck or Clean Uterus can Receive Treatment Data.");
}

}  // namespace vlk::batch
