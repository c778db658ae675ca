#include "attention/clearentries.h"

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

std::optional<std::string> clearEntries(DataContext& ctx, const CategoryForm& form, WorkerProgress* progress)
{
    if (!form.anyTicked())
        return std::string("You must select at least one of the Attention\roptions for which the attention list must "
                           "be cleared");
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kClearProcedure, 2, "ADATT01A");
    auto entry = ctx.access<ADATT01A>();
    const std::vector<std::int64_t> chosen = chosenEntries(ctx, form, progress);
    if (progress) progress->cycleAt(static_cast<int>(std::min<std::size_t>(chosen.size() + 1, INT_MAX)));
    for (const std::int64_t rowid : chosen) {
        if (progress) progress->step();
        int rc = entry->fetchRowid(rowid);
        if (rc == 0) rc = entry->remove();
        common::GLOBALERRORHANDLER(ctx, kClearProcedure, 3, 1, rc, "ADATT01A", common::readErrorText(ctx, rc),
                                   "Unable to Delete Attention List record");
    }
    common::commitOrHalt(scope, ctx, kClearProcedure, 2, "ADATT01A");
    return std::nullopt;
}

}  // namespace vlk::attention
