#pragma once

// The table inside a browse view: its keys and its scrolling, shared by the
// view's files (not part of the kit's interface).

#include <algorithm>

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>

#include "ui/listtable.h"

#include "ui/browsemodel.h"
#include "ui/browseview.h"

namespace vlk::ui {

class BrowseTable : public ListTable {
public:
    explicit BrowseTable(BrowseView& view) : ListTable(&view), view_(view) {}

    // A fixed column is always in sight: reaching a row in it scrolls the list
    // up or down only, keeping the place the user scrolled sideways to.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override
    {
        const int sideways = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        if (index.column() < view_.fixedColumns()) horizontalScrollBar()->setValue(sideways);
    }

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        BrowseModel& m = view_.model();
        const int column = std::max(0, currentIndex().column());
        const int visible = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
        switch (action) {
        case MoveHome: {
            const int row = m.toFirst();
            return row < 0 ? QModelIndex() : m.index(row, column);
        }
        case MoveEnd: {
            const int row = m.toLast();
            return row < 0 ? QModelIndex() : m.index(row, column);
        }
        case MoveUp:
        case MovePageUp:
            if (m.canFetchBefore() && currentIndex().row() < (action == MoveUp ? 1 : visible)) m.fetchBefore();
            break;
        case MoveDown:
        case MovePageDown:
            if (m.canFetchMore({}) && currentIndex().row() + (action == MoveDown ? 1 : visible) >= m.rowCount())
                m.fetchMore({});
            break;
        default: break;
        }
        return QTableView::moveCursor(action, modifiers);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (view_.tableKey(event->key(), event->text(), event->modifiers())) {
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }

private:
    BrowseView& view_;
};

}  // namespace vlk::ui
