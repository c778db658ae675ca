/*
 * Lets the user choose flocks, dates and options and compiles the attention list from them.
 * CompileWindow's handlers pass what is clicked or typed to a CompileForm and display() redraws
 * the widgets from it, so a change goes through the form first and redisplay() second.
 * VetVisitsWindow edits the last visit dates of that same form. compile() settles checks and
 * questions first and then writes on a worker, with BarProgress feeding the bar. Lists picked in
 * other windows come back through the global GQU queues, which are emptied before a pick and again
 * once the window has closed.
 */
#include <QCheckBox>
#include <QLineEdit>

#include <optional>
#include <string>
#include <vector>

#include "attention/attentioncodes.h"
#include "attention/categoryform.h"
#include "attention/compile.h"
#include "attention/ui/attentionwindows.h"
#include "attention/ui/optionboxes.h"
#include "common/ui/ticklistwindows.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/picture.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "ui/heldrowlist.h"
#include "ui/procedurewindow.h"

namespace vlk::attention {

using namespace vlk::dict;

namespace {

// The window's dates, its entries and its list's alike: dd/mm/yyyy, blank when none.
constexpr const char* kDatePicture = "@d06B";

// A null date gives an empty string, and so does a picture that fails to parse, so callers can put
// the result straight into a label or list cell.
QString dateText(Date d)
{
    const std::optional<Picture> shown = Picture::parse(kDatePicture);
    return d.isNull() || !shown ? QString() : QString::fromStdString(shown->format(std::int64_t{d.count()}));
}

// The flocks and breeds in scope with their last and next VET visits, each
// heading over its own column.
constexpr const char* kVetVisitsFormat =
    "[26R(2)|M~No~C@n_5@]|M~Flock~C[22L(2)|M~Code~@s3@]|M~Breed~"
    "[44R(2)|M~Last~C@d06B@44R(2)|M~Next~C@d06B@]|M~VET Visit Dates~C";

// The last VET visit dates of the flocks and breeds in scope, a line each,
// the focus on the row chosen in the compile window's list; OK takes them
// into that list, Cancel leaves it as it was.
class VetVisitsWindow : public ui::FilterWindow {
public:
    // definition() is handed ctx and form as arguments because it runs before the members ctx_ and
    // form_ are set. The handlers it builds go through self and are meant for later, once the
    // window stands.
    VetVisitsWindow(DataContext& ctx, CompileForm& form, int chosen, const std::filesystem::path& settings,
                    QWidget* parent)
        : ui::FilterWindow(definition(this, ctx, form, chosen, settings), parent), ctx_(ctx), form_(form)
    {
        open();
    }

private:
    // Row i of form.vetVisits has the entry id kRow + i, so the third row is 1002. The offset is
    // the one link between an entry and its visit, in definition() as in takeVisits().
    static constexpr int kRow = 1000;

    static ui::FilterDefinition definition(VetVisitsWindow* self, DataContext& ctx, const CompileForm& form,
                                           int chosen, const std::filesystem::path& settings)
    {
        using ui::FilterCell;
        ui::FilterDefinition def;
        def.procedure = "EditLastVetVisitDates";
        def.settingsFile = settings;
        def.caption = QStringLiteral("Edit Last Vet Visit Date");
        def.port = &ctx.errors().port();
        // A negative index, as when no row is current, or one past the rows sets no first focus,
        // as it would name an entry that does not exist.
        if (chosen >= 0 && static_cast<std::size_t>(chosen) < form.vetVisits.size()) def.firstFocus = kRow + chosen;
        ui::FilterBox box;
        box.caption = QStringLiteral("VET Visit Dates");
        box.lines.push_back({FilterCell::label(QStringLiteral("Flock")), FilterCell::label(QStringLiteral("Breed")),
                             FilterCell::label(QStringLiteral("Last")), FilterCell::label(QStringLiteral("Next"))});
        for (std::size_t i = 0; i < form.vetVisits.size(); ++i) {
            const VetVisitRow& row = form.vetVisits[i];
            const int id = kRow + static_cast<int>(i);
            box.lines.push_back({FilterCell::label(QString::number(row.flock)),
                                 FilterCell::label(QString::fromStdString(row.breed)),
                                 FilterCell::entry(id, 11).through(kDatePicture).onLeave([self, id](ui::FilterWindow&) {
                                     self->refused(id);
                                 }),
                                 FilterCell::label(dateText(row.nextVisit))});
        }
        def.boxes.push_back(std::move(box));
        def.runButton = ui::FilterButton{QStringLiteral("&OK"), QStringLiteral("Accept the Last VET Visit Dates"), {},
                                         QStringLiteral("dialog-ok"), QStyle::SP_DialogOkButton};
        def.display = [self](ui::FilterWindow& w) {
            // The loop counts the form's rows, not the entries made by definition(), so vetVisits
            // must keep its size while this window is open.
            for (std::size_t i = 0; i < self->form_.vetVisits.size(); ++i)
                w.setDate(kRow + static_cast<int>(i), self->form_.vetVisits[i].lastVisit);
        };
        def.run = [self](ui::FilterWindow&) { return self->takeVisits(); };
        return def;
    }
    // A date after today or after the window's start cannot stay (told, the focus kept on it).
    bool refused(int id)
    {
        const auto typed = date(id);
        const auto refusal = form_.lastVisitRefusal(typed.value_or(Date()));
        if (!refusal) return false;
        ctx_.errors().port().notify(*refusal, "Warning", Icon::Exclamation);
        focus(id);
        return true;
    }
    // Checks all rows before it stores the first one, so a refusal leaves the form untouched. With
    // three rows and a bad date in the second, the good date in the first is not stored either,
    // and returning false hands the refusal to the window.
    bool takeVisits()
    {
        for (std::size_t i = 0; i < form_.vetVisits.size(); ++i)
            if (refused(kRow + static_cast<int>(i))) return false;
        for (std::size_t i = 0; i < form_.vetVisits.size(); ++i)
            form_.vetVisits[i].lastVisit = date(kRow + static_cast<int>(i)).value_or(Date());
        return true;
    }

    DataContext& ctx_;
    // The compile window's own form, edited in place. The caller runs this window modally from one
    // of its handlers, so the form outlives it.
    CompileForm& form_;
};

}  // namespace

ui::FilterBox CompileWindow::scopeBox(CompileWindow* self)
{
    using ui::FilterCell;
    ui::FilterBox scope;
    scope.caption = QStringLiteral("Flock and Attention Window");
    scope.stretchColumn = 1;
    scope.lines.push_back({FilterCell::label(qtext(kFlockPrompt)),
                           FilterCell::entry(kFlock, 5)
                               .inFigures()
                               .tipped(QStringLiteral("The flock to compile for; 0 for every flock"))
                               .onLeave([self](ui::FilterWindow&) { self->flockLeft(); })
                               .onLookup([self](ui::FilterWindow& w) {
                                   lookUpFlock(self->ctx_, w, kFlock);
                                   self->flockLeft();
                               })});
    scope.lines.push_back({FilterCell::display(kFlockName).roomFor(qtext(kAllFlocksText)).at(0, 2)});
    // The box sets the flock field: 0 while several flocks are chosen, and
    // still 0 when none was chosen and the box goes back.
    scope.lines.push_back({FilterCell::tick(kMultiple, QStringLiteral(" Select Multiple Flocks"))
                               .at(1, 2)
                               .setting({kFlock})
                               .onClick([self](ui::FilterWindow&, bool on) { self->multipleClicked(on); })});
    scope.lines.push_back({FilterCell::label(QStringLiteral("Attention Window Start Date .:")),
                           FilterCell::entry(kStart, 11).through(kDatePicture).onEnter([self](ui::FilterWindow& w) {
                               // The test looks at the form's start date, which takeDates() fills.
                               // Today's date goes into the entry alone and reaches the form at
                               // the next takeDates().
                               if (self->form_->choices.start.isNull()) w.setDate(kStart, Date::today());
                           })});
    scope.lines.push_back({FilterCell::label(QStringLiteral("Attention Window End Date .:")),
                           FilterCell::entry(kEnd, 11).through(kDatePicture)});
    return scope;
}

ui::FilterBox CompileWindow::batchBox(CompileWindow* self)
{
    using ui::FilterCell;
    ui::FilterBox batch;
    batch.caption = QStringLiteral("Batch Selection Options");
    batch.column = 2;
    batch.row = 0;
    for (std::size_t g = 0; g < kOptionGroups.size(); ++g) {
        batch.lines.push_back({FilterCell::button(kGroup + static_cast<int>(g), groupButtonText("Select", g))
                                   .onClick([self, g](ui::FilterWindow& w, bool) {
                                       // Ticking a group may need answers and picked lists, so the
                                       // form is given ask() and choose() as callbacks and can
                                       // call them option by option. A single click in
                                       // optionClicked() differs: there the list is picked before
                                       // the form is called.
                                       self->form_->selectGroup(
                                           g,
                                           [self](std::string_view t, std::string_view c, bool y) {
                                               return self->ask(t, c, y);
                                           },
                                           [self](int option) { return self->choose(option); });
                                       w.redisplay();
                                   })});
    }
    batch.lines.push_back({FilterCell::button(kClearAll, QStringLiteral("Clear all the Options"))
                               .checkingNothing(QStringLiteral("unticks every option"))
                               .onClick([self](ui::FilterWindow& w, bool) {
                                   self->form_->clearOptions();
                                   w.redisplay();
                               })});
    return batch;
}

ui::FilterDefinition CompileWindow::definition(CompileWindow* self, DataContext& ctx,
                                               const std::filesystem::path& settings)
{
    using ui::FilterCell;
    ui::FilterDefinition def;
    def.procedure = std::string(kProcedure);
    def.settingsFile = settings;
    def.caption = QStringLiteral("Compile the Attention List");
    def.port = &ctx.errors().port();
    def.boxes.push_back(scopeBox(self));
    ui::FilterBox vet;
    vet.caption = QStringLiteral("Last and Next VET Visit Dates");
    vet.column = 1;
    vet.lines.push_back({FilterCell::heldRows(kVetVisits, kVetVisitsFormat)});
    vet.lines.push_back({FilterCell::button(kEditVisits, QStringLiteral("Edit Last Vet Visit Date"))
                             .tipped(QStringLiteral("Correct the Last VET Visit Dates of the Flocks and Breeds listed"))
                             .onClick([self, settings](ui::FilterWindow& w, bool) {
                                 // The form's start date may lag behind the entry, so it is
                                 // fetched before the test. The edit window checks visits against
                                 // the start date, so without one the focus goes to that entry and
                                 // no window opens.
                                 self->takeDates();
                                 if (self->form_->choices.start.isNull()) {
                                     w.focus(kStart);
                                     return;
                                 }
                                 VetVisitsWindow edit(self->ctx_, *self->form_, w.heldRows(kVetVisits)->currentRow(),
                                                      settings, &w);
                                 edit.runModal();
                                 w.redisplay();
                             })});
    def.boxes.push_back(std::move(vet));
    addOptionBoxes(def, 1, OptionLabels::Compile, [self](int option, bool on) { self->optionClicked(option, on); });
    def.boxes.push_back(batchBox(self));
    def.runButton = ui::FilterButton{QStringLiteral("&Compile"), QStringLiteral("Compile the Attention List"), {},
                                     QStringLiteral("system-run"), QStyle::SP_DialogApplyButton};
    def.cancelButton.tip = QStringLiteral("Close the window without compiling");
    def.progress = true;
    def.display = [self](ui::FilterWindow&) { self->display(); };
    def.run = [self](ui::FilterWindow&) { return self->compile(); };
    return def;
}

CompileWindow::CompileWindow(DataContext& ctx, const std::filesystem::path& settings, QWidget* parent)
    : ui::FilterWindow(definition(this, ctx, settings), parent), ctx_(ctx)
{
    form_ = std::make_unique<CompileForm>(ctx_);
    open();
}

CompileWindow::~CompileWindow() = default;

// Any answer other than Yes counts as No. defaultYes picks the button that is preset, not the
// result.
bool CompileWindow::ask(std::string_view text, std::string_view caption, bool defaultYes)
{
    return ctx_.errors().port().message(text, caption, Icon::Question, Button::Yes | Button::No,
                                        defaultYes ? Button::Yes : Button::No) == Button::Yes;
}

// Redraws everything from the form. On the first call shown_ is false and the entries are not
// read, as they do not hold the form's dates yet; on later calls they are read first, or setDate()
// below would overwrite what was typed.
void CompileWindow::display()
{
    // What was typed in the dates stays as the rest of the window changes.
    if (shown_) takeDates();
    shown_ = true;
    const CompileChoices& c = form_->choices;
    for (int n = 1; n <= static_cast<int>(kCodeCount); ++n) setTicked(n, c.isTicked(n));
    setTicked(kMultiple, c.multipleFlocks);
    setText(kFlock, c.multipleFlocks ? QString() : QString::number(c.flock));
    setActive(kFlock, !c.multipleFlocks);
    setText(kFlockName, QString::fromStdString(form_->flockName));
    setDate(kStart, c.start);
    setDate(kEnd, c.end);
    setActive(kEditVisits, form_->editEnabled && !form_->vetVisits.empty());
    std::vector<ui::ListRow> rows;
    for (const VetVisitRow& r : form_->vetVisits)
        rows.push_back({{QString::number(r.flock), QString::fromStdString(r.breed), dateText(r.lastVisit),
                         dateText(r.nextVisit)}});
    heldRows(kVetVisits)->setRows(std::move(rows));
}

// On failure the name is cleared in the form as well as on the window, otherwise the next
// redisplay() would bring the old name back. The typed number stays, because redisplay() is
// skipped.
void CompileWindow::flockLeft()
{
    if (!checkedFlock(ctx_, *this, kFlock, [this](std::uint16_t flock) { return form_->enterFlock(flock); })) {
        form_->flockName.clear();
        setText(kFlockName, QString());
        return;
    }
    redisplay();
}

void CompileWindow::multipleClicked(bool on)
{
    // Going back to one flock drops the flag and nothing else; display() then shows the form's
    // flock number in the entry again.
    if (!on) {
        form_->choices.multipleFlocks = false;
        redisplay();
        return;
    }
    // The queue is global and may hold an earlier pick, so it is emptied before the window fills
    // it and copied right afterwards.
    GQU.FLKNO.clear();
    common::SelMultipleFlockNumbers(ctx_, this);
    std::vector<std::uint16_t> flocks;
    for (const auto& row : GQU.FLKNO) flocks.push_back(row.FLKNUMB);
    if (const auto warning = form_->chooseFlocks(std::move(flocks))) {
        ctx_.errors().port().notify(*warning, "Warning", Icon::Exclamation);
        // redisplay() comes before focus(), since display() is what makes the flock entry active
        // again when the form has left the multiple choice off, and an inactive widget cannot take
        // the focus.
        redisplay();
        focus(kFlock);
        return;
    }
    redisplay();
}

// Opens the picking window that belongs to an option and returns the numbers picked. Options
// without one return an empty list and open nothing, so the caller can call this for any option.
std::vector<std::uint32_t> CompileWindow::choose(int option)
{
    std::vector<std::uint32_t> chosen;
    if (option == 13) {
        GQU.PGRP.clear();
        common::SelMultipleProductionGroups(ctx_, form_->choices.flock, "DTS", {}, this);
        for (const auto& row : GQU.PGRP) chosen.push_back(row.GROUPNUMB);
    } else if (option >= 14 && option <= 18) {
        // Options 14 to 18 index this table in order: option 16 gives 16 - 14 = 2, which is "MNG".
        // A new entry has to keep the range test and the table in step.
        static constexpr std::string_view kCategories[] = {"FER", "INO", "MNG", "EDC", "FUP"};
        GQU.AHACT.clear();
        common::SelMultipleHealthActivity(ctx_, kCategories[option - 14], "|S|D|W|M|Y|", this);
        for (const auto& row : GQU.AHACT) chosen.push_back(row.AHNUMBER);
        GQU.AHACT.clear();
    } else if (option == 19) {
        GQU.DPITEM.clear();
        common::SelMultipleDispensaryItem(ctx_, "|H|D|W|M|Y|", this);
        for (const auto& row : GQU.DPITEM) chosen.push_back(row.DPENNUMB);
    } else if (option == 28) {
        GQU.UCDC.clear();
        common::SelMultipleUserComments(ctx_, this);
        for (const auto& row : GQU.UCDC) chosen.push_back(row.UCNUMBER);
    }
    return chosen;
}

void CompileWindow::optionClicked(int option, bool on)
{
    if (!on) {
        form_->untick(option);
        redisplay();
        return;
    }
    // choose() is evaluated as an argument, so its picking window has closed before tick() can ask
    // a question.
    const auto warning = form_->tick(
        option, [this](std::string_view t, std::string_view c, bool y) { return ask(t, c, y); }, choose(option));
    // The ticks are redrawn before the warning appears, so behind the message the box already
    // reflects what the form decided.
    redisplay();
    if (warning) {
        ctx_.errors().port().notify(*warning, "Warning", Icon::Exclamation);
        focus(option);
    }
}

// An entry that yields no date leaves the form's date as it was; it is not turned into a null
// date, unlike in VetVisitsWindow.
void CompileWindow::takeDates()
{
    CompileChoices& c = form_->choices;
    if (const auto start = date(kStart)) c.start = *start;
    if (const auto end = date(kEnd)) c.end = *end;
}

namespace {

// The run's progress on the window's bar: its length in animals read, and
// where each pass starts along it; the user's Cancel is met at every step.
class BarProgress : public CompileProgress {
public:
    explicit BarProgress(WorkerProgress& bar) : bar_(bar) {}
    // The cycle is one more than the run's length: 500 animals give 501, so a position of 500 is
    // still within it.
    void begin(int length) override { bar_.cycleAt(length + 1); }
    void pass(int, int at) override { bar_.moveTo(at); }
    void step() override { bar_.step(); }

private:
    WorkerProgress& bar_;
};

}  // namespace

bool CompileWindow::compile()
{
    // prepare() works from the form, so dates still sitting in the entries are fetched first.
    takeDates();
    CompileForm::Refusal refused;
    // The checks and every question come first, here; the write then runs
    // on the window's worker, the bar following it and Cancel stopping it
    // with nothing of it kept (the window closes once it has stopped).
    // A flock shown that is not on file, its lookup left unchosen, is refused
    // before anything is asked.
    std::optional<PreparedCompile> prepared;
    if (auto flock = form_->flockRefusal(text(kFlock).toStdString()))
        refused = std::move(*flock);
    else
        prepared = form_->prepare([this](std::string_view t, std::string_view cap, bool y) { return ask(t, cap, y); },
                                  &refused);
    if (!prepared) {
        // The message and the focus are independent: either may be empty. A focus name outside the
        // list below lands on the start date.
        if (!refused.message.empty()) ctx_.errors().port().notify(refused.message, "Warning", Icon::Exclamation);
        // The dates not yet updated: the focus on the button that edits them.
        if (!refused.focus.empty())
            focus(refused.focus == "flock"     ? kFlock
                  : refused.focus == "end"     ? kEnd
                  : refused.focus == "option1" ? 1
                  : refused.focus == "edit"    ? kEditVisits
                                               : kStart);
        return false;
    }
    std::vector<std::string> warnings;
    // The lambda works with the worker's context, not ctx_. It borrows prepared and warnings by
    // reference and warnings is read right after the call, so the call must not return while the
    // work is still going on.
    const bool ran = runOnWorker(ctx_, [&](DataContext& worker, WorkerProgress& progress) {
        BarProgress bar(progress);
        warnings = runAttentionCompile(worker, *prepared, &bar);
    });
    if (!ran) return false;
    showCompileWarnings(ctx_, warnings);
    return true;
}

bool CmpAttentionList(DataContext& ctx, const std::filesystem::path& settings, QWidget* parent)
{
    CompileWindow window(ctx, settings, parent);
    const bool compiled = window.runModal() == QDialog::Accepted;
    // The selection queues are the window's while it is open.
    GQU.FLKNO.clear();
    // These queues are global, so anything left in them would be found by the next window that
    // reads them.
    GQU.PGRP.clear();
    GQU.AHACT.clear();
    GQU.UCDC.clear();
    GQU.DPITEM.clear();
    return compiled;
}

}  // namespace vlk::attention
