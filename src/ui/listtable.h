#pragma once

// The kit's lists keep their highlighted row: the buttons under a list act on
// that row, and a list showing none would leave the user guessing which. A
// press below the last row or beside the last column, and Ctrl with a click
// or Space on the row itself, would each take the highlight away in a plain
// Qt list while the row stayed current.

#include <QEvent>
#include <QItemSelectionModel>
#include <QTableView>

namespace vlk::ui {

template <class Table>
class RowKeeping : public Table {
public:
    using Table::Table;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override
    {
        const QItemSelectionModel::SelectionFlags flags = Table::selectionCommand(index, event);
        if (!index.isValid() && event) {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove: return QItemSelectionModel::NoUpdate;
            default: break;
            }
        }
        if (this->selectionMode() == QAbstractItemView::SingleSelection && flags.testFlag(QItemSelectionModel::Deselect))
            return QItemSelectionModel::NoUpdate;
        return flags;
    }
};

using ListTable = RowKeeping<QTableView>;

}  // namespace vlk::ui
