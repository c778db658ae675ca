/*
 * Runs one window in two guises, marking or clearing attention list entries by option.
 * definition() lays the window out from the kind and mode, and its handlers pass clicks and the
 * flock to a CategoryForm, which holds the state; display() then copies that state back to the
 * widgets. Pressing the run button calls act(), which checks the flock and hands the work to
 * markEntries() or clearEntries(). The two free functions at the end open the window modally and
 * report whether it was accepted.
 */
#include <QCheckBox>
#include <QLineEdit>

#include "attention/attentioncodes.h"
#include "attention/categoryform.h"
#include "attention/clearentries.h"
#include "attention/markentries.h"
#include "attention/ui/attentionwindows.h"
#include "attention/ui/optionboxes.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "ui/procedurewindow.h"

namespace vlk::attention {


// Runs while the base class is being constructed, so self has neither ctx_ nor form_ yet. The
// handlers may store self but the body must not read through it; kind, mode and settings come in
// as arguments for that reason.
ui::FilterDefinition CategoryWindow::definition(CategoryWindow* self, Kind kind, std::uint8_t mode,
                                                const std::filesystem::path& settings)
{
    using ui::FilterCell;
    const bool clearing = kind == Kind::Clear;
    ui::FilterDefinition def;
    def.procedure = std::string(clearing ? kClearProcedure : kMarkProcedure);
    def.settingsFile = settings;
    def.caption = clearing ? QStringLiteral("Clear the Attention List")
                           : QStringLiteral("Select or Deselect Attention List Animals");
    const MarkTexts texts = markTexts(mode);
    ui::FilterBox top;
    top.stretchColumn = 2;
    top.lines.push_back({FilterCell::label(clearing ? QStringLiteral(
                                                          "Select Attention List Options whose entries should be Removed")
                                                    : qtext(texts.heading))
                             .spanning(3)});
    top.lines.push_back({FilterCell::label(qtext(kFlockPrompt)),
                         FilterCell::entry(kFlock, 5)
                             .inFigures()
                             .tipped(QStringLiteral("The flock whose animals' entries are worked on; 0 for every flock"))
                             .onLeave([self](ui::FilterWindow&) { self->flockLeft(); })
                             .onLookup([self](ui::FilterWindow& w) {
                                 // The lookup writes the chosen number into the entry and nothing
                                 // more, so flockLeft() follows to check it and pass it to the
                                 // form. Without that call the flock's name and the form would
                                 // stay behind the entry.
                                 lookUpFlock(self->ctx_, w, kFlock);
                                 self->flockLeft();
                             }),
                         FilterCell::display(kFlockName).roomFor(qtext(kAllFlocksText))});
    def.boxes.push_back(std::move(top));
    // The option boxes under the heading and the flock's line.
    addOptionBoxes(def, 2, OptionLabels::Category, [self](int option, bool on) { self->form_->setTicked(option, on); });
    ui::FilterBox batch;
    batch.caption = QStringLiteral("Batch Selection Options");
    batch.row = 4;
    batch.column = 0;
    for (std::size_t g = 0; g < kOptionGroups.size(); ++g) {
        batch.lines.push_back({FilterCell::button(kGroup + static_cast<int>(g), groupButtonText(clearing ? "Clear" : "Select", g))
                                   .checkingNothing(QStringLiteral("ticks the options of its group"))
                                   .onClick([self, g, clearing](ui::FilterWindow& w, bool) {
                                       // The argument is false when clearing and true when
                                       // marking, so it follows the verb on the button. The form
                                       // changes first and redisplay() then brings the ticks into
                                       // line.
                                       self->form_->setGroup(g, !clearing);
                                       w.redisplay();
                                   })});
    }
    batch.lines.push_back(
        {FilterCell::button(kAll, clearing ? QStringLiteral("Clear all the Options all Categories")
                                           : QStringLiteral("Clear all the Options"))
             .checkingNothing(QStringLiteral("unticks every option"))
             .onClick([self](ui::FilterWindow& w, bool) {
                 self->form_->setAll(false);
                 w.redisplay();
             })});
    def.boxes.push_back(std::move(batch));
    def.runButton = clearing ? ui::FilterButton{QStringLiteral("&Clear"),
                                                QStringLiteral("Delete the Attention List Entries for the Selected Categories"),
                                                {}, QStringLiteral("edit-delete"), QStyle::SP_TrashIcon}
                             : ui::FilterButton{qtext(texts.action), qtext(texts.tip), {}, QStringLiteral("dialog-ok"),
                                                QStyle::SP_DialogApplyButton};
    def.cancelButton.tip = QStringLiteral("Close the window without doing anything");
    def.port = nullptr;
    def.progress = true;
    def.display = [self](ui::FilterWindow&) { self->display(); };
    def.run = [self](ui::FilterWindow&) { return self->act(); };
    return def;
}

CategoryWindow::CategoryWindow(DataContext& ctx, Kind kind, std::uint8_t mode, const std::filesystem::path& settings,
                               QWidget* parent)
    : ui::FilterWindow(definition(this, kind, mode, settings), parent), ctx_(ctx), kind_(kind), mode_(mode)
{
    // The form has to exist before the window opens, because display() reads form_ without testing
    // it.
    form_ = std::make_unique<CategoryForm>(ctx_, kind == Kind::Clear);
    open();
}

CategoryWindow::~CategoryWindow() = default;

// Copies the form to the widgets. Option numbers double as widget ids, so tick n is option n, from
// 1 to kCodeCount.
void CategoryWindow::display()
{
    for (int n = 1; n <= static_cast<int>(kCodeCount); ++n) setTicked(n, form_->ticked(n));
    setText(kFlock, QString::number(form_->flock()));
    setText(kFlockName, QString::fromStdString(form_->flockName()));
}

// Checks the entry through checkedFlock(), with enterFlock() deciding whether a number is
// accepted. When nothing was accepted or chosen, the name is blanked and redisplay() is left out,
// since display() would overwrite the typed number with the form's flock.
void CategoryWindow::flockLeft()
{
    if (!checkedFlock(ctx_, *this, kFlock, [this](std::uint16_t flock) { return form_->enterFlock(flock); })) {
        setText(kFlockName, QString());
        return;
    }
    redisplay();
}

bool CategoryWindow::act()
{
    // The entries of every flock may be a few hundred thousand: they are
    // marked or deleted on the window's worker under its bar, and Cancel
    // there leaves every entry as it was (the window then closes). No
    // option ticked is told at once, nothing written; so is a flock shown
    // that is not on file, its lookup left unchosen (the focus back on it).
    if (const auto flock = form_->flockRefusal(text(kFlock).toStdString())) {
        ctx_.errors().port().notify(*flock, "Warning", Icon::Exclamation);
        focus(kFlock);
        return false;
    }
    // The context is a parameter because the same steps run either here with ctx_ or on the worker
    // with the worker's own context. progress is null in the direct call.
    const auto work = [this](DataContext& on, WorkerProgress* progress) {
        return kind_ == Kind::Clear ? clearEntries(on, *form_, progress) : markEntries(on, *form_, mode_, progress);
    };
    // Filled by the lambda through a reference, and looked at once the call has ended. Empty means
    // that there was nothing to refuse.
    std::optional<std::string> refused;
    if (!form_->anyTicked())
        refused = work(ctx_, nullptr);
    else if (!runOnWorker(ctx_, [&](DataContext& worker, WorkerProgress& progress) { refused = work(worker, &progress); }))
        return false;
    if (refused) {
        ctx_.errors().port().notify(*refused, "Warning", kind_ == Kind::Clear ? Icon::Exclamation : Icon::Information);
        // Widget 1 is the first option's tick.
        focus(1);
        return false;
    }
    return true;
}

bool SelDeselectAttListAnimals(DataContext& ctx, std::uint8_t mode, const std::filesystem::path& settings,
                               QWidget* parent)
{
    CategoryWindow window(ctx, CategoryWindow::Kind::Mark, mode, settings, parent);
    return window.runModal() == QDialog::Accepted;
}

bool ClrAttentionList(DataContext& ctx, const std::filesystem::path& settings, QWidget* parent)
{
    // The mode has no effect here: definition() takes no marking text when clearing, and act()
    // calls clearEntries(), which is given no mode.
    CategoryWindow window(ctx, CategoryWindow::Kind::Clear, 0, settings, parent);
    return window.runModal() == QDialog::Accepted;
}

}  // namespace vlk::attention
