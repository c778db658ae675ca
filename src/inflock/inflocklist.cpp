/*
 * Runs one in-flock list: its saved filter, the result of its last build and the messages that
 * follow a build. build() calls the builder for the list's kind, directly or through the caller's
 * worker, then counts the list as built, shows it, tells the warnings and asks about potential
 * problems. The counts per kind are shared by the lists of the process, and GBL.INFLOCK and
 * GBL.MALES are worked out from them after a build and again when a counted list is destroyed. A
 * changed filter takes effect on the next build, which filterConfirmed runs at once.
 */
#include "inflock/inflocklist.h"

#include <array>
#include <atomic>

#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::inflock {

using namespace vlk::dict;

namespace {

// Indexed by the ListKind value, so a new kind needs the array enlarged.
std::array<std::atomic<int>, 3> gBuilt{};

std::atomic<int>& builtCount(ListKind kind)
{
    return gBuilt[static_cast<std::size_t>(kind)];
}

// The flags the statistics windows' previous and next buttons read.
void publishBuilt()
{
    // Female and all-animal lists share this flag: with one of each built, closing one leaves a
    // sum of 1 and the flag at 1.
    GBL.INFLOCK = builtLists(ListKind::Female) + builtLists(ListKind::All) > 0 ? 1 : 0;
    GBL.MALES = builtLists(ListKind::Male) > 0 ? 1 : 0;
}

// The list's own filter steps: the female and all-animal lists number them
// after their print and export steps.
common::FilterSteps filterSteps(ListKind kind)
{
    if (kind == ListKind::Male) return {1, 1, 2, 2};
    return {9, 9, 10, 10};
}

constexpr std::uint16_t kProblemDateStep = 11;

}  // namespace

int builtLists(ListKind kind)
{
    return builtCount(kind).load();
}

std::string problemQuestion(std::int64_t problems)
{
    return "There is " + std::to_string(problems) + " Potential Problem Animals...\r\r" +
           "Any one of the following problems was Identified:\r\r" +
           "Animal is pregnant and should have Lambed already.\r" +
           "Animal is still lactating and has passed the Projected Wean Date.\r" +
           "Animal is NOT Mated and Beyond the specified days since Lambing or Birth.\r" +
           "Animal is NOT in Lamb and Beyond the specified days since Lambing or Birth.\r\r" +
           "The potential problems are displayed once a day the first time the Active\r" +
           "Browse is used for the day. To view the potential problems for today again...\r\r" +
           "Delete/Modify the Potential Problem Warning Date from the System\r" +
           "Parameters record and open the Active Female Animal Browse again.\r\r" + std::string(20, ' ') +
           "To view and/or print them Answer \"Yes\".\r";
}

void stampProblemDate(DataContext& ctx, Date today, std::string_view procedure, std::uint16_t step)
{
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, procedure, step, "GDATA03A");
    auto p = ctx.access<GDATA03A>();
    p->setPhysicalOrder();
    if (const int rc = p->next(); rc != 0)
        common::haltOnFailedRead(p.manager(), procedure, step, rc, "Unable to Update System Parameter record");
    p.rec().PROBDATE = today;
    if (const int rc = p->tryUpdate(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, "GDATA03A", ErrorManager::lastError().text,
                                   "Unable to Update System Parameter record");
    common::commitOrHalt(scope, ctx, procedure, step, "GDATA03A", "Unable to Update System Parameter record");
}

InFlockList::InFlockList(DataContext& ctx, ListKind kind, std::string_view login)
    : ctx_(ctx), setup_(listSetup(kind))
{
    if (auto saved = common::loadSavedFilter(ctx_, login, setup_.filterType)) filter_ = *saved;
}

InFlockList::~InFlockList()
{
    // A list that never finished a build was not counted, so taking one off here could hide
    // another list that is still built.
    if (!counted_) return;
    --builtCount(setup_.kind);
    publishBuilt();
}

std::int64_t InFlockList::counter(CounterField::Count count) const
{
    switch (count) {
    case CounterField::Count::Rows: return last_.rows;
    case CounterField::Count::Females: return last_.counts.females;
    case CounterField::Count::Males: return last_.counts.males;
    case CounterField::Count::Lactating: return last_.counts.lactating;
    case CounterField::Count::Pregnant: break;
    }
    return last_.counts.pregnant;
}

bool InFlockList::build(const ProblemViewer& viewProblems, Date today, const OnWorker& onWorker,
                        const std::function<void()>& showBuilt)
{
    // The context is a parameter because the worker brings its own; the filter and the kind are
    // read from this list either way.
    const auto buildOn = [this, today](DataContext& ctx, WorkerProgress* worker) {
        switch (setup_.kind) {
        case ListKind::Female: return BuildInFlockFemaleBrowse(ctx, filter_, today, worker);
        case ListKind::Male: return BuildInFlockMaleBrowse(ctx, filter_, today, worker);
        case ListKind::All: break;
        }
        return BuildInFlockAnimalBrowse(ctx, filter_, today, worker);
    };
    if (onWorker) {
        // What the worker built stands only once it ran to its end.
        BuildResult built;
        // When the worker reports false, last_, the built count and the flags keep the state of
        // the previous build and no message is told from here.
        if (!onWorker([&](DataContext& worker, WorkerProgress& progress) { built = buildOn(worker, &progress); }))
            return false;
        last_ = std::move(built);
    } else {
        last_ = buildOn(ctx_, nullptr);
    }
    // Counted once per list, however often it is rebuilt: three builds add 1, and the destructor
    // takes off that 1.
    if (!counted_) {
        counted_ = true;
        ++builtCount(setup_.kind);
    }
    publishBuilt();
    if (showBuilt) showBuilt();

    UserPort& port = ctx_.errors().port();
    tellBuildWarnings(port, last_);
    if (!setup_.problemNotice) return true;
    // Told before the early return below, so the user learns that a filter was on even when no
    // problem was found.
    if (filterOn() && last_.problemsChecked) port.notify(setup_.filterWarning, "Warning", Icon::Information);
    if (last_.problems == 0) return true;
    const unsigned answer =
        port.message(problemQuestion(last_.problems), "Warning/Question", Icon::Information, Button::Yes | Button::No,
                     Button::Yes);
    // After No the date is not stamped, so the next build on the same day checks again.
    if (answer == Button::Yes) {
        // A filtered build did not look at every female, so the day's
        // notice stays due.
        if (!filterOn()) stampProblemDate(ctx_, today, setup_.procedure, kProblemDateStep);
        if (viewProblems) viewProblems();
    }
    // Emptied after either answer, so a viewer must be finished with the rows when viewProblems
    // returns.
    common::EMPTYWORKTABLE09(ctx_, setup_.procedure);
    return true;
}

void InFlockList::keepFilter(const common::AnimalFilter& edited, std::string_view login)
{
    common::saveFilter(ctx_, login, setup_.filterType, edited, setup_.procedure, filterSteps(setup_.kind));
    filter_ = edited;
}

// Without onWorker the build runs in the list's own context and has no path that returns false, so
// its result is not looked at.
void InFlockList::filterConfirmed(const common::AnimalFilter& edited, std::string_view login,
                                  const ProblemViewer& viewProblems, Date today)
{
    keepFilter(edited, login);
    build(viewProblems, today);
}

bool InFlockList::handOver(std::uint32_t animal)
{
    auto a = ctx_.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    // Zero is turned away before the fetch. The globals are set only after a good read, so a
    // failure leaves both at the earlier animal and flock.
    if (animal == 0 || a->fetch(ADAMDZ::ANIMNUMBK) != 0) return false;
    GBL.ANIMNUMB = a.rec().ANIMNUMB;
    GBL.FLKNUMB = a.rec().HRDNUMB;
    return true;
}

// The match is exact: a blank or "h" gives None, for which tagReadFailure has no text.
TagReader tagReader(std::string_view tagType)
{
    if (tagType == "H") return TagReader::HighFrequency;
    if (tagType == "L") return TagReader::LowFrequency;
    return TagReader::None;
}

std::string_view tagReadFailure(TagReader reader)
{
    if (reader == TagReader::HighFrequency) return "Unable to Read a High Frequency Tag Number?";
    if (reader == TagReader::LowFrequency) return "Unable to Read a Low Frequency Tag Number?";
    return {};
}

std::size_t electronicNumberTab(ListKind kind)
{
    const auto orders = listSetup(kind).orders;
    for (std::size_t i = 0; i < orders.size(); ++i)
        if (orders[i].readsTag) return i;
    // Also the answer when no order reads a tag, so 0 alone does not show that the first one does.
    return 0;
}

}  // namespace vlk::inflock
