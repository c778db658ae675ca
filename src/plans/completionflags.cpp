/*
 * Marks a plan's activity, one kind of its elements or a single element as performed or not done,
 * and brings the activity's over-all and kind flags into line. Each marking opens a write scope,
 * writes the elements first, reads the activity into ZGUSER20B's shared buffer, sets the flags
 * there, writes it and commits. withKind picks the table of a kind and flagOf its flag in the
 * activity, so that the same code serves every kind. The step numbers passed along tell apart
 * where a failure arose.
 */
#include "plans/completionflags.h"

#include <array>
#include <string_view>

#include "common/errorhandler.h"
#include "dictionary/generated/GUSER20B.h"
#include "dictionary/generated/GUSER20C.h"
#include "dictionary/generated/GUSER20D.h"
#include "dictionary/generated/GUSER20E.h"
#include "dictionary/generated/GUSER20F.h"
#include "dictionary/generated/GUSER20G.h"
#include "plans/planheader.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::plans {

using namespace vlk::dict;

namespace {

constexpr std::string_view kProcedure = PlanBrowseProcedure;
constexpr std::string_view kAllTables = "ZGUSER20B,ZGUSER20C,ZGUSER20D,ZGUSER20E,ZGUSER20F,ZGUSER20G";
constexpr std::string_view kActivityMessage = "Unable to Update Over-All Activity Record";
constexpr std::string_view kElementActivityMessage = "Unable to Update Over-all Activity Record";

struct KindText {
    std::string_view tables;           // the kind-wide operations' scope
    std::string_view wideMessage;      // an element written by an activity- or kind-wide operation
    std::string_view performedMessage; // one element marked
    std::string_view notDoneMessage;
    std::uint16_t kindStep;            // the kind-wide Performed's scope; Not-Done's is 3 on
    std::uint16_t elementStep;         // the element Performed's write; Not Done's is 2 on
};

// Indexed by ElementKind, so the rows must stand in the order of its enumerators. The step numbers
// interlock: a kind takes six from kindStep on and four from elementStep on, so Nutrition has 15
// to 20 and 45 to 48, and Health begins at 21 and 49.
constexpr std::array<KindText, 5> kKinds{{
    {"ZGUSER20B,ZGUSER20C", "Unable to Update Nutrition Requirement Record",
     "Unable to Update Nutrition Activity Record", "Unable to Update Nutrition Activity Record", 15, 45},
    {"ZGUSER20B,ZGUSER20D", "Unable to Update Health Requirement Record", "Unable to Update Health Activity Record",
     "Unable to Update Health Activity Record", 21, 49},
    {"ZGUSER20B,ZGUSER20E", "Unable to Update General Activity Record", "Unable to Update General Activity Record",
     "Unable to Update General Activity Record", 27, 53},
    {"ZGUSER20B,ZGUSER20F", "Unable to Update Nutrition Requirement Record", "Unable to Update Nutrition Order Record",
     "Unable to Update Nutrition Order Record", 33, 57},
    {"ZGUSER20B,ZGUSER20G", "Unable to Update Health Requirement Record", "Unable to Update Health Order Record",
     "Unable to Update Health Ordery Record", 39, 61},
}};

const KindText& text(ElementKind kind)
{
    return kKinds[static_cast<std::size_t>(kind)];
}

// Gives a pointer to member, so that a caller can set the flag with a.*flagOf(kind) on the record
// it holds. DispensaryStock leaves the switch by break, so that every path ends in a return.
std::uint8_t GUPPD::Record::*flagOf(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Nutrition: return &GUPPD::Record::NUTACTCOMP;
    case ElementKind::Health: return &GUPPD::Record::HTHACTCOMP;
    case ElementKind::General: return &GUPPD::Record::GENACTCOMP;
    case ElementKind::FeedStock: return &GUPPD::Record::MATORDCOMP;
    case ElementKind::DispensaryStock: break;
    }
    return &GUPPD::Record::DISORDCOMP;
}

// Calls f.template operator()<Alias>(key) with the kind's alias and its key
// on plan and activity.
template <class F>
decltype(auto) withKind(ElementKind kind, F&& f)
{
    // Each branch instantiates f for another table; the return types must agree, as decltype(auto)
    // deduces a single one from all of them.
    switch (kind) {
    case ElementKind::Nutrition: return f.template operator()<ZGUSER20C>(GUPPNZ::PROJACTNUMBK);
    case ElementKind::Health: return f.template operator()<ZGUSER20D>(GUPPVZ::PROJACTNUMBK);
    case ElementKind::General: return f.template operator()<ZGUSER20E>(GUPPGZ::PROJACTNUMBK);
    case ElementKind::FeedStock: return f.template operator()<ZGUSER20F>(GUNSCZ::PROJACTNUMBK);
    case ElementKind::DispensaryStock: break;
    }
    return f.template operator()<ZGUSER20G>(GUDSCZ::PROJACTNUMBK);
}

constexpr std::array<ElementKind, 5> kAll{ElementKind::Nutrition, ElementKind::Health, ElementKind::General,
                                          ElementKind::FeedStock, ElementKind::DispensaryStock};

struct KindState {
    unsigned elements = 0;
    unsigned performed = 0;
    // Also true for 0 of 0, so a kind without elements does not hold the activity back in
    // allComplete.
    bool complete() const { return performed == elements; }
};

// How many elements of `kind` the activity has, and how many are performed.
KindState stateOf(DataContext& ctx, ElementKind kind, std::uint32_t plan, const Decimal& activity)
{
    return withKind(kind, [&]<class Alias>(KeyId key) {
        KindState s;
        auto e = ctx.access<Alias>();
        e->clear();
        e.rec().PROJNUMB = plan;
        e.rec().ACTNUMB = activity;
        // The range is taken from the buffer's values for the first two key fields, so plan and
        // activity must be set before it.
        e->setRange(key, 2);
        while (e->next() == 0) {
            ++s.elements;
            if (e.rec().ACTCOMP == Performed) ++s.performed;
        }
        return s;
    });
}

// Every element of `kind` set to `v`; how many there were.
unsigned setAll(DataContext& ctx, ElementKind kind, std::uint32_t plan, const Decimal& activity, std::uint8_t v,
                std::uint16_t step)
{
    return withKind(kind, [&]<class Alias>(KeyId key) {
        unsigned n = 0;
        auto e = ctx.access<Alias>();
        e->clear();
        e.rec().PROJNUMB = plan;
        e.rec().ACTNUMB = activity;
        e->setRange(key, 2);
        while (e->next() == 0) {
            ++n;
            // An element already at `v` is counted but not written again; the count must include
            // it, as callers derive the kind's flag from whether there are elements at all.
            if (e.rec().ACTCOMP == v) continue;
            e.rec().ACTCOMP = v;
            common::haltOnFailure(ctx, e->tryUpdate(), kProcedure, step, Alias::decl().main().label,
                                  text(kind).wideMessage);
        }
        return n;
    });
}

// The activity read afresh into ZGUSER20B's buffer; false when it is gone.
bool readActivity(DataContext& ctx, std::uint32_t plan, const Decimal& activity)
{
    auto a = ctx.access<ZGUSER20B>();
    a->clear();
    a.rec().PROJNUMB = plan;
    a.rec().ACTNUMB = activity;
    return a->fetch(GUPPDZ::PROJACTNUMBK) == 0;
}

void writeActivity(DataContext& ctx, std::uint16_t step, std::string_view message)
{
    // Writes what the shared buffer holds, so readActivity must have filled it and the flags must
    // be set before this is called.
    common::haltOnFailure(ctx, ctx.access<ZGUSER20B>()->tryUpdate(), kProcedure, step, GUSER20B_decl.label, message);
}

// Every kind that has elements is complete.
bool allComplete(DataContext& ctx, std::uint32_t plan, const Decimal& activity)
{
    // Counts the stored elements instead of going by the activity's kind flags, and stops at the
    // first incomplete kind. An activity without elements counts as complete.
    for (ElementKind k : kAll)
        if (!stateOf(ctx, k, plan, activity).complete()) return false;
    return true;
}

}  // namespace

unsigned elementCount(DataContext& ctx, ElementKind kind, std::uint32_t plan, const Decimal& activity)
{
    return stateOf(ctx, kind, plan, activity).elements;
}

void markActivity(DataContext& ctx, std::uint32_t plan, const Decimal& activity, std::uint8_t v)
{
    if (plan == 0) return;
    // Seven steps each way: `first` for the scope, the next five for the kinds in the order of
    // kAll, and first + 6 for the activity. Performed thus uses 1 to 7 and Not Done 8 to 14.
    const std::uint16_t first = v == Performed ? 1 : 8;
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kProcedure, first, kAllTables);
    if (readActivity(ctx, plan, activity)) {
        std::array<unsigned, 5> counts{};
        for (std::size_t i = 0; i < kAll.size(); ++i)
            counts[i] = setAll(ctx, kAll[i], plan, activity, v, static_cast<std::uint16_t>(first + 1 + i));
        // Read again after the element writes, so that the flags are set on the activity as it is
        // now stored.
        readActivity(ctx, plan, activity);
        GUPPD::Record& a = ctx.access<ZGUSER20B>().rec();
        a.ACTCOMP = v;
        for (std::size_t i = 0; i < kAll.size(); ++i) a.*flagOf(kAll[i]) = counts[i] > 0 ? v : 0;
        writeActivity(ctx, static_cast<std::uint16_t>(first + 6), kActivityMessage);
    }
    common::commitOrHalt(scope, ctx, kProcedure, first, kAllTables);
}

void markKindPerformed(DataContext& ctx, std::uint32_t plan, const Decimal& activity, ElementKind kind)
{
    if (plan == 0) return;
    const KindText& t = text(kind);
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kProcedure, t.kindStep, t.tables);
    // Without the count test a kind that has no elements would get flag 1; as it is, the scope
    // then commits with nothing written.
    if (readActivity(ctx, plan, activity) && stateOf(ctx, kind, plan, activity).elements > 0) {
        setAll(ctx, kind, plan, activity, Performed, static_cast<std::uint16_t>(t.kindStep + 1));
        // Must follow setAll, as it counts the elements just written. The over-all flag is only
        // ever raised here: with health still at 0 of 1, marking nutrition sets nutrition's flag
        // to 1 and leaves ACTCOMP as it was.
        const bool complete = allComplete(ctx, plan, activity);
        readActivity(ctx, plan, activity);
        GUPPD::Record& a = ctx.access<ZGUSER20B>().rec();
        a.*flagOf(kind) = Performed;
        if (complete) a.ACTCOMP = Performed;
        writeActivity(ctx, static_cast<std::uint16_t>(t.kindStep + 2), kActivityMessage);
    }
    common::commitOrHalt(scope, ctx, kProcedure, t.kindStep, t.tables);
}

void markKindNotDone(DataContext& ctx, std::uint32_t plan, const Decimal& activity, ElementKind kind)
{
    if (plan == 0) return;
    const KindText& t = text(kind);
    const std::uint16_t first = static_cast<std::uint16_t>(t.kindStep + 3);
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kProcedure, first, t.tables);
    if (readActivity(ctx, plan, activity)) {
        const unsigned n = setAll(ctx, kind, plan, activity, NotDone, static_cast<std::uint16_t>(first + 1));
        readActivity(ctx, plan, activity);
        GUPPD::Record& a = ctx.access<ZGUSER20B>().rec();
        // One element not done is enough to make the whole activity not done, so the other kinds
        // need no counting.
        if (n > 0) {
            a.ACTCOMP = NotDone;
            a.*flagOf(kind) = NotDone;
        } else {
            a.*flagOf(kind) = 0;
        }
        writeActivity(ctx, static_cast<std::uint16_t>(first + 2), kActivityMessage);
    }
    common::commitOrHalt(scope, ctx, kProcedure, first, t.tables);
}

void markElement(DataContext& ctx, ElementKind kind, std::int64_t rowid, std::uint8_t v)
{
    if (rowid == 0) return;
    const KindText& t = text(kind);
    const std::uint16_t step = v == Performed ? t.elementStep : static_cast<std::uint16_t>(t.elementStep + 2);
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kProcedure, step, t.tables);
    std::uint32_t plan = 0;
    Decimal activity;
    // The rowid alone finds the element; its record supplies the plan and activity whose flags
    // must follow, kept here for the steps after the lambda.
    const bool found = withKind(kind, [&]<class Alias>(KeyId) {
        auto e = ctx.access<Alias>();
        if (e->fetchRowid(rowid) != 0) return false;
        plan = e.rec().PROJNUMB;
        activity = e.rec().ACTNUMB;
        e.rec().ACTCOMP = v;
        common::haltOnFailure(ctx, e->tryUpdate(), kProcedure, step, Alias::decl().main().label,
                              v == Performed ? t.performedMessage : t.notDoneMessage);
        return true;
    });
    if (found && readActivity(ctx, plan, activity)) {
        bool complete = false;
        // The element is already written, so the counts include it: of three elements, marking the
        // second gives 2 of 3 and kind flag 2, marking the third 3 of 3 and flag 1. Not Done needs
        // no counts.
        if (v == Performed) {
            const bool kindComplete = stateOf(ctx, kind, plan, activity).complete();
            complete = allComplete(ctx, plan, activity);
            readActivity(ctx, plan, activity);
            ctx.access<ZGUSER20B>().rec().*flagOf(kind) = kindComplete ? Performed : NotDone;
        }
        // The same buffer as above, still holding the kind flag just set; another read at this
        // point would lose it.
        GUPPD::Record& a = ctx.access<ZGUSER20B>().rec();
        if (v == Performed) {
            if (complete) a.ACTCOMP = Performed;
        } else {
            a.*flagOf(kind) = NotDone;
            a.ACTCOMP = NotDone;
        }
        writeActivity(ctx, static_cast<std::uint16_t>(step + 1), kElementActivityMessage);
    }
    common::commitOrHalt(scope, ctx, kProcedure, step, t.tables);
}

}  // namespace vlk::plans
