// An animal typed into a batch list's line as its user does: the identity
// cell's text replaced and Return pressed, which leaves the cell and, when
// nothing refuses it, completes the line.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QtTest>

#include "dictionary/generated/WRKTAB02.h"
#include "ui/roweditor.h"

namespace vlk::test {

inline void typeAnimalIn(ui::RowEditor& row, const QString& identity)
{
    QLineEdit* cell = row.cell(dict::WRK2::IDENNUMB);
    QVERIFY(cell);
    cell->selectAll();
    cell->insert(identity);
    QTest::keyClick(cell, Qt::Key_Return);
}

}  // namespace vlk::test
