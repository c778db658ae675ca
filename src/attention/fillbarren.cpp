/*
 * Fills the work tables for the barren animals' list and prints it. FillAttentionsBAR empties both
 * tables, then walks the entries, building a WRKTAB01 row for an entry while TallyCullReasons
 * counts its culling reasons in WRKTAB02. When the walk is done, summariseCullReasons adds the
 * totals and the shares, which need the finished counts. Rows and summary are committed in one
 * scope, and printing starts after it has closed.
 */
#include "attention/fillbarren.h"

#include "attention/fillgeneral.h"
#include "attention/printrowdetails.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "common/textutils.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reports/attention/attentionrules.h"
#include "reports/attention/barrenlist.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::attention {

using namespace dict;

namespace {

constexpr std::string_view kReasonsTag = "\"/ Reason(s) for marking an Animal Barren:";

// Maps a column index to its count field: 0 to 4 are the lactation columns and any other index is
// the total. It returns a reference, so callers both read and add through it.
std::uint16_t& countOf(WRK2::Record& r, int column)
{
    switch (column) {
    case 0: return r.NUMTHVE;
    case 1: return r.NUM1ST;
    case 2: return r.NUM2ND;
    case 3: return r.NUM3RD;
    case 4: return r.NUMOLD;
    default: return r.NUMTOT;
    }
}

// The cases must stay in the same order as in countOf, because summariseCullReasons pairs a count
// with its share by index alone.
std::uint8_t& shareOf(WRK2::Record& r, int column)
{
    switch (column) {
    case 0: return r.PERTHVE;
    case 1: return r.PER1ST;
    case 2: return r.PER2ND;
    case 3: return r.PER3RD;
    case 4: return r.PEROLD;
    default: return r.PERTOT;
    }
}

}  // namespace

void TallyCullReasons(DataContext& ctx, std::uint16_t lactation, std::string_view reasons, WRK1::Record& row)
{
    std::string* codes[] = {&row.SYSCODE04, &row.SYSCODE05, &row.SYSCODE06};
    std::string* texts[] = {&row.SCDESC04, &row.SCDESC05, &row.SCDESC06};
    // Cleared first, so an entry with fewer than three reasons shows blanks in the remaining
    // places.
    for (int i = 0; i < 3; ++i) {
        codes[i]->clear();
        texts[i]->clear();
    }
    // Lactations from the fourth on share column 4, so lactation 6 is counted in NUMOLD.
    const int column = lactation < 4 ? lactation : 4;
    std::string_view rest = clip(reasons);
    auto tally = ctx.access<WRKTAB02>();
    for (int place = 0;; ++place) {
        const auto open = rest.find('[');
        if (open == std::string_view::npos) break;
        const std::string code(rest.substr(open + 1, 3));
        // Steps over the bracket, the three-character code and one closing character: in "[ABC] x
        // [DEF]" the search resumes at " x [DEF]". When the text ends sooner, rest becomes empty
        // and the next find ends the loop.
        rest = open + 5 <= rest.size() ? rest.substr(open + 5) : std::string_view();
        const auto reason = common::FindSystemCode(ctx, "CULC", "000", code);
        // A bracketed text that is no "CULC" code is neither shown nor counted.
        if (!reason.found()) continue;
        if (place < 3) {
            *codes[place] = reason.code;
            *texts[place] = reason.description;
        }
        // The summary is keyed by description, not by code, so codes with the same description add
        // to the same row.
        tally->clear();
        tally.rec().STRSORT = reason.description;
        if (tally->fetch(WRK2::STRSORTK) != 0) {
            tally->clear();
            tally.rec().STRSORT = reason.description;
            tally.rec().GRPBREAK = reason.description;
            const int rc = tally->insert();
            common::GLOBALERRORHANDLER(ctx, kPrintProcedure, 202, 1, rc, "WRKTAB02", common::readErrorText(ctx, rc),
                                       "Unable to Add Work Table record");
            // The new row is read back so that the counting and the update below work on a fetched
            // record, as they do for a reason already present.
            tally->clear();
            tally.rec().STRSORT = reason.description;
            tally->fetch(WRK2::STRSORTK);
        }
        ++countOf(tally.rec(), column);
        ++tally.rec().NUMTOT;
        const int rc = tally->update();
        common::GLOBALERRORHANDLER(ctx, kPrintProcedure, 202, 1, rc, "WRKTAB02", common::readErrorText(ctx, rc),
                                   "Unable to Update Work Table record");
    }
}

void summariseCullReasons(DataContext& ctx)
{
    auto rows = ctx.access<WRKTAB02>();
    // Without any counted reason there is no totals row either.
    if (rows->recordCount() <= 0) return;
    WRK2::Record totals;
    totals.STRSORT = std::string(80, 'z');
    totals.GRPBREAK = "Totals";
    rows->setOrder(WRK2::STRSORTK);
    // The first pass has to finish before a share can be worked out, since a share needs the sum
    // of its whole column.
    while (rows->next() == 0)
        for (int c = 0; c < 6; ++c) countOf(totals, c) = static_cast<std::uint16_t>(countOf(totals, c) + countOf(rows.rec(), c));
    rows->clear();
    rows.rec() = totals;
    const int added = rows->insert();
    common::GLOBALERRORHANDLER(ctx, kPrintProcedure, 204, 1, added, "WRKTAB02", common::readErrorText(ctx, added),
                               "Unable to Add Work Table record");
    // The second pass also meets the totals row just added, which gets its share of itself. Counts
    // of 3 and 1 in a column give a total of 4 and shares of 75 and 25.
    rows->setOrder(WRK2::STRSORTK);
    while (rows->next() == 0) {
        for (int c = 0; c < 6; ++c)
            shareOf(rows.rec(), c) = static_cast<std::uint8_t>(reports::percentOf(countOf(rows.rec(), c), countOf(totals, c)));
        const int rc = rows->update();
        common::GLOBALERRORHANDLER(ctx, kPrintProcedure, 206, 1, rc, "WRKTAB02", common::readErrorText(ctx, rc),
                                   "Unable to Update Work Table record");
    }
}

std::uint32_t FillAttentionsBAR(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    DataContext& ctx = run.ctx;
    common::EMPTYWORKTABLE01(ctx, kPrintProcedure);
    common::EMPTYWORKTABLE02(ctx, kPrintProcedure);
    // A fresh counter starts the row numbering anew for this list in the chosen sort.
    run.counter = RowCounter{run.choices.sort};
    std::uint32_t rows = 0;
    const bool fullDetail = run.choices.reportType == 'F';
    {
        // The rows and the summary of their reasons are written together.
        WriteScope scope(ctx, Writes::WorkOnly);
        common::haltUnlessStarted(scope, ctx, kPrintProcedure, 201, "WRKTAB01,WRKTAB02");
        run.window = GetAttentionWindow(ctx, run.choices.filters, code, lactations);
        rows = walkEntries(run, code, lactations, 202, {},
                           [fullDetail](FillRun& r, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row) {
                               BuildAttentionRow(r.ctx, r.counter, e, a, e.STRDUEDATE, false, row);
                               fillAnimalState(r.ctx, e, a, row);
                               // The remarks are taken apart at the tag in two calls: the first
                               // result is read as the list of reasons, the second becomes the
                               // row's remarks.
                               const std::string reasons = common::STRIPMEMOTEXT(0, e.Remarks, kReasonsTag);
                               if (!clip(reasons).empty()) {
                                   TallyCullReasons(r.ctx, a.LACTNUMB, reasons, row);
                                   row.Remarks = common::STRIPMEMOTEXT(1, e.Remarks, kReasonsTag);
                               }
                               if (fullDetail) GetQuarterMastitisStatus(r.ctx, a, a.LACTNUMB, row);
                               return true;
                           });
        // Must stay inside the scope and before the commit, because it writes to WRKTAB02.
        summariseCullReasons(ctx);
        common::commitOrHalt(scope, ctx, kPrintProcedure, 205, "WRKTAB01,WRKTAB02");
    }
    showWarnings(run);
    if (rows == 0) return 0;
    if (fullDetail) printFullDetail(run, 8);
    else reports::PrintAttentionsBAR(ctx, run.host, run.window.start, run.window.end,
                                     static_cast<std::uint8_t>(lactations));
    return rows;
}

}  // namespace vlk::attention
