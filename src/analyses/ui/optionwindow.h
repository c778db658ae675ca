// The breeding reports' option windows: the kit's filter window on a data
// context of the window's own (so its work tables are its own, emptied as
// it closes), its compile run on a worker with the progress bar and Cancel,
// its report shown in the preview, and for a protected window its rights:
// asked as it opens, its print control hidden while refused (read again
// whenever the window comes back) and asked again by the print itself, the
// set-up on Ctrl+F8.
#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analyses/reportoptionwindow.h"
#include "common/ui/filterblockcells.h"
#include "runtime/date.h"
#include "runtime/formmember.h"
#include "ui/filterwindow.h"

namespace vlk {
class AccessControl;
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::reports {
class ReportHost;
}

namespace vlk::ui {
class ProcedureHost;
}

namespace vlk::analyses {

// The rights of a protected option window: "Access|PrintBtn", the print
// control hidden while refused.
RightsList printRights(std::string_view procedure);
// The rights of a flock analysis browse: "Access|CompBtn|PrintBtn|DeleteBtn",
// the Delete its list's.
RightsList analysisBrowseRights(std::string_view window);
// The logged-in user's right to `entry` of `rights`, asked anew (told when
// refused); everything is allowed without access control.
bool hostMayUse(ui::ProcedureHost& host, const RightsList& rights, std::string_view entry);

class OptionWindow : public ui::FilterWindow {
public:
    OptionWindow(ui::FilterDefinition def, std::optional<RightsList> rights, ui::ProcedureHost& host);

    DataContext& context() const { return *definition().context; }
    UserPort& port() const;
    void warn(std::string_view text, std::string_view caption = "Warning") const;

    // The compile on the worker (FilterWindow::runOnWorker on this window's
    // context); false when the user cancelled it.
    bool compile(const WorkerJob& job, int textCell = -1);
    // A compile of the report's rows on the worker, then its warnings (under
    // "Warning..."), what it found missing and, when it wrote no row,
    // `nothing`.
    enum class Compiled { Cancelled, Nothing, Rows };
    using RowsJob = std::function<CompileOutcome(DataContext&, WorkerProgress&)>;
    Compiled compileRows(const RowsJob& job, std::string_view nothing, int textCell = -1);
    // The logged-in user's right to the entry, asked anew; false, told, when
    // refused. A window without rights allows everything.
    bool mayUse(std::string_view entry);
    // Runs `print` with a report host on this window, its preview over it.
    void print(const std::function<void(reports::ReportHost&)>& print);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyRights();
    std::optional<WindowRights> rights_;
};

// What an option window keeps between its hooks: its context, its options
// (their filter block among them) and the block's cells.
template <class Options>
struct OptionState {
    explicit OptionState(DataContext& c) : ctx(c), cells(c, options.block) {}
    DataContext& ctx;
    Options options;
    common::FilterBlockCells cells;
};

// The hooks of an option window over its state: the focus on the flock tick
// first, `display` showing the state and `run` the window's Compile.
template <class State>
void hookOptionWindow(ui::FilterDefinition& def, const State& s, void (*display)(ui::FilterWindow&, const State&),
                      bool (*run)(ui::FilterWindow&, const State&))
{
    def.firstFocus = common::kBlockFlockTick;
    def.display = [s, display](ui::FilterWindow& w) { display(w, s); };
    def.run = [s, run](ui::FilterWindow& w) { return run(w, s); };
}

// The window of a hook.
inline OptionWindow& optionWindow(ui::FilterWindow& w) { return static_cast<OptionWindow&>(w); }

// The definition every option window starts from: its place in the
// settings file, the port, the progress bar, "C&ompile && Print" with the
// window's tip and Cancel.
ui::FilterDefinition optionDefinition(std::string_view procedure, QString caption, DataContext& ctx,
                                      std::filesystem::path settings, QString runTip);

// Opens an option window on a context of its own over the host's
// connection; null, told, when the rights refuse it. `make` builds the
// definition on that context.
using MakeDefinition = std::function<ui::FilterDefinition(DataContext& ctx, std::filesystem::path settings)>;
QWidget* openOptionWindow(ui::ProcedureHost& host, std::optional<RightsList> rights,
                          const MakeDefinition& make);

// A compile that needs no input, in a small window of its own (`caption`,
// its place under `procedure`): its message line and progress bar, the
// compile started as the window opens on a worker, Cancel stopping it, the
// window closed once it has ended. False when the user cancelled it.
bool compileInWindow(ui::ProcedureHost& host, DataContext& ctx, std::string_view procedure, QString caption,
                     const ui::FilterWindow::WorkerJob& job, QWidget* parent);

// A breed chosen in its lookup over the window: the flock's breeds (through
// GBL.FLKNUMB) when `flock` is not 0, else every breed; nullopt when the
// user cancelled it.
std::optional<std::string> chooseBreedCode(ui::FilterWindow& w, DataContext& ctx, std::uint16_t flock);

// The date of an entry through its picture, blank when it reads as none.
Date dateIn(const ui::FilterWindow& w, int id);

// The boxes of a filter block: " Filter Options " with the rows' ticks at
// the left, " Filter Parameters " with their entries beside it.
ui::FilterBox filterOptionsBox(std::vector<ui::FilterLine> ticks);
ui::FilterBox filterParametersBox(std::vector<ui::FilterLine> entries);
// An option group of the window's own in a box of its caption at the grid's
// row and column (the group draws no frame of its own).
ui::FilterBox optionGroupBox(QString caption, int row, int column, ui::FilterCell options);

// The four group rows' ticks, in their order.
std::vector<ui::FilterLine> groupTicks(common::FilterBlockCells& cells);

// The whole filter block: the eight rows' ticks and the flock, breed,
// lactation and gender entries.
std::vector<ui::FilterBox> wholeFilterBlock(common::FilterBlockCells& cells);

// The filter block of the ewes' statistics (inter-lambing periods and
// progeny weaned): flock, breed, lactation range and the four groups.
ui::FilterBox eweFilterOptions(common::FilterBlockCells& cells);
ui::FilterBox eweFilterParameters(common::FilterBlockCells& cells);

// A period's date (entry `id`, the start `start` or the end `end`): checked
// as it is left, neither in the future nor the end before the start, the
// warning told under "Warning" and the focus moved where the check says;
// `taken` first keeps both dates as they stand.
using PeriodTaken = std::function<void(Date start, Date end)>;
ui::FilterLine periodDateLine(QString prompt, int id, int start, int end, PeriodTaken taken);
// A date of a range named `what` ("Trim", "Weigh") left: "The Start Trim
// Date cannot be a Date in the Future", "The End Trim Date cannot be before
// the Start Trim Date"; told under "Warning", the focus kept on the date
// left. A blank date is not checked.
void rangeDateLeft(OptionWindow& w, std::string_view what, int id, int start, int end);

// The filter block's chosen groups put in the shared queues the titles and
// prints read, for as long as `run` runs; left empty after.
void withBlockSelections(const common::FilterBlock& b, const std::function<void()>& run);

// A ticked date range named `what` (tick `tick` captioned `caption`, entries
// `start` and `end`): a click tells `ticked`, redisplays the window and, on,
// moves to the start; each date is checked by rangeDateLeft as it is left.
using RangeTicked = std::function<void(bool on)>;
std::vector<ui::FilterLine> tickedRangeLines(int tick, int start, int end, QString caption, std::string_view what,
                                             RangeTicked ticked);
// The range shown ticked `on`: its dates open (and required) only then,
// blank when not.
void displayTickedRange(ui::FilterWindow& w, int tick, int start, int end, bool on);

// The period as Compile checks it: false, told, with the focus on the
// start's entry `start`, when it ends before it starts.
bool periodAllowed(OptionWindow& w, Date first, Date last, int start);

}  // namespace vlk::analyses
