/*
 * Counts the Mating, PD Examination, Lambing and Weaning activities of one template or plan,
 * compares them with what its header's FUP_RAMS option calls for, and builds a warning when they
 * differ. The check functions take a number, skip 0 and hand the rest to the warning functions,
 * which read the header, count through countTypes and let warning() decide; show() then puts up
 * the message. Nothing here writes to the data set.
 */
#include "plans/activitytypecheck.h"

#include "common/errorhandler.h"
#include "dictionary/generated/GUSER20A.h"
#include "dictionary/generated/GUSER20B.h"
#include "dictionary/generated/GUSER21A.h"
#include "dictionary/generated/GUSER21B.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::plans {

using namespace vlk::dict;

namespace {

// Both texts end at the Mating count, which activityTypeWarningText appends first; the other three
// labels and counts follow there.
constexpr const char* kWithoutHead =
    "There should be \"1\" Each of the \"Mating\", \"PD Examination\",\r\"Lambing\" and \"Weaning\" Activity Type "
    "Records...\r\rNumber of \"Mating\" Type Records\t\t = ";
constexpr const char* kWithHead =
    "There should be \"1\" \"PD Examination\" Activity Type and \"2\" Each\rof the \"Mating\", \"Lambing\" and "
    "\"Weaning\" Activity Type Records...\r\rNumber of \"Mating\" Type Records\t\t = ";

// The activities of each type 1 to 4 under `owner`, along the key on owner and type.
template <class Alias, class Record>
ActivityTypeCounts countTypes(DataContext& ctx, KeyId key, std::uint32_t owner)
{
    ActivityTypeCounts counts{};
    auto acts = ctx.access<Alias>();
    // Type n is counted in counts[n - 1], the order of ActivityTypeCounts. The buffer is cleared
    // and filled again for each type, since next() has meanwhile moved it through the previous
    // range.
    for (std::uint8_t type = 1; type <= 4; ++type) {
        acts->clear();
        Record& r = acts.rec();
        r.PROJNUMB = owner;
        r.ACTTYPE = type;
        acts->setRange(key, 2);
        while (acts->next() == 0) ++counts[type - 1];
    }
    return counts;
}

std::optional<ActivityTypeWarning> warning(std::uint8_t followUpRams, const ActivityTypeCounts& counts,
                                           std::string caption)
{
    // An exact match, so a surplus warns as well as a lack: with FUP_RAMS 1, counts of 1, 1, 2, 1
    // give a warning.
    if (counts == expectedActivityTypes(followUpRams)) return std::nullopt;
    return ActivityTypeWarning{std::move(caption), activityTypeWarningText(followUpRams, counts)};
}

void show(DataContext& ctx, const std::optional<ActivityTypeWarning>& w)
{
    if (w) ctx.errors().port().message(w->text, w->caption, Icon::Exclamation, Button::Ok);
}

}  // namespace

ActivityTypeCounts expectedActivityTypes(std::uint8_t followUpRams)
{
    if (followUpRams == 1) return {1, 1, 1, 1};
    return {2, 1, 2, 2};
}

std::string activityTypeWarningText(std::uint8_t followUpRams, const ActivityTypeCounts& counts)
{
    // The same test on 1 as in expectedActivityTypes; the two must change together, or the text
    // would ask for other counts than were checked.
    std::string text = followUpRams == 1 ? kWithoutHead : kWithHead;
    text += std::to_string(counts[0]) + "\r";
    text += "Number of \"PD Examination\" Type Records\t = " + std::to_string(counts[1]) + "\r";
    text += "Number of \"Lambing\" Type Records\t = " + std::to_string(counts[2]) + "\r";
    text += "Number of \"Weaning\" Type Records\t = " + std::to_string(counts[3]);
    return text;
}

std::optional<ActivityTypeWarning> templateActivityTypeWarning(DataContext& ctx, std::uint32_t templateNumber)
{
    auto header = ctx.access<ZGUSER21A>();
    header->clear();
    header.rec().PROJNUMB = templateNumber;
    common::fetchOrHalt(header.manager(), GUPPPZ::PROJNUMBK, "BrwProjectPlanTemplate", 1,
                        "Unable to Read Project Plan Template Header Record");
    const ActivityTypeCounts counts = countTypes<ZGUSER21B, GUPAD::Record>(ctx, GUPADZ::PROJACTTYPEK, templateNumber);
    // The header's buffer still holds the record read above, as countTypes moves only through the
    // activity table.
    return warning(header.rec().FUP_RAMS, counts,
                   "Warning for Project Plan Template: " + std::string(clip(header.rec().PROJCODE)) + "...");
}

std::optional<ActivityTypeWarning> planActivityTypeWarning(DataContext& ctx, std::uint32_t plan)
{
    auto header = ctx.access<ZGUSER20A>();
    header->clear();
    header.rec().PROJNUMB = plan;
    common::fetchOrHalt(header.manager(), GUPPHZ::PROJNUMBK, "BrwProjectPlan", 1,
                        "Unable to Read Project Plan Header Record");
    const ActivityTypeCounts counts = countTypes<ZGUSER20B, GUPPD::Record>(ctx, GUPPDZ::PROJNUMBACTTYPEK, plan);
    return warning(header.rec().FUP_RAMS, counts,
                   "Warning for Project Plan: " + std::string(clip(header.rec().PROJCODE)) + "...");
}

void checkTemplateActivityTypes(DataContext& ctx, std::uint32_t templateNumber)
{
    // Number 0 has to stop here, as the warning function would go on to read a header for it.
    if (templateNumber != 0) show(ctx, templateActivityTypeWarning(ctx, templateNumber));
}

void checkPlanActivityTypes(DataContext& ctx, std::uint32_t plan)
{
    if (plan != 0) show(ctx, planActivityTypeWarning(ctx, plan));
}

}  // namespace vlk::plans
