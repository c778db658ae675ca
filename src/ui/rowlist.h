// The list a form keeps in its own state (ui/updateform.h, RowList): a table
// over the form's rows with its buttons under it. An editable cell is edited
// in the list; leaving it other than by Escape hands the text to the form,
// whose refusal keeps the editing in the cell with the text as typed.
#pragma once

#include <QWidget>

class QTableView;

namespace vlk::ui {

class UpdateForm;
struct RowList;
class RowListModel;

class RowListView : public QWidget {
public:
    RowListView(UpdateForm& form, const RowList& def, QWidget* parent);

    QTableView* table() const { return table_; }
    // Shows the form's rows as they stand now.
    void reload();
    // Edits row `row` in place, from its first editable cell.
    void editRow(int row);

private:
    QTableView* table_ = nullptr;
    RowListModel* model_ = nullptr;
};

}  // namespace vlk::ui
