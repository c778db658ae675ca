// A list of rows the window holds itself (what a form keeps until it writes,
// what a view worked out), laid out as a list format lays out a list of the
// engine: its columns' widths, alignments and headings, and the groups'
// headings above them. Each row is its cells' texts; a cell may show an icon
// in place of its text.
#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

#include <map>
#include <string_view>
#include <vector>

#include "runtime/listformat.h"

class QTableView;

namespace vlk::ui {

struct ListRow {
    std::vector<QString> cells;
    std::vector<QIcon> icons{};   // per cell; none where missing or null
};

class HeldRowList : public QWidget {
    Q_OBJECT
public:
    // `format` in the list-format notation; throws ListFormatError for text
    // that is not.
    explicit HeldRowList(std::string_view format, QWidget* parent = nullptr);
    ~HeldRowList() override;

    const ListFormat& format() const { return format_; }
    QTableView* table() const { return table_; }

    // The rows shown now; the current row stays where it was as far as the
    // rows reach (the first when there was none).
    void setRows(std::vector<ListRow> rows);
    int rowCount() const;
    const ListRow& row(int index) const;
    // The text of a cell, empty outside the rows.
    QString text(int row, int column) const;
    // -1 when the list is empty.
    int currentRow() const;
    void setCurrentRow(int row);
    // The list's height for `rows` rows under its headings.
    void showRows(int rows);

    int dluX(int units) const;
    // As wide as its columns, as high as the rows shown.
    QSize sizeHint() const override;

signals:
    void currentRowChanged(int row);
    // A double click or Enter on a row.
    void rowActivated(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Model;
    void applyColumnWidths();

    ListFormat format_;
    std::map<int, int> fitted_;   // the widest each long text column asked for (widenToShownValues)
    Model* model_ = nullptr;
    QTableView* table_ = nullptr;
};

}  // namespace vlk::ui
