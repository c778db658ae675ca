/*
 * Turns the filter window into an option window for reports and supplies the boxes, lines and date
 * checks such windows are built from. Control starts in an opener, which makes the definition and
 * the window; the definition's run hook then calls back into the window, which compiles on a
 * worker, tells the outcome and hands a report host to the print. Rights are optional, and a
 * window built without them skips the checks. Chosen groups reach the titles and prints through
 * shared dictionary queues, filled just around one call.
 */
#include "analyses/ui/optionwindow.h"

#include <QTimer>

#include <QEvent>
#include <QKeySequence>
#include <QPushButton>

#include "analyses/reportoptionwindow.h"
#include "common/ui/codelookups.h"
#include "common/ui/filterblockcells.h"
#include "common/ui/flocklookups.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/globals.h"
#include "runtime/fixedstring.h"
#include "ui/lookupdefinition.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "ui/qtstring.h"

namespace vlk::analyses {

RightsList printRights(std::string_view procedure)
{
    return RightsList{std::string(procedure), paddedControlList({"Access", "PrintBtn"}), RefusedControl::Hide,
                      KitEntries{"", "", "", ""}};
}

OptionWindow::OptionWindow(ui::FilterDefinition def, std::optional<RightsList> rights, ui::ProcedureHost& host)
    : FilterWindow(std::move(def))
{
    // Without rights, rights_ stays empty, and mayUse and changeEvent both test for that.
    // applyRights does not, so it may be called only once rights_ is set.
    if (!rights) return;
    rights_.emplace(host.accessControl(), *rights);
    applyRights();
    procedure().offerRightsSetUp(*rights_, port(), [&host](QWidget& window, const RightsList& rights) {
        host.setUpRights(window, rights);
    });
}

UserPort& OptionWindow::port() const
{
    return context().errors().port();
}

void OptionWindow::warn(std::string_view text, std::string_view caption) const
{
    port().message(text, caption, Icon::Exclamation, Button::Ok);
}

bool OptionWindow::compile(const WorkerJob& job, int textCell)
{
    return runOnWorker(context(), job, textCell);
}

OptionWindow::Compiled OptionWindow::compileRows(const RowsJob& job, std::string_view nothing, int textCell)
{
    // The job fills this local by reference on the worker; it is read below after compile has
    // returned true. A cancelled job's outcome is dropped, warnings included.
    CompileOutcome outcome;
    if (!compile([&](DataContext& ctx, WorkerProgress& progress) { outcome = job(ctx, progress); }, textCell))
        return Compiled::Cancelled;
    for (const std::string& warning : outcome.warnings) warn(warning, "Warning...");
    outcome.misses.tell(port());
    // Warnings and misses are told whether or not rows were written, so with 0 rows `nothing`
    // comes as the last message.
    if (outcome.rows > 0) return Compiled::Rows;
    warn(nothing);
    return Compiled::Nothing;
}

bool OptionWindow::mayUse(std::string_view entry)
{
    if (!rights_) return true;
    rights_->refresh();
    return rights_->require(port(), entry);
}

void OptionWindow::print(const std::function<void(reports::ReportHost&)>& print)
{
    ui::QtReportHost host(port(), definition().settingsFile, this);
    print(host);
}

void OptionWindow::changeEvent(QEvent* event)
{
    // Qt sends ActivationChange when a window loses activation as well as when it gains it; the
    // isActiveWindow test keeps the rights from being read again on the way out.
    if (rights_ && event->type() == QEvent::ActivationChange && isActiveWindow()) {
        rights_->refresh();
        applyRights();
    }
    FilterWindow::changeEvent(event);
}

void OptionWindow::applyRights()
{
    // This shows or hides the button and no more; a caller that must hold back the action itself
    // asks mayUse as well.
    runButton()->setVisible(rights_->allowed("PrintBtn"));
}

ui::FilterDefinition optionDefinition(std::string_view procedure, QString caption, DataContext& ctx,
                                      std::filesystem::path settings, QString runTip)
{
    ui::FilterDefinition def;
    def.procedure = std::string(procedure);
    def.settingsFile = std::move(settings);
    def.caption = std::move(caption);
    // Port and context are stored as addresses, so `ctx` must live as long as a window made from
    // this definition.
    def.port = &ctx.errors().port();
    def.context = &ctx;
    def.progress = true;
    def.runButton = ui::FilterButton{QStringLiteral("C&ompile && Print"), std::move(runTip), QStringLiteral("CmpPrintBtn"),
                                     QStringLiteral("document-print"), QStyle::SP_DialogApplyButton};
    def.cancelButton = ui::FilterButton{QStringLiteral("Cancel"), {}, QStringLiteral("CancelBtn"), {},
                                        QStyle::SP_DialogCancelButton};
    return def;
}

bool compileInWindow(ui::ProcedureHost& host, DataContext& ctx, std::string_view procedure, QString caption,
                     const ui::FilterWindow::WorkerJob& job, QWidget* parent)
{
    constexpr int kMessage = 1;
    ui::FilterDefinition def = optionDefinition(procedure, std::move(caption), ctx, host.windowSettingsFile(), QString());
    def.boxes = {ui::FilterBox{}};
    def.boxes[0].lines = {{ui::FilterCell::display(kMessage).roomFor(QString(60, QLatin1Char('M')))}};
    bool done = false;
    // The hook answers true even after a cancel, so the window closes either way, and `done`
    // carries the real result out. It captures locals by reference, which holds because runModal
    // returns before they go out of scope.
    def.run = [&](ui::FilterWindow& w) {
        done = optionWindow(w).compile(job, kMessage);
        return true;
    };
    OptionWindow window(std::move(def), std::nullopt, host);
    // setParent with one argument resets the window flags and would embed the window in `parent`
    // as a child; passing its own flags keeps it a window.
    window.setParent(parent, window.windowFlags());
    window.runButton()->hide();
    window.open();
    // A zero timer fires once an event loop runs, here the modal one, so the compile starts with
    // the window already up. Naming the window as the timer's context drops the call if the window
    // is gone.
    QTimer::singleShot(0, &window, [&window] { window.runPressed(); });
    ui::runModal(window);
    return done;
}

QWidget* openOptionWindow(ui::ProcedureHost& host, std::optional<RightsList> rights,
                          const MakeDefinition& make)
{
    // Asked on a temporary WindowRights before anything is built, so a refusal leaves nothing to
    // undo. `rights` is moved into the window further down and must not be read after that.
    if (rights && !WindowRights(host.accessControl(), *rights).require(host.port(), AccessEntry)) return nullptr;
    auto own = std::make_unique<DataContext>(host.context().db(), host.context().errors());
    auto* window = new OptionWindow(make(*own, host.windowSettingsFile()), std::move(rights), host);
    // Handing over the unique_ptr does not move the DataContext itself, so the pointer the
    // definition took from `*own` stays good. The window's procedure owns the context from here.
    window->procedure().adoptContext(std::move(own));
    window->open();
    return window;
}

Date dateIn(const ui::FilterWindow& w, int id)
{
    return w.date(id).value_or(Date());
}

ui::FilterBox filterOptionsBox(std::vector<ui::FilterLine> ticks)
{
    ui::FilterBox box;
    box.caption = QStringLiteral(" Filter Options ");
    box.keepAtTop = true;
    box.lines = std::move(ticks);
    return box;
}

ui::FilterBox filterParametersBox(std::vector<ui::FilterLine> entries)
{
    ui::FilterBox box;
    box.caption = QStringLiteral(" Filter Parameters ");
    box.column = 1;
    box.widens = true;
    box.stretchColumn = 2;
    box.keepAtTop = true;
    box.lines = std::move(entries);
    return box;
}

ui::FilterBox optionGroupBox(QString caption, int row, int column, ui::FilterCell options)
{
    ui::FilterBox box;
    box.caption = std::move(caption);
    box.row = row;
    box.column = column;
    box.keepAtTop = true;
    options.text.clear();
    box.lines = {{std::move(options)}};
    return box;
}

std::vector<ui::FilterLine> groupTicks(common::FilterBlockCells& cells)
{
    using common::BlockRow;
    return {cells.tick(BlockRow::BreedingGroups, QStringLiteral(" Breeding Group(s)")),
            cells.tick(BlockRow::ProductionGroups, QStringLiteral(" Production Group(s)")),
            cells.tick(BlockRow::FeedingGroups, QStringLiteral(" Feeding Group(s)")),
            cells.tick(BlockRow::WhereIsAnimal, QStringLiteral(" Where-is-Animal(s)"))};
}

std::vector<ui::FilterBox> wholeFilterBlock(common::FilterBlockCells& cells)
{
    using common::BlockRow;
    std::vector<ui::FilterLine> ticks = {cells.tick(BlockRow::Flock, QStringLiteral(" Flock Number")),
                                         cells.tick(BlockRow::Breed, QStringLiteral(" Breed Code")),
                                         cells.tick(BlockRow::Lactation, QStringLiteral(" Lactation Number")),
                                         cells.tick(BlockRow::Gender, QStringLiteral(" Gender"))};
    for (ui::FilterLine& line : groupTicks(cells)) ticks.push_back(std::move(line));
    std::vector<ui::FilterLine> entries = {
        cells.entries(BlockRow::Flock, QStringLiteral("Flock Number .:")),
        cells.entries(BlockRow::Breed, QStringLiteral("Breed Code .:"), QStringLiteral("Breed Code"))};
    // The lactation lines go between breed and gender to keep the entries in the order of their
    // ticks.
    for (ui::FilterLine& line : cells.lactationLines()) entries.push_back(std::move(line));
    entries.push_back(cells.entries(BlockRow::Gender, QStringLiteral("Gender Code .:")));
    return {filterOptionsBox(std::move(ticks)), filterParametersBox(std::move(entries))};
}

ui::FilterBox eweFilterOptions(common::FilterBlockCells& cells)
{
    std::vector<ui::FilterLine> ticks = {cells.tick(common::BlockRow::Flock, QStringLiteral(" Flock Number")),
                                         cells.tick(common::BlockRow::Breed, QStringLiteral(" Breed Code")),
                                         cells.tick(common::BlockRow::Lactation, QStringLiteral(" Lactation Number"))};
    for (ui::FilterLine& line : groupTicks(cells)) ticks.push_back(std::move(line));
    return filterOptionsBox(std::move(ticks));
}

ui::FilterBox eweFilterParameters(common::FilterBlockCells& cells)
{
    std::vector<ui::FilterLine> lines = {
        cells.entries(common::BlockRow::Flock, QStringLiteral("Flock Number .:")),
        cells.entries(common::BlockRow::Breed, QStringLiteral("Breed Code .:"), QStringLiteral("Breed Code"))};
    for (ui::FilterLine& line : cells.lactationLines()) lines.push_back(std::move(line));
    return filterParametersBox(std::move(lines));
}

// One handler serves both ends: `id` must equal `start` or `end`, and whatever is not `start` is
// checked as the end.
ui::FilterLine periodDateLine(QString prompt, int id, int start, int end, PeriodTaken taken)
{
    return {ui::FilterCell::label(std::move(prompt)),
            ui::FilterCell::entry(id, 10).through("@d06B").onLeave([id, start, end, taken](ui::FilterWindow& w) {
                const Date first = dateIn(w, start);
                if (taken) taken(first, dateIn(w, end));
                const auto refusal = id == start ? startDateLeft(first, Date::today())
                                                 : endDateLeft(first, dateIn(w, end), Date::today());
                if (!refusal) return;
                // A refusal may come without a warning; the focus then moves silently.
                if (!refusal->warning.empty()) optionWindow(w).warn(refusal->warning);
                w.focus(refusal->focus == PeriodField::Start ? start : end);
            })};
}

void rangeDateLeft(OptionWindow& w, std::string_view what, int id, int start, int end)
{
    const Date first = dateIn(w, start), last = dateIn(w, end);
    const Date day = id == start ? first : last;
    if (day.isNull()) return;
    const std::string kind(what);
    std::string warning;
    // The future check comes first and one warning at most is told. With today the 10th, leaving a
    // start on the 12th gives the future warning whatever the end holds; a start on the 5th with
    // an end on the 3rd gives the order warning. Equal dates pass.
    if (day > Date::today())
        warning = std::string(id == start ? "The Start " : "The End ") + kind + " Date cannot be a Date in the Future";
    else if (!first.isNull() && !last.isNull() && last < first)
        warning = "The End " + kind + " Date cannot be before the Start " + kind + " Date";
    if (warning.empty()) return;
    w.warn(warning);
    w.focus(id);
}

// The queues are global, so `run` has to finish reading them before it returns: work it starts for
// later would find them empty. Calls do not nest, since the inner one clears the queues the outer
// one filled.
void withBlockSelections(const common::FilterBlock& b, const std::function<void()>& run)
{
    dict::GQU.BGRP = b.chosen.BGRP;
    dict::GQU.SBGRP = b.chosen.SBGRP;
    dict::GQU.PGRP = b.chosen.PGRP;
    dict::GQU.FGRP = b.chosen.FGRP;
    dict::GQU.WISA = b.chosen.WISA;
    run();
    dict::GQU.BGRP.clear();
    dict::GQU.SBGRP.clear();
    dict::GQU.PGRP.clear();
    dict::GQU.FGRP.clear();
    dict::GQU.WISA.clear();
}

std::vector<ui::FilterLine> tickedRangeLines(int tick, int start, int end, QString caption, std::string_view what,
                                             RangeTicked ticked)
{
    // `what` is copied into a string because the handlers outlive this call and the text behind a
    // string_view may not.
    const auto left = [start, end, kind = std::string(what)](int id) {
        return [id, start, end, kind](ui::FilterWindow& w) { rangeDateLeft(optionWindow(w), kind, id, start, end); };
    };
    return {{ui::FilterCell::tick(tick, std::move(caption)).onClick([start, ticked](ui::FilterWindow& w, bool on) {
                ticked(on);
                // The caller's state must change before the redisplay, which shows it. The focus
                // comes last because the start entry is closed until the display hook has opened
                // it, as displayTickedRange does.
                w.redisplay();
                if (on) w.focus(start);
            })},
            {ui::FilterCell::label(QStringLiteral("Start Date .:")),
             ui::FilterCell::entry(start, 10).through("@d06B").onLeave(left(start))},
            {ui::FilterCell::label(QStringLiteral("End Date .:")),
             ui::FilterCell::entry(end, 10).through("@d06B").onLeave(left(end))}};
}

void displayTickedRange(ui::FilterWindow& w, int tick, int start, int end, bool on)
{
    w.setTicked(tick, on);
    w.setActive(start, on, on);
    w.setActive(end, on, on);
    // Ticked on, the dates themselves are left for the caller to write; ticked off, both texts are
    // blanked so that no date lingers in a closed entry.
    if (on) return;
    w.setText(start, {});
    w.setText(end, {});
}

bool periodAllowed(OptionWindow& w, Date first, Date last, int start)
{
    const auto refusal = periodAtCompile(first, last);
    if (!refusal) return true;
    w.warn(refusal->warning);
    w.focus(start);
    return false;
}

std::optional<std::string> chooseBreedCode(ui::FilterWindow& w, DataContext& ctx, std::uint16_t flock)
{
    // A cancelled flock lookup falls through to nullopt; it does not go on to offer the full breed
    // list.
    if (flock != 0) {
        if (const auto chosen = common::chooseFlockBreed(ctx, flock, &w))
            return std::string(clip(chosen->BRDCODE));
    } else if (const auto chosen = ui::choose<dict::GDATA01A>(ui::callFrom(ctx, &w), common::SelBreedCode(), &w)) {
        return std::string(clip(chosen->BRDCODE));
    }
    return std::nullopt;
}

RightsList analysisBrowseRights(std::string_view window)
{
    RightsList r;
    r.window = std::string(window);
    r.controlList = paddedControlList({"Access", "CompBtn", "PrintBtn", "DeleteBtn"});
    r.entries = KitEntries{"", "", "DeleteBtn", ""};
    return r;
}

bool hostMayUse(ui::ProcedureHost& host, const RightsList& rights, std::string_view entry)
{
    AccessControl* access = host.accessControl();
    // The null test must come first, as the right-hand side dereferences `access`.
    return !access || requireEntry(*access, host.port(), rights, entry);
}

}  // namespace vlk::analyses
