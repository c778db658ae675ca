#include "ui/taborder.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <tuple>
#include <vector>

namespace vlk::ui {

namespace {

// A control the user works as one, its inner parts its own.
bool isControl(const QWidget& w)
{
    return qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QLineEdit*>(&w) ||
           qobject_cast<const QComboBox*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w) ||
           qobject_cast<const QTabBar*>(&w) ||
           (qobject_cast<const QAbstractScrollArea*>(&w) && !qobject_cast<const QScrollArea*>(&w));
}

void addWidget(QWidget& w, QList<QWidget*>& order);

// A grid's items in the order they stand: of two that share a row (one
// spanning rows beside the other), the one to the left first, else the one
// in the row above. A box spanning rows on the right of the grid so comes
// after what stands left of it, down its rows, and a tree of cells each
// spanning the rows of those right of it is read branch by branch.
std::vector<QLayoutItem*> gridOrder(QGridLayout& grid)
{
    struct Cell {
        int row, column, lastRow, index;
        QLayoutItem* item;
    };
    std::vector<Cell> left;
    for (int i = 0; i < grid.count(); ++i) {
        int row = 0, column = 0, rows = 1, columns = 1;
        grid.getItemPosition(i, &row, &column, &rows, &columns);
        left.push_back({row, column, row + std::max(rows, 1) - 1, i, grid.itemAt(i)});
    }
    const auto before = [](const Cell& a, const Cell& b) {
        const bool shareARow = a.row <= b.lastRow && b.row <= a.lastRow;
        return shareARow ? std::tie(a.column, a.row) < std::tie(b.column, b.row) : a.row < b.row;
    };
    std::vector<QLayoutItem*> items;
    // Each time the first of the cells no other left comes before, by its row and column.
    while (!left.empty()) {
        std::size_t first = left.size();
        for (std::size_t i = 0; i < left.size(); ++i) {
            const bool preceded = std::any_of(left.begin(), left.end(), [&](const Cell& o) { return before(o, left[i]); });
            if (!preceded && (first == left.size() || std::tie(left[i].row, left[i].column, left[i].index) <
                                                          std::tie(left[first].row, left[first].column, left[first].index)))
                first = i;
        }
        // Cells that stand round each other: by row and column.
        if (first == left.size())
            first = static_cast<std::size_t>(std::min_element(left.begin(), left.end(), [](const Cell& a, const Cell& b) {
                                                 return std::tie(a.row, a.column, a.index) < std::tie(b.row, b.column, b.index);
                                             }) - left.begin());
        items.push_back(left[first].item);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(first));
    }
    return items;
}

void addLayout(QLayout& layout, QList<QWidget*>& order)
{
    // Each item with where it stands: its row and place in it, or its place along the box.
    std::vector<QLayoutItem*> items;
    if (auto* grid = qobject_cast<QGridLayout*>(&layout)) {
        items = gridOrder(*grid);
    } else {
        std::vector<std::tuple<int, int, int, QLayoutItem*>> placed;
        const auto* box = qobject_cast<const QBoxLayout*>(&layout);
        const bool reversed =
            box && (box->direction() == QBoxLayout::RightToLeft || box->direction() == QBoxLayout::BottomToTop);
        for (int i = 0; i < layout.count(); ++i) {
            int row = 0, column = reversed ? -i : i;
            if (auto* form = qobject_cast<QFormLayout*>(&layout)) {
                QFormLayout::ItemRole role{};
                form->getItemPosition(i, &row, &role);
                column = role == QFormLayout::FieldRole ? 1 : 0;
            }
            placed.emplace_back(row, column, i, layout.itemAt(i));
        }
        std::sort(placed.begin(), placed.end());
        for (const auto& p : placed) items.push_back(std::get<3>(p));
    }
    for (QLayoutItem* item : items) {
        if (!item) continue;
        if (QWidget* w = item->widget()) addWidget(*w, order);
        else if (QLayout* inner = item->layout()) addLayout(*inner, order);
    }
}

void addWidget(QWidget& w, QList<QWidget*>& order)
{
    if (w.isWindow() && !order.isEmpty()) return;
    // Tab comes to the tabs through the tab widget, its focus going on to the tab bar.
    if (auto* tabs = qobject_cast<QTabWidget*>(&w)) {
        order << tabs;
        for (int i = 0; i < tabs->count(); ++i)
            if (QWidget* page = tabs->widget(i)) addWidget(*page, order);
        return;
    }
    if (auto* scroll = qobject_cast<QScrollArea*>(&w)) {
        if (scroll->focusPolicy() != Qt::NoFocus) order << scroll;
        if (QWidget* inside = scroll->widget()) addWidget(*inside, order);
        return;
    }
    if (auto* splitter = qobject_cast<QSplitter*>(&w)) {
        for (int i = 0; i < splitter->count(); ++i) addWidget(*splitter->widget(i), order);
        return;
    }
    // A container that takes the focus itself (a box that ticks) comes before what it holds.
    if (isControl(w) || !w.layout() || w.focusPolicy() != Qt::NoFocus || w.focusProxy()) order << &w;
    if (!isControl(w) && w.layout()) addLayout(*w.layout(), order);
}

}  // namespace

QList<QWidget*> controlsInLayoutOrder(QWidget& window)
{
    QList<QWidget*> order;
    addWidget(window, order);
    order.removeAll(&window);
    return order;
}

void followLayoutInTabOrder(QWidget& window)
{
    QList<QWidget*> order = controlsInLayoutOrder(window);
    // Qt orders only controls that take the focus: one that takes none now
    // (a locked field) does for the while, a control through its proxy aside.
    std::vector<QWidget*> lifted;
    for (QWidget* w : order)
        if (w->focusPolicy() == Qt::NoFocus && isControl(*w) && !w->focusProxy()) {
            w->setFocusPolicy(Qt::TabFocus);
            lifted.push_back(w);
        }
    QWidget* before = nullptr;
    for (QWidget* w : order) {
        if (w->focusPolicy() == Qt::NoFocus) continue;
        if (before) QWidget::setTabOrder(before, w);
        // What follows a tab widget follows its tab bar, which comes with it.
        before = w->focusProxy() && w->isAncestorOf(w->focusProxy()) ? w->focusProxy() : w;
    }
    for (QWidget* w : lifted) w->setFocusPolicy(Qt::NoFocus);
}

}  // namespace vlk::ui
