/*
 * Backs the first tab of the lambing batch window. Opening reads the posting flags and empties the
 * work tables, the accept functions check an entry as it is left, and the look-up functions go
 * straight to a selection window. They share one LambingBatchTab, owned by the caller, in which
 * numbers, displayed texts and posting flags are kept together. The group and where-is defaults
 * run through one table of member pointers, so typed and looked-up values land in the same fields.
 * The last two functions turn the posting code's row counts into the window's messages.
 */
#include "batch/repro/lambingbatchdefaults.h"

#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/GDATA03A.h"
#include "lambing/lambingfields.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

// Runs at both ends of the window's life, so rows left by a session that never reached its close
// are gone at the next opening.
void emptyBatch(DataContext& ctx)
{
    common::EMPTYWORKTABLE01(ctx, LambingBatchProcedure);
    common::EMPTYWORKTABLE02(ctx, LambingBatchProcedure);
    common::EMPTYWORKTABLE09(ctx, LambingBatchProcedure);
}

}  // namespace

std::string lambingBatchScope()
{
    return "\r\nThe Batch Lambing Data Capturing Function can Handle ONLY\r\nSingle Lambs from Natural Service or AI "
           "Pregnancies.\r\n\r\nThe Dam must be Dry and Confirmed Pregnant.\r\n\r\nThe Progeny must be a Male or "
           "Female Lamb, Abortions cannot be recorded and\r\nthe Required Registration Status must be Commercial or "
           "Recorded Lamb (Progeny Discarded).";
}

LambingBatchTab openLambingBatch(DataContext& ctx)
{
    LambingBatchTab tab;
    auto p = ctx.access<GDATA03A>();
    p->clear();
    p->setPhysicalOrder();
    // No key is set: the first record in physical order is the one used.
    if (const int rc = p->next(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, LambingBatchProcedure, 1, 1, rc, GDATA03A_decl.label,
                                   common::readErrorText(ctx, rc), "Unable to Read System Parameters Record");
    // Only the value 1 switches a flag on. maleLambsJoinEweFamily is not read here and stays
    // false.
    tab.settings.clearNormalRecommendations = p.rec().CLRNSRFLAG == 1;
    tab.settings.clearFlushingRecommendations = p.rec().CLRESRFLAG == 1;
    emptyBatch(ctx);
    return tab;
}

void closeLambingBatch(DataContext& ctx)
{
    emptyBatch(ctx);
}

std::optional<std::string> lambDateRefusal(Date lambDate, Date today)
{
    // Today itself is accepted: with today 10 March, a lamb date of 10 March passes and 11 March
    // is refused.
    if (today < lambDate) return "The Lamb Date cannot be a Date in the Future";
    return std::nullopt;
}

bool acceptLambFlock(DataContext& ctx, lambing::LambingWindows& windows, LambingBatchTab& tab)
{
    // A reference into the tab, so the assignment after a choice changes the stored default
    // itself.
    std::uint16_t& flock = tab.defaults.flock;
    if (flock == 0) return true;
    bool found = false;
    tab.flockName = lambing::flockName(ctx, flock, &found);
    if (found) return true;
    const auto chosen = windows.choose(lambing::Lookup::SelFlock, {});
    if (!chosen) {
        // Only the name is cleared; the number typed stays in the defaults, and false tells the
        // caller that it was not accepted.
        tab.flockName.clear();
        return false;
    }
    flock = static_cast<std::uint16_t>(chosen->number);
    tab.flockName = lambing::flockName(ctx, flock);
    return true;
}

namespace {

using lambing::GroupKind;

// A default's kind, its text on the tab and its number: a group's, or (for
// a where-is-animal code) a user code's.
struct DefaultEntry {
    LambingDefault which;
    GroupKind kind;
    lambing::CodeText LambingBatchTab::*text;
    // Each entry sets either group or code and leaves the other null. The readers test group and
    // otherwise follow code, so an entry with both null must not be added.
    std::uint32_t LambingDefaults::*group;
    std::uint16_t LambingDefaults::*code;
};
// A new LambingDefault needs an entry here, or accepting it returns false and looking it up does
// nothing.
constexpr DefaultEntry kDefaults[] = {
    {LambingDefault::DamProduction, GroupKind::Production, &LambingBatchTab::damProduction,
     &LambingDefaults::damProduction, nullptr},
    {LambingDefault::DamFeeding, GroupKind::Feeding, &LambingBatchTab::damFeeding, &LambingDefaults::damFeeding,
     nullptr},
    {LambingDefault::DamWhereIs, GroupKind::WhereIs, &LambingBatchTab::damWhereIs, nullptr,
     &LambingDefaults::damWhereIs},
    {LambingDefault::ProgenyProduction, GroupKind::Production, &LambingBatchTab::progenyProduction,
     &LambingDefaults::progenyProduction, nullptr},
    {LambingDefault::ProgenyFeeding, GroupKind::Feeding, &LambingBatchTab::progenyFeeding,
     &LambingDefaults::progenyFeeding, nullptr},
    {LambingDefault::ProgenyWhereIs, GroupKind::WhereIs, &LambingBatchTab::progenyWhereIs, nullptr,
     &LambingDefaults::progenyWhereIs},
};

}  // namespace

bool acceptLambingDefault(DataContext& ctx, lambing::LambingWindows& windows, LambingBatchTab& tab,
                          LambingDefault which)
{
    for (const DefaultEntry& e : kDefaults) {
        if (e.which != which) continue;
        std::uint32_t number = 0;
        const bool accepted = lambing::acceptGroupCode(ctx, windows, e.kind, tab.*e.text, number);
        // The number is stored whether or not the entry was accepted; it started at 0, so an old
        // number does not survive beside a changed text.
        if (e.group) tab.defaults.*e.group = number;
        else tab.defaults.*e.code = static_cast<std::uint16_t>(number);
        return accepted;
    }
    return false;
}

void lookUpLambFlock(DataContext& ctx, lambing::LambingWindows& windows, LambingBatchTab& tab)
{
    const auto chosen = windows.choose(lambing::Lookup::SelFlock, {});
    if (!chosen) return;
    tab.defaults.flock = static_cast<std::uint16_t>(chosen->number);
    tab.flockName = lambing::flockName(ctx, tab.defaults.flock);
}

void lookUpLambingDefault(lambing::LambingWindows& windows, LambingBatchTab& tab, LambingDefault which)
{
    for (const DefaultEntry& e : kDefaults) {
        if (e.which != which) continue;
        const auto chosen = windows.choose(lambing::groupLookup(e.kind), lambing::groupFilter(e.kind));
        if (!chosen) return;
        // Text and number are replaced together and only after a choice, so a cancelled window
        // leaves the pair matching.
        tab.*e.text = {chosen->code, chosen->description};
        if (e.group) tab.defaults.*e.group = chosen->number;
        else tab.defaults.*e.code = static_cast<std::uint16_t>(chosen->number);
        return;
    }
}

std::optional<std::string> nothingToPost(DataContext& ctx)
{
    // An empty batch gets no message here. Five rows marked 1 or 3 do get it; if one of them is
    // marked 2, there is still something to post.
    if (CountLambingRows(ctx).all == 0 || CountUnpostedLambings(ctx) > 0) return std::nullopt;
    return "There is no Un-Posted Lambings.";
}

std::optional<std::string> closingQuestion(DataContext& ctx)
{
    // Rows refused with faults count as unposted too, so they also raise the question.
    const std::uint32_t unposted = CountUnpostedLambings(ctx);
    if (unposted == 0) return std::nullopt;
    return "There is " + std::to_string(unposted) +
           " Un-Posted Lambings.\r\rTo Post the Lambings...   Select \"Post\" !\r      Otherwise it would be Lost !";
}

}  // namespace vlk::batch
