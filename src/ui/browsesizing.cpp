// A browse view's size: its columns' widths, the values it shows, the rows
// it keeps in sight and the room it asks of its window.

#include "ui/browseview.h"

#include <algorithm>
#include <map>
#include <vector>

#include <QBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>

#include "ui/browsetable.h"
#include "ui/listheader.h"
#include "ui/windowplacement.h"

namespace vlk::ui {

namespace {

// However short of room, a list shows at least this many rows.
constexpr int MinimumRows = 3;

}  // namespace

int BrowseView::dluX(int units) const
{
    return (units * fontMetrics().averageCharWidth() + 2) / 4;
}

int BrowseView::dluY(int units) const
{
    return (units * fontMetrics().height() + 4) / 8;
}

void BrowseView::applyColumnWidths()
{
    // Each width set would otherwise find its section's place to redraw it.
    QHeaderView* header = table_->horizontalHeader();
    const bool updates = header->updatesEnabled();
    header->setUpdatesEnabled(false);
    const auto& columns = model_.format().columns;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const int column = static_cast<int>(c);
        table_->setColumnHidden(column, columns[c].width == 0);
        if (columns[c].width > 0) {
            // The widths were set for a narrower dialog font: no heading, figure
            // or identity is cut.
            const QString heading = table_->model()->headerData(column, Qt::Horizontal).toString();
            given_[column] = columnWidth(columns[c], heading, table_->horizontalHeader()->fontMetrics(),
                                         table_->fontMetrics(), dluX(columns[c].width), 2 * dluX(3));
            table_->setColumnWidth(column, given_[column]);
        }
        const bool resizable = columns[c].resizable;
        header->setSectionResizeMode(column, resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
    }
    // A group's heading is not cut either: its last column shown takes what the heading wants beyond them.
    for (const ListGroup& g : model_.format().groups) {
        int shown = 0, last = -1;
        for (int column = g.firstColumn; column < g.firstColumn + g.columnCount; ++column)
            if (!table_->isColumnHidden(column)) {
                shown += table_->columnWidth(column);
                last = column;
            }
        const int wanted = header->fontMetrics().horizontalAdvance(QString::fromStdString(g.header)) + 2 * dluX(3);
        if (last >= 0 && wanted > shown) {
            given_[last] += wanted - shown;
            table_->setColumnWidth(last, given_[last]);
        }
    }
    header->setUpdatesEnabled(updates);
    // The room it asks of its layout follows its columns.
    updateGeometry();
}

void BrowseView::fitShownValues(int first, int last)
{
    const auto& columns = model_.format().columns;
    const std::vector<int> queued = model_.format().columnFields();
    const auto& queue = model_.spec().queue;
    std::vector<int> characters(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // A memo on one line is cut by its column and shown whole in the cell's tip.
        const bool memo = c < queued.size() && queued[c] >= 0 && static_cast<std::size_t>(queued[c]) < queue.size() &&
                          memoNamed(queue[static_cast<std::size_t>(queued[c])].field) >= 0;
        characters[c] = memo ? 0 : textCharacters(columns[c], model_.columnField(static_cast<int>(c)));
    }
    const int before = table_->horizontalHeader()->length();
    widenToShownValues(*table_, characters, first, last, 2 * dluX(3), fitted_);
    if (table_->horizontalHeader()->length() > before) {
        table_->updateGeometry();
        // Read before its window stands, the list asks for the room as it is shown.
        if (isVisible())
            growForColumns();
        else
            widenedUnseen_ = true;
    }
}

void BrowseView::growForColumns()
{
    widenedUnseen_ = false;
    // A frame's child grows in the frame, a window of its own on its screen;
    // also one placed where the user left it, which never shrinks here.
    QWidget* window = standingIn();
    const QRect room = roomOf(*window);
    if (!room.isValid() || window->isMinimized()) return;
    // A window not framed yet (as it opens on a desktop) will be as the last one was.
    const int frame = frameOf(*window).width();
    // Three times at most: a layout may share the width it gains with a
    // neighbour, and a scroll bar that comes with more rows takes its own.
    bool grew = false;
    for (int step = 0; step < 3; ++step) {
        // A stretching last column never narrows below the width it was
        // given, however little its values need, and a group's heading may
        // hold a section wider than its column asks for: what the columns
        // stand out past the list is short too. A stretching last column
        // fills what the others leave, so it stands out only where it cannot
        // narrow further; the scroll bar that comes with more rows is counted
        // in what the columns want.
        const QScrollBar& rows = *table_->verticalScrollBar();
        const QHeaderView& header = *table_->horizontalHeader();
        const int spill = header.length() - table_->viewport()->width();
        const int past = spill > 0 || !header.stretchLastSection()
                             ? spill + (rows.isVisible() ? 0 : rows.sizeHint().width())
                             : 0;
        const int shortBy = std::max(columnsWanted() - table_->width(), past);
        const int wide = std::min(window->width() + std::max(shortBy, 0), room.width() - frame);
        if (shortBy <= 0 || wide <= window->width()) break;
        window->resize(wide, window->height());
        if (window->layout()) window->layout()->activate();
        grew = true;
    }
    // A window that did not grow stays where and as large as it stands.
    if (grew) keepInside(*window, room);
    // Grown as far as its room lets it, the window may still hold the list
    // narrower than its columns: its long texts give way, not the columns
    // after them.
    fitLongTexts(true);
}

void BrowseView::fitLongTexts(bool cutting)
{
    const QHeaderView& header = *table_->horizontalHeader();
    int last = -1;
    for (int c = 0; c < header.count(); ++c)
        if (!table_->isColumnHidden(c)) last = c;
    // A stretching last column takes what the others leave: it is not levelled.
    struct Text {
        int column, least, most;
    };
    std::vector<Text> texts;
    int now = 0, least = 0, most = 0;
    for (const auto& [column, asked] : fitted_) {
        if (column >= header.count() || table_->isColumnHidden(column) ||
            (column == last && header.stretchLastSection()))
            continue;
        const auto given = given_.find(column);
        const int narrowest = given == given_.end() ? 0 : given->second;
        const int widest = std::max({asked, narrowest, table_->columnWidth(column)});
        texts.push_back({column, narrowest, widest});
        now += table_->columnWidth(column);
        least += narrowest;
        most += widest;
    }
    const int over = columnsWanted() - table_->width();
    if (texts.empty() || over == 0 || (over > 0 && !cutting) || (over < 0 && cut_.empty())) return;
    const int room = std::min(now - over, most);
    if (room < least) return;
    // The one level the texts are held to: the widest give first.
    const auto taken = [&texts](int level) {
        int sum = 0;
        for (const Text& t : texts) sum += std::min(t.most, std::max(t.least, level));
        return sum;
    };
    int low = 0, high = 0;
    for (const Text& t : texts) high = std::max(high, t.most);
    while (low < high) {
        const int level = (low + high + 1) / 2;
        if (taken(level) <= room)
            low = level;
        else
            high = level - 1;
    }
    for (const Text& t : texts) {
        const int width = std::min(t.most, std::max(t.least, low));
        if (width != table_->columnWidth(t.column)) table_->setColumnWidth(t.column, width);
        if (width < t.most)
            cut_[t.column] = width;
        else
            cut_.erase(t.column);
    }
}

QString BrowseView::cutValue(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != &model_ || index.data(Qt::ToolTipRole).isValid()) return {};
    const QString text = index.data().toString();
    if (text.trimmed().isEmpty()) return {};
    const QVariant font = index.data(Qt::FontRole);
    const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : table_->font());
    // The cell's own margins either side, as the style draws its text.
    const int margins = 2 * (table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table_) + 1);
    return metrics.horizontalAdvance(text) + margins > table_->columnWidth(index.column()) ? text.trimmed() : QString();
}

QSize BrowseView::openingSize(const QWidget& window, int widthDlu, int heightDlu) const
{
    int columns = 0;
    for (int c = 0; c < model_.columnCount(); ++c)
        if (!table_->isColumnHidden(c)) columns += table_->columnWidth(c);
    columns += table_->verticalScrollBar()->sizeHint().width() + 2 * table_->frameWidth();
    if (const QLayout* layout = window.layout())
        columns += layout->contentsMargins().left() + layout->contentsMargins().right();
    return {std::max(dluX(widthDlu), columns), dluY(heightDlu)};
}

int BrowseView::columnsWanted() const
{
    int width = columnsWidth(*table_);
    const QHeaderView& header = *table_->horizontalHeader();
    if (!header.stretchLastSection()) return width;
    int last = -1;
    for (int c = 0; c < header.count(); ++c)
        if (!table_->isColumnHidden(c)) last = c;
    if (last < 0) return width;
    // columnsWidth() counts a stretching last column at what its contents and heading want.
    const int counted = std::max(static_cast<const QAbstractItemView&>(*table_).sizeHintForColumn(last),
                                 header.sectionSizeHint(last));
    const auto at = [last](const std::map<int, int>& widths) {
        const auto found = widths.find(last);
        return found == widths.end() ? 0 : found->second;
    };
    return width + std::max(0, std::max(at(given_), at(fitted_)) - counted);
}

QSize BrowseView::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    const QMargins around = layout() ? layout()->contentsMargins() : QMargins();
    hint.setWidth(std::max(hint.width(), columnsWanted() + around.left() + around.right()));
    return hint;
}

void BrowseView::keepColumnsWholeIn(QWidget& box, int declared)
{
    const auto keepWhole = [this, box = &box, declared] {
        box->setMinimumWidth(std::max(declared, std::min(columnsWanted(), screen()->availableGeometry().width() / 2)));
    };
    keepWhole();
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, &box, keepWhole);
}

int shareByColumns(QBoxLayout& row, const std::vector<BrowseView*>& lists)
{
    std::vector<QPointer<BrowseView>> kept(lists.begin(), lists.end());
    const auto share = [kept](QBoxLayout& to) {
        int whole = 0;
        const int count = std::min(static_cast<int>(kept.size()), to.count());
        for (int i = 0; i < count; ++i) {
            const BrowseView* list = kept[static_cast<std::size_t>(i)];
            if (!list) continue;
            // A list's column is no narrower than its buttons under it.
            const QLayoutItem* item = to.itemAt(i);
            const int wanted = std::max(list->columnsWanted(), item ? item->minimumSize().width() : 0);
            to.setStretch(i, std::max(wanted, 1));
            whole += wanted;
        }
        return whole + std::max(to.spacing(), 0) * std::max(count - 1, 0);
    };
    // A list's columns widen to the values it comes to show: the shares follow them.
    const QPointer<QBoxLayout> at(&row);
    for (BrowseView* list : lists)
        QObject::connect(list->table()->horizontalHeader(), &QHeaderView::sectionResized, &row, [at, share] {
            if (at) share(*at);
        });
    return share(row);
}

int BrowseView::rowHeight() const
{
    return table_->fontMetrics().height() + 2;
}

void BrowseView::showRows(int rows)
{
    if (rows <= 0) return;
    ensurePolished();
    int height = table_->horizontalHeader()->sizeHint().height() + rows * table_->verticalHeader()->defaultSectionSize() +
                 2 * table_->frameWidth() + table_->horizontalScrollBar()->sizeHint().height();
    if (!tabs_->isHidden()) height += tabs_->sizeHint().height() + layout()->spacing();
    if (model_.locatorKind() == LocatorKind::Entry) height += entry_->sizeHint().height() + layout()->spacing();
    setFixedHeight(height);
}

void BrowseView::compactRows()
{
    // Rows as high as the font needs, not the style's padding, so that a
    // list of its declared size shows the rows it was made for; icons take
    // the same room.
    QHeaderView* rows = table_->verticalHeader();
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(rowHeight());
    rows->setSectionResizeMode(QHeaderView::Fixed);
    table_->setIconSize(QSize(rowHeight() - 2, rowHeight() - 2));
    keepRowsInSight();
    if (frozen_) {
        frozen_->verticalHeader()->setMinimumSectionSize(1);
        frozen_->verticalHeader()->setDefaultSectionSize(rowHeight());
        frozen_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        frozen_->setIconSize(table_->iconSize());
    }
}

void BrowseView::keepRowsInSight()
{
    // However short of room its window is, a list is never cut to a row or
    // two, nor by the scroll bar it takes when its columns need more width.
    const QScrollBar* sideways = table_->horizontalScrollBar();
    const bool bar = table_->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && sideways->maximum() > 0;
    table_->setMinimumHeight(table_->horizontalHeader()->sizeHint().height() + MinimumRows * rowHeight() +
                             2 * table_->frameWidth() + (bar ? sideways->sizeHint().height() : 0));
}

}  // namespace vlk::ui
