// An open in-flock list without its window: the user's filter kept for the
// list in SDATA01A, the build step with what it tells afterwards (the
// flock/breed warnings, the female filter warning, the day's
// potential-problem question and the stamp of the problem date), the
// counters under the list, the animal handed to a statistics window and the
// tag reader of the electronic-number tab.
//
// Each list works on its own context, so its work table is its own: a
// second list of the same kind builds its own rows. Whether a list holds a
// built table is counted per list: GBL:INFLOCK stays 1 while any female or
// all-animal list does, GBL:MALES while any male list does, so closing one
// never clears what another has.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/selection/animalfilter.h"
#include "inflock/inflockbuilders.h"
#include "inflock/inflocklists.h"
#include "runtime/date.h"
#include "runtime/workrunner.h"

namespace vlk {
class DataContext;
class UserPort;
class WorkerProgress;
}  // namespace vlk

namespace vlk::inflock {

// The lists of a kind that hold a built table now.
int builtLists(ListKind kind);

// The day's potential-problem question for `problems` rows.
std::string problemQuestion(std::int64_t problems);

// GDSPT:PROBDATE set to `today` in a write scope of its own; a failed write
// ends `procedure` at `step`.
void stampProblemDate(DataContext& ctx, Date today, std::string_view procedure, std::uint16_t step);

// What the list does to show its potential problems: opens
// BrwPotentialProblemAnimals on the list's own WRKTAB09 (a context that
// shares the list's work tables) and returns when it closes.
using ProblemViewer = std::function<void()>;

class InFlockList {
public:
    // Opening: the user's saved filter for this list, if any.
    InFlockList(DataContext& ctx, ListKind kind, std::string_view login);
    ~InFlockList();
    InFlockList(const InFlockList&) = delete;
    InFlockList& operator=(const InFlockList&) = delete;

    const ListSetup& setup() const { return setup_; }
    DataContext& context() const { return ctx_; }
    const common::AnimalFilter& filter() const { return filter_; }
    bool filterOn() const { return filter_.anySelected(); }
    const BuildResult& lastBuild() const { return last_; }
    // The value of a counter under the list.
    std::int64_t counter(CounterField::Count count) const;

    // The build step, at opening, on Refresh and after a confirmed filter:
    // the list's table built, then, with no transaction open, the build's
    // warnings and, for the female and all-animal lists, the filter warning
    // and the potential-problem question. Yes stamps the problem date when
    // no filter is in force and calls `viewProblems`; the problem rows are
    // emptied after either answer.
    //
    // Given `onWorker`, the table is built through it on a worker's context
    // (a window's worker, with its bar and Cancel): false when it did not
    // run to its end (cancelled), the table, the counters and the warnings
    // then as they were and nothing asked. The question and the problems'
    // window follow on the caller's thread, after `showBuilt` (the window's
    // rows and counters read anew), so that they stand over the list built.
    using BuildWork = WorkerWork;
    using OnWorker = WorkRunner;
    bool build(const ProblemViewer& viewProblems, Date today = Date::today(), const OnWorker& onWorker = {},
               const std::function<void()>& showBuilt = {});
    // Whether the list's table was built since it opened.
    bool built() const { return counted_; }
    // SelAnimalFilters confirmed `edited`: kept for `login`, the user logged
    // in as it is confirmed (perhaps another than the list opened for), and
    // the list's filter from now on; not yet built.
    void keepFilter(const common::AnimalFilter& edited, std::string_view login);
    // The same, then built.
    void filterConfirmed(const common::AnimalFilter& edited, std::string_view login,
                         const ProblemViewer& viewProblems, Date today = Date::today());

    // Before a statistics window or the popup opens for the highlighted
    // animal: GBL:ANIMNUMB and GBL:FLKNUMB from its master record; false
    // (nothing set) when the animal is no longer on file.
    bool handOver(std::uint32_t animal);

private:
    DataContext& ctx_;
    const ListSetup& setup_;
    common::AnimalFilter filter_;
    BuildResult last_;
    bool counted_ = false;
};

// The reader of "Read Electronic Number", by GBL:TAGTYPE: "H" the
// high-frequency reader, "L" the low-frequency stick, any other none (the
// button then does nothing).
enum class TagReader { None, HighFrequency, LowFrequency };
TagReader tagReader(std::string_view tagType);
// Told under "Warning..." when the reader gave no tag.
std::string_view tagReadFailure(TagReader reader);
// The tab whose entry a read tag goes into.
std::size_t electronicNumberTab(ListKind kind);

}  // namespace vlk::inflock
