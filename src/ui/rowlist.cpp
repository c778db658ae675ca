/*
 * Shows rows a form holds in a table whose cells can be typed in place, with a line of buttons
 * under it. The model stores no rows: counts, texts and edits go through the callbacks of the
 * list's definition, so reload() has to be called once the rows behind them have changed. An edit
 * passes from the table through setData to the `edited` callback, and a refused one opens its cell
 * again. Resets and changes the model signals come back to the view, which then fits its columns
 * to the values.
 */
#include "ui/rowlist.h"

#include "ui/listheader.h"
#include "ui/listtable.h"
#include "ui/windowplacement.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <vector>

#include "ui/updateform.h"

namespace vlk::ui {

namespace {

// The group's heading stands over the first column of its run.
bool leadsGroup(const RowList& def, int column)
{
    // Column 0 is settled first, so `at - 1` never goes below zero. Groups A, A, B give headings
    // over columns 0 and 2.
    const auto at = static_cast<std::size_t>(column);
    return column == 0 || def.columns[at - 1].group != def.columns[at].group;
}

}  // namespace

// Keeps references to the form and the definition, so both must outlive it; the table view owns it
// as its parent.
class RowListModel : public QAbstractTableModel {
public:
    RowListModel(UpdateForm& form, const RowList& def, QTableView& view)
        : QAbstractTableModel(&view), form_(form), def_(def), view_(view)
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !def_.count ? 0 : def_.count(form_);
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(def_.columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const RowColumn& column = def_.columns[static_cast<std::size_t>(index.column())];
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(column.number ? Qt::AlignRight | Qt::AlignVCenter
                                                                   : Qt::AlignLeft | Qt::AlignVCenter));
        if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
        // Only the editor gets the refused text back; the cell itself goes on displaying what the
        // `text` callback returns.
        if (role == Qt::EditRole && pending_ && pending_->row == index.row() && pending_->column == index.column())
            return pending_->text;
        return def_.text ? def_.text(form_, index.row(), index.column()) : QString();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
        const RowColumn& column = def_.columns[static_cast<std::size_t>(section)];
        // A column that does not lead its group gets an empty first line, which keeps the headers
        // level on the second.
        return (leadsGroup(def_, section) ? column.group : QString()) + QLatin1Char('\n') + column.header;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (def_.columns[static_cast<std::size_t>(index.column())].editable && form_.request() != Request::View)
            f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole || !def_.edited) return false;
        const QString text = value.toString();
        bool taken = false;
        // `taken` stays false unless the callback ran and returned true, so an edit that did not
        // get that far counts as refused.
        form_.procedure().guard([&] { taken = def_.edited(form_, index.row(), index.column(), text); });
        if (taken) {
            pending_.reset();
            // The whole row is signalled, as an edit may change what the row's other cells show.
            emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
            return true;
        }
        // Refused: the cell is edited again with what was typed.
        pending_ = Pending{index.row(), index.column(), text};
        QTableView* view = &view_;
        const QPersistentModelIndex at(index);
        // Queued, because the table is still finishing with the old editor while setData runs. The
        // persistent index turns invalid if the model is reset meanwhile, and then no cell is
        // opened.
        QTimer::singleShot(0, view, [view, at] {
            if (!at.isValid()) return;
            view->setCurrentIndex(at);
            view->edit(at);
        });
        return false;
    }
    void reload()
    {
        const int rows = rowCount();
        // With the same number of rows a change signal is enough and the current cell survives; 3
        // rows becoming 4 need a reset. An empty list is reset too, having no last cell to name.
        if (rows == shownRows_ && rows > 0) {
            emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
            return;
        }
        beginResetModel();
        pending_.reset();
        shownRows_ = rows;
        endResetModel();
    }

private:
    struct Pending {
        int row;
        int column;
        QString text;
    };
    UpdateForm& form_;
    const RowList& def_;
    QTableView& view_;
    std::optional<Pending> pending_;
    // Starts at -1, a count no list has, so the first reload() is always a reset.
    int shownRows_ = -1;
};

RowListView::RowListView(UpdateForm& form, const RowList& def, QWidget* parent) : QWidget(parent), def_(def)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    table_ = new ListTable(this);
    table_->setToolTip(def.tip);
    table_->setStatusTip(def.tip);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    table_->verticalHeader()->hide();
    // Rows as high as the font needs, as the kit's lists have them.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 2);
    model_ = new RowListModel(form, def, *table_);
    table_->setModel(model_);
    const int charWidth = table_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // As wide as the column's values and its heading need.
    for (std::size_t c = 0; c < def.columns.size(); ++c) {
        const RowColumn& column = def.columns[c];
        const QFontMetrics& metrics = table_->horizontalHeader()->fontMetrics();
        int width = std::max(charWidth * column.chars, metrics.horizontalAdvance(column.header));
        // A group's heading is measured against its first column alone, since it is drawn there.
        // With digits 7 pixels wide, 10 characters and shorter headings, the column gets 70 + 14 =
        // 84 pixels.
        if (leadsGroup(def, static_cast<int>(c))) width = std::max(width, metrics.horizontalAdvance(column.group));
        table_->setColumnWidth(static_cast<int>(c), width + 2 * charWidth);
    }
    table_->horizontalHeader()->setStretchLastSection(true);
    padding_ = 2 * charWidth;
    // A description or remarks longer than the column's width is shown whole
    // rather than cut: its column widens as rows come and cells are edited.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { widenToValues(); });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { widenToValues(); });
    layout->addWidget(table_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (const RowButton& b : def.buttons) {
        auto* button = new QPushButton(b.text, this);
        button->setToolTip(b.tip);
        button->setStatusTip(b.tip);
        // Otherwise Enter in a dialog could press this button.
        button->setAutoDefault(false);
        button->setEnabled(form.request() != Request::View);
        buttons->addWidget(button);
        // The handler keeps this pointer into the definition, so its buttons must stay where they
        // are while the view lives.
        const RowButton* pressed = &b;
        form.procedure().on(button, &QPushButton::clicked, [this, &form, pressed] {
            if (pressed->press) {
                pressed->press(form);
                return;
            }
            // A button without a callback of its own edits the current row, or the first when none
            // is current.
            editRow(table_->currentIndex().isValid() ? table_->currentIndex().row() : 0);
        });
    }
    layout->addLayout(buttons);
}

void RowListView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Done on the first showing only, so later ones leave the column widths alone.
    if (widened_) return;
    widened_ = true;
    showColumnsWholeAtTheirWidths(*table_);
}

void RowListView::reload()
{
    model_->reload();
}

void RowListView::widenToValues()
{
    std::vector<int> characters;
    for (const RowColumn& column : def_.columns) characters.push_back(column.whole);
    // For an empty list the last row passed is -1. `fitted_` is handed to each call and so carries
    // over between them.
    widenToShownValues(*table_, characters, 0, model_->rowCount() - 1, padding_, fitted_);
}

// Opens the row's first editable cell. A row out of range, row 0 of an empty list included, is
// ignored, and on a View request no cell is editable, so nothing opens.
void RowListView::editRow(int row)
{
    if (row < 0 || row >= model_->rowCount()) return;
    for (int c = 0; c < model_->columnCount(); ++c) {
        const QModelIndex at = model_->index(row, c);
        if (!(model_->flags(at) & Qt::ItemIsEditable)) continue;
        table_->setFocus();
        table_->setCurrentIndex(at);
        table_->edit(at);
        return;
    }
}

}  // namespace vlk::ui
