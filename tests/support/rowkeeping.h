// Whether the lists of a window keep their highlighted row when the user
// presses below the last row: the buttons under a list act on that row, so a
// list must never show none while one is current. Each list of the window
// with a row highlighted and room below its rows is pressed there once.
#pragma once

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStringList>
#include <QTableView>
#include <QWidget>
#include <QtTest>

namespace vlk::test {

inline QStringList listsLosingTheirRowToAPressBelow(QWidget& window)
{
    QStringList found;
    for (QTableView* list : window.findChildren<QTableView*>()) {
        if (!list->isVisibleTo(&window) || !list->isEnabled() || !list->model() || !list->selectionModel()) continue;
        const QAbstractItemModel* model = list->model();
        const int rows = model->rowCount();
        if (rows == 0 || list->selectionModel()->selectedRows().size() != 1) continue;
        const int last = rows - 1;
        const int below = list->rowViewportPosition(last) + list->rowHeight(last) + 4;
        if (list->rowViewportPosition(last) < 0 || below >= list->viewport()->height()) continue;
        const int before = list->selectionModel()->selectedRows().front().row();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(4, below));
        const QModelIndexList after = list->selectionModel()->selectedRows();
        if (after.size() != 1 || after.front().row() != before)
            found << QStringLiteral("the list of \"%1\" shows no row highlighted after a press below its rows")
                         .arg(model->columnCount() ? model->headerData(0, Qt::Horizontal).toString().simplified()
                                                   : QString());
    }
    return found;
}

}  // namespace vlk::test
