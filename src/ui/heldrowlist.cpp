/*
 * Shows a flat table of rows that the widget itself owns, with columns, alignments and headings
 * taken from a parsed list format. The constructor ties model, view and selection together;
 * setRows() then swaps the whole contents, widens the columns and puts the current row back. The
 * current row lives in the view's selection model, not in a field, so a model reset loses it and
 * setRows() has to carry it over.
 */
#include "ui/heldrowlist.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/listheader.h"
#include "ui/listtable.h"
#include "ui/windowplacement.h"

namespace vlk::ui {

// The format is a reference to the widget's own format_. New rows go in through reset(), as the
// view would not hear of a direct write to them.
class HeldRowList::Model : public QAbstractTableModel {
public:
    Model(const ListFormat& format, QObject* parent) : QAbstractTableModel(parent), format_(format) {}

    std::vector<ListRow> rows;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(format_.columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid()) return {};
        const ListRow& row = rows[static_cast<std::size_t>(index.row())];
        const auto c = static_cast<std::size_t>(index.column());
        // A row may be shorter than the format: with 4 columns, 2 cells and no icons, columns 2
        // and 3 come out blank.
        const bool icon = c < row.icons.size() && !row.icons[c].isNull();
        switch (role) {
        case Qt::DisplayRole: return icon || c >= row.cells.size() ? QVariant() : QVariant(row.cells[c]);
        case Qt::DecorationRole: return icon ? QVariant(row.icons[c]) : QVariant();
        case Qt::TextAlignmentRole: return QVariant::fromValue(alignmentOf(format_.columns[c].align));
        default: return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
        const ListColumn& column = format_.columns[static_cast<std::size_t>(section)];
        if (role == Qt::DisplayRole) return QString::fromStdString(column.header);
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(alignmentOf(column.headerAlign));
        return {};
    }
    void reset(std::vector<ListRow> next)
    {
        beginResetModel();
        rows = std::move(next);
        endResetModel();
    }

private:
    const ListFormat& format_;
};

HeldRowList::HeldRowList(std::string_view format, QWidget* parent)
    : QWidget(parent), format_(ListFormat::parse(format)), model_(new Model(format_, this)), table_(new ListTable(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_);
    table_->setHorizontalHeader(new GroupedHeader(format_, table_));
    // setModel() creates the selection model whose currentRowChanged is connected below, so that
    // connection has to come after it.
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setShowGrid(false);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    // Rows as high as the font needs, as the engine's lists have them.
    QHeaderView* rows = table_->verticalHeader();
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(table_->fontMetrics().height() + 2);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    table_->setIconSize(QSize(table_->fontMetrics().height(), table_->fontMetrics().height()));
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->installEventFilter(this);
    applyColumnWidths();
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });
    connect(table_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit rowActivated(index.row());
    });
}

HeldRowList::~HeldRowList() = default;

// Turns horizontal dialog units, quarters of the average character width, into pixels. Adding 2
// before dividing by 4 rounds to the nearest: 10 units at 7 pixels a character give (70 + 2) / 4 =
// 18.
int HeldRowList::dluX(int units) const
{
    return (units * fontMetrics().averageCharWidth() + 2) / 4;
}

void HeldRowList::applyColumnWidths()
{
    for (std::size_t c = 0; c < format_.columns.size(); ++c) {
        const int column = static_cast<int>(c);
        const ListColumn& col = format_.columns[c];
        // A width of 0 hides the column but leaves it in the model, so a row's cells keep their
        // column numbers.
        table_->setColumnHidden(column, col.width == 0);
        table_->setColumnWidth(column, columnWidth(col, QString::fromStdString(col.header),
                                                   table_->horizontalHeader()->fontMetrics(), table_->fontMetrics(),
                                                   dluX(col.width), dluX(6)));
    }
}

QSize HeldRowList::sizeHint() const
{
    return {columnsWidth(*table_), QWidget::sizeHint().height()};
}

void HeldRowList::setRows(std::vector<ListRow> rows)
{
    // Read before the reset, which clears the view's current index without a signal.
    const int was = currentRow();
    model_->reset(std::move(rows));
    std::vector<int> characters;
    for (const ListColumn& column : format_.columns) characters.push_back(textCharacters(column, nullptr));
    widenToShownValues(*table_, characters, 0, rowCount() - 1, dluX(6), fitted_);
    if (model_->rows.empty()) {
        // Listeners learn here that no row is current. Returning also keeps std::clamp below from
        // a range of 0 to -1.
        emit currentRowChanged(-1);
        return;
    }
    // With row 5 current before and three new rows, clamp(5, 0, 2) picks row 2; with none before,
    // -1 becomes 0. The reset left no current index, so currentRowChanged is sent even when the
    // row number is the same.
    setCurrentRow(std::clamp(was, 0, rowCount() - 1));
}

int HeldRowList::rowCount() const
{
    return static_cast<int>(model_->rows.size());
}

const ListRow& HeldRowList::row(int index) const
{
    // at() throws std::out_of_range for a bad index, a negative one included, since it turns into
    // a huge size_t. The reference is good until the next setRows().
    return model_->rows.at(static_cast<std::size_t>(index));
}

// Gives the stored text even where the table shows an icon in its place, and an empty string where
// the row has too few cells.
QString HeldRowList::text(int row, int column) const
{
    if (row < 0 || row >= rowCount()) return {};
    const ListRow& r = model_->rows[static_cast<std::size_t>(row)];
    return column >= 0 && static_cast<std::size_t>(column) < r.cells.size() ? r.cells[static_cast<std::size_t>(column)]
                                                                            : QString();
}

int HeldRowList::currentRow() const
{
    const QModelIndex current = table_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void HeldRowList::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount()) return;
    table_->setCurrentIndex(model_->index(row, 0));
    table_->selectRow(row);
}

// Equal minimum and maximum fix the height. Headings 20 high, 5 rows of 17 and a frame of 1 make
// 20 + 85 + 2 = 107 pixels.
void HeldRowList::showRows(int rows)
{
    const int height = table_->horizontalHeader()->sizeHint().height() +
                       rows * table_->verticalHeader()->defaultSectionSize() + 2 * table_->frameWidth();
    table_->setMinimumHeight(height);
    table_->setMaximumHeight(height);
}

bool HeldRowList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && currentRow() >= 0) {
            emit rowActivated(currentRow());
            // Returning true stops the key here; passed on, it could reach a dialog and press its
            // default button. Without a current row the key goes its usual way.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vlk::ui
