// The list a form keeps in its own state (ui/updateform.h, RowList): a table
// over the form's rows with its buttons under it. An editable cell is edited
// in the list; leaving it other than by Escape hands the text to the form,
// whose refusal keeps the editing in the cell with the text as typed.
#pragma once

#include <QWidget>

#include <map>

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

protected:
    // Shown the first time, the list is made as wide as its columns at the
    // widths they were given, as far as its window's room allows: the form
    // grows to show them all rather than scroll sideways.
    void showEvent(QShowEvent* event) override;

private:
    // The columns of long texts widen to the values the rows show.
    void widenToValues();

    QTableView* table_ = nullptr;
    bool widened_ = false;
    RowListModel* model_ = nullptr;
    const RowList& def_;
    int padding_ = 0;
    std::map<int, int> fitted_;  // the widest each long text column asked for
};

}  // namespace vlk::ui
