/*
 * Removes a project plan template from the bottom up: the elements of each over-all activity go
 * first, then the activity row, and the header last, so no row outlives its parent's turn. The
 * activities and elements are walked by key range through the Z aliases, while the header goes
 * through the relation manager, which may still refuse it. Two kinds of failure part here: one
 * below the header halts the procedure, one at the header rolls back and returns 3 to the caller.
 */
#include "plans/templatedelete.h"

#include <string>

#include "common/errorhandler.h"
#include "dictionary/generated/GUSER21A.h"
#include "dictionary/generated/GUSER21B.h"
#include "dictionary/generated/GUSER21C.h"
#include "dictionary/generated/GUSER21D.h"
#include "dictionary/generated/GUSER21E.h"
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

constexpr std::string_view kTemplateTables = "ZGUSER21B,ZGUSER21C,ZGUSER21D,ZGUSER21E";
constexpr std::string_view kTemplateQuestion =
    "Batch Delete Project Plan Template with Related Information!\r\rAre you sure you want to delete the "
    "highlighted Project Plan?";

// Deletes every element of (template, activity) from `Alias`.
template <class Alias, class Record>
void deleteElements(DataContext& ctx, KeyId key, std::uint32_t templateNumber, const Decimal& activity,
                    std::uint16_t step, std::string_view message)
{
    // The two key fields are filled after the clear and before setRange, which takes them as the
    // fixed front part of the key. An activity without elements makes no pass.
    auto elements = ctx.access<Alias>();
    elements->clear();
    Record& r = elements.rec();
    r.PROJNUMB = templateNumber;
    r.ACTNUMB = activity;
    elements->setRange(key, 2);
    while (elements->next() == 0)
        common::haltOnFailure(ctx, elements->remove(), TemplateDeleteProcedure, step, Alias::decl().main().label,
                              message);
}

}  // namespace

std::uint8_t BatchDeleteProjectPlanTemplate(DataContext& ctx, std::uint32_t templateNumber)
{
    if (templateNumber == 0) return 3;
    UserPort& port = ctx.errors().port();
    auto header = ctx.access<GUSER21A>();
    header->clear();
    header.rec().PROJNUMB = templateNumber;
    // Nothing is asked or opened for writing until the header has been read, and the question and
    // progress window come after it.
    if (const int rc = header->fetch(GUPPP::PROJNUMBK); rc != 0) {
        port.message("Unable to Read Project Plan Template Header: " + std::to_string(templateNumber) + " record:\r" +
                         std::string(clip(common::readErrorText(ctx, rc))),
                     "", Icon::None, Button::Ok);
        return 3;
    }
    if (!port.askYesNo(kTemplateQuestion, "Confirm Delete...", false)) return 3;
    // Copied out now, as the header buffer is cleared and read again further down.
    const std::string code(clip(header.rec().PROJCODE));
    auto acts = ctx.access<ZGUSER21B>();
    ProgressScope progress(port, "Batch Delete Project Plan Template: " + code, 0, false);
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, TemplateDeleteProcedure, 1, kTemplateTables);
    acts->clear();
    acts.rec().PROJNUMB = templateNumber;
    acts->setRange(GUPADZ::PROJACTNUMBK, 1);
    std::int64_t done = 0;
    while (acts->next() == 0) {
        progress.step(++done);
        // The activity number is held in a copy, since it selects the elements in three further
        // tables before the activity row itself is removed.
        const Decimal activity = acts.rec().ACTNUMB;
        // Steps 2 to 5 tell the tables apart in a failure report: 2 general, 3 health, 4
        // nutrition, 5 the activity itself.
        deleteElements<ZGUSER21E, GUPGA::Record>(ctx, GUPGAZ::PROJACTNUMBK, templateNumber, activity, 2,
                                                 "Unable to Delete General Activity Record");
        deleteElements<ZGUSER21D, GUPHR::Record>(ctx, GUPHRZ::PROJACTNUMBK, templateNumber, activity, 3,
                                                 "Unable to Delete Health Activity Record");
        deleteElements<ZGUSER21C, GUPNR::Record>(ctx, GUPNRZ::PROJACTNUMBK, templateNumber, activity, 4,
                                                 "Unable to Delete Nutrition Activity Record");
        common::haltOnFailure(ctx, acts->remove(), TemplateDeleteProcedure, 5, GUSER21B_decl.label,
                              "Unable to Delete Over-all Activity Record");
    }
    // The header goes in the same scope: refused by its relations, nothing is deleted.
    header->clear();
    header.rec().PROJNUMB = templateNumber;
    // The header is fetched again to have it current for the relation delete, which is tried only
    // when that read succeeds.
    if (header->fetch(GUPPP::PROJNUMBK) != 0 || ctx.relate<GUSER21A>().remove() != 0) {
        scope.rollback();
        return 3;
    }
    common::commitOrHalt(scope, ctx, TemplateDeleteProcedure, 1, kTemplateTables);
    return 0;
}

}  // namespace vlk::plans
