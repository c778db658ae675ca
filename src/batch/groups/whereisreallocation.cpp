/*
 * Gives the active animals of production groups their group's default where-is-animal code, in one
 * write scope that is committed after the last animal. ReAllocateWhereisAnimalCodes asks the user,
 * lets reallocate do the walk and then tells the result. Status codes and group defaults are kept
 * in two maps for the length of a run, so each is read once however many animals share it. A
 * cancel leaves before the commit, and the scope ends without it.
 */
#include "batch/groups/whereisreallocation.h"

#include <map>
#include <string>

#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/globals.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

constexpr std::string_view kReallocationTables = "ADATA01A";

// A group's default code, 0 when the group is gone or names none.
std::uint16_t groupDefault(DataContext& ctx, std::map<std::uint32_t, std::uint16_t>& known, std::uint32_t group)
{
    // A default of 0 is remembered as well, so a missing group is not fetched again for every
    // animal in it.
    if (const auto it = known.find(group); it != known.end()) return it->second;
    auto groups = ctx.access<HDATA06A>();
    groups->clear();
    groups.rec().GROUPNUMB = group;
    const std::uint16_t code = groups->fetch(HDPGT::GROUPNUMBK) == 0 ? groups.rec().PGWISA : 0;
    known.emplace(group, code);
    return code;
}

RecalculationResult reallocate(DataContext& ctx, UserPort& port, Date today)
{
    // Starts as Cancelled, so the return on a cancel has nothing to set; only the path past the
    // commit makes it Done.
    RecalculationResult result{RecalculationOutcome::Cancelled, 0};
    auto animals = ctx.access<ADATA01A>();
    ProgressScope progress(port, WhereIsReallocationCaption, animals->recordCount());
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, WhereIsReallocationProcedure, 1, kReallocationTables);
    std::map<std::uint16_t, std::string> statuses;
    std::map<std::uint32_t, std::uint16_t> defaults;
    std::int64_t done = 0;
    animals->clear();
    // The walk follows the animal number, which the updates below do not change, so a written
    // record keeps its place in the walk.
    animals->setOrder(ADAMD::ANIMNUMBK);
    while (animals->next() == 0) {
        // Leaves without a commit. The result may then carry a written count above 0, while walked
        // is still 0.
        if (!progress.step(++done, "Re-Allocate Where-is-Animal Codes")) return result;
        ADAMD::Record& a = animals.rec();
        if (a.PRODNUMB == 0) continue;
        auto status = statuses.find(a.INHRDSTATUS);
        if (status == statuses.end()) {
            auto code = ctx.access<GDSCDE99>();
            code->clear();
            code.rec().SCNUMBER = a.INHRDSTATUS;
            // A status without its code record goes to fetchOrHalt, unlike a missing group, which
            // merely counts as having no default.
            common::fetchOrHalt(code.manager(), GDSCDZ::SCNUMBERK, WhereIsReallocationProcedure, 2,
                                "Unable to Read Active Status System Code Record for: " + std::string(clip(a.IDENNUMB)));
            status = statuses.emplace(a.INHRDSTATUS, code.rec().SYSCODE).first;
        }
        if (status->second != "000" && status->second != "001") continue;
        const std::uint16_t code = groupDefault(ctx, defaults, a.PRODNUMB);
        // With a default of 5, an animal on 3 is changed to 5 and dated, and one already on 5 is
        // left as it is. A default of 0 changes nothing.
        if (code == 0 || code == a.WISA) continue;
        a.WISA = code;
        a.WISADATE = today;
        a.USERNAME = GBL.CURRENTLOGIN;
        a.USERDATE = today;
        a.USERTIME = Time::now();
        if (const int rc = animals->tryUpdate(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, WhereIsReallocationProcedure, 3, 1, rc, ADATA01A_decl.label,
                                       common::readErrorText(ctx, rc),
                                       "Unable to Update Master Animal Table record for: " + std::string(clip(a.IDENNUMB)));
        ++result.written;
    }
    common::commitOrHalt(scope, ctx, WhereIsReallocationProcedure, 1, kReallocationTables);
    result.outcome = RecalculationOutcome::Done;
    // Counts every animal the walk reached, including those without a group or not active.
    result.walked = done;
    return result;
}

}  // namespace

RecalculationResult ReAllocateWhereisAnimalCodes(DataContext& ctx, Date today)
{
    UserPort& port = ctx.errors().port();
    // A No returns an empty result and tells nothing further.
    if (!port.askYesNo(WhereIsReallocationQuestion, "Warning/Question", false)) return {};
    // The progress display and the write scope are locals of reallocate, so both are closed before
    // the result is told.
    const RecalculationResult result = reallocate(ctx, port, today);
    tellRecalculation(port, result, whereIsReallocationDoneText(result), WhereIsReallocationCancelledText);
    return result;
}

std::string whereIsReallocationDoneText(const RecalculationResult& result)
{
    return std::to_string(result.walked) + " Animals were Examined:\r" + std::to_string(result.written) +
           " Where-is-Animal Codes were Changed to the Production Group's Default!";
}

}  // namespace vlk::batch
