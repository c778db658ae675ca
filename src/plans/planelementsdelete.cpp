/*
 * Deletes one project plan from its innermost rows outward, within a single write scope.
 * BatchDeleteProjectPlanElements reads the header, asks the user, then walks the plan's over-all
 * activities. Each activity first has deleteActivityRows clear its order rows, their associations
 * and its element rows, and is then removed itself. deleteRows drives these walks, and its
 * `before` callback is where one walk nests inside another. The header goes last, through the
 * relation manager.
 */
#include "plans/planelementsdelete.h"

#include <string>

#include "common/errorhandler.h"
#include "dictionary/generated/GUSER20A.h"
#include "dictionary/generated/GUSER20B.h"
#include "dictionary/generated/GUSER20C.h"
#include "dictionary/generated/GUSER20D.h"
#include "dictionary/generated/GUSER20E.h"
#include "dictionary/generated/GUSER20F.h"
#include "dictionary/generated/GUSER20G.h"
#include "dictionary/generated/GUSER20H.h"
#include "dictionary/generated/GUSER20I.h"
#include "plans/planheader.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::plans {

using namespace vlk::dict;

namespace {

// The eight aliases that deleteRows empties, passed to both the start and the commit check of the
// scope.
constexpr std::string_view kTables = "ZGUSER20B,ZGUSER20C,ZGUSER20D,ZGUSER20E,ZGUSER20F,ZGUSER20G,ZGUSER20H,ZGUSER20I";
constexpr std::string_view kQuestion =
    "       Batch Delete Project Plan with Related Information!\r\rAre you sure you want to delete the "
    "highlighted Project Plan?";

// Deletes every row of `Alias` whose first `fixed` components of `key` are
// those `set` puts into the buffer, each row first handing itself to `before`.
template <class Alias, class Set, class Before>
void deleteRows(DataContext& ctx, KeyId key, int fixed, Set&& set, std::uint16_t step, std::string_view message,
                Before&& before)
{
    auto rows = ctx.access<Alias>();
    rows->clear();
    set(rows.rec());
    // The range is taken from the key fields in the buffer, so `clear` and `set` have to come
    // first. With `fixed` 2 on a plan and activity key, the walk covers that one activity's rows.
    rows->setRange(key, fixed);
    while (rows->next() == 0) {
        // `before` runs while the row still exists, because the nested deletes take their key
        // values from its fields.
        before(rows.rec());
        common::haltOnFailure(ctx, rows->remove(), PlanDeleteProcedure, step, Alias::decl().main().label, message);
    }
}

template <class Alias, class Set>
void deleteRows(DataContext& ctx, KeyId key, int fixed, Set&& set, std::uint16_t step, std::string_view message)
{
    deleteRows<Alias>(ctx, key, fixed, std::forward<Set>(set), step, message, [](const auto&) {});
}

void deleteActivityRows(DataContext& ctx, std::uint32_t plan, const Decimal& activity)
{
    const auto at = [&](auto& r) {
        r.PROJNUMB = plan;
        r.ACTNUMB = activity;
    };
    // The associations are found through the item number of the order row, so they go before it.
    // For plan 12, activity 3.00 and item 7, the ZGUSER20I rows of (12, 3.00, 7) are removed and
    // then that ZGUSER20G row. The step numbers 2 to 9 follow the order in which the deletes run,
    // which tells a maintainer how far a halted run came.
    deleteRows<ZGUSER20G>(ctx, GUDSCZ::PROJACTNUMBK, 2, at, 3, "Unable to Delete Dispensary Order Record",
                          [&](const GUDSC::Record& row) {
                              deleteRows<ZGUSER20I>(
                                  ctx, GUADAZ::PROJACTDPENNUMBK, 3,
                                  [&](GUADA::Record& r) {
                                      at(r);
                                      r.DPENNUMB = row.DPENNUMB;
                                  },
                                  2, "Unable to Delete Associated Dispensary Order Record");
                          });
    deleteRows<ZGUSER20F>(ctx, GUNSCZ::PROJACTNUMBK, 2, at, 5, "Unable to Delete Nutrition Order Record",
                          [&](const GUNSC::Record& row) {
                              deleteRows<ZGUSER20H>(
                                  ctx, GUANAZ::PROJACTMATNUMBK, 3,
                                  [&](GUANA::Record& r) {
                                      at(r);
                                      r.MATNUMB = row.MATNUMB;
                                  },
                                  4, "Unable to Delete Associated Nutrition Order Record");
                          });
    deleteRows<ZGUSER20E>(ctx, GUPPGZ::PROJACTNUMBK, 2, at, 6, "Unable to Delete General Activity Record");
    deleteRows<ZGUSER20D>(ctx, GUPPVZ::PROJACTNUMBK, 2, at, 7, "Unable to Delete Health Activity Record");
    deleteRows<ZGUSER20C>(ctx, GUPPNZ::PROJACTNUMBK, 2, at, 8, "Unable to Delete Nutrition Activity Record");
}

}  // namespace

std::uint8_t BatchDeleteProjectPlanElements(DataContext& ctx, std::uint32_t plan)
{
    if (plan == 0) return 3;
    UserPort& port = ctx.errors().port();
    auto header = ctx.access<GUSER20A>();
    header->clear();
    header.rec().PROJNUMB = plan;
    if (const int rc = header->fetch(GUPPH::PROJNUMBK); rc != 0) {
        port.message("Unable to Read Project Plan Header: " + std::to_string(plan) + " record:\r" +
                         std::string(clip(common::readErrorText(ctx, rc))),
                     "", Icon::None, Button::Ok);
        return 3;
    }
    // The answer is awaited before the WriteScope exists, so a No has nothing to undo.
    if (!port.askYesNo(kQuestion, "Confirm Delete...", false)) return 3;
    ProgressScope progress(port, "Batch Delete Project Plan: " + std::string(clip(header.rec().PROJCODE)), 0, false);
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, PlanDeleteProcedure, 1, kTables);
    std::int64_t done = 0;
    // One fixed component takes in every activity of the plan. `a.ACTNUMB` is handed on by
    // reference into this walk's buffer, so nothing called from here may move ZGUSER20B.
    deleteRows<ZGUSER20B>(
        ctx, GUPPDZ::PROJACTNUMBK, 1, [&](GUPPD::Record& r) { r.PROJNUMB = plan; }, 9,
        "Unable to Delete Over-all Activity Record", [&](const GUPPD::Record& a) {
            progress.step(++done);
            deleteActivityRows(ctx, plan, a.ACTNUMB);
        });
    // The header is read again, now inside the scope, before it is removed. If the read or the
    // removal fails, the rollback brings back the activities deleted above, which is what lets 3
    // mean that nothing was deleted.
    header->clear();
    header.rec().PROJNUMB = plan;
    if (header->fetch(GUPPH::PROJNUMBK) != 0 || ctx.relate<GUSER20A>().remove() != 0) {
        scope.rollback();
        return 3;
    }
    common::commitOrHalt(scope, ctx, PlanDeleteProcedure, 1, kTables);
    return 0;
}

std::uint8_t deleteProjectPlan(DataContext& ctx, AccessControl* access, std::uint32_t plan)
{
    // A null `access` skips the rights check altogether; a refused right gives the same 3 as a
    // refused delete.
    if (access && !requireEntry(*access, ctx.errors().port(), projectPlanRights(), "Delete PPH Button")) return 3;
    return BatchDeleteProjectPlanElements(ctx, plan);
}

}  // namespace vlk::plans
