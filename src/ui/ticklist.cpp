/*
 * Runs a modal-style list whose rows are ticked by button, double click or Space, and hands back
 * the ticked rowids when it is accepted. The buttons and list signals call a shared set of
 * operations, which change ticks_ and then call changed() to bring the count and the drawn cells
 * up to date. Cells are drawn from ticks_ by rowid, so the ticks don't depend on where a row
 * stands. Long work goes through runOnWorker(), and while it runs done() cancels the work instead
 * of closing. Otherwise done() settles the selection, the saved layout and the response.
 */
#include "ui/ticklist.h"
#include "ui/recordsadded.h"
#include "ui/icons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <array>
#include <exception>
#include <utility>
#include <vector>

#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "ui/browseview.h"
#include "ui/workerwait.h"

namespace vlk::ui {

// The operations sit in a shared pointer that each slot copies, so the slots hold them by
// themselves and need nothing of this object when they run.
TickButtons::TickButtons(QWidget& window, const TickButtonTexts& texts, TickOperations operations)
    : window_(window), operations_(std::make_shared<TickOperations>(std::move(operations))),
      selectOneSecond_(texts.selectOneSecond)
{
    // Without icons the buttons get a null QIcon, which shows the text alone.
    const QIcon check = texts.icons ? standardIcon(QStyle::SP_DialogApplyButton) : QIcon();
    const QIcon clear = texts.icons ? standardIcon(QStyle::SP_DialogResetButton) : QIcon();
    ProcedureWindow* procedure = ProcedureWindow::of(window);
    const auto button = [&](const QIcon& icon, const QString& text, const QString& tip, std::function<void()> work) {
        auto* b = new QPushButton(icon, text, &window);
        b->setToolTip(tip);
        b->setStatusTip(tip);
        // In a dialog a push button is auto-default, so one with the focus would take Enter for
        // itself.
        b->setAutoDefault(false);
        if (procedure)
            procedure->on(b, &QPushButton::clicked, std::move(work));
        else
            QObject::connect(b, &QPushButton::clicked, &window, std::move(work));
        return b;
    };
    const std::shared_ptr<TickOperations> ops = operations_;
    selectAll_ = button(check, texts.selectAll, texts.selectAllTip, [ops] { ops->all(true); });
    deselectAll_ = button(clear, texts.deselectAll, texts.deselectAllTip, [ops] { ops->all(false); });
    selectOne_ = button(check, texts.selectOne, texts.selectOneTip, [ops] { ops->one(true); });
    deselectOne_ = button(clear, texts.deselectOne, texts.deselectOneTip, [ops] { ops->one(false); });
}

// Puts the four buttons side by side from index `at`: with at = 2 they land at 2, 3, 4 and 5. A
// negative index means the end of the row to insertWidget, so it is passed on unchanged and each
// button follows the last.
void TickButtons::addTo(QBoxLayout& row, int at) const
{
    const std::array<QPushButton*, 4> order = selectOneSecond_
                                                  ? std::array{selectAll_, selectOne_, deselectAll_, deselectOne_}
                                                  : std::array{selectAll_, deselectAll_, selectOne_, deselectOne_};
    for (QPushButton* b : order) {
        row.insertWidget(at, b);
        if (at >= 0) ++at;
    }
}

void TickButtons::toggleOnDoubleClick(BrowseView& list) const
{
    const std::shared_ptr<TickOperations> ops = operations_;
    // The row number the signal brings is dropped: the operation works on the highlighted row.
    const auto toggle = [ops](int) { ops->toggle(); };
    // Space on the highlighted row does the same, from the keyboard.
    list.setSpaceActs(true);
    for (auto signal : {&BrowseView::rowDoubleClicked, &BrowseView::spaceOnRow}) {
        if (ProcedureWindow* procedure = ProcedureWindow::of(window_))
            procedure->on(&list, signal, toggle);
        else
            QObject::connect(&list, signal, &window_, toggle);
    }
}

// Answers for a cell of the tick column. The empty display text keeps the field's own value from
// showing beside the tick. An empty result leaves the role to whoever asked, as for the decoration
// of an unticked row.
std::optional<QVariant> tickCell(int role, bool ticked, const QIcon& tick)
{
    if (role == Qt::DecorationRole && ticked) return QVariant(tick);
    if (role == Qt::DisplayRole) return QVariant(QString());
    if (role == Qt::BackgroundRole) return QVariant(QColor(Qt::white));
    return std::nullopt;
}

// The base takes its values from `setup` before the move into setup_ empties it. Fields are set in
// the order they are declared, so table_ must be declared ahead of setup_ for the same reason.
TickList::TickList(DataContext& ctx, TickListSetup setup, QWidget* parent)
    : ProcedureDialog(setup.procedure, setup.settingsFile, parent), table_(ctx.manager(*setup.table)),
      setup_(std::move(setup))
{
    if (setup_.tickField) tickColumn_ = setup_.columnOf(*setup_.tickField);
    if (setup_.priorityField) priorityColumn_ = setup_.columnOf(*setup_.priorityField);
    ctx.GLOBALREQUEST = Request::None;
    ctx.GLOBALRESPONSE = Response::None;
    setWindowTitle(setup_.caption);
    model_ = new BrowseModel(table_, listSpec(setup_), this);
    if (setup_.conditions) model_->setConditions(setup_.conditions(LookupContext{}, table_));
    const QIcon tick = standardIcon(QStyle::SP_DialogApplyButton);
    // The ticks and priorities drawn, and the list's joined and icon columns.
    installJoinedCells(ctx, *model_, setup_, [this, tick](const BrowseModel&, int row, int column, int role)
                                                 -> std::optional<QVariant> {
        if (column == tickColumn_)
            if (const auto cell = tickCell(role, ticks_.isTicked(model_->rowid(row)), tick)) return cell;
        // Priority 0 stands for none and shows blank; priority 3 shows as "3".
        if (column == priorityColumn_ && role == Qt::DisplayRole) {
            const int p = ticks_.priority(model_->rowid(row));
            return QVariant(p == 0 ? QString() : QString::number(p));
        }
        return std::nullopt;
    });
    view_ = new BrowseView(*model_, this);
    configureView(*view_, setup_, setup_.settingsFile);
    view_->setEmptyText(nothingToChooseText(setup_.offered()));

    buttons_ = std::make_unique<TickButtons>(
        *this, setup_.buttons,
        TickOperations{[this](bool on) { on ? selectAll() : deselectAll(); },
                       [this](bool on) { on ? selectOne() : deselectOne(); }, [this] { toggleHighlighted(); }});
    buttons_->toggleOnDoubleClick(*view_);
    const auto button = [this](const QIcon& icon, const QString& text, const QString& tip) {
        auto* b = new QPushButton(icon, text, this);
        b->setToolTip(tip);
        b->setStatusTip(tip);
        b->setAutoDefault(false);
        return b;
    };
    ok_ = button(standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&Ok"),
                 QStringLiteral("Accept the Entered Selection(s) and Close the Browse Window"));
    cancel_ = button(standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), setup_.cancelTip);
    // Return presses Ok, whatever the list holds (an empty list is as good
    // an answer as any: nothing ticked); no other button takes it over.
    ok_->setDefault(true);
    count_ = new QLabel(this);

    auto* ticksRow = new QHBoxLayout;
    buttons_->addTo(*ticksRow);
    ticksRow->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(setup_.countLabel, this));
    bottom->addWidget(count_);
    bottom->addStretch(1);
    bottom->addWidget(ok_);
    bottom->addWidget(cancel_);
    // The bar of a work on the worker, seen only while one runs.
    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
    bar_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(ticksRow);
    layout->addWidget(bar_);
    layout->addLayout(bottom);

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    // The order matters here: the computed size comes first so that a kept placement can override
    // it, and the sort is restored before row 0 is made current, so the highlight starts on the
    // first row of the restored order.
    resize(view_->openingSize(*this, setup_.widthDlu, setup_.heightDlu));
    procedure().restorePlacement();
    view_->restoreHeaderSort();
    view_->setCurrentRow(0);
    view_->table()->setFocus();
    changed();
}

TickList::~TickList() = default;

// Gives the rowid of the highlighted row, writing it only when the result is true. No row, or one
// that setup_.tickable refuses, gives false; without that test any highlighted row will do.
bool TickList::highlightedTickable(std::int64_t& rowid) const
{
    const int row = view_->currentRow();
    if (row < 0) return false;
    if (setup_.tickable && !setup_.tickable(*model_, row)) return false;
    rowid = model_->rowid(row);
    return true;
}

// Must follow each change to ticks_, as neither the count nor the cells watch it. The focus goes
// back to the table so that Space and the arrow keys work on after a click on a button.
void TickList::changed()
{
    count_->setText(QString::number(ticks_.count()));
    model_->redrawAll();
    view_->table()->setFocus();
}

void TickList::toggleHighlighted()
{
    std::int64_t rowid = 0;
    if (!highlightedTickable(rowid)) return;
    ticks_.toggle(rowid);
    changed();
}

void TickList::selectOne()
{
    std::int64_t rowid = 0;
    if (!highlightedTickable(rowid)) return;
    ticks_.tick(rowid);
    changed();
}

// Ticks the rows in the order given, without asking setup_.tickable; the caller answers for the
// choice.
void TickList::presetTicks(const std::vector<std::int64_t>& rowids)
{
    for (const std::int64_t rowid : rowids) ticks_.tick(rowid);
    changed();
}

void TickList::deselectOne()
{
    std::int64_t rowid = 0;
    if (!highlightedTickable(rowid)) return;
    ticks_.untick(rowid);
    changed();
}

void TickList::selectAll()
{
    const auto rows = model_->allRowids();
    // A list that cannot be read ticks nothing: some of its rows ticked
    // would pass for all of them.
    if (!rows) {
        table_.context().errors().port().message(
            BrowseModel::readFailureText(table_.decl().main().label, model_->failure()), "Warning", Icon::Exclamation,
            Button::Ok);
        return;
    }
    ticks_.tickAll(*rows);
    changed();
}

void TickList::deselectAll()
{
    ticks_.clear();
    changed();
}

// Runs the work with the window stilled except for Cancel and the bar, and returns true only if it
// ended without being cancelled and without a close being asked. An exception is held back until
// the window is usable again, then thrown on to the caller.
bool TickList::runOnWorker(const WorkerWork& work)
{
    WorkerProgress progress;
    const std::vector<QPointer<QWidget>> stilled = stillAllBut(*this, {cancel_, bar_});
    // Cancel holds the focus meanwhile: Escape, Enter or a click there stops the work.
    cancel_->setFocus(Qt::OtherFocusReason);
    bar_->show();
    // From here done() cancels through this pointer. It points at a local, so it must be null
    // again before this method ends.
    working_ = &progress;
    WorkerEnd end;
    try {
        end = waitForWorker(this, table_.context(), work, progress, [&] {
            // The range is set only when the bound changes. A bound of 0 gives the range 0 to 0,
            // which QProgressBar shows as busy.
            if (bar_->maximum() != progress.cycle()) bar_->setRange(0, progress.cycle());
            bar_->setValue(progress.value());
        });
    } catch (...) {
        end.failure = std::current_exception();
    }
    working_ = nullptr;
    // Reading the flag also clears it, so a close asked during this work can't make the next one
    // count as stopped.
    const bool closeAsked = std::exchange(closeAsked_, false);
    giveBack(stilled);
    bar_->setValue(0);
    bar_->hide();
    if (end.failure) std::rethrow_exception(end.failure);
    return !end.cancelled && !closeAsked;
}

// Accept and reject both end here. The first close that gets past the worker test does the saving,
// and closed_ keeps a repeated call from doing it again. Only acceptance fills selection_, in
// priority order; after Cancel it stays as it was.
void TickList::done(int result)
{
    // A close asked while a work runs stops the work; the hook that ran it
    // closes the window once it has.
    if (working_) {
        working_->cancel();
        closeAsked_ = true;
        return;
    }
    if (!closed_) {
        closed_ = true;
        if (result == QDialog::Accepted) selection_ = ticks_.inPriorityOrder();
        view_->saveHeaderSort();
        procedure().savePlacement();
        table_.context().GLOBALRESPONSE = result == QDialog::Accepted ? Response::Completed : Response::Cancelled;
    }
    ProcedureDialog::done(result);
}

}  // namespace vlk::ui
