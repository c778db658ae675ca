#include "ui/filterwindow.h"

#include "ui/dialogparts.h"

#include <algorithm>
#include "ui/icons.h"
#include "ui/lookupended.h"
#include "ui/mainframe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QFont>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/formmember.h"
#include "runtime/picture.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "ui/browseview.h"
#include "ui/focushighlight.h"
#include "ui/heldrowlist.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/memobox.h"
#include "ui/optiongroup.h"
#include "ui/windowlooks.h"
#include "ui/windowplacement.h"

namespace vlk::ui {

namespace {

// The lines of a box stand this close (as the choices of an option group do):
// a window of many lines (a report's options with their filters) fits a
// 1366x768 screen with its buttons and progress bar in sight.
constexpr int kLineGap = 2;

void shade(QWidget& control, bool shaded)
{
    QPalette p = control.palette();
    if (shaded) {
        p.setColor(QPalette::Base, shownOnlyColour());
        p.setColor(QPalette::Window, shownOnlyColour());
        p.setColor(QPalette::Button, shownOnlyColour());
    } else {
        const QPalette own = control.parentWidget() ? control.parentWidget()->palette() : QPalette();
        p.setColor(QPalette::Base, own.color(QPalette::Base));
        p.setColor(QPalette::Window, own.color(QPalette::Window));
        p.setColor(QPalette::Button, own.color(QPalette::Button));
    }
    control.setPalette(p);
    control.setAutoFillBackground(shaded);
}

// A list not held to a few rows.
bool takesSpareHeight(const FilterCell& cell)
{
    return (cell.kind == FilterCellKind::List || cell.kind == FilterCellKind::Rows) && cell.rows == 0;
}

QPushButton* makeButton(const FilterButton& b, QWidget* parent)
{
    const QIcon icon = !b.icon                  ? QIcon::fromTheme(b.themeIcon)
                       : b.themeIcon.isEmpty() ? standardIcon(*b.icon)
                                               : themeIcon(b.themeIcon, *b.icon);
    auto* button = new QPushButton(icon, b.text, parent);
    if (!b.tip.isEmpty()) {
        button->setToolTip(b.tip);
        button->setStatusTip(b.tip);
    }
    if (!b.objectName.isEmpty()) button->setObjectName(b.objectName);
    button->setAutoDefault(b.autoDefault);
    return button;
}

}  // namespace

// ---- the window

FilterWindow::FilterWindow(FilterDefinition definition, QWidget* parent)
    : ProcedureDialog(definition.procedure,
                      definition.embedded               ? std::filesystem::path()
                      : definition.settingsFile.empty() ? windowSettingsOf(parent)
                                                        : definition.settingsFile,
                      parent),
      def_(std::move(definition))
{
    if (def_.embedded) setWindowFlags(Qt::Widget);
    setWindowTitle(def_.caption);
    if (!def_.objectName.isEmpty()) setObjectName(def_.objectName);
    build();
    // A small window is still wide enough for its caption, beside the title
    // bar's icon and buttons.
    if (!def_.embedded) {
        const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        setMinimumWidth(std::max(minimumWidth(), fontMetrics().horizontalAdvance(def_.caption) + 4 * titleBar + 16));
    }
}

FilterWindow::~FilterWindow()
{
    // The controls' going moves the focus: no handler may run on a window
    // whose own part is already gone.
    disconnect(focusWatch_);
}

void FilterWindow::build()
{
    const int pages = std::max<int>(1, static_cast<int>(def_.tabs.size()));
    std::vector<QWidget*> pageWidgets;
    std::vector<QGridLayout*> pageGrids;
    QGridLayout* bare = nullptr;
    if (def_.tabs.empty()) {
        bare = new QGridLayout;
        pageWidgets.push_back(this);
        pageGrids.push_back(bare);
    } else {
        tabs_ = new QTabWidget(this);
        for (const QString& tab : def_.tabs) {
            auto* page = new QWidget(tabs_);
            pageWidgets.push_back(page);
            pageGrids.push_back(new QGridLayout(page));
            tabs_->addTab(page, tab);
        }
    }

    // The cells of each grid taken so far: a definition laying two controls
    // (or a box and the lines of a box without a caption) in one cell would
    // draw one over the other.
    std::map<const QGridLayout*, std::set<std::pair<int, int>>> taken;
    const auto take = [&](const QGridLayout* grid, int row, int column, int rows, int columns) {
        std::set<std::pair<int, int>>& cells = taken[grid];
        for (int r = row; r < row + std::max(1, rows); ++r)
            for (int c = column; c < column + std::max(1, columns); ++c)
                if (!cells.emplace(r, c).second)
                    throw std::invalid_argument("filter window " + def_.procedure + ": two controls at row " +
                                                std::to_string(r) + ", column " + std::to_string(c));
    };
    for (const FilterBox& box : def_.boxes) {
        if (box.tab < 0 || box.tab >= pages)
            throw std::invalid_argument("filter window " + def_.procedure + ": a box on a tab it does not have");
        QWidget* parent = pageWidgets[static_cast<std::size_t>(box.tab)];
        QGridLayout* grid = pageGrids[static_cast<std::size_t>(box.tab)];
        if (!box.caption.isEmpty()) {
            auto* group = new QGroupBox(box.caption, parent);
            take(grid, box.row, box.column, box.rowSpan, box.columnSpan);
            grid->addWidget(group, box.row, box.column, box.rowSpan, box.columnSpan);
            if (box.widens) grid->setColumnStretch(box.column, 1);
            // A box holding a list takes the page's spare height, so the
            // boxes of entries beside and under it keep theirs.
            for (const FilterLine& line : box.lines)
                for (const FilterCell& cell : line)
                    if (takesSpareHeight(cell)) grid->setRowStretch(box.row, 1);
            parent = group;
            grid = new QGridLayout(group);
            grid->setVerticalSpacing(kLineGap);
        }
        // The lines of a box without a caption lie on the page from the box's row and column on.
        const bool framed = !box.caption.isEmpty();
        const int top = framed ? 0 : box.row;
        const int left = framed ? 0 : box.column;
        int row = top;
        for (const FilterLine& line : box.lines) {
            int column = left;
            QLabel* prompt = nullptr;
            for (const FilterCell& cell : line) {
                if (cell.column >= 0) column = left + cell.column;
                take(grid, row, column, 1, cell.span);
                QWidget* widget = makeCell(cell, parent);
                if (cell.kind == FilterCellKind::Entry)
                    order_.push_back({static_cast<QLineEdit*>(widget), &cell,
                                      pageWidgets[static_cast<std::size_t>(box.tab)], box.tab});
                grid->addWidget(widget, row, column, 1, cell.span);
                // A box of a list alone beside another box, or of a list
                // whose page gives its spare width to a box beside it, keeps
                // the list's columns whole, up to half its screen, also as
                // they widen to the values it comes to show: the room a box
                // takes to spare is what the lists beside it leave.
                if (cell.kind == FilterCellKind::List && framed && !box.widens &&
                    std::any_of(def_.boxes.begin(), def_.boxes.end(), [&](const FilterBox& b) {
                        return &b != &box && b.tab == box.tab && b.column != box.column &&
                               (b.widens || (box.lines.size() == 1 && b.row == box.row));
                    }))
                    if (const auto at = lists_.find(cell.id); at != lists_.end())
                        at->second.pane->browse().keepColumnsWholeIn(*widget, widget->minimumWidth());
                // A list takes the height its box has to spare.
                if (takesSpareHeight(cell)) grid->setRowStretch(row, 1);
                // A prompt is the buddy of the control after it on its line.
                if (prompt && widget->focusPolicy() != Qt::NoFocus) prompt->setBuddy(widget);
                prompt = cell.kind == FilterCellKind::Label ? qobject_cast<QLabel*>(widget) : nullptr;
                column += cell.span;
                if (cell.id < 0) continue;
                if (!cells_.emplace(cell.id, Placed{&cell, widget, box.tab}).second)
                    throw std::invalid_argument("filter window " + def_.procedure + ": a control named twice");
            }
            ++row;
        }
        if (box.stretchColumn >= 0) grid->setColumnStretch(left + box.stretchColumn, 1);
        if (box.keepAtTop) grid->setRowStretch(row, 1);
    }
    // The window's order: its tabs in turn, each as the definition lays it out.
    std::stable_sort(order_.begin(), order_.end(),
                     [](const OrderedEntry& a, const OrderedEntry& b) { return a.tab < b.tab; });

    if (def_.eraseButton) erase_ = makeButton(*def_.eraseButton, this);
    run_ = makeButton(def_.runButton, this);
    if (def_.secondRunButton) secondRun_ = makeButton(*def_.secondRunButton, this);
    cancel_ = makeButton(def_.cancelButton, this);
    for (QPushButton* b : {erase_, run_, secondRun_}) checksAsItClicks(b);
    if (!def_.cancelTakesFocus || def_.embedded) cancel_->setFocusPolicy(Qt::NoFocus);
    setWayOut(cancel_);
    cancel_->setVisible(!def_.embedded);
    if (erase_) connect(erase_, &QPushButton::clicked, this, &FilterWindow::erasePressed);
    connect(run_, &QPushButton::clicked, this, [this] { runPressed(); });
    if (secondRun_) connect(secondRun_, &QPushButton::clicked, this, [this] { secondRunPressed(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    if (tabs_)
        layout->addWidget(tabs_, 1);
    else
        layout->addLayout(bare, 1);
    if (def_.progress) {
        progress_ = new QProgressBar(this);
        progress_->setRange(0, 256);
        progress_->setValue(0);
        progress_->setTextVisible(false);
        layout->addWidget(progress_);
    }
    auto* buttons = new QHBoxLayout;
    if (erase_) buttons->addWidget(erase_);
    buttons->addStretch(1);
    buttons->addWidget(run_);
    if (secondRun_) buttons->addWidget(secondRun_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
}

QWidget* FilterWindow::makeCell(const FilterCell& cell, QWidget* parent)
{
    QWidget* widget = nullptr;
    switch (cell.kind) {
    case FilterCellKind::Tick:
    case FilterCellKind::CheckBox: {
        auto* box = new QCheckBox(cell.text, parent);
        // A condition's tick clicked checks the entry it took the focus from
        // after its hook, as it was typed: the entries the tick closes (the
        // range it switches off) are not checked at all.
        if (cell.kind == FilterCellKind::Tick) checksAsItClicks(box);
        if (cell.clicked)
            connect(box, &QCheckBox::clicked, this, [this, &cell](bool on) {
                if (!closed_) procedure().guard([&] { keepingTyped(cell, [&] { cell.clicked(*this, on); }); });
            });
        if (cell.toggled)
            connect(box, &QCheckBox::toggled, this, [this, &cell](bool on) {
                if (!busy_ && !closed_) procedure().guard([&] { cell.toggled(*this, on); });
            });
        widget = box;
        break;
    }
    case FilterCellKind::Entry: {
        auto* entry = new QLineEdit(parent);
        if (cell.maxLength > 0) {
            limitTyping(*entry, cell.maxLength, cell.picture);
            // Never narrower than what it takes (a long text to twenty
            // characters, scrolling beyond), beside a column that stretches too.
            const int chars = std::min(cell.maxLength, 20) + 1;
            entry->setMinimumWidth(entry->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('0'))) + 12);
        }
        // A long text read whole (a folder's path): room for the widest given.
        if (!cell.widest.isEmpty())
            entry->setMinimumWidth(
                std::max(entry->minimumWidth(), entry->fontMetrics().horizontalAdvance(cell.widest) + 12));
        // What it takes is typed and read whole, however wide its letters (an
        // operator's identity of six W's): the window narrows it again only
        // when short of room.
        if (const int letters = cell.lettersTaken(); letters > 0) widenForLetters(*entry, letters);
        entry->installEventFilter(this);
        if (cell.capitals) typeInCapitals(entry);
        // What the user types waits for its check, however the entry is left.
        connect(entry, &QLineEdit::textEdited, this, [this, entry] { unchecked_.insert(entry); });
        if (cell.edited)
            connect(entry, &QLineEdit::textEdited, this, [this, &cell](const QString& text) {
                if (!busy_ && !closed_) procedure().guard([&] { cell.edited(*this, text); });
            });
        if (!cell.picture.empty() && !def_.port)
            throw std::invalid_argument("filter window " + def_.procedure +
                                        ": an entry through a picture, and no port to tell its refusals on");
        if (def_.enterChecks && (cell.leave || !cell.picture.empty()))
            connect(entry, &QLineEdit::returnPressed, this, [this, entry, &cell] {
                if (!entry->isReadOnly()) quietly([&] { leaveEntry(entry, cell); });
            });
        entries_.emplace(entry, &cell);
        widget = entry;
        break;
    }
    case FilterCellKind::Display: {
        auto* display = new QLineEdit(parent);
        if (cell.maxLength > 0) display->setMaxLength(cell.maxLength);
        display->setReadOnly(true);
        display->setFocusPolicy(Qt::NoFocus);
        // Room for the widest text it may show, its frame and margins besides.
        if (!cell.widest.isEmpty())
            display->setMinimumWidth(display->fontMetrics().horizontalAdvance(cell.widest) + 12);
        widget = display;
        break;
    }
    case FilterCellKind::Label: {
        auto* label = new QLabel(cell.text, parent);
        if (!cell.widest.isEmpty()) label->setMinimumWidth(label->fontMetrics().horizontalAdvance(cell.widest));
        widget = label;
        break;
    }
    case FilterCellKind::Button: {
        auto* button = new QPushButton(cell.text, parent);
        button->setAutoDefault(false);
        checksAsItClicks(button);
        if (cell.clicked)
            connect(button, &QPushButton::clicked, this, [this, &cell] {
                if (closed_) return;
                quietly([&] {
                    // It acts on what the entries hold, as the run does, unless it only ticks or clears them.
                    if (!cell.checksNothing.isEmpty()) {
                        deferred_ = nullptr;
                        keepingTyped(cell, [&] { cell.clicked(*this, false); });
                        return;
                    }
                    if (!checkEntries()) return;
                    cell.clicked(*this, false);
                });
            });
        widget = button;
        break;
    }
    case FilterCellKind::Options: {
        // Tab comes to the chosen choice alone, as in a form: a group of six is one stop.
        QWidget* frame =
            makeOptionGroup({cell.text, cell.choices, cell.choiceTips, cell.across, cell.perColumn, true}, parent);
        QButtonGroup* group = optionGroupOf(frame);
        // Only the user's choice runs the hook, not one the window puts in.
        connect(group, &QButtonGroup::idClicked, this, [this, &cell](int chosen) {
            if (busy_ || closed_) return;
            if (cell.checksFirst) {
                bool checked = false;
                quietly([&] { checked = checkEntries(); });
                if (!checked) {
                    if (!closed_) setChoice(cell.id, lastChoice_.contains(cell.id) ? lastChoice_[cell.id] : -1);
                    return;
                }
            }
            lastChoice_[cell.id] = chosen;
            if (cell.chosen) procedure().guard([&] { keepingTyped(cell, [&] { cell.chosen(*this, chosen); }); });
        });
        widget = frame;
        break;
    }
    case FilterCellKind::List: {
        if (!def_.context || !cell.member)
            throw std::invalid_argument("filter window " + def_.procedure + ": a list without its member or context");
        auto* box = new QWidget(parent);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        auto* pane = new ListPane(*def_.context, *cell.member, def_.access, Request::None, procedure(), *box);
        column->addWidget(&pane->browse(), 1);
        // Held to its rows, its box no higher than they need, whatever spans beside it.
        if (cell.rows > 0 && qobject_cast<QGroupBox*>(parent)) parent->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        pane->browse().showRows(cell.rows);
        // Room for the widest row it may show, its scroll bar and frame besides.
        if (!cell.widest.isEmpty())
            box->setMinimumWidth(box->fontMetrics().horizontalAdvance(cell.widest) +
                                 box->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16);
        MemoBoxes* memos = nullptr;
        if (!cell.member->memos.empty()) {
            memos = new MemoBoxes(*def_.context, *cell.member->table, cell.member->memos, pane->browse(), box);
            column->addWidget(memos);
        }
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        for (QPushButton* b : {pane->insertButton(), pane->editButton(), pane->deleteButton()}) {
            buttons->addWidget(b);
            checksAsItClicks(b);
        }
        column->addLayout(buttons);
        // Its forms and its row's activation act on the window's entries as a run does.
        pane->checkFirst([this] { return entriesCheckedToAct(); });
        if (cell.activated)
            pane->activate = [this, &cell] {
                if (!closed_) cell.activated(*this);
            };
        if (cell.rowChanged)
            procedure().on(&pane->browse(), &BrowseView::currentRowChanged, [this, &cell](int) {
                if (!closed_) cell.rowChanged(*this);
            });
        pane->updateButtons();
        lists_.emplace(cell.id, ListCell{pane, memos});
        widget = box;
        break;
    }
    case FilterCellKind::Rows: {
        auto* rows = new HeldRowList(cell.format, parent);
        // Its columns whole as its format sizes them, the last one among
        // them, which then takes the width to spare.
        QHeaderView* header = rows->table()->horizontalHeader();
        header->setStretchLastSection(false);
        rows->setMinimumWidth(rows->sizeHint().width());
        header->setStretchLastSection(true);
        if (cell.rows > 0) rows->showRows(cell.rows);
        if (cell.activated)
            procedure().on(rows, &HeldRowList::rowActivated, [this, &cell](int) {
                if (!closed_ && entriesCheckedToAct()) cell.activated(*this);
            });
        if (cell.rowChanged)
            procedure().on(rows, &HeldRowList::currentRowChanged, [this, &cell](int) {
                if (!closed_) cell.rowChanged(*this);
            });
        widget = rows;
        break;
    }
    case FilterCellKind::Message: {
        auto* message = new QPlainTextEdit(parent);
        message->setReadOnly(true);
        message->setPlainText(cell.text);
        widget = message;
        break;
    }
    }
    if (!cell.tip.isEmpty()) widget->setToolTip(cell.tip);
    if (!cell.objectName.isEmpty()) widget->setObjectName(cell.objectName);
    if (!cell.picture.empty()) showThrough(*widget, cell.picture);
    return widget;
}

void FilterWindow::open()
{
    redisplay();
    if (def_.runsOnOpening) whenShown([this] { runPressed(); });
    // A page stands where its window puts it, lit by that window's highlight.
    if (!def_.embedded) procedure().restorePlacement();
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, &FilterWindow::focusMoved);
    if (!def_.embedded) procedure().highlightFocus();
    QWidget* first = nullptr;
    if (def_.firstFocus >= 0)
        first = placed(def_.firstFocus).widget;
    else if (!def_.embedded)
        // The keys start on the first page's first control, not on the sheet's
        // tab nor where the frame's child puts them: the first key reaches a criterion.
        first = firstPageControl();
    if (!first) return;
    first = focusEntryOf(first);
    first->setFocus();
    // What the window proposes there (twelve hours) is typed over.
    if (auto* line = qobject_cast<QLineEdit*>(first); line && !line->isReadOnly()) line->selectAll();
}

QWidget* FilterWindow::firstPageControl() const
{
    for (const FilterBox& box : def_.boxes) {
        if (box.tab != 0) continue;
        for (const FilterLine& line : box.lines)
            for (const FilterCell& cell : line) {
                QWidget* widget = cell.id >= 0 ? focusEntryOf(control(cell.id)) : nullptr;
                if (widget && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)) return widget;
            }
    }
    return nullptr;
}

void FilterWindow::setActive(int id, bool active, bool required)
{
    QWidget& control = *placed(id).widget;
    if (auto* entry = qobject_cast<QLineEdit*>(&control))
        entry->setReadOnly(!active);
    else
        control.setEnabled(active);
    // An option group's frame never takes the focus; its choices do while enabled.
    if (!optionGroupOf(&control)) control.setFocusPolicy(active ? Qt::StrongFocus : Qt::NoFocus);
    setRequired(control, active && required);
    shade(control, !active);
}

void FilterWindow::setChoiceActive(int id, int chosen, bool active)
{
    QButtonGroup* group = optionGroupOf(placed(id).widget);
    if (!group) return;
    if (QAbstractButton* option = group->button(chosen)) {
        option->setEnabled(active);
        settleOptionFocus(placed(id).widget);
        // The group stays open and readable: the withheld choice alone greyed.
        option->setPalette(greyedFromStyle(*option));
    }
}

void FilterWindow::setShaded(int id, bool shaded)
{
    shade(*placed(id).widget, shaded);
}

void FilterWindow::focus(int id)
{
    const Placed& p = placed(id);
    // A check that sends the focus back (to its entry or the one at fault) has refused what it was given, with
    // its reason, without a word (the window then says what the entry wants) or as the lookup it showed was left
    // with nothing chosen; one that only moves the focus on, or back after a record was chosen, has taken it.
    if (leaving_) {
        refocused_ = true;
        if (id == leavingId_) refocusedItself_ = true;
    }
    const bool was = busy_;
    busy_ = true;
    bringForward();
    if (tabs_) tabs_->setCurrentIndex(p.tab);
    QWidget* target = optionFocusTarget(p.widget);
    giveFocus(target);
    // An entry given the focus (by a tick that filled in its default, or back after a refusal) is typed over, as
    // one reached by Tab is: the flock a tick proposed is replaced by the one typed, not added to.
    if (auto* line = qobject_cast<QLineEdit*>(target); line && !line->isReadOnly()) line->selectAll();
    busy_ = was;
}

void FilterWindow::giveFocus(QWidget* target)
{
    target->setFocus(Qt::OtherFocusReason);
    if (target->isActiveWindow()) return;
    // Given while no window of this one is active (a refusal's message has
    // just closed, within the focus change that left the entry), Qt only
    // notes it as the window's focus child, and the change still under way
    // can put the focus back on the control it was moving to, which then
    // has it as the window comes back. Given once more after that change,
    // the control the focus was sent to keeps it, the one the change
    // reached neither checked nor entered.
    QMetaObject::invokeMethod(this, [this, to = QPointer<QWidget>(target)] {
        if (!to || closed_ || !to->isVisible() || !to->isEnabled() || window()->focusWidget() == to) return;
        const bool was = std::exchange(busy_, true);
        to->setFocus(Qt::OtherFocusReason);
        busy_ = was;
    }, Qt::QueuedConnection);
}

void FilterWindow::redisplay()
{
    const bool was = busy_;
    busy_ = true;
    if (def_.display) def_.display(*this);
    busy_ = was;
}

const FilterCell* FilterWindow::editableEntry(const QObject* widget) const
{
    const auto at = entries_.find(widget);
    if (at == entries_.end()) return nullptr;
    return static_cast<const QLineEdit*>(widget)->isReadOnly() ? nullptr : at->second;
}

bool FilterWindow::runPressed()
{
    return pressed(def_.run);
}

bool FilterWindow::secondRunPressed()
{
    return pressed(def_.secondRun);
}

bool FilterWindow::pressed(const std::function<bool(FilterWindow&)>& run)
{
    if (closed_) return false;
    bool accepted = false;
    quietly([&] {
        if (!checkEntries()) return;
        accepted = run && run(*this);
    });
    if (accepted && !def_.embedded) accept();
    return accepted;
}

void FilterWindow::erasePressed()
{
    deferred_ = nullptr;
    quietly([this] {
        if (def_.erase) def_.erase(*this);
        redisplay();
        // The entries show what the member holds now, nothing typed.
        unchecked_.clear();
    });
}

void FilterWindow::setProgress(int value)
{
    if (progress_) progress_->setValue(value);
}

bool FilterWindow::inUse(const QLineEdit& entry, const QWidget& page) const
{
    return !entry.isReadOnly() && entry.isEnabled() && (&entry == &page || entry.isVisibleTo(&page));
}

bool FilterWindow::checkEntries()
{
    if (!windowCheck_) return checkOrdered();
    windowChecking_ = true;
    const bool passed = windowCheck_();
    windowChecking_ = false;
    return passed;
}

bool FilterWindow::checkOwnEntries()
{
    // Asked by the window this one is laid into: within an action of this
    // window (its check running) the entries are checked here, within any
    // other hook of this window they were checked as it began.
    if (windowChecking_) return checkOrdered();
    if (busy_) return true;
    bool checked = false;
    quietly([&] { checked = checkOrdered(); });
    return checked;
}

bool FilterWindow::checkOrdered()
{
    // The press that left an entry for its button checks it here, once.
    deferred_ = nullptr;
    const QWidget* typing = QApplication::focusWidget();
    for (const OrderedEntry& e : order_) {
        if (e.entry != typing && !unchecked_.contains(e.entry)) continue;
        if (!inUse(*e.entry, *e.page)) continue;
        if (!leaveEntry(e.entry, *e.cell)) return false;
    }
    return true;
}

void FilterWindow::checkDeferred()
{
    QLineEdit* entry = std::exchange(deferred_, nullptr);
    if (!entry || closed_ || entry->hasFocus() || !unchecked_.contains(entry)) return;
    if (const FilterCell* cell = editableEntry(entry)) quietly([&] { leaveEntry(entry, *cell); });
}

template <class F>
void FilterWindow::keepingTyped(const FilterCell& cell, F&& hook, const QWidget* itself)
{
    std::vector<std::pair<QPointer<QLineEdit>, QString>> typed;
    for (const OrderedEntry& e : order_)
        if (e.entry != itself && unchecked_.contains(e.entry)
            && std::find(cell.sets.begin(), cell.sets.end(), e.cell->id) == cell.sets.end())
            typed.emplace_back(e.entry, e.entry->text());
    std::forward<F>(hook)();
    // An entry the hook closed shows what the hook put there.
    for (const auto& [entry, text] : typed)
        if (entry && !entry->isReadOnly() && entry->isEnabled() && entry->text() != text) {
            entry->setText(text);
            // Still to be checked, as it was before.
            unchecked_.insert(entry);
        }
}

void FilterWindow::bringForward()
{
    if (!def_.embedded) return;
    QWidget& window = windowStoodIn(*this);
    for (QWidget* at = this; at && at != &window; at = at->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(at->parentWidget() ? at->parentWidget()->parentWidget() : nullptr))
            tabs->setCurrentWidget(at);
}

bool FilterWindow::entriesCheckedToAct()
{
    if (busy_) return true;
    bool checked = false;
    quietly([&] { checked = checkEntries(); });
    return checked;
}

std::string FilterWindow::entryName(const QWidget* entry, const FilterCell& cell) const
{
    // The entry goes by the prompt whose buddy it is.
    for (const QLabel* label : findChildren<QLabel*>())
        if (label->buddy() == entry && !label->text().trimmed().isEmpty()) return fieldName(label->text().toStdString());
    return fieldName(cell.tip.toStdString());
}

bool FilterWindow::leaveEntry(QWidget* entry, const FilterCell& cell)
{
    const std::string typed = static_cast<QLineEdit*>(entry)->text().trimmed().toStdString();
    if (const auto picture = Picture::parse(cell.picture)) {
        const std::optional<Decimal> number =
            picture->kind() == PictureKind::Number ? picture->deformatNumber(typed) : std::nullopt;
        const bool outside = number && cell.held && (*number < cell.held->low || cell.held->high < *number);
        if (outside || !picture->deformat(typed)) {
            def_.port->message(entryRefusalText(entryName(entry, cell), picture->takes(cell.held), typed), "Warning",
                               Icon::Exclamation, Button::Ok);
            if (cell.id >= 0) {
                focus(cell.id);
            } else {
                bringForward();
                giveFocus(entry);
            }
            return false;
        }
        // A date taken is shown as its picture shows it ("05032024" as
        // 5/03/2024), so that what the entry shows is the date it holds.
        if (picture->kind() == PictureKind::Date)
            if (const std::optional<Date> date = picture->deformatDate(typed); date && date->count() != 0)
                static_cast<QLineEdit*>(entry)->setText(QString::fromStdString(picture->format(*date)).trimmed());
    }
    if (cell.leave) {
        UserPort* port = def_.port ? def_.port : def_.context ? &def_.context->errors().port() : nullptr;
        // Told on whatever port the check tells on (its member's own, where
        // the definition names none).
        const std::uint64_t messagesBefore = UserPort::toldOnThisThread();
        const std::uint64_t windowsBefore = modalsRun();
        const std::uint64_t lookupsBefore = lookupsEnded().count;
        const bool wasLeaving = std::exchange(leaving_, true);
        const int wasLeavingId = std::exchange(leavingId_, cell.id);
        const bool wasRefocused = std::exchange(refocused_, false);
        const bool wasItself = std::exchange(refocusedItself_, false);
        // The check redraws what it decides; another entry typed and not yet
        // checked keeps what was typed.
        keepingTyped(cell, [&] { cell.leave(*this); }, entry);
        const bool toldWhy = UserPort::toldOnThisThread() != messagesBefore;
        // Sent back to itself with nothing shown: refused unheard, and the window says what the entry wants.
        const bool refusedUnheard = refocusedItself_ && port && !toldWhy && modalsRun() == windowsBefore;
        // Sent back to itself as the lookup it showed was left with nothing
        // chosen: the user stopped there, and what acted on the entry waits.
        const LookupsEnded lookups = lookupsEnded();
        const bool leftUnchosen = refocusedItself_ && lookups.count != lookupsBefore && !lookups.lastChosen;
        const bool refused = (refocused_ && toldWhy) || refusedUnheard || leftUnchosen;
        leaving_ = wasLeaving;
        leavingId_ = wasLeavingId;
        refocused_ = wasRefocused;
        refocusedItself_ = wasItself;
        if (refusedUnheard) {
            const QLineEdit* line = static_cast<QLineEdit*>(entry);
            port->message(wantedText(entryName(entry, cell), line->text().toStdString()), "Warning", Icon::Exclamation,
                          Button::Ok);
        }
        if (refused) return false;
    }
    unchecked_.erase(entry);
    return true;
}

void FilterWindow::focusMoved(QWidget* old, QWidget* now)
{
    if (busy_ || closed_ || now == cancel_) return;
    quietly([&] {
        if (const FilterCell* left = editableEntry(old); left && leavesForAnotherControl(now, leftBy_)) {
            if (!old->isVisible()) {
                // Its tab was changed: a refusal brings the tab back, which
                // within the change would leave the tab bar on one page and
                // the other page shown. The check waits until the change is done.
                unchecked_.insert(old);
                deferred_ = static_cast<QLineEdit*>(old);
                QMetaObject::invokeMethod(this, [this] { checkDeferred(); }, Qt::QueuedConnection);
            } else if (QAbstractButton* pressed = pressedButton(now, leftBy_)) {
                // Checked by the click's action, or as the button is let go without one.
                unchecked_.insert(old);
                deferred_ = static_cast<QLineEdit*>(old);
                checkWhenLetGo(pressed, [this] { checkDeferred(); });
            } else {
                leaveEntry(old, *left);
            }
        }
        // An entry that still has the focus after the check.
        if (now && now->hasFocus())
            if (const FilterCell* entered = editableEntry(now); entered && entered->enter) {
                auto* line = qobject_cast<QLineEdit*>(now);
                const QString before = line ? line->text() : QString();
                entered->enter(*this);
                selectProposed(line, before);
            }
    });
}

bool FilterWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && entries_.contains(watched))
        leftBy_ = static_cast<QFocusEvent*>(event)->reason();
    if (event->type() == QEvent::KeyPress) {
        const auto at = entries_.find(watched);
        if (at != entries_.end()) {
            const FilterCell& cell = *at->second;
            const bool editable = editableEntry(watched) != nullptr;
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_F4 && cell.lookup) {
                if (editable) quietly([&] { keepingTyped(cell, [&] { cell.lookup(*this); }, static_cast<QWidget*>(watched)); });
                return true;
            }
        }
    }
    return ProcedureDialog::eventFilter(watched, event);
}

void FilterWindow::done(int result)
{
    if (working_) {
        // The work stops first; the window closes once it has.
        working_->cancel();
        if (!closeAfterWork_) closeAfterWork_ = result;
        setProperty(ClosesOnceItsWorkStops, true);
        return;
    }
    // A page has no closing of its own: leaving it leaves the window it
    // stands on (the dialog's done sees to that).
    if (!closed_ && !def_.embedded) {
        closed_ = true;
        if (def_.closing) procedure().guard([&] { def_.closing(*this, result); });
    }
    ProcedureDialog::done(result);
}

}  // namespace vlk::ui
