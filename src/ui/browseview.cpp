#include "ui/browseview.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QToolTip>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "ui/browsetable.h"
#include "ui/focushighlight.h"
#include "ui/listheader.h"
#include "ui/windowplacement.h"

namespace vlk::ui {

namespace {

// The cells as the list format draws them: a right border where the column
// (or the group it closes) has one, and a column with a scroll width lays its
// text out in that width and shows it from the column's scroll offset.
class BrowseCellDelegate : public QStyledItemDelegate {
public:
    explicit BrowseCellDelegate(BrowseView& view) : QStyledItemDelegate(&view), view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const ListFormat& format = view_.model().format();
        const auto c = static_cast<std::size_t>(index.column());
        if (c >= format.columns.size()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const ListColumn& column = format.columns[c];
        if (column.scrollWidth > 0) {
            QStyleOptionViewItem opt = option;
            initStyleOption(&opt, index);
            const QString text = opt.text;
            opt.text.clear();
            const QWidget* widget = option.widget;
            QStyle* style = widget ? widget->style() : QApplication::style();
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
            QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
            painter->save();
            painter->setClipRect(area);
            const int offset = view_.cellOffset(index.column());
            area.setLeft(area.left() - offset);
            area.setWidth(std::max(area.width() + offset, view_.dluX(column.scrollWidth)));
            painter->setPen(opt.palette.color((opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                    : QPalette::Text));
            painter->drawText(area, static_cast<int>(opt.displayAlignment), text);
            painter->restore();
        } else {
            QStyledItemDelegate::paint(painter, option, index);
        }
        if (view_.hasRightBorder(index.column())) {
            painter->save();
            painter->setPen(option.palette.color(QPalette::Mid));
            painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
            painter->restore();
        }
    }

    // A value its column cuts shows whole in its cell's tip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event && event->type() == QEvent::ToolTip) {
            if (const QString whole = view_.cutValue(index); !whole.isEmpty()) {
                QToolTip::showText(event->globalPos(), whole, view, option.rect);
                return true;
            }
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

protected:
    // A column's fixed colours (E(...) in the format) stand over the list's:
    // a selected cell with its own background is drawn in it, unhighlighted.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const ListFormat& format = view_.model().format();
        const auto c = static_cast<std::size_t>(index.column());
        if (c >= format.columns.size()) return;
        const bool selected = (option->state & QStyle::State_Selected) != 0;
        // A cell's own colours for its highlighted row come before its column's.
        if (const QVariant own = index.data(SelectedBackgroundRole); selected && own.canConvert<QColor>()) {
            option->state &= ~QStyle::State_Selected;
            option->backgroundBrush = own.value<QColor>();
            if (const QVariant text = index.data(SelectedForegroundRole); text.canConvert<QColor>())
                option->palette.setColor(QPalette::Text, text.value<QColor>());
            return;
        }
        const std::array<long, 4>& colours = format.columns[c].cellColours;
        const auto colour = [](long bgr) { return colorFromBgr(static_cast<std::uint32_t>(bgr)); };
        const long text = colours[selected ? 2 : 0];
        const long background = colours[selected ? 3 : 1];
        if (selected && background >= 0) {
            option->state &= ~QStyle::State_Selected;
            option->backgroundBrush = colour(background);
            option->palette.setColor(QPalette::Text, text >= 0 ? colour(text) : option->palette.color(QPalette::Text));
            return;
        }
        if (background >= 0) option->backgroundBrush = colour(background);
        if (text >= 0) option->palette.setColor(selected ? QPalette::HighlightedText : QPalette::Text, colour(text));
    }

private:
    BrowseView& view_;
};

// The tabs of the orders. A tab bar lays out every tab it holds as each
// is added; these are added before any is measured and laid out once, as
// the bar is first sized.
class OrderTabs : public QTabBar {
public:
    using QTabBar::QTabBar;

    void addOrders(const std::vector<BrowseOrder>& orders)
    {
        adding_ = true;
        for (std::size_t i = 0; i < orders.size(); ++i) addTab(QString());
        adding_ = false;
        for (std::size_t i = 0; i < orders.size(); ++i) setTabText(static_cast<int>(i), orders[i].tab);
    }

protected:
    QSize tabSizeHint(int index) const override { return adding_ ? QSize(1, 1) : QTabBar::tabSizeHint(index); }
    QSize minimumTabSizeHint(int index) const override
    {
        return adding_ ? QSize(1, 1) : QTabBar::minimumTabSizeHint(index);
    }

private:
    bool adding_ = false;
};

// `text` broken into lines no wider than `width` as `metrics` measures them:
// at blanks, and a word wider than the line (a path, a socket's name) where
// the line is full. A flat button draws its text unwrapped, cut at its edges.
QString wrappedTo(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        QString current;
        const auto put = [&](const QString& word) {
            const QString joined = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            if (current.isEmpty() || metrics.horizontalAdvance(joined) <= width) {
                current = joined;
                return;
            }
            out << current;
            current = word;
        };
        for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            QString rest = word;
            // A word that no line holds is cut where the line is full.
            while (metrics.horizontalAdvance(rest) > width && rest.size() > 1) {
                if (!current.isEmpty()) {
                    out << current;
                    current.clear();
                }
                qsizetype fits = 1;
                while (fits < rest.size() && metrics.horizontalAdvance(rest.left(fits + 1)) <= width) ++fits;
                out << rest.left(fits);
                rest = rest.mid(fits);
            }
            put(rest);
        }
        out << current;
    }
    return out.join(QLatin1Char('\n'));
}

}  // namespace



BrowseView::BrowseView(BrowseModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    auto* tabs = new OrderTabs(this);
    tabs->addOrders(model_.spec().orders);
    tabs_ = tabs;
    // Shown with the view unless there is nothing to choose; shown now, with
    // no layout around it yet, it would size itself.
    if (model_.spec().orders.size() < 2 && model_.spec().orders.front().tab.isEmpty()) tabs_->hide();

    table_ = new BrowseTable(*this);
    table_->setHorizontalHeader(new GroupedHeader(model_.format(), table_));
    table_->setModel(&model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Sideways by pixels: a column wider than the list still scrolls to its end.
    table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table_->verticalHeader()->hide();
    compactRows();
    table_->setWordWrap(false);
    table_->horizontalHeader()->setSectionsClickable(true);
    table_->horizontalHeader()->setHighlightSections(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Only the format's borders are drawn, no grid.
    table_->setShowGrid(false);
    table_->setItemDelegate(new BrowseCellDelegate(*this));
    // A list of rows is one stop for Tab, not a walk through every cell of every row.
    table_->setTabKeyNavigation(false);
    applyColumnWidths();
    fitShownValues(0, model_.rowCount() - 1);
    freezeColumns();

    entry_ = new QLineEdit(this);
    entry_->installEventFilter(this);
    connect(entry_, &QLineEdit::textEdited, this, [this] { entryTyped_ = true; });
    prompt_ = new QLabel(orderPrompt(), this);
    prompt_->setBuddy(entry_);
    table_->viewport()->installEventFilter(this);
    auto* locator = new QHBoxLayout;
    locator->setContentsMargins(0, 0, 0, 0);
    locator->addWidget(prompt_);
    locator->addWidget(entry_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(tabs_);
    layout->addLayout(locator);
    layout->addWidget(table_, 1);
    // Tab goes as the parts stand: the locator's entry, then the list under it.
    setTabOrder(entry_, table_);

    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { setTab(index); });
    // Rows read anew (another filter, another table's fields): what a type-ahead had collected starts over.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        if (!moving_) stepText_.clear();
    });
    connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { headerClicked(c); });
    connect(table_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { emit rowDoubleClicked(i.row()); });
    connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) { scrolled(v); });
    connect(table_->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { keepRowsInSight(); });
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Moved by other means than the incremental locator (an arrow,
                // a click): what is typed next starts a search of its own.
                if (!locating_) search_.clear();
                emit currentRowChanged(current.isValid() ? current.row() : -1);
            });
    // A reset (a new order, a locate) loses the current row: take the first again.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        if (!moving_ && model_.rowCount() > 0) table_->setCurrentIndex(model_.index(0, 0));
    });
    // A name or a description shows whole in the rows as they are read, joined values included.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] { fitShownValues(0, model_.rowCount() - 1); });
    connect(&model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { fitShownValues(first, last); });
    // Every row held drawn again (a tick on each) is measured as far as the list shows it.
    connect(&model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        const int top = table_->rowAt(0);
        const int bottom = table_->rowAt(table_->viewport()->height() - 1);
        fitShownValues(std::max(from.row(), top), bottom < 0 ? to.row() : std::min(to.row(), bottom));
    });
    // A list that cannot be read says so where its rows would be, and reads
    // again when asked.
    failure_ = new QPushButton(table_->viewport());
    failure_->setFlat(true);
    failure_->setObjectName(QStringLiteral("readFailure"));
    failure_->hide();
    connect(failure_, &QPushButton::clicked, this, [this] { refresh(); });
    connect(&model_, &BrowseModel::readFailureChanged, this, [this] { showReadFailure(); });
    empty_ = new QLabel(table_->viewport());
    empty_->setObjectName(QStringLiteral("emptyNote"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);
    empty_->setAttribute(Qt::WA_TransparentForMouseEvents);
    empty_->hide();
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] { showEmptyNote(); });
    connect(&model_, &QAbstractItemModel::rowsInserted, this, [this] { showEmptyNote(); });
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, [this] { showEmptyNote(); });
    connect(&model_, &BrowseModel::readFailureChanged, this, [this] { showEmptyNote(); });
    afterOrderChange();
    moveTo(model_.rowCount() > 0 ? 0 : -1);
    showReadFailure();
}

BrowseView::~BrowseView()
{
    // The list's scroll bars, torn down with it, would still call on the view
    // half gone (the sideways range changing as the columns go).
    for (const QScrollBar* bar : {table_->horizontalScrollBar(), table_->verticalScrollBar()})
        disconnect(bar, nullptr, this, nullptr);
}

void BrowseView::setLocatorPrompt(const QString& text)
{
    prompt_->setText(text);
    prompt_->setVisible(entry_->isVisibleTo(this) && !text.isEmpty());
}

QString BrowseView::orderPrompt() const
{
    return model_.spec().orders[static_cast<std::size_t>(model_.order())].prompt;
}

QString BrowseView::locatorPromptNow() const
{
    // Under a header sort the entry finds by the column sorted on, and its
    // prompt names that column by its headers.
    const QString own = orderPrompt();
    const int column = model_.headerSortColumn();
    if (column < 0 || own.isEmpty()) return own;
    const ListFormat& format = model_.format();
    const ListColumn& sorted = format.columns[static_cast<std::size_t>(column)];
    QStringList words;
    if (sorted.group >= 0 && static_cast<std::size_t>(sorted.group) < format.groups.size())
        words << QString::fromStdString(format.groups[static_cast<std::size_t>(sorted.group)].header).simplified();
    words << QString::fromStdString(sorted.header).simplified();
    words.removeAll(QString());
    if (words.isEmpty()) return own;
    return QStringLiteral("Find by ") + words.join(QLatin1Char(' ')) + QStringLiteral(" .:");
}

QTableView* BrowseView::table() const
{
    return table_;
}

void BrowseView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Its window closing (or its page put behind another) hides the list.
    saveColumnLayout();
}

void BrowseView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A frame's child is activated among its siblings without the frame
    // itself changing activation: the child's own activation reads the list
    // again, as the window's does.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(standingIn()); sub && sub != watchedChild_) {
        if (watchedChild_) disconnect(watchedChild_, &QMdiSubWindow::windowStateChanged, this, nullptr);
        watchedChild_ = sub;
        if (sub->windowState() & Qt::WindowActive) activatedOnce_ = true;   // the opening
        connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
            if (!(before & Qt::WindowActive) && (now & Qt::WindowActive)) activated();
        });
    }
    // Once the window has laid the list out: a list first shown narrower
    // than its columns (one of several in its window, or on a page turned to)
    // grows its window as a column widened by its values does.
    if (!shownBefore_) widenedUnseen_ = true;
    shownBefore_ = true;
    if (widenedUnseen_)
        QMetaObject::invokeMethod(
            this, [this] { if (widenedUnseen_ && isVisible()) growForColumns(); }, Qt::QueuedConnection);
}

bool BrowseView::hasRightBorder(int column) const
{
    const ListFormat& format = model_.format();
    if (column < 0 || column >= static_cast<int>(format.columns.size())) return false;
    const ListColumn& c = format.columns[static_cast<std::size_t>(column)];
    if (c.rightBorder) return true;
    if (c.group < 0) return false;
    const ListGroup& g = format.groups[static_cast<std::size_t>(c.group)];
    return g.rightBorder && column == g.firstColumn + g.columnCount - 1;
}

int BrowseView::cellOffset(int column) const
{
    const auto it = offsets_.find(column);
    return it == offsets_.end() ? 0 : it->second;
}

bool BrowseView::scrollCell(int column, int pixels)
{
    const ListFormat& format = model_.format();
    if (column < 0 || column >= static_cast<int>(format.columns.size())) return false;
    const int width = format.columns[static_cast<std::size_t>(column)].scrollWidth;
    if (width <= 0) return false;
    const int room = std::max(0, dluX(width) - table_->columnWidth(column));
    offsets_[column] = std::clamp(cellOffset(column) + pixels, 0, room);
    table_->viewport()->update();
    if (frozen_) frozen_->viewport()->update();
    return true;
}

void BrowseView::freezeColumns()
{
    // The leading fixed columns stay in place when the list scrolls sideways;
    // when every column is fixed the list does not scroll sideways at all.
    const auto& columns = model_.format().columns;
    const auto& groups = model_.format().groups;
    const auto isFixed = [&](const ListColumn& c) {
        return c.fixed || (c.group >= 0 && groups[static_cast<std::size_t>(c.group)].fixed);
    };
    int fixed = 0;
    while (fixed < static_cast<int>(columns.size()) && isFixed(columns[static_cast<std::size_t>(fixed)])) ++fixed;
    frozenCount_ = fixed;
    if (fixed == 0) return;
    if (fixed == static_cast<int>(columns.size())) {
        table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return;
    }
    // Sideways by pixels, so the columns slide under the fixed ones. Until
    // the list is scrolled sideways its own columns stand where the fixed
    // ones are drawn, so their list is made only then.
    table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value > table_->horizontalScrollBar()->minimum() && !frozen_) buildFrozen();
    });
}

void BrowseView::buildFrozen()
{
    const int fixed = frozenCount_;
    const auto& columns = model_.format().columns;
    frozen_ = new ListTable(table_);
    frozen_->setHorizontalHeader(new GroupedHeader(model_.format(), frozen_));
    frozen_->setModel(&model_);
    frozen_->setSelectionModel(table_->selectionModel());
    frozen_->setSelectionBehavior(QAbstractItemView::SelectRows);
    frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->verticalHeader()->hide();
    frozen_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setShowGrid(false);
    frozen_->setWordWrap(false);
    frozen_->setItemDelegate(new BrowseCellDelegate(*this));
    frozen_->setFrameShape(QFrame::NoFrame);
    frozen_->horizontalHeader()->setHighlightSections(false);
    frozen_->horizontalHeader()->setSectionsClickable(table_->horizontalHeader()->sectionsClickable());
    frozen_->horizontalHeader()->setFixedHeight(table_->horizontalHeader()->sizeHint().height());
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        frozen_->setColumnHidden(c, c >= fixed || table_->isColumnHidden(c));
        if (c < fixed) frozen_->setColumnWidth(c, table_->columnWidth(c));
    }
    compactRows();
    table_->viewport()->stackUnder(frozen_);
    frozen_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(frozen_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The fixed list stands on the list, not in its viewport: mapped through the screen.
        emit table_->customContextMenuRequested(table_->viewport()->mapFromGlobal(frozen_->viewport()->mapToGlobal(at)));
    });
    connect(frozen_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { emit rowDoubleClicked(i.row()); });
    connect(frozen_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { headerClicked(c); });
    connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, table_->verticalScrollBar(), &QScrollBar::setValue);
    connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(), &QScrollBar::setValue);
    // Made after the list moved, it starts where the list stands once it has its rows' range.
    connect(frozen_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { frozen_->verticalScrollBar()->setValue(table_->verticalScrollBar()->value()); });
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int size) {
        if (c < frozenCount_) frozen_->setColumnWidth(c, size);
        placeFrozen();
    });
    frozen_->viewport()->installEventFilter(this);
    showHeaderSort(*frozen_);
    placeFrozen();
    frozen_->show();
}

void BrowseView::placeFrozen()
{
    if (!frozen_) return;
    int width = 0;
    for (int c = 0; c < frozenCount_; ++c)
        if (!table_->isColumnHidden(c)) width += table_->columnWidth(c);
    const int frame = table_->frameWidth();
    frozen_->setGeometry(frame, frame, width, table_->viewport()->height() + table_->horizontalHeader()->height());
}

int BrowseView::currentRow() const
{
    const QModelIndex i = table_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

std::int64_t BrowseView::currentRowid() const
{
    const int row = currentRow();
    return row < 0 ? 0 : model_.rowid(row);
}

void BrowseView::setCurrentRow(int row)
{
    moveTo(row);
}

void BrowseView::moveTo(int row)
{
    if (row < 0 || row >= model_.rowCount()) return;
    const int column = std::max(0, table_->currentIndex().column());
    const QModelIndex index = model_.index(row, column);
    table_->setCurrentIndex(index);
    // A list whose first column is a hidden number (a row's key) holds its
    // current cell there, and a hidden cell is never scrolled to: the row is
    // brought into sight through the column shown at the list's left edge.
    int shown = column;
    if (table_->isColumnHidden(shown)) shown = table_->columnAt(0);
    if (shown >= 0) table_->scrollTo(model_.index(row, shown), QAbstractItemView::EnsureVisible);
}

void BrowseView::scrolled(int value)
{
    // Scrolling against the top of what was read (or the rows read again
    // standing in the list's height) reads the page before.
    if (moving_ || value != table_->verticalScrollBar()->minimum()) return;
    readBefore();
}

void BrowseView::readBefore()
{
    if (!model_.canFetchBefore()) return;
    QScrollBar& bar = *table_->verticalScrollBar();
    const int at = bar.value();
    moving_ = true;
    const int added = model_.fetchBefore();
    // The rows shown keep their place, the scroll bar's range laid out for
    // the rows added before they are scrolled past (the list lays itself out
    // only later, and the range it has until then would stop the handle short).
    if (added > 0) {
        table_->doItemsLayout();
        bar.setValue(at + added);
    }
    moving_ = false;
}

void BrowseView::afterOrderChange()
{
    search_.clear();
    stepText_.clear();
    entry_->clear();
    entry_->setVisible(model_.locatorKind() == LocatorKind::Entry);
    prompt_->setVisible(entry_->isVisibleTo(this) && !prompt_->text().isEmpty());
    showHeaderSort(*table_);
    if (frozen_) showHeaderSort(*frozen_);
}

void BrowseView::showHeaderSort(QTableView& view)
{
    QHeaderView* header = view.horizontalHeader();
    header->setSortIndicatorShown(model_.headerSortColumn() >= 0);
    if (model_.headerSortColumn() >= 0) header->setSortIndicator(model_.headerSortColumn(), model_.headerSortDirection());
    header->viewport()->update();
}

void BrowseView::setTab(int index)
{
    if (tabs_->currentIndex() != index) {
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(index);
    }
    moving_ = true;
    model_.setOrder(index);
    moving_ = false;
    prompt_->setText(orderPrompt());
    afterOrderChange();
    moveTo(0);
    emit tabChanged(index);
}

void BrowseView::locateTyped()
{
    if (!entryTyped_) return;
    entryTyped_ = false;
    if (!entry_->text().isEmpty()) locate(entry_->text());
}

bool BrowseView::locate(const QString& text)
{
    const bool wasLocating = std::exchange(locating_, true);
    moving_ = true;
    const int row = model_.locate(text);
    moving_ = false;
    if (row >= 0) moveTo(row);
    locating_ = wasLocating;
    return row >= 0;
}

void BrowseView::showReadFailure()
{
    if (!model_.readFailed()) {
        failure_->hide();
        return;
    }
    QString text = QString::fromStdString(model_.failureText());
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QRect room = table_->viewport()->rect();
    const int margin = failure_->fontMetrics().averageCharWidth() * 2;
    failure_->setText(wrappedTo(text + QStringLiteral("\n\nRead the list again"), failure_->fontMetrics(),
                                std::max(room.width() - 2 * margin, margin)));
    failure_->setGeometry(room);
    failure_->show();
    failure_->raise();
}

void BrowseView::setEmptyText(const QString& text)
{
    empty_->setText(text);
    showEmptyNote();
}

void BrowseView::showEmptyNote()
{
    if (empty_->text().isEmpty() || model_.readFailed() || model_.rowCount() > 0) {
        empty_->hide();
        return;
    }
    // Below the headings' row, across the list's room.
    const QRect room = table_->viewport()->rect();
    empty_->setGeometry(room.adjusted(0, 0, 0, -room.height() / 2));
    empty_->show();
    empty_->raise();
}

void BrowseView::refresh()
{
    moving_ = true;
    const int row = model_.refresh(currentRow());
    moving_ = false;
    moveTo(row);
}

bool BrowseView::toRecord(std::int64_t rowid)
{
    moving_ = true;
    const int row = model_.toRecord(rowid);
    moving_ = false;
    if (row < 0 || model_.rowid(row) != rowid) return false;
    moveTo(row);
    return true;
}

bool BrowseView::tableKey(int key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    const LocatorKind kind = model_.locatorKind();
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    // Space on a row of a list that acts on it (a tick list's tick), unless
    // it goes on with a search being typed ("Young e").
    if (spaceActs_ && key == Qt::Key_Space && (kind != LocatorKind::Incremental || search_.isEmpty())) {
        if (currentRow() >= 0) emit spaceOnRow(currentRow());
        return true;
    }
    if (kind == LocatorKind::Entry) {
        // Typed in the list, a value starts the locator's entry, where Enter
        // finds it among all the rows (not only those read so far).
        if (text.isEmpty() || !text.at(0).isPrint() || text.at(0).isSpace() || !entry_->isVisible() ||
            !entry_->isEnabled() || entry_->isReadOnly())
            return false;
        entry_->setFocus(Qt::OtherFocusReason);
        entry_->setText(text);
        entryTyped_ = true;
        return true;
    }
    if (kind != LocatorKind::Incremental && kind != LocatorKind::Step) return false;
    if (kind == LocatorKind::Incremental && key == Qt::Key_Backspace) {
        if (search_.isEmpty()) return true;
        search_.chop(1);
        if (!search_.isEmpty()) locate(search_);
        return true;
    }
    if (text.isEmpty() || !text.at(0).isPrint() || key == Qt::Key_Return || key == Qt::Key_Enter) return false;
    if (kind == LocatorKind::Step) {
        // Typed in quick succession, characters are the first of a row's
        // value (the same letter again steps on); after a pause one starts again.
        // On a date or a number they build the value as the column shows it,
        // and the list goes to the first row at or past it once it reads as one.
        const bool byValue = model_.stepsByValue();
        const bool following = (byValue || model_.typesAhead()) && !stepText_.isEmpty() && stepTyped_.isValid()
                               && stepTyped_.elapsed() < QApplication::keyboardInputInterval();
        stepText_ = following ? stepText_ + text.at(0) : QString(text.at(0));
        stepTyped_.start();
        moving_ = true;
        int row = -1;
        if (byValue)
            row = model_.stepLocateValue(stepText_);
        else if (stepText_.size() > 1)
            row = model_.stepLocate(stepText_, currentRow(), true);
        if (!byValue && row < 0 && stepText_.count(stepText_.at(0)) == stepText_.size())
            row = model_.stepLocate(QString(text.at(0)), currentRow());
        moving_ = false;
        moveTo(row);
        return true;
    }
    search_ += text;
    locate(search_);
    return true;
}

bool BrowseView::eventFilter(QObject* watched, QEvent* event)
{
    // Sideways on a column with a scroll width scrolls that column's text.
    if ((watched == table_->viewport() || (frozen_ && watched == frozen_->viewport()))
        && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const bool sideways = wheel->angleDelta().x() != 0 || (wheel->modifiers() & Qt::ShiftModifier);
        const auto* view = watched == table_->viewport() ? static_cast<QTableView*>(table_) : frozen_;
        const int column = view->columnAt(wheel->position().toPoint().x());
        if (sideways) {
            const int delta = wheel->angleDelta().x() != 0 ? wheel->angleDelta().x() : wheel->angleDelta().y();
            if (scrollCell(column, -delta / 8)) return true;
        }
    }
    if (watched == table_->viewport() && event->type() == QEvent::Resize) {
        placeFrozen();
        if (failure_->isVisible()) showReadFailure();
        // Placed as the list takes its size, shown or not yet.
        if (!empty_->text().isEmpty()) showEmptyNote();
        // Room gained is given back to the long texts cut to fit.
        if (!cut_.empty()) fitLongTexts(false);
    }
    // The wheel at the top of what was read moves no scroll bar, so it would never read further up.
    if (watched == table_->viewport() && event->type() == QEvent::Wheel
        && static_cast<QWheelEvent*>(event)->angleDelta().y() > 0
        && table_->verticalScrollBar()->value() == table_->verticalScrollBar()->minimum()) {
        readBefore();
    }
    if (watched == entry_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The entry is accepted here, not by the dialog's default button.
            entryTyped_ = false;
            if (!entry_->text().isEmpty()) locate(entry_->text());
            table_->setFocus();
            return true;
        }
    }
    // What is typed is found as the entry is left by Tab or for a button, so
    // that no button acts on another row than the one typed. A window that
    // merely loses its turn leaves the entry as it is.
    // A button's access key presses it with the focus left in the entry:
    // what is typed is found first, as the entry is left for a click.
    if (watched == entry_ && event->type() == QEvent::ShortcutOverride) {
        const Qt::KeyboardModifiers mods = static_cast<QKeyEvent*>(event)->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::AltModifier || mods == (Qt::AltModifier | Qt::ShiftModifier)) locateTyped();
    }
    if (watched == entry_ && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) locateTyped();
    }
    return QWidget::eventFilter(watched, event);
}

void BrowseView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) compactRows();
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) activated();
}

void BrowseView::activated()
{
    // Another window may have changed the table meanwhile; the first activation is the opening.
    if (activatedOnce_) refresh();
    activatedOnce_ = true;
}

QWidget* BrowseView::standingIn()
{
    QWidget* window = this;
    while (!window->isWindow() && !qobject_cast<QMdiSubWindow*>(window) && window->parentWidget())
        window = window->parentWidget();
    return window;
}

void BrowseView::headerClicked(int column)
{
    if (QApplication::keyboardModifiers() & Qt::ControlModifier) {
        clearHeaderSort();
        return;
    }
    Qt::SortOrder direction = Qt::AscendingOrder;
    if (model_.headerSortColumn() == column && model_.headerSortDirection() == Qt::AscendingOrder)
        direction = Qt::DescendingOrder;
    sortByColumn(column, direction);
}

void BrowseView::sortByColumn(int column, Qt::SortOrder direction)
{
    moving_ = true;
    model_.setHeaderSort(column, direction);
    moving_ = false;
    prompt_->setText(locatorPromptNow());
    afterOrderChange();
    moveTo(0);
}

void BrowseView::clearHeaderSort()
{
    sortByColumn(-1, Qt::AscendingOrder);
}

}  // namespace vlk::ui
