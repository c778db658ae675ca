#include "ui/roweditor.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <QIcon>
#include <QLabel>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTableView>
#include <QTimer>

#include <algorithm>

#include "runtime/errormanager.h"
#include "runtime/formmember.h"
#include "runtime/recordio.h"
#include "runtime/userport.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listheader.h"
#include "ui/maintenancebrowse.h"
#include "ui/refusedentry.h"
#include "ui/titlebar.h"
#include "ui/toldwiththeok.h"
#include "ui/updateform.h"
#include "ui/windowlooks.h"

namespace vlk::ui {

RowEditor::RowEditor(DataContext& ctx, const BrowseMember& def, Request request, std::int64_t rowid,
                     AccessControl* access, BrowseView& view, int startField)
    : ProcedureDialog(def.form.member.procedure, {}, &view),
      ctx_(ctx),
      def_(def),
      request_(request),
      rights_(access, def.form.member.rights),
      table_(ctx.manager(*def.form.member.table)),
      model_(view.model()),
      view_(view)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // A timer of the dispatcher's, so it also fires in a nested wait.
    enterTimer_ = new QTimer(this);
    enterTimer_->setSingleShot(true);
    enterTimer_->setInterval(0);
    connect(enterTimer_, &QTimer::timeout, this, [this] { runEntering(); });
    const TableDecl& decl = *def_.form.member.table;
    if (request_ == Request::Insert) {
        table_.clear();
        if (def_.form.prime) def_.form.prime(*this);
    } else {
        table_.fetchRowid(rowid);
        asRead_ = makeRecord(decl);
        decl.copyRecord(asRead_.get(), table_.record());
    }

    // The row over the list: the highlighted one, or a new one under the
    // last. It stands as high as the list's row, so that the rows around it
    // stay in sight: its cells write in the list's font and draw no frame,
    // which a row only as high as its font needs has no room for.
    QTableView* table = view.table();
    setFont(table->font());
    int rowHeight = table->verticalHeader()->defaultSectionSize();
    int top = 0;
    if (request_ != Request::Insert) {
        const int at = std::max(view.currentRow(), 0);
        top = table->rowViewportPosition(at);
        if (table->rowHeight(at) > 0) rowHeight = table->rowHeight(at);
    } else if (const int rows = view.model().rowCount(); rows > 0) {
        top = table->rowViewportPosition(rows - 1) + table->rowHeight(rows - 1);
    }
    top = std::clamp(top, 0, std::max(0, table->viewport()->height() - rowHeight));
    const QPoint origin = table->viewport()->mapToGlobal(QPoint(0, top));
    setGeometry(origin.x(), origin.y(), table->viewport()->width(), rowHeight);

    std::vector<bool> edited(static_cast<std::size_t>(std::max(view.model().columnCount(), 0)));
    for (const FormField& f : def_.form.fields) {
        auto* edit = new QLineEdit(this);
        edit->setFrame(false);
        edit->setToolTip(f.tip);
        const int column = def_.columnOf(f.field);
        edit->setGeometry(table->columnViewportPosition(column), 0, table->columnWidth(column), rowHeight);
        edit->installEventFilter(this);
        cells_.push_back({&f, edit, f.picture.empty() ? std::nullopt : Picture::parse(f.picture), false, {}});
        if (column >= 0 && column < static_cast<int>(edited.size())) edited[static_cast<std::size_t>(column)] = true;
    }
    // The row's other cells stay in sight as the list shows them, so that the
    // user sees whose row is being changed; a new row's show what its cells
    // fill in as they are left.
    const BrowseModel& model = view.model();
    const std::vector<int> queued = model.format().columnFields();
    const int row = request_ != Request::Insert ? view.currentRow() : -1;
    const int indent = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    for (int column = 0; column < static_cast<int>(edited.size()); ++column) {
        if (edited[static_cast<std::size_t>(column)] || table->isColumnHidden(column)) continue;
        // A column of the table's own stored field follows the row as typed;
        // a joined, drawn, icon or memo column shows what the list shows.
        const int q = column < static_cast<int>(queued.size()) ? queued[static_cast<std::size_t>(column)] : -1;
        const bool iconed = std::any_of(def_.icons.begin(), def_.icons.end(), [&](const ListIcon& i) {
            return i.join < 0 && def_.columnOfElement(i.field, i.element) == column;
        });
        BrowseField source;
        if (!iconed && q >= 0 && q < static_cast<int>(model.spec().queue.size()))
            source = model.spec().queue[static_cast<std::size_t>(q)];
        Shown shown{new QLabel(this), column, source.field >= 0 ? source : BrowseField::supplied()};
        if (row >= 0) {
            const QModelIndex at = model.index(row, column);
            shown.label->setText(model.data(at, Qt::DisplayRole).toString());
            // A column the window draws itself keeps what it drew.
            if (shown.field.field >= 0 && shown.label->text() != recordText(shown))
                shown.field = BrowseField::supplied();
            // A column shown as a mark keeps its mark.
            if (const QVariant mark = model.data(at, Qt::DecorationRole); mark.canConvert<QIcon>()) {
                const QIcon icon = mark.value<QIcon>();
                const QSize size = table->iconSize().isValid() ? table->iconSize() : QSize(rowHeight - 4, rowHeight - 4);
                if (!icon.isNull()) shown.label->setPixmap(icon.pixmap(size));
            }
            shown.label->setAlignment(Qt::Alignment(model.data(at, Qt::TextAlignmentRole).toInt()) | Qt::AlignVCenter);
        } else {
            shown.label->setAlignment(alignmentOf(model.format().columns[static_cast<std::size_t>(column)].align) |
                                      Qt::AlignVCenter);
        }
        shown.label->setContentsMargins(indent, 0, indent, 0);
        shown.label->setGeometry(table->columnViewportPosition(column), 0, table->columnWidth(column), rowHeight);
        shown_.push_back(shown);
        rowShown_.push_back(shown.label);
    }
    showOthers();
    load();
    updateOpen();
    // The start cell when it is open, else the first open one.
    Cell* first = nullptr;
    for (Cell& c : cells_)
        if (c.def->field.index == startField && isOpen(c)) first = &c;
    for (Cell& c : cells_)
        if (!first && isOpen(c)) first = &c;
    if (first) {
        first->edit->setFocus();
        entered(*first);
    }
}

QString RowEditor::recordText(const Shown& shown) const
{
    const TableDecl& decl = *def_.form.member.table;
    return cellText(elementSqlValue(decl, table_.record(), shown.field.field, shown.field.element),
                    decl.fields[static_cast<std::size_t>(shown.field.field)], model_.columnPicture(shown.column));
}

void RowEditor::showOthers()
{
    // A new row stands blank, not as zeros, until a cell's check or lookup filled it.
    const bool blank = request_ == Request::Insert && !filled_;
    for (const Shown& s : shown_)
        if (s.field.field >= 0) s.label->setText(blank ? QString() : recordText(s));
}

bool RowEditor::anyOpen()
{
    for (const Cell& c : cells_)
        if (isOpen(c)) return true;
    return false;
}

void RowEditor::entered(Cell& cell)
{
    if (entered_ == &cell) return;
    entered_ = &cell;
    cell.visited = true;
    if (cell.def->entering) {
        procedure().guard([&] { cell.def->entering(*this); });
        showOthers();
        if (cell.edit->hasFocus()) cell.edit->selectAll();
    }
    // After the event that brought the focus: the hook may open a window of
    // its own.
    if (cell.def->cellEnter) enterTimer_->start();
}

void RowEditor::runEntering()
{
    Cell* cell = entered_;
    if (closing_ || !cell || !cell->def->cellEnter) return;
    procedure().guard([&] {
        const bool was = checking_;
        checking_ = true;
        cell->def->cellEnter(*this);
        checking_ = was;
        showOthers();
        if (!closing_) cell->edit->setFocus();
    });
}

QLineEdit* RowEditor::cell(FieldId field) const
{
    for (const Cell& c : cells_)
        if (c.def->field.index == field.index) return c.edit;
    return nullptr;
}

RowEditor::Cell* RowEditor::cellOf(const QObject* edit)
{
    for (Cell& c : cells_)
        if (c.edit == edit) return &c;
    return nullptr;
}

bool RowEditor::isOpen(const Cell& cell)
{
    // A listed row keeps its key: the cell is typed on a new row only.
    if (cell.def->protectedOnChange && request_ != Request::Insert) return false;
    return !cell.def->openWhile || cell.def->openWhile(*this);
}

RowEditor::Cell* RowEditor::neighbour(const Cell& cell, bool back)
{
    const auto at = static_cast<std::ptrdiff_t>(&cell - cells_.data());
    const std::ptrdiff_t step = back ? -1 : 1;
    for (std::ptrdiff_t i = at + step; i >= 0 && i < static_cast<std::ptrdiff_t>(cells_.size()); i += step)
        if (isOpen(cells_[static_cast<std::size_t>(i)])) return &cells_[static_cast<std::size_t>(i)];
    return nullptr;
}

void RowEditor::updateOpen()
{
    const bool was = checking_;
    checking_ = true;
    for (Cell& c : cells_) c.edit->setEnabled(isOpen(c));
    checking_ = was;
}

void RowEditor::focusCell(Cell& cell)
{
    const bool was = checking_;
    checking_ = true;
    cell.edit->setFocus(Qt::TabFocusReason);
    cell.edit->selectAll();
    checking_ = was;
    // A window that is not active yet tells the focus only once it is.
    entered(cell);
}

void RowEditor::leave(Cell& cell, bool back)
{
    const bool was = checking_;
    checking_ = true;
    back_ = back;
    const bool taken = check(cell);
    back_ = false;
    updateOpen();
    checking_ = was;
    if (!taken || moved_) return;
    if (Cell* next = neighbour(cell, back)) return focusCell(*next);
    if (back) return focusCell(cell);
    writeAndGo(1, -1);
}

void RowEditor::writeAndGo(int step, int field)
{
    onward_ = {step, field};
    accept();
    if (!closing_) onward_ = {};
}

void RowEditor::load()
{
    for (Cell& c : cells_)
        c.edit->setText(fieldText(*def_.form.member.table, table_.record(), c.def->field, c.picture ? &*c.picture : nullptr));
}

std::optional<std::string> RowEditor::tooLong(const Cell& cell) const
{
    const int memo = memoNamed(cell.def->field.index);
    if (memo < 0) return std::nullopt;
    const TableDecl& decl = *def_.form.member.table;
    const auto* stored = static_cast<const std::string*>(decl.memoAddress(table_.record(), memo));
    const std::size_t length = memoLength(memoFromOneLine(cell.edit->text(), QString::fromStdString(*stored)));
    const std::size_t limit = decl.memos[static_cast<std::size_t>(memo)].size;
    if (length <= limit) return std::nullopt;
    return fieldName(cell.def->label.toStdString()) + " takes at most " + std::to_string(limit) +
           " characters; the text typed has " + std::to_string(length) + ".";
}

bool RowEditor::store(Cell& cell)
{
    const TableDecl& decl = *def_.form.member.table;
    const Picture* picture = cell.picture ? &*cell.picture : nullptr;
    if (const auto refusal = tooLong(cell)) {
        tell(cell, *refusal);
        return false;
    }
    if (setFieldText(decl, table_.record(), cell.def->field, cell.edit->text(), picture)) return true;
    tell(cell, entryRefusalText(fieldName(cell.def->label.toStdString()),
                                fieldTakes(decl.fields[static_cast<std::size_t>(cell.def->field.index)], picture),
                                cell.edit->text().trimmed().toStdString()));
    return false;
}

void RowEditor::tell(Cell& cell, const std::string& warning)
{
    ctx_.errors().port().message(warning, "Warning", Icon::Exclamation, Button::Ok);
    focusRefused(cell.edit);
}

std::string RowEditor::wanted(const Cell& cell) const
{
    return wantedText(fieldName(cell.def->label.toStdString()), cell.edit->text().toStdString());
}

void* RowEditor::formRecord() const
{
    return table_.record();
}

QString RowEditor::formText(FieldId field) const
{
    const QLineEdit* edit = cell(field);
    return edit ? edit->text() : QString();
}

void RowEditor::formSetText(FieldId field, const QString& text)
{
    if (QLineEdit* edit = cell(field)) edit->setText(onOneLine(text));
}

QStringList RowEditor::texts() const
{
    QStringList all;
    for (const Cell& c : cells_) all.push_back(c.edit->text());
    return all;
}

bool RowEditor::check(Cell& cell)
{
    cell.passedWith.clear();
    const bool taken = checkCell(cell);
    filled_ = true;
    showOthers();
    if (taken) cell.passedWith = texts();
    return taken;
}

bool RowEditor::checkCell(Cell& cell)
{
    if (const auto refusal = tooLong(cell)) {
        tell(cell, *refusal);
        return false;
    }
    if (!cell.def->check) return true;
    UserPort& port = ctx_.errors().port();
    const std::uint64_t told = port.told() + modalsRun();
    moveTo_ = -1;
    moved_ = false;
    const auto refusal = cell.def->check(*this, cell.edit->text());
    // A check that sends the focus elsewhere has said what comes next; a
    // closed cell it names is passed over the way the user was going.
    Cell* next = moveTo_ >= 0 ? cellOf(this->cell(FieldId{moveTo_})) : nullptr;
    if (next && !isOpen(*next)) next = neighbour(*next, back_);
    if (next) {
        moveTo_ = -1;
        moved_ = true;
        if (refusal && !refusal->empty()) port.message(*refusal, "Warning", Icon::Exclamation, Button::Ok);
        // Sent back without a word: the cell it went to says what it wants.
        if (refusal && port.told() + modalsRun() == told)
            tell(*next, wanted(*next));
        else if (refusal)
            focusRefused(next->edit);
        else
            next->edit->setFocus();
        entered(*next);
        return !refusal;
    }
    if (!refusal) return true;
    if (!refusal->empty()) port.message(*refusal, "Warning", Icon::Exclamation, Button::Ok);
    // A check that refused without a word is told what the cell wants.
    if (port.told() + modalsRun() == told)
        tell(cell, wanted(cell));
    else
        focusRefused(cell.edit);
    return false;
}

void RowEditor::accept()
{
    // The cells Enter skipped stand as the user passing through would leave them.
    for (Cell& c : cells_)
        if (!c.visited && c.def->entering && isOpen(c)) {
            c.visited = true;
            procedure().guard([&] { c.def->entering(*this); });
        }
    // Each cell as the ones before it leave the row: a cell their values
    // open takes the focus when its check refuses, as it would by Tab.
    // A cell whose check passed with the row as it stands is not checked again.
    for (Cell& c : cells_) {
        updateOpen();
        const bool passed = !c.passedWith.isEmpty() && c.passedWith == texts();
        if ((isOpen(c) && !passed && !check(c)) || !store(c)) return;
    }
    const ToldWithTheOk told(ctx_, response_);
    std::optional<RecordRefusal> refused;
    const int rc = request_ == Request::Insert
                       ? insertRecord(ctx_, def_.form.member, rights_, refused)
                       : changeRecord(ctx_, def_.form.member, rights_, asRead_.get(), refused);
    if (rc != 0) {
        if (refused) {
            for (Cell& c : cells_)
                if (c.def->field.index == refused->field.index) {
                    if (refused->message.empty())
                        tell(c, wanted(c));
                    else
                        focusRefused(c.edit);
                }
        } else if (rc == ErrorCode::ChangedByOther) {
            // What the other user saved is shown; the user decides anew over it.
            def_.form.member.table->copyRecord(table_.record(), asRead_.get());
            load();
            showOthers();
        } else if (rc == ErrorCode::DuplicateKey) {
            focusClashingKey();
        }
        return;
    }
    written_ = table_.currentRowid();
    response_ = Response::Completed;
    closing_ = true;
    QDialog::accept();
}

void RowEditor::focusClashingKey()
{
    // The row goes to the first cell of the key already on file, its value selected.
    const int key = table_.duplicateKey(request_ == Request::Insert ? 0 : table_.currentRowid());
    if (key < 0) return;
    for (const KeyComponent& component : table_.decl().keys[static_cast<std::size_t>(key)].components)
        for (Cell& c : cells_)
            if (c.def->field.index == component.field && isOpen(c) && !c.edit->isReadOnly()) {
                focusRefused(c.edit);
                return;
            }
}

void RowEditor::reject()
{
    closing_ = true;
    QDialog::reject();
}

namespace {

// Whether `target` is (or stands in) the way out of a window around it: its
// Close or Cancel, which leaves without a check.
bool leadsOut(const QWidget* target)
{
    for (const QWidget* at = target; at; at = at->parentWidget())
        if (const auto* host = dynamic_cast<const ProcedureDialog*>(at); host && host->wayOut() &&
            (target == host->wayOut() || host->wayOut()->isAncestorOf(target)))
            return true;
    return false;
}

}  // namespace

void RowEditor::pressedElsewhere(QWidget* target, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (closing_ || leavingByPress_) return;
    leavingByPress_ = true;
    Press press{target, at, button, modifiers, 0};
    // The window's Close leaves the row as Escape does, unchecked, and goes on.
    if (leadsOut(target)) {
        QMetaObject::invokeMethod(
            this,
            [this, press] {
                leavingByPress_ = false;
                if (closing_) return;
                onward_ = {};
                reject();
                pressAfter_ = press;
            },
            Qt::QueuedConnection);
        return;
    }
    if (QTableView* table = view_.table(); target == table->viewport())
        if (const QModelIndex index = table->indexAt(at); index.isValid()) press.rowid = model_.rowid(index.row());
    // Once the press is delivered (swallowed): the checks may ask the user.
    QMetaObject::invokeMethod(
        this,
        [this, press] {
            leavingByPress_ = false;
            if (closing_) return;
            procedure().guard([&] {
                onward_ = {};
                accept();
                if (closing_) {
                    pressAfter_ = press;
                } else {
                    // Kept in the row: the user types on where the refusal left the focus.
                    activateWindow();
                }
            });
        },
        Qt::QueuedConnection);
}

void RowEditor::closeAsked(QWidget& window)
{
    if (closing_) return;
    closesWindow_ = &window;
    // Once the close event is done with: the row's own loop ends here.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (closing_) return;
            leavingByPress_ = false;
            onward_ = {};
            pressAfter_.reset();
            reject();
        },
        Qt::QueuedConnection);
}

bool RowEditor::eventFilter(QObject* watched, QEvent* event)
{
    Cell* c = cellOf(watched);
    if (c && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            procedure().guard([&] { accept(); });
            return true;
        }
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            procedure().guard([&] { leave(*c, key == Qt::Key_Backtab); });
            return true;
        }
        if (key == Qt::Key_F4 && c->def->cellLookup) {
            procedure().guard([&] {
                const bool was = checking_;
                checking_ = true;
                c->def->cellLookup(*this);
                checking_ = was;
                filled_ = true;
                showOthers();
                updateOpen();
                if (!closing_) c->edit->setFocus();
            });
            return true;
        }
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            procedure().guard([&] { writeAndGo(key == Qt::Key_Down ? 1 : -1, c->def->field.index); });
            return true;
        }
    } else if (c && event->type() == QEvent::FocusIn && !closing_) {
        entered(*c);
    } else if (c && event->type() == QEvent::FocusOut && !closing_ && !checking_) {
        // Left for another cell (not by Escape, nor for a message).
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            checking_ = true;
            procedure().guard([&] { check(*c); });
            updateOpen();
            checking_ = false;
        }
    }
    return ProcedureDialog::eventFilter(watched, event);
}

namespace {

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::NativeGesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// Whether `widget` is `of` or stands over it, a window opened from it included.
bool from(const QWidget* widget, const QWidget& of)
{
    for (; widget; widget = widget->parentWidget())
        if (widget == &of) return true;
    return false;
}

QWidget* widgetOf(const QWindow* window)
{
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops)
        if (w->windowHandle() == window) return w;
    return nullptr;
}

// While the row is open: input for any other window of the program is kept
// from it, and a press in the list's own window leaves the row for it. What
// the row opens (a message, a lookup, a cell's menu) is the user's.
class OutsideTheRow : public QObject {
public:
    OutsideTheRow(RowEditor& row, QWidget& window) : row_(row), window_(window)
    {
        qApp->installEventFilter(this);
        // Another window of the program made active (a press on it, the
        // window manager's choice) hands the keyboard back to the row.
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
            QWidget* widget = now ? widgetOf(now) : nullptr;
            if (!widget || !theRowsInput(widget)) return;
            QTimer::singleShot(0, this, [this] {
                if (row_.isVisible() && !heldOverTheRow()) row_.activateWindow();
            });
        });
    }
    ~OutsideTheRow() override { qApp->removeEventFilter(this); }
    OutsideTheRow(const OutsideTheRow&) = delete;
    OutsideTheRow& operator=(const OutsideTheRow&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // The program's main window around the list's asked to close, by its
        // close box or by its own Exit: the row is left unchecked as well, and
        // the main window goes on closing after.
        if (type == QEvent::Close && closesTheProgram(watched)) {
            row_.closeAsked(*window_.window());
            event->ignore();
            return true;
        }
        if (type != QEvent::Shortcut && !(event->spontaneous() && isInput(type))) return false;
        QWidget* widget = nullptr;
        const QWindow* window = nullptr;
        if (watched->isWidgetType()) {
            widget = static_cast<QWidget*>(watched);
        } else if ((window = qobject_cast<QWindow*>(watched))) {
            widget = widgetOf(window);
        } else {
            // A shortcut: its widget's.
            for (QObject* o = watched->parent(); o && !widget; o = o->parent())
                if (o->isWidgetType()) widget = static_cast<QWidget*>(o);
        }
        // The list's window closed by the window system (its close box, its
        // close key; the key also with the row itself as the active window,
        // the list's being the window the user sees): the row is left
        // unchecked and the window closes after.
        if (type == QEvent::Close && (widget == &window_ || (widget == &row_ && !row_.leaving())) &&
            !heldOverTheRow()) {
            row_.closeAsked(window_);
            event->ignore();
            return true;
        }
        if (!widget || !theRowsInput(widget)) return false;
        if (type == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint global = mouse->globalPosition().toPoint();
            QWidget* target = widget;
            if (window)
                if (QWidget* child = widget->childAt(widget->mapFromGlobal(global))) target = child;
            // A frame's child draws its own title bar: a press on its close box does the same.
            if (auto* child = qobject_cast<QMdiSubWindow*>(window_.parentWidget());
                child && target == child && type == QEvent::MouseButtonPress &&
                closeBoxOf(*child).contains(child->mapFromGlobal(global)))
                row_.closeAsked(window_);
            else if (target == &window_ || window_.isAncestorOf(target))
                row_.pressedElsewhere(target, target->mapFromGlobal(global), mouse->button(), mouse->modifiers());
        }
        return true;
    }

private:
    // Whether a close for `watched` is one of the main window that holds the
    // list's window (as its child), whoever asked for it.
    bool closesTheProgram(const QObject* watched) const
    {
        const QWidget* outer = window_.window();
        if (outer == &window_ || row_.leaving()) return false;
        const auto* window = qobject_cast<const QWindow*>(watched);
        const QObject* closing = window ? widgetOf(window) : watched;
        return closing == outer && !heldOverTheRow();
    }
    // A pop-up or a modal window opened over the row has the input.
    bool heldOverTheRow() const
    {
        const QWidget* modal = QApplication::activeModalWidget();
        return QApplication::activePopupWidget() || (modal && !from(&row_, *modal));
    }
    // Whether input for `widget` is the row's to keep from it: not when it
    // is the row's own, nor while a window over the row has the input.
    bool theRowsInput(const QWidget* widget) const { return !from(widget, row_) && !heldOverTheRow(); }

    RowEditor& row_;
    QWidget& window_;
};

// The press that left a row written goes on once the list shows the row: to
// the list's row pressed, or to the widget pressed as the user pressed it.
void pressOn(BrowseView& view, const RowEditor::Press& press)
{
    if (!press.target) return;
    QTimer::singleShot(0, press.target, [view = QPointer<BrowseView>(&view), press] {
        QPointer<QWidget> target = press.target;
        if (!target || !target->isVisible() || !target->isEnabled()) return;
        if (view && press.rowid != 0 && target == view->table()->viewport()) {
            const BrowseModel& model = view->model();
            for (int r = 0; r < model.rowCount(); ++r)
                if (model.rowid(r) == press.rowid) {
                    view->table()->setFocus(Qt::MouseFocusReason);
                    view->setCurrentRow(r);
                    return;
                }
        }
        for (QWidget* w = target; w; w = w->isWindow() ? nullptr : w->parentWidget())
            if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
                w->setFocus(Qt::MouseFocusReason);
                break;
            }
        const QPointF at(press.at);
        const QPointF global(target->mapToGlobal(press.at));
        QMouseEvent down(QEvent::MouseButtonPress, at, global, press.button, press.button, press.modifiers);
        QCoreApplication::sendEvent(target, &down);
        if (!target) return;
        QMouseEvent up(QEvent::MouseButtonRelease, at, global, press.button, Qt::NoButton, press.modifiers);
        QCoreApplication::sendEvent(target, &up);
    });
}

}  // namespace

Response runRowEditor(DataContext& ctx, const BrowseMember& def, Request request, std::int64_t rowid,
                      AccessControl* access, BrowseView& view, std::int64_t* written, RowOnward* onward,
                      int startField)
{
    RowEditor editor(ctx, def, request, rowid, access, view, startField);
    if (!editor.anyOpen()) {
        if (written) *written = 0;
        if (onward) *onward = {};
        return Response::Cancelled;
    }
    {
        const OutsideTheRow outside(editor, windowStoodIn(view));
        runBeside(editor);
    }
    editor.procedure().passHaltOn();
    if (written) *written = editor.writtenRowid();
    if (onward) *onward = editor.onward();
    if (const auto& press = editor.pressAfter()) pressOn(view, *press);
    if (QWidget* closing = editor.closesWindow()) {
        // As its close box closes it, once the caller is done with the row:
        // the list's window (its frame's child with it), or the program's
        // main window, which then ends as it does without a row open.
        QTimer::singleShot(0, closing, [window = QPointer<QWidget>(closing)] {
            if (!window) return;
            if (auto* child = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
                child->close();
            else
                window->close();
        });
    }
    return editor.response();
}

}  // namespace vlk::ui
