/*
 * Sets or clears the full-detail print mark on the entries chosen by the form, and supplies the
 * window texts for either direction. The mode is both switch and stored value: it picks the
 * wording and is written into FULLPRNT as it stands. With nothing ticked, markEntries returns a
 * warning before it opens a write scope. Otherwise the scope is started first, the row ids are
 * gathered inside it, the rows are updated one by one, and the commit comes last.
 */
#include "attention/markentries.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "common/errorhandler.h"
#include "dictionary/generated/ADATT01A.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::attention {

using namespace vlk::dict;

MarkTexts markTexts(std::uint8_t mode)
{
    if (mode == 1)
        return {"Select Attention List Options whose entries should be Selected", "Select All",
                "Select All the Attention List Entries for the Selected Categories"};
    return {"Select Attention List Options whose entries should be Deselected", "Deselect All",
            "Deselect All the Attention List Entries for the Selected Categories"};
}

std::optional<std::string> markEntries(DataContext& ctx, const CategoryForm& form, std::uint8_t mode,
                                       WorkerProgress* progress)
{
    if (!form.anyTicked()) {
        return std::string("You must select at least one of the Attention Categories\rfor which the attention list "
                           "Entries must be ") +
               (mode == 1 ? "Selected" : "Deselected");
    }
    // One write for every code: a failure leaves all marks as they were.
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kMarkProcedure, 2, "ADATT01A");
    auto entry = ctx.access<ADATT01A>();
    const std::vector<std::int64_t> chosen = chosenEntries(ctx, form, progress);
    // The bar restarts for the marking pass with one step more than there are entries; the count
    // is capped at INT_MAX before it is narrowed to int.
    if (progress) progress->cycleAt(static_cast<int>(std::min<std::size_t>(chosen.size() + 1, INT_MAX)));
    for (const std::int64_t rowid : chosen) {
        if (progress) progress->step();
        int rc = entry->fetchRowid(rowid);
        // An entry already at the mode needs no write. A failed fetch doesn't stop here: its rc
        // skips the update as well and reaches the error handler below.
        if (rc == 0 && entry.rec().FULLPRNT == mode) continue;
        if (rc == 0) {
            entry.rec().FULLPRNT = mode;
            rc = entry->update();
        }
        common::GLOBALERRORHANDLER(ctx, kMarkProcedure, 3, 1, rc, "ADATT01A", common::readErrorText(ctx, rc),
                                   "Unable to Update Attention List record");
    }
    common::commitOrHalt(scope, ctx, kMarkProcedure, 2, "ADATT01A");
    return std::nullopt;
}

}  // namespace vlk::attention
