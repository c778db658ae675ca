// The filter window the animal batches' Compile opens: the flock, breed,
// lactation and group filters (and, where the batch offers them, the gender
// and attention-list filters) on the kit's filter window, its Compile handed to
// the batch's own compile.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "batch/frame/batchframework.h"
#include "batch/records/vetbatchfilter.h"

class QWidget;

namespace vlk {
class AccessControl;
class DataContext;
}

namespace vlk::ui {
class FilterWindow;
class MaintenanceBrowse;
}

namespace vlk::batch {

// A batch's compile as its Qt-free side writes it: the rows gathered on
// `worker`, the bar told each animal read (0 at the end).
using CompileWork = std::function<void(DataContext& worker, const std::function<void(int)>& progress)>;

// Runs `work` on a worker thread of the filter window (FilterWindow::
// runOnWorker on `ctx`): the window's bar follows it and Cancel stops it at
// the next animal, its write scope rolling back so that the work table is
// as it was before. False when the user cancelled it. A work over a known
// number of rows (`rows`, above 0) has the bar span them; else the bar
// starts again every 256.
bool compileOnWorker(ui::FilterWindow& window, DataContext& ctx, const CompileWork& work, std::uint32_t rows = 0);
// The same on a browse's worker (MaintenanceBrowse::runOnWorker, over the
// browse's context): Close or Escape there stops it as Cancel does.
bool compileOnWorker(ui::MaintenanceBrowse& browse, const CompileWork& work, std::uint32_t rows = 0);

struct PassOnWorker {
    PassOutcome outcome;   // nothing walked when refused or cancelled
    bool whole = false;    // it ran to its end, and the window stays
};
// The posting of the marked rows: the right (`procedure`'s Post) asked of
// the session on the window's thread, then the pass on the window's worker
// under its bar spanning the marked rows, as compileOnWorker runs a work:
// Cancel, Close or Escape there stops it with nothing of it posted.
PassOnWorker postOnWorker(ui::FilterWindow& window, DataContext& ctx, AccessControl* access,
                          std::string_view procedure, const PassWork& pass);
PassOnWorker postOnWorker(ui::MaintenanceBrowse& browse, AccessControl* access, std::string_view procedure,
                          const PassWork& pass);
// A posting whose right and questions the caller settled on the window's
// thread before it (or that no right guards): the pass alone on the
// browse's worker, `step` taken once a row, under the bar spanning `rows`
// with `text` on its line, as postOnWorker runs one. True when it ran to its
// end and the window stays; Close or Escape there stops it with nothing of
// it posted.
bool runPassOnWorker(ui::MaintenanceBrowse& browse, std::uint32_t rows, const StepWork& pass,
                     std::string_view text = {});

struct BatchFilterSpec {
    std::string_view procedure;
    std::string_view caption;
    bool gender = false;      // the gender filter too
    bool attention = false;   // the attention-list filter too
    // The caller's rows stand until its compile replaces them, so Cancel
    // keeps them.
    bool keepsRows = false;
    // Compile, once the window has refused a lactation range the wrong way
    // round: nullopt when it filled the work table (the window closes), else
    // the control the focus goes to (0: none) once it told why not.
    // Its walk of the animals runs through `onWorker` (compileOnWorker),
    // which is false once the user cancelled it; the window then closes
    // whatever the compile returns.
    using OnWorker = std::function<bool(const CompileWork&)>;
    std::function<std::optional<int>(VetFilter& f, const OnWorker& onWorker)> compile;
};

// Runs the window modally; true after an accepted Compile. The window
// empties the caller's work table as it opens (unless `spec` keeps its
// rows) and the selection queues as it closes.
bool runBatchFilter(DataContext& ctx, BatchFilterSpec spec, QWidget* parent = nullptr);

}  // namespace vlk::batch
