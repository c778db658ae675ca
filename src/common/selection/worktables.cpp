/*
 * Deletes the rows of one numbered work table inside a write scope. The number becomes a label,
 * the label finds the declaration, and the caller's context supplies the manager that counts and
 * removes the rows. A macro stamps out the fixed-number functions, which only forward to the
 * common one with their own number.
 */
#include "common/selection/worktables.h"

#include <stdexcept>
#include <string>

#include "common/errorhandler.h"
#include "dictionary/catalogue.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::common {

void emptyWorkTable(DataContext& ctx, int number, std::string_view caller)
{
    // Checked before the label is built or a transaction starts, so a wrong number changes
    // nothing.
    if (number < 1 || number > 15) throw std::invalid_argument("no work table " + std::to_string(number));
    // Two digits in the label: 7 gives WRKTAB07, 12 gives WRKTAB12.
    const std::string label = (number < 10 ? "WRKTAB0" : "WRKTAB") + std::to_string(number);
    const TableDecl* decl = dict::findTable(label);
    TableManager& table = ctx.manager(*decl);
    const std::string procedure = "EmptyWorkTable (" + std::string(clip(caller)) + ")";

    ProgressScope progress(ctx.errors().port(), "Clearing Work Table...", table.recordCount());
    progress.step(0, "Clearing Work Table " + std::to_string(number) + "...");

    // Inside the caller's own transaction, if it has one, the emptying is
    // part of that action and goes with it when it is undone.
    WriteScope scope(ctx, Writes::WorkOnly);
    haltUnlessStarted(scope, ctx, procedure, 1, label);
    // Counted before the removal, since afterwards there are no rows left to count for the last
    // progress step.
    const std::int64_t rows = table.recordCount();
    const int removed = table.removeAll();
    if (removed != 0) {
        GLOBALERRORHANDLER(ctx, procedure, 2, 1, removed, label, ErrorManager::lastError().text,
                           "Unable to Delete Work Table record");
    }
    commitOrHalt(scope, ctx, procedure, 2, label, "Unable to Delete Work Table record");
    // A negative count moves the bar by 0.
    progress.step(rows < 0 ? 0 : rows);
}

#define VLK_EMPTIER(n, name) \
    void name(DataContext& ctx, std::string_view caller) { emptyWorkTable(ctx, n, caller); }
VLK_EMPTIER(1, EMPTYWORKTABLE01)
VLK_EMPTIER(2, EMPTYWORKTABLE02)
VLK_EMPTIER(3, EMPTYWORKTABLE03)
VLK_EMPTIER(4, EMPTYWORKTABLE04)
VLK_EMPTIER(5, EMPTYWORKTABLE05)
VLK_EMPTIER(6, EMPTYWORKTABLE06)
VLK_EMPTIER(7, EMPTYWORKTABLE07)
VLK_EMPTIER(8, EMPTYWORKTABLE08)
VLK_EMPTIER(9, EMPTYWORKTABLE09)
VLK_EMPTIER(10, EMPTYWORKTABLE10)
VLK_EMPTIER(11, EMPTYWORKTABLE11)
VLK_EMPTIER(12, EMPTYWORKTABLE12)
VLK_EMPTIER(13, EMPTYWORKTABLE13)
VLK_EMPTIER(14, EMPTYWORKTABLE14)
VLK_EMPTIER(15, EMPTYWORKTABLE15)
#undef VLK_EMPTIER

}  // namespace vlk::common
